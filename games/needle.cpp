/*
 * Turns trigger callbacks into ticks and into one pick per arming. Once isOneTime is set,
 * onTriggerStay waits until the handle and the wheel are still and hands the segment to pick,
 * which finds the slot through the shown text and keeps the item's name in seletedTemplate. Two
 * delayed calls follow: ChangeTimelineScene has Controller load that record, then
 * LoadTimelineScene opens the next scene.
 */
#include "games/needle.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/platform.h"
#include "games/click_control.h"
#include "games/controller.h"
#include "games/rotate_needle.h"
#include "games/spinner.h"
#include "shell/transition_effect.h"

namespace {
// The static handle outlives a world, and awake claims only an empty one, so it has to be cleared
// on reset.
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { Needle::instance = nullptr; });
    return true;
}();

// The position here is the child index under skeletonFiles, so the two orders must change
// together.
constexpr const char* kSegments[] = {"Green", "Purple", "Yellow", "Orange", "Pink", "Blue"};
}  // namespace

void PlayAudio::PlayRandomAudio() {
    engine::AudioSource* first =
        Arrspinnersoundaudiosources.size() > 0 ? Arrspinnersoundaudiosources[0].get() : nullptr;
    engine::AudioSource* second =
        Arrspinnersoundaudiosources.size() > 1 ? Arrspinnersoundaudiosources[1].get() : nullptr;
    if (first) first->pitch = engine::platform().random().range(_minPitchFlt, _maxPitchFlt);
    // True means the second source is next. The flag flips even when a source is missing, so that
    // turn is simply silent.
    if (_isFristPlay) {
        if (second) second->play();
        _isFristPlay = false;
    } else {
        if (first) first->play();
        _isFristPlay = true;
    }
}

int Needle::IndexOf(const std::string& colour) {
    for (int i = 0; i < 6; ++i)
        if (colour == kSegments[i]) return i;
    return 0;
}

int Needle::GetIndex() const {
    const engine::Text* t = selectedValueTxt.get();
    return IndexOf(t ? t->text : std::string());
}

void Needle::awake() {
    if (!instance) instance = this;
}

void Needle::start() {
    isOneTime = false;
}

void Needle::OnClickNeedle() {
    if (Spinner* spinner = Spinner::instance.get()) {
        spinner->ResetAndStartSpinner();
        // The colour of the last pick goes while the needle runs.
        if (engine::Text* t = selectedValueTxt.get()) t->text = " ";
    }
}

void Needle::IsOneTimeStatus(bool status) {
    isOneTime = status;
}

void Needle::onTriggerEnter(engine::Component& other) {
    engine::Object& segment = other.object();
    PlayAudio* tick = segment.getComponent<PlayAudio>();
    // A collider without PlayAudio leaves _lastObj as it was, so re-entering the same segment
    // stays silent until another one has ticked.
    if (!tick || _lastObj.get() == &segment) return;
    tick->PlayRandomAudio();
    _lastObj = &segment;
}

void Needle::onTriggerStay(engine::Component& other) {
    // Only an armed needle picks, and only once the handle and the wheel are still.
    if (!isOneTime) return;
    // A missing RotateNeedle or Spinner counts as still and does not hold back the pick.
    if (RotateNeedle* r = RotateNeedle::instance.get(); r && r->isNeedleRotation) return;
    if (Spinner* s = Spinner::instance.get(); s && s->isStartSpin) return;
    pick(other.object());
}

void Needle::pick(engine::Object& segment) {
    Controller* controller = Controller::instance.get();
    // One pick per spin; the segment's name is shown.
    isOneTime = false;
    // Must come before GetIndex, which reads the slot back from this text: a segment named
    // "Orange" gives index 3.
    if (engine::Text* t = selectedValueTxt.get()) t->text = segment.name();
    if (!controller) {
        engine::logLine("Needle: no spinner controller to pick from");
        return;
    }
    // The item in the picked slot, remembered by name.
    const int index = GetIndex();
    engine::Object* slots = controller->skeletonFiles.get();
    engine::Object* slot = slots ? slots->child(index) : nullptr;
    // The arming is already spent here, so after an empty slot the needle must be armed again
    // before it can pick.
    if (!slot || slot->childCount() == 0) {
        engine::logLine("Needle: slot " + std::to_string(index) + " holds no item to pick");
        return;
    }
    seletedTemplate = slot->child(0)->name();
    // The clip screen opens once.
    if (controller->isTimlineScene) return;
    controller->isTimlineScene = true;
    // No more touches on the wheel or the back button; the stop sound and a burst on the slot.
    if (Spinner* s = Spinner::instance.get())
        if (engine::Object* handle = s->clickColliderGO.get())
            if (auto* collider = handle->getComponent<engine::CircleCollider2D>())
                collider->setEnabled(false);
    if (ClickControl* click = ClickControl::instance.get()) click->SetClickOff(2);
    if (engine::AudioSource* stop = spinnerStopAS.get()) stop->play();
    if (ParticleGO)
        if (engine::Object* burst = ParticleGO.instantiate(slot)) engine::Object::destroy(burst, 2);
    if (engine::Image* back = controller->btnBack.get()) back->raycastTarget = false;
    // Two seconds to see the pick, then on to its clip.
    invoke("ChangeTimelineScene", 2);
}

void Needle::ChangeTimelineScene() {
    if (TransitionEffect* t = TransitionEffect::instance.get()) t->PlayEffectsTransition();
    if (Controller* controller = Controller::instance.get()) {
        // Uses the name stored by pick two seconds earlier.
        controller->LoadSpellData(seletedTemplate);
        controller->GameobjectsStatus(false);
    }
    invoke("LoadTimelineScene", 1);
}

void Needle::LoadTimelineScene() {
    // Additive loading keeps the spinner scene loaded, so the pick stays readable from the
    // timeline.
    engine::world().scenes().loadSceneAsync("TimelineScene", engine::LoadMode::Additive);
}

ENGINE_REGISTER_COMPONENT(PlayAudio);
ENGINE_REGISTER_COMPONENT(Needle);
