/*
 * Runs the timeline scene from opening to unloading. On start it copies the pick's name and sound
 * from Needle and Controller, and a delayed call then clones the clip. The two audio sources are
 * set up in start because that later call fills one and plays the other. Leaving takes two steps
 * as well: BackButton starts the transition, and a delayed call gives control back to the spinner
 * scene.
 */
#include "games/select_timeline.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/motion/tween.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/input.h"
#include "games/controller.h"
#include "games/needle.h"
#include "games/spinner.h"
#include "lessons/common/stop_all.h"
#include "shell/sound_manager.h"
#include "shell/transition_effect.h"

namespace {
// The static instance outlives a world, so a reset callback clears it. The constant exists only to
// run this registration during static initialisation.
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { SelectTimeline::instance = nullptr; });
    return true;
}();

// Gives null when there is no Controller or it holds no record, so callers test the result before
// use.
const SpellDataHolder* pickedRecord() {
    Controller* c = Controller::instance.get();
    return c ? c->spellDataHolder.get() : nullptr;
}
}  // namespace

void SelectTimeline::awake() {
    // The first instance keeps the place; a later one does not replace it.
    if (!instance) instance = this;
}

void SelectTimeline::start() {
    const SpellDataHolder* record = pickedRecord();
    // The picked item's spoken name.
    normalClipAS = object().addComponent<engine::AudioSource>();
    if (record) normalClipAS->clip = record->spellD.SimpleSound;
    // The screen uncovers.
    if (TransitionEffect* t = TransitionEffect::instance.get()) t->PlayEffectsTransitionReverse();
    // The explanation clip's sound.
    engine::Object* parent = timelineParent.get();
    explanationClipAS = parent ? parent->getComponent<engine::AudioSource>() : nullptr;
    // The picked item's template and its name on screen.
    Needle* needle = Needle::instance.get();
    // Without a Needle the name stays empty, and then no clip is scheduled below.
    templateStr = needle ? needle->seletedTemplate : std::string();
    if (engine::Text* name = _nameOfTimelineText.get()) name->text = record ? record->name : "";
    if (!record) engine::logLine("SelectTimeline: no record of the picked item to show");
    // The explanation clip half a second later.
    if (!templateStr.empty()) invoke("GenerateTemplate", 0.5);
}

void SelectTimeline::GenerateTemplate() {
    const SpellDataHolder* record = pickedRecord();
    engine::Object* parent = timelineParent.get();
    // A missing record, a missing parent and a failed instantiate all leave null here, so one
    // branch handles all three.
    engine::Object* clip = record && parent ? record->spellD.animObj.instantiate(parent) : nullptr;
    if (!clip) {
        engine::logLine(
            "SelectTimeline: the explanation clip or its template was not found for \"" +
            templateStr + "\"");
        return;
    }
    clipGO = clip;
    if (!clip->getComponent<StopAll>())
        engine::logLine("SelectTimeline: the clip of \"" + templateStr +
                        "\" has no clip player; its closing explanation "
                        "stays silent");
    // Only assigned here: SpinnerGame::PlayClosingSound plays this source later and reads the
    // clip's length from it.
    if (engine::AudioSource* explain = explanationClipAS.get())
        explain->clip = record->spellD.FinalEplenetion;
    if (engine::AudioSource* name = normalClipAS.get()) name->play();
}

void SelectTimeline::update() {
    if (engine::Input::getKeyDown(engine::Key::Escape))
        BackButton(engine::world().find("TimelineBack"));
}

void SelectTimeline::BackButton(engine::Object* btnBack) {
    if (leaving_) return;
    // Never set back, so a second press during the one-second wait cannot schedule another unload.
    leaving_ = true;
    if (SoundManager* sounds = SoundManager::instance.get())
        sounds->PlaySound("SettingButtonClick");
    // Two yoyo loops of 0.2 s end where they began: a button at x 80 moves to 40 and is back at 80
    // after 0.4 s.
    if (btnBack)
        engine::tween::anchorPosX(btnBack, btnBack->anchoredPosition().x / 2, 0.2f)
            .setLoops(2, engine::LoopType::Yoyo)
            .linkTo(btnBack);
    if (TransitionEffect* t = TransitionEffect::instance.get()) t->PlayEffectsTransition();
    invoke("UnloadTimelineScene", 1);
}

// Gives back what the pick took away: the spinner's objects, then touches on the back button and
// the handle. Each holder is tested separately, so one that is absent does not stop the rest or
// the unload.
void SelectTimeline::UnloadTimelineScene() {
    if (Controller* c = Controller::instance.get()) {
        c->isTimlineScene = false;
        c->GameobjectsStatus(true);
        if (engine::Image* back = c->btnBack.get()) back->raycastTarget = true;
    }
    if (Spinner* s = Spinner::instance.get())
        if (engine::Object* handle = s->clickColliderGO.get())
            if (auto* collider = handle->getComponent<engine::CircleCollider2D>())
                collider->setEnabled(true);
    engine::world().scenes().unloadSceneAsync("TimelineScene");
    if (TransitionEffect* t = TransitionEffect::instance.get()) t->PlayEffectsTransitionReverse();
}

ENGINE_REGISTER_COMPONENT(SelectTimeline);
