// CharacterAnimationControl: an item placed on the wheel, at rest and when tapped.
//
// A figure item (a skeleton graphic) plays its idle animation looped; capital letters play it
// once and hold the last frame. A tap plays one of the tap animations, never the one played last
// (the first tap never plays the first one), speaks the item's name and accepts the next tap only
// once the animation has ended. A text item (colours and words) pulses gently at rest; a tap
// shakes it for `_animationTimeFlt` seconds, speaks its name, and the next tap is accepted after
// the longer of the shake and the spoken name.
// The spoken name is that of the record drawn for the item's slot (the slot's tag is its index
// in Controller::randomList).
// Meets: Controller (the draw and the voice-over source), SubCategory (capital letters).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/motion/tween.h"

class CharacterAnimationControl : public engine::Component {
    ENGINE_COMPONENT(CharacterAnimationControl)
  public:
    engine::Ref<engine::SkeletonGraphic> skeletongraphics;
    std::string StartAnim = "Idle";
    std::vector<std::string> playRandomAnimation;  // tap animations; at least two
    int newAnimPreviousInt = 0;
    bool isPlayable = false;
    engine::Ref<engine::Object> _textAnimationObject;  // carried
    engine::Sequence _sequence;                        // a text item's idle pulse
    float _animationTimeFlt = 1.5f;

    void ClickRandomOnCharacter();
    void PlayIdle();
    void SetTimeScale();
    void IsPlayableTrue();

    void start() override;

    static void describe(engine::Schema<CharacterAnimationControl>& s) {
        s.field("StartAnim", &CharacterAnimationControl::StartAnim)
            .field("playRandomAnimation", &CharacterAnimationControl::playRandomAnimation)
            .field("_textAnimationObject", &CharacterAnimationControl::_textAnimationObject)
            .field("_animationTimeFlt", &CharacterAnimationControl::_animationTimeFlt)
            .method("ClickRandomOnCharacter", &CharacterAnimationControl::ClickRandomOnCharacter)
            .method("PlayIdle", &CharacterAnimationControl::PlayIdle)
            .method("SetTimeScale", &CharacterAnimationControl::SetTimeScale)
            .method("IsPlayableTrue", &CharacterAnimationControl::IsPlayableTrue);
    }

  private:
    void buildIdlePulse();
    void speakName();
    static bool capitalLetters();
};

// SkeletonFilesData: a lookup table of figure templates placed in the scene; nothing reads it.
struct SkeletonFileEntry {
    std::string TemplateName;
    engine::Template skeletonFile;

    static void describe(engine::Schema<SkeletonFileEntry>& s) {
        s.field("TemplateName", &SkeletonFileEntry::TemplateName)
            .field("skeletonFile", &SkeletonFileEntry::skeletonFile);
    }
};

class SkeletonFilesData : public engine::Component {
    ENGINE_COMPONENT(SkeletonFilesData)
  public:
    inline static engine::Ref<SkeletonFilesData> instance;
    std::vector<SkeletonFileEntry> Vagetables;

    void awake() override {
        if (!instance) instance = this;
    }

    static void describe(engine::Schema<SkeletonFilesData>& s) {
        s.field("Vagetables", &SkeletonFilesData::Vagetables);
    }
};
