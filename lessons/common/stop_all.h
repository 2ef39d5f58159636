// StopAll: the player of an explanation clip. Every clip template carries it on its root, beside a
// TimelinePlayer whose end signal calls StopEvent.
//
// At the clip's start it gathers the clip's moving parts (state animators but the first one found,
// particle systems, world skeletal animations, skeleton graphics), points the screen fitting at
// the lesson camera, puts every canvas of the clip's hierarchy through the main camera and takes
// their raycasters away (the clip takes no touches; the lesson's buttons below it do), and freezes
// the lesson's navigation buttons (the group tagged "Open") on their first pose.
//
// At the clip's end (StopEvent) it logs the completion, slows everything to a halt
// (speed += (0 - speed) * clamp(dt * smothness, 0, 1) each frame, snapped to 0 at 0.1), frees
// the navigation buttons, plays the final explanation and offers the rate pop-up after it.
// ReStartAnim plays the clip again from its start.
//
// Two flows: while a game's scene is open (the spinner's Controller is alive) the clip runs in the
// timeline scene; otherwise in a lesson, whose kind says what follows the clip's end
// (LessonKind::ClipEnding: the word lessons' final panel is the object tagged "SpellPop"). The
// lesson camera and the closing sound come from the open lesson's kind too.
//
// The replay control: StopAll takes away the raycaster of every canvas that is active when the
// clip starts, so a replay control on the clip's own canvas could never be tapped. Our clips put
// it on a nested canvas of its own that the clip's timeline switches on a moment after the start
// (content/templates/Clips, tools/records/generate.py); that canvas keeps its raycaster.
//
// Meets: the lesson kinds and the spinner game (LessonKind: the lesson camera, the closing sound),
// aspectRationManage (screen fitting), EventLog (completion event), InAppReviewPopUp (rate
// pop-up); the lesson back buttons read `obj`.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/motion/particle_system.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/motion/state_animator.h"
#include "engine/motion/timeline_player.h"

// An object the replay puts back where it stood when the clip started.
//
// `oldPos` is kept in the object's parent's space, not in world space: the clip's canvas is put
// through the main camera in the same start step, and a canvas is fitted to the screen again every
// frame, so a world position taken at the start would no longer name the same place on the canvas
// (the object would jump off the card on replay).
struct Possition {
    engine::Ref<engine::Object> transform;
    engine::Vec3 oldPos;  // local position, taken at the clip's start

    static void describe(engine::Schema<Possition>& s) {
        s.field("transform", &Possition::transform).field("oldPos", &Possition::oldPos);
    }
};

class StopAll : public engine::Component {
    ENGINE_COMPONENT(StopAll)
  public:
    engine::Ref<engine::TimelinePlayer> timelinePlayer;  // the player on the clip's root
    float smothness = 2;                                 // rate of the slow-down, per second
    bool keepAsItIs = false;                             // skip the tablet camera resize
    engine::Ref<engine::Camera> camera;                  // carried, no behaviour
    engine::Ref<engine::StateAnimator> anim;             // the word lesson's final panel
    engine::Ref<engine::Object> t;                       // the navigation group tagged "Open"
    bool _isSlowNow = false;
    engine::Ref<engine::Object> _spellHolderObj;   // the final panel (tag "SpellPop")
    engine::Ref<engine::AudioSource> audioSource;  // the final panel's closing sound
    inline static engine::Ref<StopAll> obj;        // the clip player created last
    float speed = 1;
    std::vector<engine::Ref<engine::StateAnimator>> animator;
    std::vector<engine::Ref<engine::SkeletonAnimation>> skeletonAnimationList;
    std::vector<engine::Ref<engine::SkeletonGraphic>> skeletonGraphicList;
    std::vector<engine::Ref<engine::ParticleSystem>> particals;
    std::vector<Possition> possitions;

    // The clip's end (its timeline's end signal). StopAnimation only calls StopEvent.
    void StopEvent();
    // The lesson's clip reference `reference` (a template name) is missing or broken: the lesson
    // completes without a clip. The log says which reference; the completion is logged under the
    // reference's last part (the item, as a clip's name would give it); the navigation buttons are
    // freed, a word lesson's final panel opens, and the rate pop-up is offered.
    static void CompleteWithoutClip(const std::string& reference);
    // The width/height match of a clip canvas on `screen`: `match` itself while the `reference`
    // height stays on the screen with it, otherwise 1 (the height is matched), so that the clip's
    // card, drawn the reference's full height, is never cut at the top and bottom on wide
    // phones. The sides of the reference are background and may go off a narrower screen.
    static float MatchToFit(engine::Vec2 screen, engine::Vec2 reference, float match);
    void StopAnimation();
    // Plays the clip again from its start.
    void ReStartAnim();
    void StopAfterSound();
    // The navigation buttons under "Open" take touches again.
    void setButtonRaycastOn();
    // The lesson's closing sound after the clip, through its kind (LessonKind::PlayClosingSound).
    void playSound();
    // Offers the rate pop-up `seconds` from now (the closing sound's length).
    void OfferRateAfter(float seconds);
    void SlowNow();
    void lateOneSec();
    engine::Routine callRateUs(float second);
    engine::Routine restartAnim();

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::Schema<StopAll>& s) {
        s.field("smothness", &StopAll::smothness)
            .field("keepAsItIs", &StopAll::keepAsItIs)
            .field("camera", &StopAll::camera)
            .field("possitions", &StopAll::possitions)
            .method("StopEvent", &StopAll::StopEvent)
            .method("StopAnimation", &StopAll::StopAnimation)
            .method("ReStartAnim", &StopAll::ReStartAnim)
            .method("StopAfterSound", &StopAll::StopAfterSound)
            .method("setButtonRaycastOn", &StopAll::setButtonRaycastOn)
            .method("playSound", &StopAll::playSound)
            .method("lateOneSec", &StopAll::lateOneSec);
    }

  private:
    // The clip runs in a game's scene (the spinner's timeline scene is open).
    static bool spinnerFlow();
    // A lesson of the words, shape, colour, fruit or vegetable trains.
    static bool wordLessonFlow();
    static bool letterLessonFlow();
    void applySpeed();
    // Sets every skeleton graphic under `t` to `animation` on track 0, not looped, at `timeScale`,
    // its button interactable or not; failures are logged with "Error : ".
    void setNavigationButtons(const std::string& animation, float timeScale, bool interactable);
};
