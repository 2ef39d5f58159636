// BackgroundChanger (content names it `backroundChanger`): the word lesson's background picture,
// whose colour and picture authored objects may change (LessonBackground, on explanation clip
// objects that bring their own backdrop). The first one created becomes `instance`; it takes its
// object's image when it starts. Meets: LessonBackground.
#pragma once

#include "engine/assets/picture.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/graphic.h"

class BackgroundChanger : public engine::Component {
    ENGINE_COMPONENT_NAMED(BackgroundChanger, "backroundChanger")
  public:
    inline static engine::Ref<BackgroundChanger> instance;

    engine::Ref<engine::Image> _backroundImage;

    // The background's colour := (r, g, b, a). Without an image the failure is logged.
    void ChangeBgColor(float r, float g, float b, float a);
    void ChangeBgColor(engine::Color c) { ChangeBgColor(c.r, c.g, c.b, c.a); }
    void ChangecBgImage(engine::Picture sprite);
    void SetDefaultColor();  // white

    void awake() override;
    void start() override;

    static void describe(engine::Schema<BackgroundChanger>& s) {
        s.method("SetDefaultColor", &BackgroundChanger::SetDefaultColor);
    }
};
