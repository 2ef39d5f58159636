/*
 * Carries an explanation clip through its setup, its slow halt and its replay. start() gathers the
 * clip's moving parts once into lists that the later steps rely on. StopEvent only raises a flag
 * for the slow-down; update() then calls SlowNow each frame, which lowers the shared `speed` and
 * has applySpeed write it to the gathered parts. When `speed` reaches 0, the navigation buttons
 * and, in a word lesson, the final panel take over. ReStartAnim drops that flag, sets `speed` back
 * to 1 and uses the positions start() stored, so it must come after start().
 */
#include "lessons/common/stop_all.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "lessons/common/lesson_kind.h"
#include "services/in_app_review_popup.h"
#include "shell/aspect_ration_manage.h"
#include "shell/event_log.h"
#include "shell/game_controller.h"

ENGINE_REGISTER_COMPONENT(StopAll);

namespace {

// The one canvas name that keeps its own render mode when a clip starts.
constexpr const char* kKeepRenderMode = "Banvas";
constexpr const char* kCloneSuffix = "(Clone)";

// Searches from the front again after each cut, so repeated suffixes all go: "Apple(Clone)(Clone)"
// becomes "Apple". Each pass shortens the name, so the loop ends.
std::string withoutCloneSuffix(std::string name) {
    const std::string suffix = kCloneSuffix;
    for (auto at = name.find(suffix); at != std::string::npos; at = name.find(suffix))
        name.erase(at, suffix.size());
    return name;
}

// With no lesson open this answers ClosingSound, so wordLessonFlow and letterLessonFlow are then
// both false and callers take their default branch.
LessonKind::ClipEnd clipEnding() {
    LessonKind* kind = LessonKind::Current();
    return kind ? kind->ClipEnding() : LessonKind::ClipEnd::ClosingSound;
}

}  // namespace

bool StopAll::spinnerFlow() {
    return LessonKind::OpenGame() != nullptr;
}

bool StopAll::wordLessonFlow() {
    return clipEnding() == LessonKind::ClipEnd::FinalPanel;
}

bool StopAll::letterLessonFlow() {
    return clipEnding() == LessonKind::ClipEnd::RunsOn;
}

void StopAll::awake() {
    obj = this;
}

void StopAll::start() {
    // The lesson camera goes to the screen fitting, which widens it on tablet-shaped screens.
    if (!spinnerFlow()) {
        LessonKind* kind = LessonKind::Current();
        engine::Camera* lessonCamera = kind ? kind->LessonCamera() : nullptr;
        if (aspectRationManage* fit = aspectRationManage::inc.get()) {
            if (lessonCamera) fit->cam = lessonCamera;
            // `keepAsItIs` skips only the resize; the lesson camera is handed over above either
            // way.
            if (!keepAsItIs && fit->IsTab()) fit->SetCamSize();
        }
    }

    for (Possition& p : possitions)
        if (p.transform) p.oldPos = p.transform->localPosition();

    timelinePlayer = object().getComponent<engine::TimelinePlayer>();
    animator.clear();
    skeletonAnimationList.clear();
    skeletonGraphicList.clear();
    particals.clear();

    if (wordLessonFlow()) {
        // A missing panel is logged and does not stop the setup. `anim` and `audioSource` are then
        // left unset here, which is why later uses test them first.
        try {
            engine::Object* panel = engine::world().findWithTag("SpellPop");
            if (!panel) throw std::runtime_error("no active object tagged \"SpellPop\"");
            _spellHolderObj = panel;
            anim = panel->getComponent<engine::StateAnimator>();
            audioSource = panel->getComponent<engine::AudioSource>();
        } catch (const std::exception& e) {
            engine::logLine(std::string("exception ex: ") + e.what());
        }
    }

    // The first state animator of the clip (its root's own, when it has one) drives the clip's
    // frame and is left alone by the slow-down and the replay.
    auto animators = object().getComponentsInChildren<engine::StateAnimator>();
    // Counting from 1 leaves out the first animator, and with one animator or none the list simply
    // stays empty.
    for (size_t i = 1; i < animators.size(); ++i) animator.emplace_back(animators[i]);
    for (auto* p : object().getComponentsInChildren<engine::ParticleSystem>())
        particals.emplace_back(p);
    for (auto* s : object().getComponentsInChildren<engine::SkeletonAnimation>())
        skeletonAnimationList.emplace_back(s);
    for (auto* s : object().getComponentsInChildren<engine::SkeletonGraphic>())
        skeletonGraphicList.emplace_back(s);

    // The clip is drawn through the main camera, whole, and takes no touches.
    engine::Camera* mainCamera = engine::Camera::main();
    // The search starts at the root of the hierarchy, so canvases beside or above this object are
    // set up too.
    for (engine::Canvas* canvas : object().root()->getComponentsInChildren<engine::Canvas>()) {
        auto* scaler = canvas->object().getComponent<engine::CanvasScaler>();
        if (scaler && scaler->uiScaleMode == engine::CanvasScaler::ScaleWithScreenSize) {
            engine::Rect area = engine::ui::canvasArea();
            scaler->matchWidthOrHeight = MatchToFit({area.w, area.h}, scaler->referenceResolution,
                                                    scaler->matchWidthOrHeight);
        }
        // The name must match exactly. Such a canvas keeps its render mode and camera, but its
        // scaler and raycaster are still handled like the others'.
        if (canvas->object().name() != kKeepRenderMode) {
            canvas->renderMode = engine::Canvas::CameraSpace;
            canvas->worldCamera = mainCamera;
        }
        auto* raycaster = canvas->object().getComponent<engine::GraphicRaycaster>();
        if (!raycaster) {
            engine::logLine("StopAll: canvas " + canvas->object().path() +
                            " has no graphic raycaster");
            continue;
        }
        raycaster->setEnabled(false);
    }

    // A time scale of 0 holds the figures on the animation's first frame; SlowNow plays the same
    // animation at 1 once the clip has halted.
    if (engine::Object* group = engine::world().findWithTag("Open")) {
        t = group;
        for (auto* sg : group->getComponentsInChildren<engine::SkeletonGraphic>())
            if (engine::TrackEntry* e = sg->setAnimation(0, "Idle_2", false)) e->timeScale = 0;
    }
}

void StopAll::update() {
    if (_isSlowNow) SlowNow();
}

void StopAll::StopEvent() {
    // The name is logged without its suffix, so an instantiated clip counts under its template's
    // name.
    EventLog::Instance()->LogGameCompleteEvent(withoutCloneSuffix(object().name()));
    _isSlowNow = true;
    if (!spinnerFlow())
        if (GameController* gc = GameController::instance.get()) gc->visit.Finished();
    // A game's clip ends here: it has no lesson buttons to free, so the steps below are left out.
    if (spinnerFlow()) {
        if (timelinePlayer) timelinePlayer->stop();
        playSound();
        return;
    }
    if (letterLessonFlow()) {
        // Letter clips keep running under the slow-down; the offer follows after a fixed time.
        startRoutine(callRateUs(3));
    } else {
        if (timelinePlayer) timelinePlayer->stop();
        playSound();
    }
    setButtonRaycastOn();
}

float StopAll::MatchToFit(engine::Vec2 screen, engine::Vec2 reference, float match) {
    const float scale = engine::CanvasScaler::scaleFor(screen, reference, match);
    // A hair of slack, so that a screen of the reference's own shape keeps its match.
    const float slack = 1.001f;
    // Example: for a reference height of 1080 and a scale of 1.25 the card needs 1350 pixels. A
    // screen 1080 high allows about 1081 with the slack, so the answer is 1. At a scale of 1 the
    // card needs 1080, which fits, and `match` is returned.
    return reference.y * scale > screen.y * slack ? 1.0f : match;
}

void StopAll::CompleteWithoutClip(const std::string& reference) {
    engine::logLine("StopAll: the explanation clip " +
                    engine::jsonQuote(reference.empty() ? "(none named)" : reference) +
                    " is missing or broken; the lesson completes without it");
    // Both slash styles are accepted: "Clips/Apple" is logged as "Apple", and a reference without
    // a slash is logged whole.
    const size_t slash = reference.find_last_of("/\\");
    EventLog::Instance()->LogGameCompleteEvent(
        slash == std::string::npos ? reference : reference.substr(slash + 1));
    if (engine::Object* group = engine::world().findWithTag("Open")) {
        for (auto* sg : group->getComponentsInChildren<engine::SkeletonGraphic>()) {
            sg->raycastTarget = true;
            if (auto* button = sg->object().getComponent<engine::Button>())
                button->interactable = true;
            sg->setAnimation(0, "Idle_2", false);
        }
    }
    if (engine::Object* panel = engine::world().findWithTag("SpellPop"))
        if (auto* a = panel->getComponent<engine::StateAnimator>()) a->setTrigger("Open");
    // There is no clip or closing sound to wait for, so the offer comes at once.
    InAppReviewPopUp::Instance()->ShowPopUp();
}

void StopAll::StopAnimation() {
    StopEvent();
}

void StopAll::SlowNow() {
    float dt = static_cast<float>(engine::gameTime().deltaTime());
    // Each frame takes off a share of what is left: with dt 0.02 and smothness 2 the share is
    // 0.04, so 1 becomes 0.96, then 0.9216. The clamp keeps a long frame from pushing the speed
    // below 0.
    speed = speed + (0 - speed) * std::clamp(dt * smothness, 0.0f, 1.0f);
    // The shrinking steps alone would only creep towards 0. The snap gives the halt a definite
    // end, and clearing the flag makes the steps below run once per slow-down.
    if (speed <= 0.1f) {
        speed = 0;
        _isSlowNow = false;
        invoke("lateOneSec", 1);
        if (t) setNavigationButtons("Idle_2", 1, true);
        if (wordLessonFlow()) {
            try {
                if (!anim) throw std::runtime_error("the final panel has no state animator");
                anim->setTrigger("Open");
            } catch (const std::exception& e) {
                engine::logLine(std::string("exception ex: ") + e.what());
            }
        }
    }
    // Runs after the snap, so that the last frame writes an exact 0 and the parts stand still.
    applySpeed();
}

// Objects may be destroyed while the clip runs, so each reference is tested before it is written.
void StopAll::applySpeed() {
    for (auto& s : skeletonAnimationList)
        if (s) s->timeScale = speed;
    for (auto& s : skeletonGraphicList)
        if (s) s->timeScale = speed;
    for (auto& p : particals)
        if (p) p->simulationSpeed = speed;
    for (auto& a : animator)
        if (a) a->speed = speed;
}

// SlowNow and ReStartAnim schedule and cancel this by its name as a string, so a rename must be
// made there as well.
void StopAll::lateOneSec() {
    if (wordLessonFlow() && audioSource) audioSource->play();
}

void StopAll::playSound() {
    if (LessonKind* kind = LessonKind::Current()) kind->PlayClosingSound(*this);
}

void StopAll::OfferRateAfter(float seconds) {
    startRoutine(callRateUs(seconds));
}

engine::Routine StopAll::callRateUs(float second) {
    co_await engine::wait(second);
    InAppReviewPopUp::Instance()->ShowPopUp();
}

// Looks the group up again and stores it in `t`, so a group that became active only after start()
// is still found for SlowNow and ReStartAnim.
void StopAll::setButtonRaycastOn() {
    engine::Object* group = engine::world().findWithTag("Open");
    if (!group) {
        engine::logLine("StopAll: no active object tagged \"Open\"");
        return;
    }
    t = group;
    for (auto* sg : group->getComponentsInChildren<engine::SkeletonGraphic>())
        sg->raycastTarget = true;
}

void StopAll::StopAfterSound() {
    if (timelinePlayer) timelinePlayer->stop();
}

void StopAll::ReStartAnim() {
    // A replay during the slow-down ends it: the replayed clip plays at full speed, and the end of
    // the old slow-down (buttons, final panel, closing sound) does not come in the middle of it.
    _isSlowNow = false;
    cancelInvoke("lateOneSec");
    if (timelinePlayer) timelinePlayer->stop();
    if (wordLessonFlow() && audioSource) audioSource->stop();
    for (Possition& p : possitions)
        if (p.transform) p.transform->setLocalPosition(p.oldPos);
    startRoutine(restartAnim());
    // After a finished slow-down `speed` is 0, so it must be back at 1 before applySpeed hands it
    // to the parts.
    speed = 1;
    if (wordLessonFlow() && anim) anim->setTrigger("Close");
    applySpeed();
    if (t) setNavigationButtons("Idle_3", 1, false);
    if (timelinePlayer) timelinePlayer->play();
}

engine::Routine StopAll::restartAnim() {
    // Switching an animator's object off and on again puts it back in its default state.
    // Only objects that are on now are switched, so that one the timeline keeps off stays off.
    std::vector<engine::Ref<engine::Object>> objects;
    // The list is complete before anything is switched off, and it must be kept: afterwards
    // activeSelf() could no longer tell these objects from those that were off already.
    for (auto& a : animator)
        if (a && a->object().activeSelf()) objects.emplace_back(a->gameObject());
    for (auto& o : objects)
        if (o) o->setActive(false);
    co_await engine::nextFrame();
    // The objects are tested again because a frame has passed, in which one may have been
    // destroyed.
    for (auto& o : objects)
        if (o) o->setActive(true);
}

// The caller must make sure that `t` is set. A figure without a button ends the loop: the figures
// before it are already changed, those after it keep their state.
void StopAll::setNavigationButtons(const std::string& animation, float timeScale,
                                   bool interactable) {
    try {
        for (auto* sg : t->getComponentsInChildren<engine::SkeletonGraphic>()) {
            auto* button = sg->object().getComponent<engine::Button>();
            if (!button)
                throw std::runtime_error("navigation figure " + sg->object().path() +
                                         " has no button");
            button->interactable = interactable;
            if (engine::TrackEntry* e = sg->setAnimation(0, animation, false))
                e->timeScale = timeScale;
        }
    } catch (const std::exception& e) {
        engine::logLine(std::string("Error : ") + e.what());
    }
}
