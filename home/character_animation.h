// CharacterAnimation: the animated character riding on a category button. It idles, cheers when
// its train is called, and plays a random animation when tapped; after a cheer or a tap animation
// it returns to idle `_emotionsAnimationTime` seconds later. A new cheer or tap restarts that
// timer, so the last one always plays its full time.
//
// Animations are names of the skeleton graphic's rig: `allanimationsArr[0]` idles,
// `allanimationsArr[1]` cheers, `playrandomanimationsArr` are the tap animations. All loop on
// track 0. Missing names are content errors (logged; the character keeps what it was doing).
// Meets: LevelManager (calls the cheer when a category button is tapped), the button's content
// (binds the tap), engine/motion (the skeleton graphic), the platform's random numbers.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/motion/skeleton_figure.h"

class CharacterAnimation : public engine::Component {
    ENGINE_COMPONENT(CharacterAnimation)
  public:
    engine::Ref<engine::SkeletonGraphic> skeletongraphics;  // found on this object at start
    std::vector<std::string> allanimationsArr;              // 0: idle, 1: cheer
    std::vector<std::string> playrandomanimationsArr;       // picked from on a tap
    float _emotionsAnimationTime = 2;                       // seconds before idling again

    void PlayIdle();
    void PlayAnimationOfCharacterWhenTrainComeOnScreen();
    void OnClickRandomOnCharacter();

    void start() override;

    static void describe(engine::Schema<CharacterAnimation>& s) {
        s.field("skeletongraphics", &CharacterAnimation::skeletongraphics)
            .field("allanimationsArr", &CharacterAnimation::allanimationsArr)
            .field("playrandomanimationsArr", &CharacterAnimation::playrandomanimationsArr)
            .field("_emotionsAnimationTime", &CharacterAnimation::_emotionsAnimationTime)
            .method("PlayIdle", &CharacterAnimation::PlayIdle)
            .method("PlayAnimationOfCharacterWhenTrainComeOnScreen",
                    &CharacterAnimation::PlayAnimationOfCharacterWhenTrainComeOnScreen)
            .method("OnClickRandomOnCharacter", &CharacterAnimation::OnClickRandomOnCharacter);
    }

  private:
    // Plays `name` looping as the starting animation, and idles again after the emotion time.
    void playEmotion(const std::string& name);
    void playLooping(const std::string& name);
    engine::Routine ReturnToIdle();
    engine::RoutineHandle returnToIdle_;
};
