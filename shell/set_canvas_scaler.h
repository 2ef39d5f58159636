// SetCanvasScaler: tunes a UI canvas for large tablets. When it first becomes active, on a large
// tablet (DeviceClass: the screen's diagonal and shape) the canvas's width/height match becomes 0.3
// and `title` and `subtitle` are drawn 1.3 times their size; on any other device the match is 0.5
// and both are at their authored size 1.
// Meets: DeviceClass (the rule the settings panel also applies), the canvas's CanvasScaler.
#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

class SetCanvasScaler : public engine::Component {
    ENGINE_COMPONENT(SetCanvasScaler)
  public:
    static constexpr float kTabletMatch = 0.3f;
    static constexpr float kMatch = 0.5f;
    static constexpr float kTabletTitleScale = 1.3f;

    engine::Ref<engine::Object> title;
    engine::Ref<engine::Object> subtitle;

    void start() override;

    static void describe(engine::Schema<SetCanvasScaler>& s) {
        s.field("title", &SetCanvasScaler::title).field("subtitle", &SetCanvasScaler::subtitle);
    }
};
