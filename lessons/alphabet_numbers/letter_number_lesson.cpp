#include "lessons/alphabet_numbers/letter_number_lesson.h"

#include <algorithm>
#include <cctype>
#include <charconv>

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
#include "lessons/alphabet_numbers/piece_pop_in.h"
#include "lessons/alphabet_numbers/piece_target.h"
#include "lessons/common/lesson_step.h"
#include "lessons/common/stop_all.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell/resource_paths.h"
#include "shell/shell_calls.h"
#include "shell/sound_manager.h"
#include "shell/transition_effect.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { LetterNumberLesson::instance = nullptr; });
    return true;
}();

constexpr float kClipDelay = 2;  // from the feedback's completion event to the explanation clip

void rebuildLesson() {
    if (GameController* gc = GameController::instance.get())
        AllDateReset(*gc);
    else
        engine::logLine("OnLoad: no GameController to rebuild the lesson");
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

bool LetterNumberLesson::isNumberLesson() {
    return Category::categorytype == Category::CategoryType::numbers;
}

int LetterNumberLesson::NumberValue() const {
    int n = 0;
    const std::string& s = _nameOfLoadObject;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && p == s.data() + s.size() ? n : 0;
}

void LetterNumberLesson::awake() {
    if (!instance) instance = this;
}

void LetterNumberLesson::start() {
    AssignValueStart();
    if (engine::Button* reload = restartButton.get()) {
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
    isThisOne = false;
    if (instance.get() == this) instance = nullptr;
    _nameOfLoadObject.clear();
    allData.reset();
}

// ---- Building the lesson ---------------------------------------------------------------------

void LetterNumberLesson::AssignValueStart() {
    _nameOfLoadObject = LevelScreenEvent::loadObject;
    if (engine::Object* group = _buttonParentTF.get())
        for (auto* figure : group->getComponentsInChildren<engine::SkeletonGraphic>(true))
            if (engine::TrackEntry* e = figure->setAnimation(0, "Idle_2", false)) e->timeScale = 0;
    gc = GameController::instance;

    using CT = Category::CategoryType;
    switch (Category::categorytype) {
        case CT::smallabcd:
            AssignLetters(true);
            break;
        case CT::CapitalABCD:
            AssignLetters(false);
            break;
        case CT::numbers:
            AssignNumbers();
            break;
        default:
            engine::logLine("OnLoad: the selected category has no alphabet or number lesson");
            return;
    }

    PiecePopIn* pop = PiecePopIn::instance.get();
    if (pop)
        pop->setEnabled(true);
    else
        engine::logLine("OnLoad: no PopingEndRandom_new in the scene");
    if (!isNumberLesson()) {
        float t = TransitionEffect::instance ? TransitionEffect::instance->transitionTime : 0;
        invoke("FeelData", t / 2);
    }
    engine::Object* row = pop ? pop->allCharactorTF.get() : nullptr;
    completeAudioSource = row ? row->getComponent<engine::AudioSource>() : nullptr;
    invoke("LateCall", 3);
    if (isNumberLesson()) {
        // The number's spoken name, as the pop-in plays it.
        if (auto clip = engine::resources::load<engine::AudioClip>(
                ResourcePaths::NumberVoice(_nameOfLoadObject)))
            if (engine::AudioSource* s = completeAudioSource.get()) s->clip = *clip;
    }
}

void LetterNumberLesson::AssignLetters(bool small) {
    const std::string label = _nameOfLoadObject;
    const std::string key = small ? ResourcePaths::Upper(label) : label;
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
    if (GameController* controller = gc.get()) controller->ShowItem(record, label);
    const char* last = small ? "z" : "Z";
    const char* first = small ? "a" : "A";
    if (engine::Object* next = nextBtObj.get()) next->setActive(label != last);
    if (engine::Object* prev = prevBtObj.get()) prev->setActive(label != first);
    if (row) HandSounds(*row);
}

void LetterNumberLesson::PlaceTemplate(engine::Object& row) {
    row.setSiblingIndex(std::max(0, row.siblingIndex() - 2));
    row.setLocalScale({1, 1, 1});
    row.setSizeDelta({0, 0});
    row.setAnchoredPosition({0, kTemplateY});
    row.setSizeDelta({0, 0});
    if (PiecePopIn* pop = PiecePopIn::instance.get()) pop->allCharactorTF = &row;
    int half = row.childCount() / 2;
    blankimgobjectsArr.assign(static_cast<size_t>(half), nullptr);
    for (int i = 0; i < half; ++i) blankimgobjectsArr[static_cast<size_t>(i)] = row.child(i);
}

void LetterNumberLesson::HandSounds(engine::Object& row) {
    if (!soundData) return;
    const auto& sounds = soundData->allSoundData;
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
    if (!controller || !controller->spellDataHolder) return;
    const engine::AudioClip& spelled = controller->spellDataHolder->spellD.spellComSound;
    if (spelled)
        if (engine::AudioSource* s = completeAudioSource.get()) s->clip = spelled;
}

void LetterNumberLesson::LoadTimeLineAfterSometimesInNumbers() {
    GameController* controller = gc.get();
    if (!controller || !controller->spellDataHolder) return;
    spellCompletePrefab = controller->spellDataHolder->spellD.animObj;
    if (engine::Object* clip = spellCompletePrefab.instantiate(nullptr)) {
        clip->setActive(false);
        timelineNumberObj = clip;
    }
}

void LetterNumberLesson::FadeInAnimation() {
    if (!isNumberLesson())
        invoke("SetTimeLine", kClipDelay);
    else if (isThisOne)
        invoke("SetTimeLine", _numberAnimTime + 0.1);
}

void LetterNumberLesson::SetTimeLine() {
    if (!spellCompletePrefab) {
        StopAll::CompleteWithoutClip(spellCompletePrefab.name);
        return;
    }
    if (isNumberLesson()) {
        ShowNumberClip();
        return;
    }
    if (engine::Object* above = allAboveObj.get()) above->setActive(false);
    if (engine::Canvas* canvas = playScreenCanvas.get()) {
        canvas->renderMode = engine::Canvas::CameraSpace;
        canvas->worldCamera = playScreenCamera;
    }
    if (!spellCompleteObjPrefab) {
        spellCompleteObjPrefab = spellCompletePrefab.instantiate(nullptr);
        if (engine::Object* win = winPaticlesPrefab.get()) win->setActive(false);
    }
    if (Category::categorytype != Category::CategoryType::smallabcd) return;
    engine::Object* clip = spellCompleteObjPrefab.get();
    engine::Object* texts = clip ? clip->find("Canvas") : nullptr;
    if (!texts) return;
    for (engine::Text* text : texts->getComponentsInChildren<engine::Text>())
        text->text = lower(text->text);
}

// ---- Navigation ---------------------------------------------------------------------------

void LetterNumberLesson::StopButtonFigures() {
    _buttonParentTF = StopButtonFiguresTakingTouches();
}

void LetterNumberLesson::Step(int step) {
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
    LeaveLesson("OnLoad", [this] {
        if (StopAll* clip = StopAll::obj.get())
            if (engine::TimelinePlayer* timeline = clip->timelinePlayer.get()) timeline->stop();
        if (engine::AudioSource* sound = finalSoundAudioSource.get()) sound->stop();
    });
}

void LetterNumberLesson::DataResetForNextPrevious() {
    allData.reset();
    soundData.reset();
    spellCompletePrefab = {};
    spellCompleteObjPrefab = nullptr;
    allAboveObj = nullptr;
    previousObj = nullptr;
    currentObj = nullptr;
    particlesObjOPrefab = nullptr;
    timelineNumberObj = nullptr;
    isGenerateFirstTime = isNumbers = isThisOne = false;
    isFirstPartOfNumberCompleteFromDestoryObject = false;
    isFirstPartOfNumberCompleteFromgenerateObject = false;
    _isGenerateEqual = false;
    chilCountBeforeGeneratBlank = generateNumberCount = 0;
    rightSideNumbersList.clear();
    _generateObjectsOfNumbersForAdditionList.clear();
    generateobjectsofchageparentArr.clear();
    oldobjArr.clear();
    orderafteradditionsArr.clear();
    blankimgobjectsArr.clear();
    posArr.clear();
    objectsforsizeArr.clear();
    origionalsizenumbersArr.clear();
    origionalscalesArr.clear();
}

ENGINE_REGISTER_COMPONENT(LetterNumberLesson);
