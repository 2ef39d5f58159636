// The number lesson's sequence: the number phase, the addition phase and the number sentence.
#include <algorithm>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/motion/particle_system.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/motion/tween.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/number_sentence_voice.h"
#include "lessons/alphabet_numbers/piece_animation.h"
#include "lessons/alphabet_numbers/piece_controller.h"
#include "lessons/alphabet_numbers/piece_drag.h"
#include "lessons/alphabet_numbers/piece_idle_prompt.h"
#include "lessons/alphabet_numbers/piece_pop_in.h"
#include "lessons/alphabet_numbers/piece_target.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_progress.h"
#include "shell/game_controller.h"
#include "shell/resource_paths.h"
#include "shell/transition_effect.h"

namespace {
using engine::Object;

// The row belongs to PiecePopIn, so it is looked up afresh at each use and is null while no
// PiecePopIn instance exists or its row is gone. Callers test for null before they touch children.
Object* lessonRow() {
    PiecePopIn* pop = PiecePopIn::instance.get();
    return pop ? pop->allCharactorTF.get() : nullptr;
}

engine::Image* imageOf(Object* o) {
    return o ? o->getComponent<engine::Image>() : nullptr;
}

// A piece's figure: its second child, with the skeleton graphic.
Object* figureOf(Object* o) {
    return o ? o->child(1) : nullptr;
}
engine::SkeletonGraphic* figureGraphic(Object* o) {
    Object* f = figureOf(o);
    return f ? f->getComponent<engine::SkeletonGraphic>() : nullptr;
}

void setRowLayout(Object* o, bool on) {
    if (auto* layout = o ? o->getComponent<engine::RowLayout>() : nullptr) layout->setEnabled(on);
}

// Relies on destroyImmediate: the loop ends because childCount falls with each pass, which a
// destruction put off to a later moment would not give it.
void destroyChildren(Object* o) {
    if (!o) return;
    while (o->childCount() > 0) Object::destroyImmediate(o->child(0));
}

// A missing recording is logged and comes back as an empty clip, which is stored like a real one.
// ClosingSentence tests the clip and goes on without waiting when it is empty.
engine::AudioClip numberVoice(const std::string& name) {
    if (auto clip = engine::resources::load<engine::AudioClip>(ResourcePaths::NumberVoice(name)))
        return *clip;
    engine::logLine("OnLoad: no number voice at \"" + ResourcePaths::NumberVoice(name) + "\"");
    return {};
}

// The slot is not checked against the size of allclipsArr, so a caller must pass a valid one: 0 to
// 2 for the parts of the addition, or one of the voice's own slot constants.
void setSlot(int slot, const engine::AudioClip& clip) {
    if (NumberSentenceVoice* s = NumberSentenceVoice::instance.get())
        s->allclipsArr[static_cast<size_t>(slot)] = clip;
}

// Gives null for an index outside the list as well as for a reference whose object is gone, so
// SetLerping needs a single test for a digit that has no placeholder.
template <class T>
T* at(std::vector<engine::Ref<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].get() : nullptr;
}
}  // namespace

// ---- Set-up --------------------------------------------------------------------------------

void LetterNumberLesson::AssignNumbers() {
    // Both flags must be set before GenerateNumbers runs. isNumbers selects the delayed fade and
    // keeps copies out of the measuring row; isGenerateFirstTime keeps the number's own digits out
    // of the list of addition pieces.
    isNumbers = true;
    isGenerateFirstTime = true;
    if (GameController* controller = gc.get()) {
        controller->ShowItem(engine::resources::load<SpellDataHolder>(
                                 ResourcePaths::NumberRecord(_nameOfLoadObject)),
                             _nameOfLoadObject);
        if (!controller->spellDataHolder)
            engine::logLine("OnLoad: no record at \"" +
                            ResourcePaths::NumberRecord(_nameOfLoadObject) + "\"");
    }
    // This slot keeps the whole number's voice for the entire item; NumberPhaseSounds and
    // ClosingSentence play it, while GenerateFeelObject later fills the slots of the addition's
    // parts and the equal sign.
    setSlot(NumberSentenceVoice::kNumberSlot, numberVoice(_nameOfLoadObject));
    const int n = NumberValue();
    // 100 gets its own width for the top row, with the height left alone. 1 is flagged here
    // because it skips the rise and the addition altogether.
    if (n == 100) {
        if (Object* top = changeParentTF.get())
            top->setSizeDelta({_changeParentSizeForHundred, top->sizeDelta().y});
    } else if (n == 1) {
        isThisOne = true;
    }
    GenerateNumbers(_nameOfLoadObject);
    isGenerateFirstTime = false;
    // Must follow GenerateNumbers: the placeholders are counted from the children the lesson row
    // has at this moment and take their pictures from them.
    BuildPlaceholders();
    // The lesson runs from 1 to 100, so the button that would lead past either end is hidden.
    if (Object* next = nextBtObj.get()) next->setActive(_nameOfLoadObject != "100");
    if (Object* prev = prevBtObj.get()) prev->setActive(_nameOfLoadObject != "1");
    if (GameController* controller = gc.get())
        if (controller->spellDataHolder)
            if (engine::AudioSource* s = finalSoundAudioSource.get())
                s->clip = controller->spellDataHolder->spellD.FinalEplenetion;
    invoke("LoadTimeLineAfterSometimesInNumbers", 1);
}

Object* LetterNumberLesson::EmptyCopy(Object* parent, const engine::Picture& picture) {
    Object* o = _emptyObjects.instantiate(parent);
    if (!o) return nullptr;
    if (engine::Image* image = imageOf(o)) {
        image->setAlpha(0);
        image->raycastTarget = false;
        image->sprite = picture;
        image->setNativeSize();
        image->preserveAspect = true;
    }
    o->setActive(true);
    o->setLocalScale({1, 1, 1});
    o->setLocalEuler({0, 0, 0});
    return o;
}

// The top row's and the sizing row's placeholders, one per digit of the number.
void LetterNumberLesson::BuildPlaceholders() {
    // Every array here gets one entry per child of the row, so index j means the same digit in all
    // of them. The row may hold nothing but the number's digits at this point; a missing row gives
    // empty arrays.
    Object* row = lessonRow();
    const int k = row ? row->childCount() : 0;
    const size_t slots = static_cast<size_t>(k);
    origionalsizenumbersArr.assign(slots, {});
    origionalscalesArr.assign(slots, {});
    generateobjectsofchageparentArr.assign(slots, nullptr);
    posArr.assign(slots, {});
    blankimgobjectsArr.assign(slots, nullptr);
    objectsforsizeArr.assign(slots, nullptr);
    for (int j = 0; j < k; ++j) {
        engine::Image* digit = imageOf(row->child(j));
        Object* top = EmptyCopy(changeParentTF.get(), digit ? digit->sprite : engine::Picture{});
        if (top) top->setName(std::to_string(j));
        generateobjectsofchageparentArr[static_cast<size_t>(j)] = top;
    }
    for (int j = 0; j < k; ++j) {
        engine::Image* digit = imageOf(row->child(j));
        Object* sizing =
            EmptyCopy(parentForSizeTF.get(), digit ? digit->sprite : engine::Picture{});
        if (sizing) {
            sizing->setName(std::to_string(j));
            // The height drives the width at a ratio of 1, so each place is square: a row height
            // of 200 gives a place of 200 by 200. SetLerping reads the position and size of these
            // places as the goal of the rise.
            auto* fitter = sizing->addComponent<engine::AspectRatioFitter>();
            fitter->aspectMode = engine::AspectRatioFitter::HeightControlsWidth;
            fitter->aspectRatio = 1;
        }
        objectsforsizeArr[static_cast<size_t>(j)] = sizing;
    }
    // The size set here, not the number of filled entries, is used later as the count of digits,
    // both to find a placed digit's slot and to tell when all tweens of a group have ended.
    oldobjArr.assign(slots, nullptr);
}

// Builds one invisible piece per element of the record and then starts its fade. The number itself
// calls this once; the addition calls it three times, for the first addend, the plus sign and the
// second addend, and those pieces follow one another in the same row.
void LetterNumberLesson::GenerateNumbers(const std::string& val) {
    allData = engine::resources::load<AllData>(ResourcePaths::NumberElements(val));
    soundData = engine::resources::load<SoundData>(ResourcePaths::NumberSounds(val));
    Object* row = lessonRow();
    if (!allData || !row || !_feelAlphabetPrefab) {
        engine::logLine("OnLoad: cannot generate the pieces of \"" + val +
                        "\" (no record, lesson row or piece template)");
        return;
    }
    const auto& elements = allData->Elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        const Elements& el = elements[i];
        Object* piece = _feelAlphabetPrefab.instantiate(row);
        if (!piece) continue;
        if (auto* touch = piece->getComponent<PieceAnimation>()) {
            touch->isSign = el.name == "plus";
            touch->isAlphabet = true;
        }
        piece->setName(el.name);
        piece->setSizeDelta(el.sizeOfObj);
        engine::Image* image = imageOf(piece);
        if (image) image->sprite = el.fillImage;
        // The old state is cleared and the scale set before the figure is initialized with this
        // element's skeleton. The figure does not take touches, so it cannot cover the piece it
        // belongs to.
        if (engine::SkeletonGraphic* figure = figureGraphic(piece)) {
            figure->clearState();
            figureOf(piece)->setLocalScale(
                {el.scaleForNumberSkeleton.x, el.scaleForNumberSkeleton.y, 0});
            figure->initialize(el.skeletonDataAsset);
            figure->raycastTarget = false;
        }
        piece->setAsLastSibling();
        auto* ctrl = piece->getComponent<PieceController>();
        // Sounds are matched to elements by position in the two records. An element beyond the end
        // of the sound list keeps the sounds its template came with.
        if (ctrl && soundData && i < soundData->allSoundData.size())
            ctrl->allSounds = soundData->allSoundData[i];
        // Only pieces of the addition enter this list. With the equal sign added later, its size
        // tells LayOutSentence how many children of the row to move.
        if (!isGenerateFirstTime) _generateObjectsOfNumbersForAdditionList.emplace_back(piece);
        piece->setLocalEuler({0, 0, 0});
        if (ctrl) {
            ctrl->blankSprite = el.blankSprite;
            ctrl->sizeForCollider = el.sizeOfObj;
            ctrl->isThereFillImage = true;
        }
        piece->setLocalScale({1, 1, 1});
        // Pieces start transparent; SetAlphaOneAnim or SetAlphaOne brings them in.
        if (image) image->setAlpha(0);
        // In the addition phase each piece also gets a copy in the measuring row, in the same
        // order, because LayOutSentence pairs piece and place by index alone.
        if (!isNumbers) EmptyCopy(dupllicateObjectTF.get(), el.fillImage);
    }
    const int count = static_cast<int>(elements.size());
    // The number sets the count and waits half the screen transition before it fades in, for
    // example 0.5 s for a transition of 1 s, or no delay without a TransitionEffect. The addition
    // adds to the count over its three calls and fades in at once.
    if (isNumbers) {
        generateNumberCount = count;
        float t = TransitionEffect::instance ? TransitionEffect::instance->transitionTime : 0;
        invoke("SetAlphaOneAnim", t / 2);
    } else {
        generateNumberCount += count;
        SetAlphaOne();
    }
}

// ---- The number phase ---------------------------------------------------------------------

void LetterNumberLesson::SetAlphaOneAnim() {
    // Counts finished fades and starts the pop-in at the last one. The goal is the number of
    // children in the row, so each child needs an image whose fade can end. The callbacks hold a
    // Ref since the lesson may be gone by then.
    _valueCall = 0;
    Object* row = lessonRow();
    if (!row) return;
    const int n = row->childCount();
    engine::Ref<LetterNumberLesson> self(this);
    for (int i = 0; i < n; ++i) {
        Object* child = row->child(i);
        engine::Image* image = imageOf(child);
        if (!image) continue;
        engine::tween::fade(image, 1, 1)
            .ease(engine::Ease::InSine)
            .linkTo(child)
            .onComplete([self, n] {
                LetterNumberLesson* s = self.get();
                if (s && ++s->_valueCall == n) s->startRoutine(s->FeelDataStart());
            });
    }
}

// Runs once for each of the three parts of an addition, each time over all the pieces the row
// holds so far, so early pieces get several fades. Every run sets the shared counter back to zero
// before any fade has ended.
void LetterNumberLesson::SetAlphaOne() {
    _valueCall = 0;
    Object* row = lessonRow();
    if (!row) return;
    const int n = row->childCount();
    engine::Ref<LetterNumberLesson> self(this);
    for (int i = 0; i < n; ++i) {
        Object* child = row->child(i);
        engine::tween::scale(child, engine::Vec3{1.4f, 1.4f, 0}, 0.5f)
            .ease(engine::Ease::InSine)
            .linkTo(child)
            .onComplete([self] {
                LetterNumberLesson* s = self.get();
                if (!s || ++s->_callOneTime != 2) return;
                if (Object* r = lessonRow())
                    for (int c = 0; c < s->_callOneTime && c < r->childCount(); ++c)
                        engine::tween::scale(r->child(c), engine::Vec3{1, 1, 0}, 0.5f)
                            .ease(engine::Ease::InSine)
                            .linkTo(r->child(c));
            });
        if (engine::Image* image = imageOf(child))
            engine::tween::fade(image, 1, 1)
                .ease(engine::Ease::InSine)
                .linkTo(child)
                .onComplete([self, n] {
                    LetterNumberLesson* s = self.get();
                    if (!s) return;
                    s->_valueCall += 1;
                    // The three calls of one addition end in one frame: the second fade of the
                    // addition starts its pop-in, once.
                    if (s->_valueCall == n && n == 2) s->startRoutine(s->FeelDataStart());
                });
    }
}

engine::Routine LetterNumberLesson::FeelDataStart() {
    // One entry more than the addition has pieces: the last is kept for the equal sign. For 20 + 5
    // that is four pieces and five entries.
    orderafteradditionsArr.assign(static_cast<size_t>(chilCountBeforeGeneratBlank + 1), nullptr);
    co_await engine::endOfFrame();
    // Reset only after the end of the frame, when fades ending in that frame have been counted.
    // SetLerping does not clear the counter itself, so GenerateObjectsAfterLerp counts on from the
    // value left here.
    _valueCall = 0;
    if (PieceIdlePrompt* idle = PieceIdlePrompt::instance.get()) idle->CallLateCall(4);
    if (PiecePopIn* pop = PiecePopIn::instance.get()) {
        pop->setEnabled(true);
        pop->FeelData();
    }
}

// Puts a drop target of the piece's size at the piece's current world position, so it must be
// called while the piece stands where it is to be dropped back. The target takes over the piece's
// blank picture and its sounds.
void LetterNumberLesson::CreateNumberTarget(PieceController& piece) {
    Object* row = lessonRow();
    Object* target = blankPrefab && row ? blankPrefab.instantiate(row) : nullptr;
    if (!target) {
        engine::logLine("OnLoad: no drop target template (blankPrefab) or lesson row");
        return;
    }
    Object& p = piece.object();
    const engine::Vec3 at = p.position();
    target->setSizeDelta(p.rectSize());
    target->setLocalScale({1, 1, 1});
    target->setPosition(at);
    // _indexes counts from 1 and the arrays from 0, so the first piece uses slot 0.
    const int slot = piece._indexes - 1;
    // Only the number phase records positions, because ReturnNumber sends the digits back to them
    // at the end; the addition's targets must not overwrite them.
    if (isNumbers && slot >= 0 && slot < static_cast<int>(posArr.size()))
        posArr[static_cast<size_t>(slot)] = {at.x, at.y, 0};
    target->setLocalEuler({0, 0, 0});
    if (engine::Image* image = imageOf(target)) image->sprite = piece.blankSprite;
    target->setName(PieceTarget::kTargetPrefix + p.name());
    if (auto* checker = target->getComponent<PieceTarget>()) checker->allSounds = piece.allSounds;
    if (slot >= 0 && slot < static_cast<int>(blankimgobjectsArr.size()))
        blankimgobjectsArr[static_cast<size_t>(slot)] = target;
    else
        engine::logLine("OnLoad: piece " + std::to_string(piece._indexes) + " (\"" + p.name() +
                        "\") has no drop-target slot");
}

// Files a placed piece under its place in reading order, whatever order the pieces were dropped
// in. The number's digits go to oldobjArr, the addition's pieces to orderafteradditionsArr, which
// ReorderSentence later turns into the order of the row.
void LetterNumberLesson::KeepPlacedNumber(Object& piece, int myIndex) {
    auto& list = isNumbers ? oldobjArr : orderafteradditionsArr;
    const int size = isNumbers ? static_cast<int>(oldobjArr.size()) : chilCountBeforeGeneratBlank;
    // myIndex counts from the last piece backwards. For 25 with two digits, index 0 gives slot 1
    // and index 1 gives slot 0. For an addition of four pieces, index 0 gives slot 3, and slot 4
    // stays free for the equal sign.
    const int slot = size - 1 - myIndex;
    if (slot < 0 || slot >= static_cast<int>(list.size())) {
        engine::logLine("OnLoad: no place " + std::to_string(slot) + " for the piece \"" +
                        piece.name() + "\"");
        return;
    }
    list[static_cast<size_t>(slot)] = &piece;
}

void LetterNumberLesson::LoadParticles() {
    Object* canvas = playScreenCanvas ? &playScreenCanvas->object() : nullptr;
    Object* p = particlesPrefab && canvas ? particlesPrefab.instantiate(canvas) : nullptr;
    if (!p) {
        engine::logLine("OnLoad: no particle effect (particlesPrefab) for the number");
        return;
    }
    p->setAnchoredPosition({0, 0});
    p->setLocalScale({1, 1, 0});
    // The effect is kept for the whole item: PlayStopParticles switches this one object on and
    // off, and ResetEditorObjects destroys it.
    particlesObjOPrefab = p;
    if (auto* ps = p->getComponent<engine::ParticleSystem>()) ps->play();
    if (auto* sound = p->getComponent<engine::AudioSource>()) sound->play();
}

void LetterNumberLesson::PlayStopParticles(bool value) {
    if (Object* p = particlesObjOPrefab.get()) {
        p->setActive(value);
        if (value)
            if (auto* sound = p->getComponent<engine::AudioSource>()) sound->play();
    }
}

// Invoked by name from ReturnNumber, timed to the end of the digits' one-second flight home.
void LetterNumberLesson::InvokeParticles() {
    PlayStopParticles(true);
    for (auto& digit : oldobjArr) SetRandomAnimation(figureOf(digit.get()));
}

// Expects the figure itself, the object with the skeleton graphic, and not the piece around it;
// callers pass the result of figureOf. Null or an object without a graphic is ignored, as in
// SetRandomAnimation.
void LetterNumberLesson::SetIdleAnimation(Object* obj) {
    if (auto* figure = obj ? obj->getComponent<engine::SkeletonGraphic>() : nullptr) {
        figure->startingAnimation = "Idle";
        figure->setAnimation(0, "Idle", true);
    }
}

void LetterNumberLesson::SetRandomAnimation(Object* obj) {
    if (auto* figure = obj ? obj->getComponent<engine::SkeletonGraphic>() : nullptr) {
        figure->startingAnimation = "Random_1";
        figure->setAnimation(0, "Random_1", true);
    }
}

// A number above 9 is spoken as a whole here, since its digits are separate pieces. From 2 to 9
// there is no extra voice. In both cases the sweep objects are switched off; the number 1 and the
// addition phase are left alone.
void LetterNumberLesson::NumberPhaseSounds() {
    if (!isNumbers || isThisOne) return;
    if (NumberValue() > 9)
        if (NumberSentenceVoice* s = NumberSentenceVoice::instance.get())
            if (engine::AudioSource* source = s->Source()) {
                source->clip = s->allclipsArr[NumberSentenceVoice::kNumberSlot];
                source->play();
            }
    if (PiecePopIn* pop = PiecePopIn::instance.get())
        for (auto& o : pop->movesdestroyArr)
            if (Object* sweep = o.get()) sweep->setActive(false);
}

// Swaps each digit's still picture for its animated figure: the image turns transparent but stays
// in place, so the piece keeps its rectangle. Works on the digits KeepPlacedNumber has filed and
// skips empty entries.
void LetterNumberLesson::PlayAnimationAfterDrag() {
    for (auto& d : oldobjArr) {
        Object* digit = d.get();
        if (!digit) continue;
        if (engine::Image* image = imageOf(digit)) image->setAlpha(0);
        if (Object* figure = figureOf(digit)) {
            figure->setActive(true);
            SetRandomAnimation(figure);
        }
    }
}

// The end of a phase, after the drop target's completion step has counted it done.
void LetterNumberLesson::NumberPhaseComplete(PieceTarget& target) {
    LessonProgress& progress = OpenLesson::Of(target.object());
    // Remembers which phase is ending, since the flag itself is cleared further down. The number 1
    // skips the large block below, so for it isNumbers stays true and no rise or addition follows.
    const bool numberPhase = isNumbers;
    std::vector<Object*> pieces = engine::world().findAllWithTag("Character");
    // The addition (and the number 1) end with every piece showing its figure.
    if (!numberPhase || isThisOne)
        for (Object* piece : pieces)
            if (Object* figure = figureOf(piece)) figure->setActive(true);
    if (numberPhase) {
        // Slots are handed out and counted afresh for the addition, whose number of pieces differs
        // from the number's.
        progress.nextSlot = progress.nextSibling = 0;
        progress.slotsCounted = false;
    }
    if (!isThisOne) {
        // Clears the counts of placed pieces and targets once, between the two phases. With
        // completionRun back to false the completion step can run again for the addition.
        if (!isFirstPartOfNumberCompleteFromDestoryObject) {
            isFirstPartOfNumberCompleteFromDestoryObject = true;
            progress.placed = progress.targets = 0;
            progress.completionRun = false;
            OpenLesson::CastOf(target.object()).all.clear();
        }
        if (numberPhase)
            for (Object* piece : pieces) {
                // The size of this list is the number of digits that SetAfterEqualLerpSet later
                // brings down.
                rightSideNumbersList.emplace_back(piece);
                // The tag is removed so that the search for "Character" at the end of the addition
                // finds the addition's pieces and not these digits. Without the three components a
                // digit no longer reacts as a piece while the code moves it.
                piece->setTag("Untagged");
                if (auto* c = piece->getComponent<PieceDrag>()) Object::destroy(c);
                if (auto* c = piece->getComponent<PieceAnimation>()) Object::destroy(c);
                if (auto* c = piece->getComponent<PieceController>()) Object::destroy(c);
            }
        if (numberPhase)
            if (PiecePopIn* pop = PiecePopIn::instance.get()) pop->setEnabled(true);
        if (PieceIdlePrompt* idle = PieceIdlePrompt::instance.get()) idle->isStartChecking = false;
        // The reporting target is left out here and destroyed as the very last step, because its
        // parent is still needed to switch the row's layout back on.
        for (Object* blank : engine::world().findAllWithTag("Blank"))
            if (blank != &target.object()) Object::destroy(blank);
        if (!isFirstPartOfNumberCompleteFromgenerateObject) {
            isFirstPartOfNumberCompleteFromgenerateObject = true;
            setRowLayout(target.object().parent(), true);
            PlayParticlesBeforeLerp();
        }
        // From here on GenerateNumbers and KeepPlacedNumber work for the addition. The flag must
        // be cleared before the rise ends, because that is when the addition is generated.
        isNumbers = false;
    }
    Object::destroy(&target.object());
}

// ---- The move up and the addition ---------------------------------------------------------

void LetterNumberLesson::PlayParticlesBeforeLerp() {
    startRoutine(LerpAfterPause());
}

engine::Routine LetterNumberLesson::LerpAfterPause() {
    // The digits may have been placed in any order, so their order among the row's children is
    // first made the reading order.
    for (size_t i = 0; i < oldobjArr.size(); ++i)
        if (Object* digit = oldobjArr[i].get()) digit->setSiblingIndex(static_cast<int>(i));
    co_await engine::wait(_numberAnimTime);
    SetLerping();
}

// Moves each digit from the lesson row to its place in the top row. Position, size and figure
// scale run as three one-second tweens side by side, and the end of the size tween is the one that
// is counted.
void LetterNumberLesson::SetLerping() {
    PlayStopParticles(false);
    // With its layout off, the top row cannot reposition the digits that become its children while
    // their tweens are still running.
    setRowLayout(changeParentTF.get(), false);
    for (auto& d : oldobjArr)
        if (Object* digit = d.get()) {
            if (engine::Image* image = imageOf(digit)) image->preserveAspect = true;
            digit->setLocalScale({1, 1, 1});
        }
    if (engine::AudioSource* s = _playOnTopAudioSource.get()) s->play();
    engine::Ref<LetterNumberLesson> self(this);
    for (int j = 0; j < static_cast<int>(oldobjArr.size()); ++j) {
        Object* digit = oldobjArr[static_cast<size_t>(j)].get();
        Object* sizing = at(objectsforsizeArr, j);
        if (!digit || !sizing) {
            engine::logLine("OnLoad: digit " + std::to_string(j) + " has no place in the top row");
            continue;
        }
        const engine::Vec3 to = sizing->position();
        const engine::Vec2 size = sizing->rectSize();
        if (Object* top = at(generateobjectsofchageparentArr, j)) top->setActive(false);
        if (engine::Image* image = imageOf(digit)) image->setAlpha(0);
        Object* figure = figureOf(digit);
        if (figure) {
            figure->setActive(true);
            SetIdleAnimation(figure);
        }
        const engine::Vec2 was = digit->rectSize();
        const engine::Vec3 figureScale = figure ? figure->localScale() : engine::Vec3{1, 1, 0};
        // The size and figure scale before the rise are stored ahead of the tweens, because
        // SetAfterEqualLerpSet needs them to bring the digit back to its full size.
        origionalsizenumbersArr[static_cast<size_t>(j)] = {was.x, was.y, 0};
        origionalscalesArr[static_cast<size_t>(j)] = {figureScale.x, figureScale.y, 0};
        // The figure shrinks in proportion to its digit's height: a digit 400 high with figure
        // scale 1 going to a place 200 high gets 200 * 1 / 400 = 0.5. A digit without height keeps
        // scale 1 instead of dividing by zero.
        const float a = was.y > 0 ? size.y * figureScale.y / was.y : 1;
        engine::tween::move(digit, {to.x, to.y, 0}, 1).ease(engine::Ease::InSine).linkTo(digit);
        if (figure)
            engine::tween::scale(figure, engine::Vec3{a, a, 0}, 1)
                .ease(engine::Ease::InSine)
                .linkTo(figure);
        engine::tween::size(digit, size, 1)
            .ease(engine::Ease::InSine)
            .linkTo(digit)
            .onComplete([self] {
                if (LetterNumberLesson* s = self.get()) s->GenerateObjectsAfterLerp();
            });
        // The digit keeps its world position as it changes parent, so it does not jump. Leaving
        // the lesson row also empties that row for the addition.
        if (Object* top = changeParentTF.get()) digit->setParent(top, true);
    }
}

// Each digit's size tween calls this, and only the call that brings the count to the number of
// digits goes on: for 25 the first call returns and the second generates the addition.
void LetterNumberLesson::GenerateObjectsAfterLerp() {
    if (++_valueCall != static_cast<int>(oldobjArr.size())) return;
    if (engine::AudioSource* s = _playOnTopAudioSource.get()) s->stop();
    GenerateFeelObject();
}

// 7 gives 6 + 1 with 3 pieces, 47 gives 40 + 7 with 4, 30 gives 20 + 10 with 5. For 1 or less all
// fields stay 0, and GenerateFeelObject reads zero pieces as no addition.
LetterNumberLesson::Addition LetterNumberLesson::Decompose(int n) {
    Addition add;
    if (n <= 1) return add;
    // 10 and 100 are caught before the test for multiples of ten, which would split them into 0 +
    // 10 and 90 + 10. They become 9 + 1 and 99 + 1.
    if (n <= 10 || n == 100) {
        add.a = n - 1;
        add.b = 1;
    } else if (n % 10 == 0) {
        add.a = n - 10;
        add.b = 10;
    } else {
        add.a = n - n % 10;
        add.b = n % 10;
    }
    add.pieces = static_cast<int>(std::to_string(add.a).size() + 1 + std::to_string(add.b).size());
    return add;
}

void LetterNumberLesson::GenerateFeelObject() {
    // Must start from zero because each of the three GenerateNumbers calls below adds its pieces
    // to it.
    generateNumberCount = 0;
    const int n = NumberValue();
    const Addition add = Decompose(n);
    if (add.pieces == 0) {
        engine::logLine(" input wrong");
        chilCountBeforeGeneratBlank = n <= 10 ? 1 : 2;
        blankimgobjectsArr.assign(static_cast<size_t>(chilCountBeforeGeneratBlank), nullptr);
        return;
    }
    // The piece count and the target slots must be in place before the pieces exist:
    // FeelDataStart, CreateNumberTarget and KeepPlacedNumber all size or index by them.
    chilCountBeforeGeneratBlank = add.pieces;
    blankimgobjectsArr.assign(static_cast<size_t>(add.pieces), nullptr);
    // The order of the calls is the order on screen, first addend, plus sign, second addend, and
    // the voice slots 0, 1 and 2 follow it.
    setSlot(0, numberVoice(std::to_string(add.a)));
    GenerateNumbers(std::to_string(add.a));
    setSlot(1, numberVoice("plus"));
    GenerateNumbers("plus");
    setSlot(2, numberVoice(std::to_string(add.b)));
    GenerateNumbers(std::to_string(add.b));
    setSlot(NumberSentenceVoice::kEqualSlot, numberVoice("equal"));
}

// ---- The number sentence ------------------------------------------------------------------

void LetterNumberLesson::SetParentOfRightSideObject() {
    // Runs once per item; a second equal sign would shift every index that pairs the row with the
    // measuring row.
    if (_isGenerateEqual) return;
    _isGenerateEqual = true;
    Object* row = lessonRow();
    Object* equal = _equalSignObj && row ? _equalSignObj.instantiate(row) : nullptr;
    if (!equal) {
        engine::logLine("OnLoad: no equal sign template (_equalSignObj) or lesson row");
        return;
    }
    equal->setName("equal");
    equal->setActive(true);
    equal->setAsLastSibling();
    // The sign takes part in the layout at scale zero, unseen, until LayOutSentence has moved the
    // addition into place and lets it grow.
    equal->setLocalScale({0, 0, 0});
    for (int i = 0; i < equal->childCount(); ++i) equal->child(i)->setActive(true);
    equal->setLocalEuler({0, 0, 0});
    _generateObjectsOfNumbersForAdditionList.emplace_back(equal);
    // The equal sign takes the entry after the last piece, index 4 for 20 + 5. The list is
    // lengthened first if it has no such entry.
    const size_t c = static_cast<size_t>(chilCountBeforeGeneratBlank);
    if (orderafteradditionsArr.size() <= c) orderafteradditionsArr.resize(c + 1);
    orderafteradditionsArr[c] = equal;
    engine::Image* image = imageOf(equal);
    EmptyCopy(dupllicateObjectTF.get(), image ? image->sprite : engine::Picture{});
    startRoutine(ReorderSentence());
}

// Prepares both rows over several frames. The children of the lesson row are sorted into sentence
// order, then the measuring row gets copies of the number's digits after the equal sign. The waits
// leave the rows time to settle before LayOutSentence reads positions from them.
engine::Routine LetterNumberLesson::ReorderSentence() {
    co_await engine::endOfFrame();
    co_await engine::endOfFrame();
    for (size_t i = 0; i < orderafteradditionsArr.size(); ++i)
        if (Object* o = orderafteradditionsArr[i].get()) o->setSiblingIndex(static_cast<int>(i));
    co_await engine::endOfFrame();
    // For 25 the measuring row now holds 2, 0, +, 5, =, 2, 5. The digits must come last, because
    // SetAfterEqualLerpSet finds their places by counting from the end.
    for (auto& d : oldobjArr)
        if (engine::Image* image = imageOf(d.get()))
            EmptyCopy(dupllicateObjectTF.get(), image->sprite);
    co_await engine::endOfFrame();
    co_await engine::endOfFrame();
    if (Object* row = lessonRow())
        for (int i = 0; i < row->childCount(); ++i) {
            Object* child = row->child(i);
            if (engine::Image* image = imageOf(child)) {
                // The images are enabled but transparent, so what shows of the sentence is the
                // figures. Dragging is switched off because the pieces are now moved by tweens.
                image->setEnabled(true);
                image->setAlpha(0);
            }
            if (auto* drag = child->getComponent<PieceDrag>()) drag->setEnabled(false);
        }
    co_await engine::endOfFrame();
    co_await engine::endOfFrame();
    LayOutSentence(NumberValue());
}

// The scale that fits the measuring row's sentence between the side buttons (1 when it fits).
float LetterNumberLesson::SentenceScale() const {
    // Adds up the unscaled widths and the gaps between them, so a scale set earlier does not
    // change the result. A sentence 2000 wide with room for 1500 gives 0.75. The lower limit of
    // 0.1 keeps the scale positive even when the side buttons leave no room.
    Object* measure = dupllicateObjectTF.get();
    Object* canvas = playScreenCanvas ? &playScreenCanvas->object() : nullptr;
    if (!measure || !canvas || measure->childCount() == 0) return 1;
    float needed = 0;
    for (int i = 0; i < measure->childCount(); ++i) needed += measure->child(i)->rectSize().x;
    if (auto* layout = measure->getComponent<engine::RowLayout>())
        needed += layout->spacing * static_cast<float>(measure->childCount() - 1);
    const float room = canvas->rectSize().x - 2 * kSideButtonRoom;
    return needed > room && needed > 0 ? std::max(0.1f, room / needed) : 1.0f;
}

void LetterNumberLesson::LayOutSentence(int n) {
    if (n == 100) setRowLayout(changeParentTF.get(), false);
    _valueCall = 0;
    Object* row = lessonRow();
    Object* measure = dupllicateObjectTF.get();
    if (!row || !measure) return;
    // On a narrow screen the whole sentence, the upper number with it, is drawn smaller.
    const float fit = SentenceScale();
    // Both rows are scaled before any place is read, so the positions below are already those of
    // the fitted sentence.
    measure->setLocalScale({fit, fit, 1});
    row->setLocalScale({fit, fit, 1});
    // Covers the addition and the equal sign, five children for 20 + 5. The number's own places at
    // the end of the measuring row are left for SetAfterEqualLerpSet.
    const int size = static_cast<int>(_generateObjectsOfNumbersForAdditionList.size());
    engine::Ref<LetterNumberLesson> self(this);
    for (int i = 0; i < size; ++i) {
        Object* piece = row->child(i);
        Object* place = measure->child(i);
        if (!piece || !place) break;
        piece->setSizeDelta(place->rectSize());
        const engine::Vec3 to = place->position();
        engine::tween::move(piece, {to.x, to.y, 0}, 0.5f)
            .ease(engine::Ease::InOutSine)
            .linkTo(piece)
            .onComplete([self, size] {
                LetterNumberLesson* s = self.get();
                // Of five tweens the fourth to end triggers the equal sign, the last child; the
                // test for exactly that count makes it grow once.
                if (!s || ++s->_valueCall != size - 1) return;
                if (Object* r = lessonRow())
                    if (Object* equal = r->child(size - 1))
                        engine::tween::scale(equal, engine::Vec3{1, 1, 0}, 0.2f)
                            .ease(engine::Ease::InSine)
                            .linkTo(equal);
            });
    }
}

// Brings the upper number down to the places after the equal sign, the reverse of SetLerping:
// position, size and figure scale return together, and the last figure to finish starts
// ClosingSentence.
void LetterNumberLesson::SetAfterEqualLerpSet() {
    if (NumberValue() == 100) {
        for (auto& o : objectsforsizeArr)
            if (engine::Image* image = imageOf(o.get())) image->setAlpha(0);
        if (Object* top = changeParentTF.get()) top->setActive(true);
    }
    if (engine::AudioSource* s = _playOnTopAudioSource.get()) s->play();
    _valueCall = 0;
    Object* measure = dupllicateObjectTF.get();
    const int m = measure ? measure->childCount() : 0;
    const int k = static_cast<int>(rightSideNumbersList.size());
    engine::Ref<LetterNumberLesson> self(this);
    for (int i = 0; i < k && i < static_cast<int>(oldobjArr.size()); ++i) {
        Object* digit = oldobjArr[static_cast<size_t>(i)].get();
        // The number's places are the last k of the measuring row. For 25 with seven places and k
        // of 2, these are children 5 and 6.
        Object* place = measure ? measure->child(m - k + i) : nullptr;
        if (!digit || !place) continue;
        if (engine::Image* image = imageOf(digit)) {
            image->setEnabled(true);
            image->setAlpha(0);
        }
        Object* figure = figureOf(digit);
        if (figure) figure->setActive(true);
        const engine::Vec3 to = place->position();
        const engine::Vec3 size = origionalsizenumbersArr[static_cast<size_t>(i)];
        const engine::Vec3 scale = origionalscalesArr[static_cast<size_t>(i)];
        engine::tween::move(digit, {to.x, to.y, 0}, 1).ease(engine::Ease::InOutSine).linkTo(digit);
        engine::tween::size(digit, {size.x, size.y}, 1).ease(engine::Ease::InSine).linkTo(digit);
        // The digits still hang under the top row and do not inherit the lesson row's scale, so
        // each takes that scale itself to match the fitted sentence.
        const float fit = lessonRow() ? lessonRow()->localScale().x : 1;
        engine::tween::scale(digit, engine::Vec3{fit, fit, 0}, 1)
            .ease(engine::Ease::InOutSine)
            .linkTo(digit);
        if (!figure) continue;
        engine::tween::scale(figure, engine::Vec3{scale.x, scale.y, 0}, 1)
            .ease(engine::Ease::InOutSine)
            .linkTo(figure)
            .onComplete([self] {
                LetterNumberLesson* s = self.get();
                if (!s || ++s->_valueCall != static_cast<int>(s->oldobjArr.size())) return;
                s->_valueCall = 0;
                if (engine::AudioSource* top = s->_playOnTopAudioSource.get()) top->stop();
                s->startRoutine(s->ClosingSentence());
            });
    }
}

// Speaks the whole number, waits for the length of the clip, then fades every figure in the lesson
// row. The number's digits are still under the top row, so they stay visible. Without a voice or
// clip the fade starts at once.
engine::Routine LetterNumberLesson::ClosingSentence() {
    if (NumberSentenceVoice* s = NumberSentenceVoice::instance.get()) {
        const engine::AudioClip clip = s->allclipsArr[NumberSentenceVoice::kNumberSlot];
        if (engine::AudioSource* source = s->Source(); source && clip) {
            source->clip = clip;
            source->play();
            co_await engine::wait(clip.length());
        }
    }
    Object* row = lessonRow();
    if (!row) co_return;
    const int count = row->childCount();
    _fadeCount = 0;
    engine::Ref<LetterNumberLesson> self(this);
    int faded = 0;
    for (int i = 0; i < count; ++i) {
        Object* child = row->child(i);
        engine::SkeletonGraphic* figure = figureGraphic(child);
        if (!figure) continue;
        ++faded;
        engine::tween::fade(figure, 0, 1)
            .ease(engine::Ease::InSine)
            .linkTo(child)
            .onComplete([self, count] {
                LetterNumberLesson* s = self.get();
                if (s && ++s->_fadeCount == count) s->ReturnNumber();
            });
    }
    // A row without figures has nothing to fade: the number comes back at once.
    if (faded < count) _fadeCount += count - faded;
    if (faded == 0) ReturnNumber();
}

void LetterNumberLesson::ReturnNumber() {
    Object* row = lessonRow();
    if (!row) return;
    // The digits join the row in reading order behind the faded addition, keeping their world
    // positions. The lookup from the end of the row further down depends on this order.
    for (auto& d : oldobjArr)
        if (Object* digit = d.get()) digit->setParent(row, true);
    // The number goes home at its own size: the row takes its plain scale back, the pieces that
    // stay in it have faded.
    if (row->localScale().x != 1) {
        // Changing the row's scale moves its children in the world, so their positions are noted
        // first and put back afterwards. The tweens below then start from where the digits were
        // seen.
        std::vector<engine::Vec3> at;
        for (int i = 0; i < row->childCount(); ++i) at.push_back(row->child(i)->position());
        row->setLocalScale({1, 1, 1});
        for (int i = 0; i < row->childCount(); ++i) {
            row->child(i)->setPosition(at[static_cast<size_t>(i)]);
            row->child(i)->setLocalScale({1, 1, 1});
        }
    }
    const int k = static_cast<int>(oldobjArr.size());
    const int count = row->childCount();
    for (int i = 0; i < k && i < static_cast<int>(posArr.size()); ++i) {
        // The digits are the last k children: with five faded pieces and two digits, children 5
        // and 6 go to posArr entries 0 and 1, recorded when their drop targets were made.
        Object* digit = row->child(count - k + i);
        if (!digit) continue;
        const engine::Vec3 to = posArr[static_cast<size_t>(i)];
        engine::tween::move(digit, {to.x, to.y, 0}, 1).ease(engine::Ease::InOutSine).linkTo(digit);
    }
    // Both delays are counted from now: the particles begin when the one-second flight ends, and
    // the next step follows _numberAnimTime after that.
    invoke("InvokeParticles", 1);
    invoke("SetTimeLine", _numberAnimTime + 1);
}

// Shows the clip cloned at set-up, once per item. Storing it in spellCompleteObjPrefab blocks a
// second call and also tells ResetEditorObjects that this clip has been used.
void LetterNumberLesson::ShowNumberClip() {
    if (spellCompleteObjPrefab) return;
    spellCompleteObjPrefab = timelineNumberObj;
    engine::Ref<LetterNumberLesson> self(this);
    // Runs when the overlay has shrunk to nothing, or directly if there is no overlay. The canvas
    // is handed to the play-screen camera before the clip becomes active.
    auto reveal = [self] {
        LetterNumberLesson* s = self.get();
        if (!s) return;
        if (Object* above = s->allAboveObj.get()) above->setActive(false);
        if (engine::Canvas* canvas = s->playScreenCanvas.get()) {
            canvas->renderMode = engine::Canvas::CameraSpace;
            canvas->worldCamera = s->playScreenCamera;
        }
        if (Object* clip = s->spellCompleteObjPrefab.get()) clip->setActive(true);
        if (FeedbackManager* fm = FeedbackManager::instance.get()) fm->MethodForStopCoroutine();
    };
    if (Object* above = allAboveObj.get())
        engine::tween::scale(above, engine::Vec3{0, 0, 0}, 0.2f)
            .ease(engine::Ease::InSine)
            .linkTo(above)
            .onComplete(reveal);
    else
        reveal();
}

// ---- Between items -------------------------------------------------------------------------

void LetterNumberLesson::ResetEditorObjects() {
    if (!isNumberLesson()) return;
    // The sequence's own routines and calls belong to the item that is going.
    stopAllRoutines();
    cancelInvoke();
    if (Object* p = particlesObjOPrefab.get()) Object::destroyImmediate(p);
    // The clip cloned for an item that never reached it would stay behind, inactive, at every step.
    if (Object* clip = timelineNumberObj.get())
        if (clip != spellCompleteObjPrefab.get()) Object::destroyImmediate(clip);
    // SetLerping and LayOutSentence may have left the top row's layout off, so it is switched on
    // again for the next item. Emptying the rows matters because later steps find pieces and
    // places by child index, and leftovers would shift them.
    for (Object* tf : {changeParentTF.get(), dupllicateObjectTF.get(), parentForSizeTF.get()}) {
        setRowLayout(tf, true);
        destroyChildren(tf);
    }
    // Takes back the scale LayOutSentence set for a narrow screen. An item left before
    // ReturnNumber would otherwise pass its smaller scale on to the next one.
    for (Object* tf : {lessonRow(), dupllicateObjectTF.get()})
        if (tf) tf->setLocalScale({1, 1, 1});
    if (NumberSentenceVoice* s = NumberSentenceVoice::instance.get()) s->ResetValue();
}
