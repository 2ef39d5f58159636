/*
 * Carries one drop target from its start to the completed word. Starting adds it to the lesson's
 * shared outline count; a letter that comes to rest is then judged, and a correct one raises the
 * placed count and makes the next blank due. Once the counts agree with the word's length, the
 * outline marks the word complete and hands itself to FeedbackManager. The later CompleteEvents
 * call comes back to that same outline, which times the spelled word and the explanation clip.
 */
#include "lessons/words/word_outline.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/common/stop_all.h"
#include "lessons/words/char_animation.h"
#include "lessons/words/char_controller.h"
#include "lessons/words/game_play_screen_scripts.h"
#include "lessons/words/word_data.h"
#include "lessons/words/word_idle_prompt.h"
#include "lessons/words/word_letter_drag.h"
#include "lessons/words/word_pop_in.h"
#include "shell/event_log.h"
#include "shell/game_controller.h"
#include "shell/level_screen_event.h"
#include "shell/main_screen.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { WordOutline::instance = nullptr; });
    return true;
}();

engine::AudioSource* childSource(engine::Object* parent, const char* name) {
    // A missing parent, child or audio component gives null, which start logs and the playing code
    // tolerates.
    engine::Object* o = parent ? parent->find(name) : nullptr;
    return o ? o->getComponent<engine::AudioSource>() : nullptr;
}
}  // namespace

void WordOutline::awake() {
    instance = this;
    _charcaterImage = object().getComponent<engine::Image>();
}

void WordOutline::onEnable() {
    // Enabling an outline reopens the task, so a new item does not inherit the completed state of
    // the one before.
    LessonProgress& p = progress();
    p.complete = false;
    p.cheerMayCome = true;
}

void WordOutline::onDisable() {
    instance = nullptr;
    // The shared counts are zeroed, not lowered by one, which relies on an item's outlines leaving
    // together. Clearing shortcutUsed lets the Space key work again for the next item.
    if (LessonProgress* p = OpenLesson::Find(&object())) {
        p->targets = 0;
        p->placed = 0;
        p->shortcutUsed = false;
    }
}

void WordOutline::start() {
    // Developer shortcut.
    try {
        if (engine::Object* debug = engine::world().findWithTag("debug"))
            if (engine::Button* button = debug->getComponent<engine::Button>()) {
                // The listener keeps a Ref instead of a raw pointer, because the button can
                // outlive this outline; a click after that finds null and does nothing.
                engine::Ref<WordOutline> self(this);
                button->addListener([self] {
                    if (WordOutline* s = self.get()) s->SpellIsComlt();
                });
            }
    } catch (const std::exception&) {
    }

    // The outline's own sound and the lesson's error and completion sounds.
    engine::Object* audio = engine::world().findWithTag("audio");
    currectSoundAudioSource = object().getComponent<engine::AudioSource>();
    errorSoundAudioSource = childSource(audio, "AudioSourceErrorSound");
    cmltSoundAudioSource = childSource(audio, "AudioSourceCmltSound");
    if (!errorSoundAudioSource || !cmltSoundAudioSource)
        engine::logLine("SpellChacker: the \"audio\" object or its sound children are missing");

    // The item's explanation clip.
    gc = GameController::instance;
    try {
        GameController* controller = gc.get();
        // An item without a clip leaves the template empty, and AfterTwoMin then takes its path
        // without a clip.
        if (controller && controller->spellDataHolder &&
            controller->spellDataHolder->spellD.animObj)
            spellCmltPrefab = controller->spellDataHolder->spellD.animObj;
    } catch (const std::exception& ex) {
        engine::logLine(std::string("exception ex: ") + ex.what());
    }

    // One more outline; it shows its letter's blank and holds the letter's sound.
    progress().targets += 1;
    if (engine::Image* image = _charcaterImage.get()) image->sprite = charact.blankSprite;
    if (engine::AudioSource* sound = currectSoundAudioSource.get())
        sound->clip = charact.sortSoundAudioClip;

    // The lesson canvas.
    if (engine::Object* canvasObj = engine::world().find("CanvasUi")) {
        _playScreenCanvas = canvasObj->getComponent<engine::Canvas>();
        if (GamePlayScreenScripts* screen = GamePlayScreenScripts::instance.get())
            screen->playScreenCanvas = _playScreenCanvas;
    } else {
        engine::logLine("SpellChacker: no object named \"CanvasUi\"");
    }

    // The lesson's top layer.
    allAboveObj = engine::world().findWithTag("AllAbove");

    // A letter must come close to the centre to count.
    if (auto* box = object().getComponent<engine::BoxCollider2D>()) {
        engine::Vec2 size = object().rectSize();
        // The box is a fifth of each side: an outline of 200 by 150 gets one of 40 by 30.
        box->size = {size.x / 5, size.y / 5};
    }
}

void WordOutline::update() {
    // Each live outline polls the key in its own update. The flag is shared and set before the
    // call, so one key press completes the word once and not once per outline.
    if (engine::Input::getKeyDown(engine::Key::Space) && !progress().shortcutUsed) {
        progress().shortcutUsed = true;
        SpellIsComlt();
    }
}

bool WordOutline::WordLengthReached() const {
    WordData* data = WordData::instance.get();
    if (!data) return true;  // nothing to compare with: the outline count alone decides
    // With two outlines out for a three-letter word this is 2 against 3, so the word stays open
    // even if both are filled. Characters missing from the letter table are not in the array and
    // so do not hold completion back.
    return progress().targets == static_cast<int>(data->spellCharacterArr.size());
}

void WordOutline::CheckPlacement(engine::Component& other) {
    engine::Object& hit = other.object();
    engine::Object* letter = nullptr;
    // A contact can come from the letter itself or from its "fallCal" child, whose parent is the
    // letter. Only the letter's own contact may place it.
    bool own = false;
    if (hit.compareTag("Charactor")) {
        letter = &hit;
        own = true;
    } else if (hit.compareTag("fallCal")) {
        letter = hit.parent();
    } else {
        return;  // not a letter
    }
    WordLetterDrag* drag = letter ? letter->getComponent<WordLetterDrag>() : nullptr;
    CharController* ctrl = letter ? letter->getComponent<CharController>() : nullptr;

    // Only a letter that has been let go of is judged, and only by where it comes to rest.
    if (drag && ctrl && Judges(other, *drag)) {
        // A filled outline takes no other letter. (A placed letter rests in its own outline,
        // so it is never judged here; the guard keeps it so.)
        if (isCharChecked && setFor.get() != letter && !ctrl->isCatched) {
            CheckWrongCount();
            OnWrongPos(*letter, *drag);
            return;
        }
        // The letter against the one expected here.
        bool same = ctrl->charactor.Ch == charact.Ch;
        if (own) {
            // The match is by character, not by object, so either P of APPLE fits whichever P
            // outline is due.
            if (same && isCanPut) {
                // Marked as caught first, so later contacts cannot reject a letter that is already
                // in place.
                ctrl->isCatched = true;
                ctrl->isSetProper = true;
                CheckRightCount();
                if (engine::Object* particles = ctrl->particlePrefab.get())
                    particles->setActive(true);
                OnRightPos(*letter, *drag);
            } else if (!ctrl->isCatched) {
                // A different letter counts as a wrong move; the right letter on an outline not
                // yet due counts as a sequence move. Both are pushed away.
                if (!same)
                    CheckWrongCount();
                else
                    CheckSequence();
                OnWrongPos(*letter, *drag);
            }
        } else if (!ctrl->isCatched && !same) {
            CheckWrongCount();
            OnWrongPos(*letter, *drag);
        }
    }

    // The last letter completes the word in the step it is placed.
    const LessonProgress& p = progress();
    // Tested after the placement above has raised the count: the third letter of three makes
    // targets, placed and length all 3. The complete flag stops later contacts from finishing the
    // word again.
    if (p.targets == p.placed && WordLengthReached() && !p.complete) SpellIsComlt();
}

void WordOutline::OnRightPos(engine::Object& letter, WordLetterDrag& drag) {
    // A filled outline ignores a second call, so it adds to the placed count once.
    if (isCharChecked) return;
    if (engine::AudioSource* sound = currectSoundAudioSource.get()) sound->play();
    setFor = &letter;
    if (CharAnimation* anim = letter.getComponent<CharAnimation>())
        OpenLesson::CastOf(object()).Forget(anim);
    isCharChecked = true;
    // With neither pointer hits nor a collider, the placed letter cannot be picked up again or
    // touch other outlines.
    if (auto* image = letter.getComponent<engine::Image>()) image->raycastTarget = false;
    if (auto* box = letter.getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
    // Must rise before SetCanPut, which uses the count as the index of the next blank: after the
    // first letter it is 1, so blanksArr[1] becomes due.
    progress().placed += 1;
    drag.newPos = object().position();
    drag.isOnOf = false;
    WordData* data = WordData::instance.get();
    // After the last letter there is no next blank, so the flags are left alone.
    if (data && progress().placed < static_cast<int>(data->spellCharacterArr.size())) SetCanPut();
    // Only the picture goes. The outline itself must stay enabled, since onDisable would zero the
    // shared counts while the word is still being filled.
    if (engine::Image* image = _charcaterImage.get()) image->setEnabled(false);
}

void WordOutline::SetCanPut() {
    WordPopIn* pop = WordPopIn::instance.get();
    if (!pop) return;
    // Every blank's flag is rewritten, so the one just filled is cleared in the same pass. An
    // empty entry is skipped but keeps its index.
    for (size_t i = 0; i < pop->blanksArr.size(); ++i)
        if (engine::Object* blank = pop->blanksArr[i].get())
            if (WordOutline* checker = blank->getComponent<WordOutline>())
                checker->isCanPut = static_cast<int>(i) == progress().placed;
}

void WordOutline::OnWrongPos(engine::Object& /*letter*/, WordLetterDrag& drag) {
    RejectPiece(drag, errorSoundAudioSource.get(), push, /*alwaysUp=*/false);
}

// The counting rules belong to the answer feedback, which the alphabet and number lessons share;
// the outlines only say which kind of move they saw.
void WordOutline::CheckWrongCount() {
    FeedbackManager::CountWrongMove();
}

void WordOutline::CheckSequence() {
    FeedbackManager::CountSequenceMove();
}

void WordOutline::CheckRightCount() {
    FeedbackManager::CountRightMove();
}

void WordOutline::SpellIsComlt() {
    // The completion sound, and the word is done.
    if (engine::AudioSource* done = cmltSoundAudioSource.get()) done->play();
    // Set before the cheering starts, because the word lesson's TaskComplete answers from this
    // flag.
    progress().complete = true;
    progress().cheerMayCome = false;
    Singleton<EventLog>::Instance()->LogEventWith(
        "dragging_completed", "user_actions", "dragging_completed/" + LevelScreenEvent::loadObject);
    // Win particles.
    GamePlayScreenScripts* screen = GamePlayScreenScripts::instance.get();
    if (screen)
        if (engine::Object* win = screen->winPaticlesPrefab.get()) win->setActive(true);
    // The cheering character.
    if (FeedbackManager* fm = FeedbackManager::instance.get()) {
        // Handed over before the cheer begins, since CompleteTask calls CompleteEvents through
        // this reference and only logs a line when it is empty.
        fm->spellChacker = this;
        fm->characterManager();
    } else {
        engine::logLine("SpellChacker: no FeedbackManager to cheer the completed word");
    }
    // The letters' particles settle a little smaller.
    for (engine::Object* letter : engine::world().findAllWithTag("Charactor"))
        if (engine::Object* particles = letter->child(1)) {
            // Relative to the present scale: 1 becomes 0.8, and another call would make it 0.64.
            engine::Vec3 s = particles->localScale();
            particles->setLocalScale({s.x * 0.8f, s.y * 0.8f, s.z * 0.8f});
        }
    // Every letter comes alive.
    OpenLesson::CastOf(object()).PlayAll();
    // The outlines' pictures go.
    for (engine::Object* blank : engine::world().findAllWithTag("Blank"))
        if (auto* image = blank->getComponent<engine::Image>()) image->setEnabled(false);
}

void WordOutline::CompleteEvents() {
    if (FeedbackManager* fm = FeedbackManager::instance.get()) fm->iscompleteevent = true;
    // Both delays are in seconds, despite the method names, and count from this call, so the clip
    // step follows the spelled word's start by two seconds.
    invoke("AfterOneMin", 0.7);
    invoke("AfterTwoMin", 2.7);
}

void WordOutline::AfterOneMin() {
    // The parent carries WordData, whose LateCall has by then put the spelled-word sound on this
    // source in place of the item's name.
    engine::Object* parent = object().parent();
    engine::AudioSource* spelled = parent ? parent->getComponent<engine::AudioSource>() : nullptr;
    if (spelled && spelled->clip) spelled->play();
}

void WordOutline::AfterTwoMin() {
    // Returns before the layer, particles and canvas are touched, as those changes only make room
    // for a clip.
    if (!spellCmltPrefab) {
        StopAll::CompleteWithoutClip(spellCmltPrefab.name);
        return;
    }
    if (engine::Object* above = allAboveObj.get()) above->setActive(false);
    GamePlayScreenScripts* screen = GamePlayScreenScripts::instance.get();
    if (screen)
        if (engine::Object* win = screen->winPaticlesPrefab.get()) win->setActive(false);
    if (engine::Canvas* canvas = _playScreenCanvas.get()) {
        canvas->renderMode = engine::Canvas::CameraSpace;
        // A camera already set on the canvas is kept; the screen's camera fills in only when there
        // is none.
        if (!canvas->worldCamera && screen) canvas->worldCamera = screen->playscreenCamera;
    }
    // Created without a parent, so it does not hang under the outline. The screen keeps the
    // reference to it.
    engine::Object* clip = spellCmltPrefab.instantiate(nullptr);
    if (screen) screen->completeObjPrefab = clip;
}

ENGINE_REGISTER_COMPONENT(WordOutline);
