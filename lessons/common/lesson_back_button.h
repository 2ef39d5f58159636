// The back control of a lesson scene: leaves the lesson and returns to the home screen through the
// persistent controller (a content binding cannot reach it, since it lives in another scene).
// Meets: GameController (SceneUnLoad), InputManager (the gate).
#pragma once

#include <string>

#include "engine/core/schema.h"

class LessonBackButton : public engine::Component {
    ENGINE_COMPONENT(LessonBackButton)
  public:
    std::string sceneName;  // the lesson scene to leave

    void OnClickBack();

    static void describe(engine::Schema<LessonBackButton>& s) {
        s.field("sceneName", &LessonBackButton::sceneName)
            .method("OnClickBack", &LessonBackButton::OnClickBack);
    }
};
