// LessonBackground (content names it `SetBackRound`): an authored object (an explanation clip, say)
// that brings its own lesson background. While it is active the word lesson's background
// (BackgroundChanger) takes its colour and, if it has one, its picture; with isLiveChange the
// colour is copied every frame, so an animated colour shows. When it goes the background's colour
// is white again; the picture stays. It acts only in the word lesson (while
// GamePlayScreenScripts::instance exists): the same clip objects also play in the spinner's
// timeline scene, which has no such background. Meets: BackgroundChanger, GamePlayScreenScripts
// (the word lesson is open).
#pragma once

#include "engine/assets/picture.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "lessons/words/background_changer.h"

class LessonBackground : public engine::Component {
    ENGINE_COMPONENT_NAMED(LessonBackground, "SetBackRound")
  public:
    engine::Color BackRoundColor = engine::Color::white();
    engine::Picture BackRoundSprite;  // optional
    bool isLiveChange = false;
    engine::Ref<BackgroundChanger> brc;

    void start() override;
    void update() override;
    void onDisable() override;

    static void describe(engine::Schema<LessonBackground>& s) {
        s.field("BackRoundColor", &LessonBackground::BackRoundColor)
            .field("BackRoundSprite", &LessonBackground::BackRoundSprite)
            .field("isLiveChange", &LessonBackground::isLiveChange)
            .field("brc", &LessonBackground::brc);
    }

  private:
    static bool InWordLesson();
};
