/*
 * Builds the item the selected label names, shows its explanation clip and moves between items.
 * start runs AssignValueStart, which finds the open PieceLessonKind, lets it build the item and
 * then starts the pop-in. BuildLetter and its two helpers clone a letter's template and pair its
 * children with their sounds. Next, previous and reload share Step, which ends in AllDateReset.
 * The item's members and the static instance are shared with the lesson kind and the number
 * sequence, so the label and gc have to be set before the kind builds anything.
 */
#include "lessons/alphabet_numbers/letter_number_lesson.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/motion/particle_system.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/motion/timeline_player.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "lessons/alphabet_numbers/item_rebuild.h"
#include "lessons/alphabet_numbers/piece_controller.h"
#include "lessons/alphabet_numbers/piece_lesson_kind.h"
#include "lessons/alphabet_numbers/piece_pop_in.h"
#include "lessons/alphabet_numbers/piece_target.h"
#include "lessons/common/lesson_step.h"
#include "lessons/common/stop_all.h"
#include "shell/event_log.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell/resource_paths.h"
#include "shell/shell_calls.h"
#include "shell/sound_manager.h"

namespace {
const bool kStaticsReset = [] {
    // The static Ref would otherwise carry over from one world to the next, and awake takes the
    // slot only while it is empty.
    engine::World::addStaticReset([] { LetterNumberLesson::instance = nullptr; });
    return true;
}();

void rebuildLesson() {
    if (GameController* gc = GameController::instance.get())
        AllDateReset(*gc);
    else
        engine::logLine("OnLoad: no GameController to rebuild the lesson");
}

std::string lower(std::string s) {
    // The cast to unsigned char is required: std::tolower has undefined behaviour for negative
    // values, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

bool LetterNumberLesson::isNumberLesson() {
    const PieceLessonKind* kind = PieceLessonKind::Open();
    // Answers false when no kind is open, so callers need no null check of their own.
    return kind && kind->look().fillPictures;
}

bool LetterNumberLesson::isNumberPhase() {
    const PieceLessonKind* kind = PieceLessonKind::Open();
    const LetterNumberLesson* lesson = instance.get();
    return kind && lesson && kind->InNumberPhase(*lesson);
}

void LetterNumberLesson::awake() {
    // The first lesson to wake keeps the slot until it is disabled; a second one does not replace
    // it.
    if (!instance) instance = this;
}

void LetterNumberLesson::start() {
    AssignValueStart();
    if (engine::Button* reload = restartButton.get()) {
        // The listener holds a Ref and not a bare `this`, so a click that comes after the lesson
        // is gone finds null and does nothing.
        engine::Ref<LetterNumberLesson> self(this);
        reload->addListener([self] {
            if (LetterNumberLesson* s = self.get()) s->OnReloadClick();
        });
    }
}

void LetterNumberLesson::update() {
    if (engine::Input::getKeyDown(engine::Key::Escape) && shell::InputOpen()) OnClickBackScreen();
}

void LetterNumberLesson::onDisable() {
    DisableData();
}

void LetterNumberLesson::DisableData() {
    // Only the lesson that holds the slot may empty it; another one being disabled must leave the
    // running lesson reachable.
    if (instance.get() == this) instance = nullptr;
    _nameOfLoadObject.clear();
}

// ---- Building the lesson ---------------------------------------------------------------------

void LetterNumberLesson::AssignValueStart() {
    // The label is taken first because BuildItem reads it from here to form the resource paths.
    _nameOfLoadObject = LevelScreenEvent::loadObject;
    // Time scale 0 holds each button figure still in its "Idle_2" pose instead of playing it.
    if (engine::Object* group = _buttonParentTF.get())
        for (auto* figure : group->getComponentsInChildren<engine::SkeletonGraphic>(true))
            if (engine::TrackEntry* e = figure->setAnimation(0, "Idle_2", false)) e->timeScale = 0;
    // Set before BuildItem: BuildLetter and NumberSequence::Begin hand the item's record to the
    // controller through gc.
    gc = GameController::instance;

    PieceLessonKind* kind = PieceLessonKind::Open();
    if (!kind) {
        engine::logLine("OnLoad: the selected category has no alphabet or number lesson");
        return;
    }
    kind->BuildItem(*this);

    // This comes after BuildItem because PlaceTemplate points the pop-in at the new row; read
    // earlier, allCharactorTF would still give the old row and its audio source.
    PiecePopIn* pop = PiecePopIn::instance.get();
    if (pop)
        pop->setEnabled(true);
    else
        engine::logLine("OnLoad: no PopingEndRandom_new in the scene");
    engine::Object* row = pop ? pop->allCharactorTF.get() : nullptr;
    completeAudioSource = row ? row->getComponent<engine::AudioSource>() : nullptr;
    // Three seconds on, LateCall puts the record's spelled sound on the row's source.
    invoke("LateCall", 3);
    kind->ItemBuilt(*this);
}

void LetterNumberLesson::TakeItemVoice() {
    // A voice that cannot be loaded leaves the source's present clip as it is.
    if (auto clip = engine::resources::load<engine::AudioClip>(
            ResourcePaths::NumberVoice(_nameOfLoadObject)))
        if (engine::AudioSource* s = completeAudioSource.get()) s->clip = *clip;
}

void LetterNumberLesson::BuildLetter(bool small) {
    const std::string label = _nameOfLoadObject;
    // Both cases share the sound record and the item record, which are filed under the capital:
    // small "b" loads its own row by "b" but its sounds and record by "B".
    const std::string key = small ? ResourcePaths::Upper(label) : label;
    // Stays empty when the load fails; the test before instantiate then skips the row, while the
    // record and the buttons are still set up.
    engine::Template tmpl;
    auto loadRow = [&] {
        std::string path =
            small ? ResourcePaths::SmallLetterRow(label) : ResourcePaths::CapitalLetterRow(label);
        if (auto t = engine::resources::load<engine::Template>(path))
            tmpl = *t;
        else
            engine::logLine("OnLoad: no lesson template at \"" + path + "\"");
    };
    auto loadSounds = [&] {
        soundData = engine::resources::load<SoundData>(ResourcePaths::AlphabetSounds(key));
        if (!soundData)
            engine::logLine("OnLoad: no sound record at \"" + ResourcePaths::AlphabetSounds(key) +
                            "\"");
    };
    // The capital letters read their sounds first; the order does not change the lesson.
    if (small) {
        loadRow();
        loadSounds();
    } else {
        loadSounds();
        loadRow();
    }
    engine::Object* canvasObj = playScreenCanvas ? &playScreenCanvas->object() : nullptr;
    engine::Object* row = nullptr;
    if (tmpl && canvasObj) {
        row = tmpl.instantiate(canvasObj);
        if (row) PlaceTemplate(*row);
    } else if (!canvasObj) {
        engine::logLine("OnLoad: no lesson canvas (playScreenCanvas) to place the letter on");
    }
    auto record = engine::resources::load<SpellDataHolder>(ResourcePaths::AlphabetRecord(key));
    if (!record)
        engine::logLine("OnLoad: no record at \"" + ResourcePaths::AlphabetRecord(key) + "\"");
    // The record may be null here. It is handed on all the same, and LateCall checks for that
    // before using it.
    if (GameController* controller = gc.get()) controller->ShowItem(record, label);
    const char* last = small ? "z" : "Z";
    const char* first = small ? "a" : "A";
    if (engine::Object* next = nextBtObj.get()) next->setActive(label != last);
    if (engine::Object* prev = prevBtObj.get()) prev->setActive(label != first);
    // Needs both the row and soundData, so it comes after either order of loading.
    if (row) HandSounds(*row);
}

void LetterNumberLesson::PlaceTemplate(engine::Object& row) {
    // Moving back two places keeps the canvas's last two children drawn over the row: index 6
    // becomes 4. The lower limit of 0 covers a canvas with fewer than two other children.
    row.setSiblingIndex(std::max(0, row.siblingIndex() - 2));
    row.setLocalScale({1, 1, 1});
    row.setSizeDelta({0, 0});
    row.setAnchoredPosition({0, kTemplateY});
    row.setSizeDelta({0, 0});
    // From here on the pop-in works on this row, and AssignValueStart takes the completion audio
    // source from it.
    if (PiecePopIn* pop = PiecePopIn::instance.get()) pop->allCharactorTF = &row;
    // The first half of the children are the targets: of 6 children, 0 to 2 are stored.
    int half = row.childCount() / 2;
    blankimgobjectsArr.assign(static_cast<size_t>(half), nullptr);
    for (int i = 0; i < half; ++i) blankimgobjectsArr[static_cast<size_t>(i)] = row.child(i);
}

void LetterNumberLesson::HandSounds(engine::Object& row) {
    if (!soundData) return;
    const auto& sounds = soundData->allSoundData;
    // Entry i belongs to the target at child i and the piece at child i + 3, so sound 1 goes to
    // children 1 and 4. The template's order must match the record's; a pair lacking either
    // component is logged and the rest still get their sounds.
    for (size_t i = 0; i < sounds.size(); ++i) {
        int k = static_cast<int>(i);
        engine::Object* target = row.child(k);
        engine::Object* piece = row.child(k + 3);
        auto* checker = target ? target->getComponent<PieceTarget>() : nullptr;
        auto* ctrl = piece ? piece->getComponent<PieceController>() : nullptr;
        if (!checker || !ctrl) {
            engine::logLine("OnLoad: the template of \"" + _nameOfLoadObject +
                            "\" has no target and piece for sound " + std::to_string(i));
            continue;
        }
        checker->allSounds = sounds[i];
        ctrl->allSounds = sounds[i];
    }
}

void LetterNumberLesson::FeelData() {
    if (PiecePopIn* pop = PiecePopIn::instance.get()) pop->FeelData();
}

void LetterNumberLesson::LateCall() {
    GameController* controller = gc.get();
    // With no record, or no spelled sound in it, the source keeps the clip it was given earlier.
    if (!controller || !controller->spellDataHolder) return;
    const engine::AudioClip& spelled = controller->spellDataHolder->spellD.spellComSound;
    if (spelled)
        if (engine::AudioSource* s = completeAudioSource.get()) s->clip = spelled;
}

void LetterNumberLesson::FadeInAnimation() {
    if (PieceLessonKind* kind = PieceLessonKind::Open()) kind->Celebrated(*this);
}

void LetterNumberLesson::SetTimeLine() {
    // Without a clip to show, the completion is passed straight to StopAll so that the lesson
    // still ends.
    if (!spellCompletePrefab) {
        StopAll::CompleteWithoutClip(spellCompletePrefab.name);
        return;
    }
    if (PieceLessonKind* kind = PieceLessonKind::Open()) kind->ShowClip(*this);
}

void LetterNumberLesson::ShowLetterClip(bool small) {
    if (engine::Object* above = allAboveObj.get()) above->setActive(false);
    if (engine::Canvas* canvas = playScreenCanvas.get()) {
        canvas->renderMode = engine::Canvas::CameraSpace;
        canvas->worldCamera = playScreenCamera;
    }
    // The clip is cloned once per item; a repeated call finds the clone and leaves the win
    // particles alone. DataResetForNextPrevious empties the reference, which lets the next item
    // clone its own.
    if (!spellCompleteObjPrefab) {
        spellCompleteObjPrefab = spellCompletePrefab.instantiate(nullptr);
        if (engine::Object* win = winPaticlesPrefab.get()) win->setActive(false);
    }
    if (!small) return;
    engine::Object* clip = spellCompleteObjPrefab.get();
    engine::Object* texts = clip ? clip->find("Canvas") : nullptr;
    if (!texts) return;
    // The texts are changed on the clone, so the template keeps its own spelling.
    for (engine::Text* text : texts->getComponentsInChildren<engine::Text>())
        text->text = lower(text->text);
}

// ---- Navigation ---------------------------------------------------------------------------

void LetterNumberLesson::StopButtonFigures() {
    // The returned group is kept because the next AssignValueStart freezes the figures below it.
    _buttonParentTF = StopButtonFiguresTakingTouches();
}

void LetterNumberLesson::Step(int step) {
    // The callback stops the button figures before the rebuild starts. Reload takes the same way
    // with step 0.
    PressLessonStep(step, StepPress{2, true}, [this] {
        StopButtonFigures();
        rebuildLesson();
    });
}

void LetterNumberLesson::OnNextButtonClick() {
    Step(+1);
}

void LetterNumberLesson::OnPreviousButtonClick() {
    Step(-1);
}

void LetterNumberLesson::OnReloadClick() {
    Step(0);
}

void LetterNumberLesson::OnClickBackScreen() {
    // The clip's timeline and the final sound are stopped here so that neither plays on while the
    // lesson is being left.
    LeaveLesson("OnLoad", [this] {
        if (StopAll* clip = StopAll::obj.get())
            if (engine::TimelinePlayer* timeline = clip->timelinePlayer.get()) timeline->stop();
        if (engine::AudioSource* sound = finalSoundAudioSource.get()) sound->stop();
    });
}

void LetterNumberLesson::DataResetForNextPrevious() {
    // This only forgets the old item and destroys nothing. The clip reference matters most:
    // ShowLetterClip and NumberSequence::ShowClip both take a set one to mean that the clip is
    // already up.
    soundData.reset();
    spellCompletePrefab = {};
    spellCompleteObjPrefab = nullptr;
    allAboveObj = nullptr;
    previousObj = nullptr;
    currentObj = nullptr;
    blankimgobjectsArr.clear();
}

ENGINE_REGISTER_COMPONENT(LetterNumberLesson);
