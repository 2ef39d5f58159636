// GamePlayScreenScripts: the word lesson's buttons and its reference point for the lesson canvas,
// camera, win particles and the explanation clip object.
// (Being written: only what other components already call is declared so far.)
#pragma once

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/canvas.h"

class GamePlayScreenScripts : public engine::Component {
    ENGINE_COMPONENT(GamePlayScreenScripts)
  public:
    inline static engine::Ref<GamePlayScreenScripts> instance;

    engine::Ref<engine::Camera> playscreenCamera;
    engine::Ref<engine::Canvas> playScreenCanvas;
    engine::Ref<engine::Object> completeObjPrefab;
    engine::Ref<engine::Object> winPaticlesPrefab;

    // Leaves the lesson (the back button, the back key, the exit slider).
    void OnBackClick();

    static void describe(engine::Schema<GamePlayScreenScripts>&) {}
};
