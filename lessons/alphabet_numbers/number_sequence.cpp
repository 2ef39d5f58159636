/*
 * Runs one number item from its first digits to its explanation clip. Begin generates the digits,
 * and once they are placed EndPhase sends them to the top row, where AfterRise generates the
 * addition as a second phase. Celebrated then starts the spoken sentence, which leads through
 * BringNumberDown and ClosingSentence to ReturnNumber and the clip. The number 1 skips the
 * addition. Stages follow one another by counting finished tweens in tweensEnded_, so it must be
 * back at 0 before a stage starts counting, and numberPhase decides which lists and counts apply.
 */
#include "lessons/alphabet_numbers/number_sequence.h"

#include <algorithm>
#include <charconv>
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

Object* lessonRow() {
    // The row is looked up afresh on each call, so callers have to allow for null when the pop-in
    // or its row is absent.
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

void destroyChildren(Object* o) {
    // The loop ends only because destroyImmediate takes the child out at once and childCount falls
    // with every pass.
    if (!o) return;
    while (o->childCount() > 0) Object::destroyImmediate(o->child(0));
}

engine::AudioClip numberVoice(const std::string& name) {
    if (auto clip = engine::resources::load<engine::AudioClip>(ResourcePaths::NumberVoice(name)))
        return *clip;
    // The empty clip returned here is valid for a slot: SaySentence and ClosingSentence both pass
    // over it.
    engine::logLine("OnLoad: no number voice at \"" + ResourcePaths::NumberVoice(name) + "\"");
    return {};
}

void setSlot(int slot, const engine::AudioClip& clip) {
    if (NumberSentenceVoice* s = NumberSentenceVoice::instance.get())
        s->allclipsArr[static_cast<size_t>(slot)] = clip;
}

// A digit's figure loops `animation` from now on.
void loopFigure(Object* figure, const char* animation) {
    if (auto* graphic = figure ? figure->getComponent<engine::SkeletonGraphic>() : nullptr) {
        graphic->startingAnimation = animation;
        graphic->setAnimation(0, animation, true);
    }
}

template <class T>
T* at(std::vector<engine::Ref<T>>& v, int i) {
    // An index outside the list gives null, the same answer as a slot whose object is gone.
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].get() : nullptr;
}
}  // namespace

// ---- Set-up --------------------------------------------------------------------------------

int NumberSequence::NumberOf(const std::string& label) {
    int n = 0;
    auto [p, ec] = std::from_chars(label.data(), label.data() + label.size(), n);
    // The whole label has to be a number: "25" gives 25, while "7a", "plus" and an empty label
    // give 0. GenerateAddition has no addition for 0.
    return ec == std::errc() && p == label.data() + label.size() ? n : 0;
}

void NumberSequence::Begin(LetterNumberLesson& owner) {
    // Set before anything else, since Generate, BuildPlaceholders and the later steps reach the
    // scene through lesson().
    lesson_ = &owner;
    const std::string label = owner._nameOfLoadObject;
    number = NumberOf(label);
    numberPhase = true;
    // Tells Generate that these pieces are the number's digits, which must stay out of
    // sentencePieces_.
    generatingNumber_ = true;
    if (GameController* controller = owner.gc.get()) {
        controller->ShowItem(
            engine::resources::load<SpellDataHolder>(ResourcePaths::NumberRecord(label)), label);
        if (!controller->spellDataHolder)
            engine::logLine("OnLoad: no record at \"" + ResourcePaths::NumberRecord(label) + "\"");
    }
    setSlot(NumberSentenceVoice::kNumberSlot, numberVoice(label));
    // 100 is the one number whose top row gets a width of its own; the height stays as it is.
    if (number == 100) {
        if (Object* top = owner.changeParentTF.get())
            top->setSizeDelta({owner._changeParentSizeForHundred, top->sizeDelta().y});
    } else if (number == 1) {
        one = true;
    }
    // Generate comes before BuildPlaceholders, which makes one placeholder for each child it finds
    // in the row.
    Generate(label);
    generatingNumber_ = false;
    BuildPlaceholders();
    if (Object* next = owner.nextBtObj.get()) next->setActive(label != "100");
    if (Object* prev = owner.prevBtObj.get()) prev->setActive(label != "1");
    if (GameController* controller = owner.gc.get())
        if (controller->spellDataHolder)
            if (engine::AudioSource* s = owner.finalSoundAudioSource.get())
                s->clip = controller->spellDataHolder->spellD.FinalEplenetion;
    invoke("LoadClip", 1);
}

void NumberSequence::LoadClip() {
    GameController* controller = lesson().gc.get();
    // Without a record the clip template stays unset, and SetTimeLine then completes the lesson
    // without a clip.
    if (!controller || !controller->spellDataHolder) return;
    lesson().spellCompletePrefab = controller->spellDataHolder->spellD.animObj;
    if (Object* made = lesson().spellCompletePrefab.instantiate(nullptr)) {
        // The clone is made ahead of time and waits inactive; ShowClip switches it on, and End
        // destroys it if it was never shown.
        made->setActive(false);
        clip = made;
    }
}

Object* NumberSequence::EmptyCopy(Object* parent, const engine::Picture& picture) {
    Object* o = lesson()._emptyObjects.instantiate(parent);
    if (!o) return nullptr;
    if (engine::Image* image = imageOf(o)) {
        // The copy is invisible and takes no touches. It is there to hold a place and a size in a
        // row, which the moving pieces then read as their destination.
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
void NumberSequence::BuildPlaceholders() {
    Object* row = lessonRow();
    // One slot per digit: for 25 all these lists have 2 entries, and entry j means the same digit
    // in each of them.
    const int k = row ? row->childCount() : 0;
    const size_t slots = static_cast<size_t>(k);
    digitSizes_.assign(slots, {});
    figureScales_.assign(slots, {});
    topPlaceholders.assign(slots, nullptr);
    digitHomes.assign(slots, {});
    lesson().blankimgobjectsArr.assign(slots, nullptr);
    sizingPlaceholders.assign(slots, nullptr);
    for (int j = 0; j < k; ++j) {
        engine::Image* digit = imageOf(row->child(j));
        Object* top =
            EmptyCopy(lesson().changeParentTF.get(), digit ? digit->sprite : engine::Picture{});
        // The name is the digit's index, 0 for the leftmost.
        if (top) top->setName(std::to_string(j));
        topPlaceholders[static_cast<size_t>(j)] = top;
    }
    for (int j = 0; j < k; ++j) {
        engine::Image* digit = imageOf(row->child(j));
        Object* sizing =
            EmptyCopy(lesson().parentForSizeTF.get(), digit ? digit->sprite : engine::Picture{});
        if (sizing) {
            sizing->setName(std::to_string(j));
            // The width follows the height at ratio 1, so a sizing placeholder 200 high is also
            // 200 wide. Rise takes both the digit's destination and its new size from it.
            auto* fitter = sizing->addComponent<engine::AspectRatioFitter>();
            fitter->aspectMode = engine::AspectRatioFitter::HeightControlsWidth;
            fitter->aspectRatio = 1;
        }
        sizingPlaceholders[static_cast<size_t>(j)] = sizing;
    }
    // Empty slots that KeepPlaced fills as the digits are dropped.
    digits.assign(slots, nullptr);
}

void NumberSequence::Generate(const std::string& val) {
    const auto record = engine::resources::load<AllData>(ResourcePaths::NumberElements(val));
    const auto sounds = engine::resources::load<SoundData>(ResourcePaths::NumberSounds(val));
    Object* row = lessonRow();
    // Leaving here means that no fade is started, so nothing further in this phase is set off from
    // this call.
    if (!record || !row || !lesson()._feelAlphabetPrefab) {
        engine::logLine("OnLoad: cannot generate the pieces of \"" + val +
                        "\" (no record, lesson row or piece template)");
        return;
    }
    const auto& elements = record->Elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        const Elements& el = elements[i];
        Object* piece = lesson()._feelAlphabetPrefab.instantiate(row);
        if (!piece) continue;
        if (auto* touch = piece->getComponent<PieceAnimation>()) {
            // Only the piece named "plus" is marked as a sign.
            touch->isSign = el.name == "plus";
            touch->isAlphabet = true;
        }
        piece->setName(el.name);
        piece->setSizeDelta(el.sizeOfObj);
        engine::Image* image = imageOf(piece);
        if (image) image->sprite = el.fillImage;
        if (engine::SkeletonGraphic* figure = figureGraphic(piece)) {
            // The shared piece template carries a figure that is cleared and set up again with
            // this element's own skeleton data.
            figure->clearState();
            figureOf(piece)->setLocalScale(
                {el.scaleForNumberSkeleton.x, el.scaleForNumberSkeleton.y, 0});
            figure->initialize(el.skeletonDataAsset);
            figure->raycastTarget = false;
        }
        // Keeps the pieces in the record's order, also across the three calls that make up one
        // addition.
        piece->setAsLastSibling();
        auto* ctrl = piece->getComponent<PieceController>();
        // A sound record shorter than the element list leaves the remaining pieces without sounds
        // of their own.
        if (ctrl && sounds && i < sounds->allSoundData.size())
            ctrl->allSounds = sounds->allSoundData[i];
        // Collects the addition's pieces only; LayOutSentence uses the length of this list as the
        // length of the sentence.
        if (!generatingNumber_) sentencePieces_.emplace_back(piece);
        piece->setLocalEuler({0, 0, 0});
        if (ctrl) {
            ctrl->blankSprite = el.blankSprite;
            ctrl->sizeForCollider = el.sizeOfObj;
            ctrl->isThereFillImage = true;
        }
        piece->setLocalScale({1, 1, 1});
        // Pieces start out invisible; FadeInDigits or FadeInAddition brings their pictures up.
        if (image) image->setAlpha(0);
        // In the addition each piece also gets an invisible copy in the measuring row, so that
        // child i there marks the place of piece i.
        if (!numberPhase) EmptyCopy(lesson().dupllicateObjectTF.get(), el.fillImage);
    }
    const int count = static_cast<int>(elements.size());
    // The number waits half a transition before fading in, so a transition of 2 s gives 1 s and no
    // TransitionEffect gives 0. The addition calls Generate three times, so its counts add up: 20
    // + 5 makes 2 + 1 + 1 = 4.
    if (numberPhase) {
        generatedPieces = count;
        float t = TransitionEffect::instance ? TransitionEffect::instance->transitionTime : 0;
        invoke("FadeInDigits", t / 2);
    } else {
        generatedPieces += count;
        FadeInAddition();
    }
}

// ---- The number phase ---------------------------------------------------------------------

void NumberSequence::FadeInDigits() {
    tweensEnded_ = 0;
    Object* row = lessonRow();
    if (!row) return;
    const int n = row->childCount();
    engine::Ref<NumberSequence> self(this);
    for (int i = 0; i < n; ++i) {
        Object* child = row->child(i);
        engine::Image* image = imageOf(child);
        if (!image) continue;
        engine::tween::fade(image, 1, 1)
            .ease(engine::Ease::InSine)
            .linkTo(child)
            .onComplete([self, n] {
                NumberSequence* s = self.get();
                // The last of the n fades starts the pop-in. Every child therefore needs an Image;
                // a child skipped above would leave the count short of n.
                if (s && ++s->tweensEnded_ == n) s->startRoutine(s->StartPopIn());
            });
    }
}

void NumberSequence::FadeInAddition() {
    tweensEnded_ = 0;
    Object* row = lessonRow();
    if (!row) return;
    // Counts everything in the row so far, as this runs after each part of the addition: for 20 +
    // 5 the three calls see 2, 3 and 4 children, for 6 + 1 they see 1, 2 and 3.
    const int n = row->childCount();
    engine::Ref<NumberSequence> self(this);
    for (int i = 0; i < n; ++i) {
        Object* child = row->child(i);
        engine::tween::scale(child, engine::Vec3{1.4f, 1.4f, 0}, 0.5f)
            .ease(engine::Ease::InSine)
            .linkTo(child)
            .onComplete([self] {
                NumberSequence* s = self.get();
                if (!s || ++s->bumpsEnded_ != 2) return;
                if (Object* r = lessonRow())
                    for (int c = 0; c < s->bumpsEnded_ && c < r->childCount(); ++c)
                        engine::tween::scale(r->child(c), engine::Vec3{1, 1, 0}, 0.5f)
                            .ease(engine::Ease::InSine)
                            .linkTo(r->child(c));
            });
        if (engine::Image* image = imageOf(child))
            engine::tween::fade(image, 1, 1)
                .ease(engine::Ease::InSine)
                .linkTo(child)
                .onComplete([self, n] {
                    NumberSequence* s = self.get();
                    if (!s) return;
                    s->tweensEnded_ += 1;
                    // The three calls of one addition end in one frame: the second fade of the
                    // addition starts its pop-in, once.
                    if (s->tweensEnded_ == n && n == 2) s->startRoutine(s->StartPopIn());
                });
    }
}

engine::Routine NumberSequence::StartPopIn() {
    // One slot per piece of the addition and a last one for the equal sign: 20 + 5 has 4 pieces
    // and so 5 slots.
    sentenceOrder_.assign(static_cast<size_t>(additionPieces + 1), nullptr);
    // Waiting for the end of the frame lets the other fades that finish in this frame be counted
    // before the counter returns to 0.
    co_await engine::endOfFrame();
    tweensEnded_ = 0;
    if (PieceIdlePrompt* idle = PieceIdlePrompt::instance.get()) idle->CallLateCall(4);
    if (PiecePopIn* pop = PiecePopIn::instance.get()) {
        pop->setEnabled(true);
        pop->FeelData();
    }
}

// The number's targets take their slots in reading order; the addition's count down from its last
// piece.
int NumberSequence::TakeSlot(LessonProgress& p) const {
    // Counts 0, 1, 2 and on in the number phase.
    if (numberPhase) return p.nextSlot++;
    if (!p.slotsCounted) {
        // The flag makes the starting value be set once per phase. With 4 pieces the addition then
        // hands out 3, 2, 1, 0. EndPhase clears the flag and the counter when the number phase is
        // over.
        p.slotsCounted = true;
        p.nextSlot = additionPieces - 1;
    }
    return p.nextSlot--;
}

// Every target is drawn behind the pieces once the phase's last one exists.
void NumberSequence::TargetStarted(PieceTarget& target) {
    // Lets only the phase's last target through: with 3 pieces, the one with sibling index 2.
    if (generatedPieces != target._siblingIndex + 1) return;
    if (Object* row = target.object().parent()) {
        const int n = generatedPieces;
        // The targets stand after the n pieces. Moving child n + i forward leaves the children
        // behind it where they are, so the next index still finds the next target.
        for (int i = 0; i < n; ++i)
            if (Object* t = row->child(n + i)) t->setSiblingIndex(target._siblingIndex);
    }
}

// Each digit makes its own drop target where the sweep reaches it.
void NumberSequence::CreateTarget(PieceController& piece) {
    Object* row = lessonRow();
    Object* target = lesson().blankPrefab && row ? lesson().blankPrefab.instantiate(row) : nullptr;
    if (!target) {
        engine::logLine("OnLoad: no drop target template (blankPrefab) or lesson row");
        return;
    }
    Object& p = piece.object();
    // The target takes over the piece's present place and size, so this has to run while the piece
    // is at the spot where it belongs.
    const engine::Vec3 at = p.position();
    target->setSizeDelta(p.rectSize());
    target->setLocalScale({1, 1, 1});
    target->setPosition(at);
    // _indexes counts from 1, so piece 1 uses slot 0.
    const int slot = piece._indexes - 1;
    // The digits' first places are remembered in the number phase only; ReturnNumber flies them
    // back there at the very end.
    if (numberPhase && slot >= 0 && slot < static_cast<int>(digitHomes.size()))
        digitHomes[static_cast<size_t>(slot)] = {at.x, at.y, 0};
    target->setLocalEuler({0, 0, 0});
    if (engine::Image* image = imageOf(target)) image->sprite = piece.blankSprite;
    target->setName(PieceTarget::kTargetPrefix + p.name());
    if (auto* checker = target->getComponent<PieceTarget>()) checker->allSounds = piece.allSounds;
    if (slot >= 0 && slot < static_cast<int>(lesson().blankimgobjectsArr.size()))
        lesson().blankimgobjectsArr[static_cast<size_t>(slot)] = target;
    else
        engine::logLine("OnLoad: piece " + std::to_string(piece._indexes) + " (\"" + p.name() +
                        "\") has no drop-target slot");
}

void NumberSequence::KeepPlaced(Object& piece, int myIndex) {
    // Digits and addition pieces are kept apart because the digits are still needed, in the top
    // row, while the addition is being played.
    auto& list = numberPhase ? digits : sentenceOrder_;
    const int size = numberPhase ? static_cast<int>(digits.size()) : additionPieces;
    // The index is mirrored: with 4 addition pieces, index 3 goes to slot 0 and index 0 to slot 3.
    // The extra slot for the equal sign is not part of this count.
    const int slot = size - 1 - myIndex;
    if (slot < 0 || slot >= static_cast<int>(list.size())) {
        engine::logLine("OnLoad: no place " + std::to_string(slot) + " for the piece \"" +
                        piece.name() + "\"");
        return;
    }
    list[static_cast<size_t>(slot)] = &piece;
}

// The number's digits are all in place: its particles play and its digits show their figures.
void NumberSequence::AllPlaced() {
    // The particle object doubles as the mark that this has already run, so a repeated call
    // changes nothing.
    if (!numberPhase || particles) return;
    LoadParticles();
    // The 1 keeps its picture here; EndPhase switches its figure on.
    if (!one) ShowFigures();
}

// The answer feedback's completion event: the 1 celebrates and its clip follows; a longer number
// speaks its sentence and brings the upper number down beside the equal sign.
void NumberSequence::Celebrated() {
    if (one) {
        // With the default _numberAnimTime of 1 the clip follows after 1.1 s.
        lesson().invoke("SetTimeLine", lesson()._numberAnimTime + 0.1);
        return;
    }
    if (NumberSentenceVoice* sound = NumberSentenceVoice::instance.get())
        sound->PlayFinalSound();
    else
        engine::logLine(
            "FeedbackManager: no soundnumberGameplay for the number lesson's final sound");
    MakeSentence();
}

void NumberSequence::LoadParticles() {
    Object* canvas = lesson().playScreenCanvas ? &lesson().playScreenCanvas->object() : nullptr;
    Object* p =
        lesson().particlesPrefab && canvas ? lesson().particlesPrefab.instantiate(canvas) : nullptr;
    if (!p) {
        engine::logLine("OnLoad: no particle effect (particlesPrefab) for the number");
        return;
    }
    p->setAnchoredPosition({0, 0});
    p->setLocalScale({1, 1, 0});
    // Kept so that PlayParticles can switch the same effect off for the rise and on again for the
    // final celebration, and so that End can destroy it.
    particles = p;
    if (auto* ps = p->getComponent<engine::ParticleSystem>()) ps->play();
    if (auto* sound = p->getComponent<engine::AudioSource>()) sound->play();
}

void NumberSequence::PlayParticles(bool value) {
    if (Object* p = particles.get()) {
        p->setActive(value);
        if (value)
            if (auto* sound = p->getComponent<engine::AudioSource>()) sound->play();
    }
}

void NumberSequence::CelebrateNumber() {
    PlayParticles(true);
    for (auto& digit : digits) loopFigure(figureOf(digit.get()), "Random_1");
}

// A number from 10 up says its name once its digits are placed. The sweep (its car stops at the
// screen's edge, which the widest phones still show) leaves the screen at the end of every phase.
void NumberSequence::PhaseSounds() {
    if (numberPhase && !one && number > 9)
        if (NumberSentenceVoice* s = NumberSentenceVoice::instance.get())
            if (engine::AudioSource* source = s->Source()) {
                // Slot 4 was filled by Begin, so the name is ready before any addition exists.
                source->clip = s->allclipsArr[NumberSentenceVoice::kNumberSlot];
                source->play();
            }
    if (PiecePopIn* pop = PiecePopIn::instance.get())
        for (auto& o : pop->movesdestroyArr)
            if (Object* sweep = o.get()) sweep->setActive(false);
}

void NumberSequence::ShowFigures() {
    for (auto& d : digits) {
        Object* digit = d.get();
        if (!digit) continue;
        // The picture is made transparent rather than disabled, and the animated figure takes its
        // place.
        if (engine::Image* image = imageOf(digit)) image->setAlpha(0);
        if (Object* figure = figureOf(digit)) {
            figure->setActive(true);
            loopFigure(figure, "Random_1");
        }
    }
}

// The completion step of the phase's last target: the number's name (from 10 up) once its digits
// are in place; the cheering character once the addition (or the 1) is.
void NumberSequence::PhaseComplete(PieceTarget& target, LessonProgress& progress) {
    PhaseSounds();
    progress.completionRun = true;
    // A number from 2 up gets no cheer after its first phase, because the addition still follows.
    // cheerMayCome is cleared with the cheer, so it is not asked for again on the same progress.
    if (!numberPhase || one) {
        FeedbackManager* fm = FeedbackManager::instance.get();
        if (fm) fm->isNumberDrag = true;
        if (progress.cheerMayCome) {
            if (fm) fm->characterManager();
            progress.cheerMayCome = false;
        }
    }
    // Has to come last: it sets completionRun back for the addition and destroys the target.
    EndPhase(target, progress);
}

// The end of a phase, after the drop target's completion step has counted it done.
void NumberSequence::EndPhase(PieceTarget& target, LessonProgress& progress) {
    // Remembered here because numberPhase is cleared further down, while later steps still depend
    // on which phase has just ended.
    const bool wasNumberPhase = numberPhase;
    std::vector<Object*> pieces = engine::world().findAllWithTag("Character");
    // The addition (and the number 1) end with every piece showing its figure.
    if (!wasNumberPhase || one)
        for (Object* piece : pieces)
            if (Object* figure = figureOf(piece)) figure->setActive(true);
    if (wasNumberPhase) {
        // The slot counters start over, so the addition's first target sets its own starting slot
        // in TakeSlot.
        progress.nextSlot = progress.nextSibling = 0;
        progress.slotsCounted = false;
    }
    if (!one) {
        // Done at the first phase end only, so that the addition counts its targets and placed
        // pieces from 0. The second end leaves the finished counts standing.
        if (!numberTargetsGone_) {
            numberTargetsGone_ = true;
            progress.placed = progress.targets = 0;
            progress.completionRun = false;
            OpenLesson::CastOf(target.object()).all.clear();
        }
        if (wasNumberPhase)
            for (Object* piece : pieces) {
                // The digits stop being playable pieces: without the tag the next phase's search
                // for "Character" passes them by, and without the three components they no longer
                // act as pieces to drag. placedDigits_ keeps them for BringNumberDown.
                placedDigits_.emplace_back(piece);
                piece->setTag("Untagged");
                if (auto* c = piece->getComponent<PieceDrag>()) Object::destroy(c);
                if (auto* c = piece->getComponent<PieceAnimation>()) Object::destroy(c);
                if (auto* c = piece->getComponent<PieceController>()) Object::destroy(c);
            }
        if (wasNumberPhase)
            if (PiecePopIn* pop = PiecePopIn::instance.get()) pop->setEnabled(true);
        if (PieceIdlePrompt* idle = PieceIdlePrompt::instance.get()) idle->isStartChecking = false;
        // The other targets go now. This one is spared until the last line because its parent row
        // is still needed below.
        for (Object* blank : engine::world().findAllWithTag("Blank"))
            if (blank != &target.object()) Object::destroy(blank);
        // The second phase also gets here, but the digits may rise only once per item.
        if (!riseStarted_) {
            riseStarted_ = true;
            setRowLayout(target.object().parent(), true);
            startRoutine(RiseAfterPause());
        }
        numberPhase = false;
    }
    Object::destroy(&target.object());
}

// ---- The move up and the addition ---------------------------------------------------------

engine::Routine NumberSequence::RiseAfterPause() {
    // The row's layout has just been switched on, so the sibling order set here decides the order
    // in which the digits stand.
    for (size_t i = 0; i < digits.size(); ++i)
        if (Object* digit = digits[i].get()) digit->setSiblingIndex(static_cast<int>(i));
    co_await engine::wait(lesson()._numberAnimTime);
    Rise();
}

void NumberSequence::Rise() {
    PlayParticles(false);
    // The top row must not lay out its children while the tweens below are moving the digits into
    // it.
    setRowLayout(lesson().changeParentTF.get(), false);
    for (auto& d : digits)
        if (Object* digit = d.get()) {
            if (engine::Image* image = imageOf(digit)) image->preserveAspect = true;
            digit->setLocalScale({1, 1, 1});
        }
    if (engine::AudioSource* s = lesson()._playOnTopAudioSource.get()) s->play();
    engine::Ref<NumberSequence> self(this);
    for (int j = 0; j < static_cast<int>(digits.size()); ++j) {
        Object* digit = digits[static_cast<size_t>(j)].get();
        Object* sizing = at(sizingPlaceholders, j);
        if (!digit || !sizing) {
            // Such a digit stays where it is and starts no tweens. AfterRise waits for all the
            // digits, so each needs a sizing placeholder for the addition to follow.
            engine::logLine("OnLoad: digit " + std::to_string(j) + " has no place in the top row");
            continue;
        }
        const engine::Vec3 to = sizing->position();
        const engine::Vec2 size = sizing->rectSize();
        if (Object* top = at(topPlaceholders, j)) top->setActive(false);
        if (engine::Image* image = imageOf(digit)) image->setAlpha(0);
        Object* figure = figureOf(digit);
        if (figure) {
            figure->setActive(true);
            loopFigure(figure, "Idle");
        }
        // The size and the figure's scale are noted before the tweens change them; BringNumberDown
        // gives them back to the digit.
        const engine::Vec2 was = digit->rectSize();
        const engine::Vec3 figureScale = figure ? figure->localScale() : engine::Vec3{1, 1, 0};
        digitSizes_[static_cast<size_t>(j)] = {was.x, was.y, 0};
        figureScales_[static_cast<size_t>(j)] = {figureScale.x, figureScale.y, 0};
        // The figure shrinks in step with the digit's height: from 400 to 200 high, a figure scale
        // of 1 becomes 0.5. A digit of height 0 gets 1, which avoids a division by zero.
        const float a = was.y > 0 ? size.y * figureScale.y / was.y : 1;
        engine::tween::move(digit, {to.x, to.y, 0}, 1).ease(engine::Ease::InSine).linkTo(digit);
        if (figure)
            engine::tween::scale(figure, engine::Vec3{a, a, 0}, 1)
                .ease(engine::Ease::InSine)
                .linkTo(figure);
        // Only this tween reports its end, so the count rises by one for each digit although up to
        // three tweens run on it.
        engine::tween::size(digit, size, 1)
            .ease(engine::Ease::InSine)
            .linkTo(digit)
            .onComplete([self] {
                if (NumberSequence* s = self.get()) s->AfterRise();
            });
        if (Object* top = lesson().changeParentTF.get()) digit->setParent(top, true);
    }
}

void NumberSequence::AfterRise() {
    // For 25 the first call returns and the second goes on. The count starts from the 0 that
    // StartPopIn left.
    if (++tweensEnded_ != static_cast<int>(digits.size())) return;
    if (engine::AudioSource* s = lesson()._playOnTopAudioSource.get()) s->stop();
    GenerateAddition();
}

NumberSequence::Addition NumberSequence::Decompose(int n) {
    Addition add;
    if (n <= 1) return add;
    // Up to 10, and for 100, the addition is one less plus one: 7 = 6 + 1, 10 = 9 + 1, 100 = 99 +
    // 1.
    if (n <= 10 || n == 100) {
        add.a = n - 1;
        add.b = 1;
    } else if (n % 10 == 0) {
        // Other full tens split off a ten: 30 = 20 + 10.
        add.a = n - 10;
        add.b = 10;
    } else {
        // The rest split into tens and units: 25 = 20 + 5, 11 = 10 + 1.
        add.a = n - n % 10;
        add.b = n % 10;
    }
    // One piece per digit and one for the plus: 6 + 1 has 3, 20 + 5 has 4, 20 + 10 has 5.
    add.pieces = static_cast<int>(std::to_string(add.a).size() + 1 + std::to_string(add.b).size());
    return add;
}

void NumberSequence::GenerateAddition() {
    // Back to 0 because the three Generate calls below add to it.
    generatedPieces = 0;
    const int n = number;
    const Addition add = Decompose(n);
    // Reached for a number below 2, such as the 0 NumberOf gives for a label that is not a number.
    // No pieces are made.
    if (add.pieces == 0) {
        engine::logLine(" input wrong");
        additionPieces = n <= 10 ? 1 : 2;
        lesson().blankimgobjectsArr.assign(static_cast<size_t>(additionPieces), nullptr);
        return;
    }
    // The count and the target list have to be ready before the first Generate: the pop-in,
    // TakeSlot, KeepPlaced and CreateTarget all work from them.
    additionPieces = add.pieces;
    lesson().blankimgobjectsArr.assign(static_cast<size_t>(add.pieces), nullptr);
    setSlot(0, numberVoice(std::to_string(add.a)));
    // The order of the calls is the reading order, and it fixes the order of the row, of
    // sentencePieces_ and of the measuring copies.
    Generate(std::to_string(add.a));
    setSlot(1, numberVoice("plus"));
    Generate("plus");
    setSlot(2, numberVoice(std::to_string(add.b)));
    Generate(std::to_string(add.b));
    setSlot(NumberSentenceVoice::kEqualSlot, numberVoice("equal"));
}

// ---- The number sentence ------------------------------------------------------------------

void NumberSequence::MakeSentence() {
    // The answer feedback and the scene's SetParentOfRightSideObject step can both get here; the
    // flag keeps the sentence to one equal sign.
    if (equalMade_) return;
    equalMade_ = true;
    Object* row = lessonRow();
    Object* equal =
        lesson()._equalSignObj && row ? lesson()._equalSignObj.instantiate(row) : nullptr;
    if (!equal) {
        engine::logLine("OnLoad: no equal sign template (_equalSignObj) or lesson row");
        return;
    }
    equal->setName("equal");
    equal->setActive(true);
    equal->setAsLastSibling();
    // Starts at scale 0 and stays unseen until LayOutSentence has moved the pieces into place.
    equal->setLocalScale({0, 0, 0});
    for (int i = 0; i < equal->childCount(); ++i) equal->child(i)->setActive(true);
    equal->setLocalEuler({0, 0, 0});
    sentencePieces_.emplace_back(equal);
    // The equal sign takes the slot after the addition's pieces: slot 4 for 20 + 5. The list is
    // lengthened first if it has no such slot.
    const size_t c = static_cast<size_t>(additionPieces);
    if (sentenceOrder_.size() <= c) sentenceOrder_.resize(c + 1);
    sentenceOrder_[c] = equal;
    engine::Image* image = imageOf(equal);
    EmptyCopy(lesson().dupllicateObjectTF.get(), image ? image->sprite : engine::Picture{});
    startRoutine(ReorderSentence());
}

engine::Routine NumberSequence::ReorderSentence() {
    co_await engine::endOfFrame();
    co_await engine::endOfFrame();
    // Pieces were dropped in whatever order the child chose. Putting them in reading order makes
    // row child i match measuring-row child i, which LayOutSentence depends on.
    for (size_t i = 0; i < sentenceOrder_.size(); ++i)
        if (Object* o = sentenceOrder_[i].get()) o->setSiblingIndex(static_cast<int>(i));
    co_await engine::endOfFrame();
    // The upper number's copies join the measuring row last, behind the equal sign: 20 + 5 = 25
    // gives 5 + 2 = 7 places. BringNumberDown counts back from the end to find them.
    for (auto& d : digits)
        if (engine::Image* image = imageOf(d.get()))
            EmptyCopy(lesson().dupllicateObjectTF.get(), image->sprite);
    co_await engine::endOfFrame();
    co_await engine::endOfFrame();
    if (Object* row = lessonRow())
        for (int i = 0; i < row->childCount(); ++i) {
            Object* child = row->child(i);
            if (engine::Image* image = imageOf(child)) {
                image->setEnabled(true);
                // The pictures are left enabled but transparent, since the figures are what is
                // shown from here on.
                image->setAlpha(0);
            }
            if (auto* drag = child->getComponent<PieceDrag>()) drag->setEnabled(false);
        }
    co_await engine::endOfFrame();
    co_await engine::endOfFrame();
    LayOutSentence();
}

// The scale that fits the measuring row's sentence between the side buttons (1 when it fits).
float NumberSequence::SentenceScale() const {
    Object* measure = lesson().dupllicateObjectTF.get();
    Object* canvas = lesson().playScreenCanvas ? &lesson().playScreenCanvas->object() : nullptr;
    if (!measure || !canvas || measure->childCount() == 0) return 1;
    float needed = 0;
    // The width needed is the sum of all the copies, the upper number's included, plus the gaps
    // between them: 7 copies have 6 gaps.
    for (int i = 0; i < measure->childCount(); ++i) needed += measure->child(i)->rectSize().x;
    if (auto* layout = measure->getComponent<engine::RowLayout>())
        needed += layout->spacing * static_cast<float>(measure->childCount() - 1);
    // A canvas 1344 wide leaves 1344 - 344 = 1000. A sentence of 1250 is then drawn at 0.8. The
    // lower limit of 0.1 also covers a canvas so narrow that the room is negative.
    const float room = canvas->rectSize().x - 2 * LetterNumberLesson::kSideButtonRoom;
    return needed > room && needed > 0 ? std::max(0.1f, room / needed) : 1.0f;
}

void NumberSequence::LayOutSentence() {
    if (number == 100) setRowLayout(lesson().changeParentTF.get(), false);
    tweensEnded_ = 0;
    Object* row = lessonRow();
    Object* measure = lesson().dupllicateObjectTF.get();
    if (!row || !measure) return;
    // On a narrow screen the whole sentence, the upper number with it, is drawn smaller.
    const float fit = SentenceScale();
    // Both rows are scaled before any position is read, because the places in the measuring row
    // shift with its scale.
    measure->setLocalScale({fit, fit, 1});
    row->setLocalScale({fit, fit, 1});
    // Covers the addition and the equal sign but not the upper number's places, which come after
    // them in the measuring row.
    const int size = static_cast<int>(sentencePieces_.size());
    engine::Ref<NumberSequence> self(this);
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
                NumberSequence* s = self.get();
                // With 5 pieces the fourth finished move makes the equal sign, the row's last
                // sentence piece, grow to full size.
                if (!s || ++s->tweensEnded_ != size - 1) return;
                if (Object* r = lessonRow())
                    if (Object* equal = r->child(size - 1))
                        engine::tween::scale(equal, engine::Vec3{1, 1, 0}, 0.2f)
                            .ease(engine::Ease::InSine)
                            .linkTo(equal);
            });
    }
}

void NumberSequence::BringNumberDown() {
    // Only 100 needs its sizing placeholders made transparent again and its top row switched on
    // before the flight.
    if (number == 100) {
        for (auto& o : sizingPlaceholders)
            if (engine::Image* image = imageOf(o.get())) image->setAlpha(0);
        if (Object* top = lesson().changeParentTF.get()) top->setActive(true);
    }
    if (engine::AudioSource* s = lesson()._playOnTopAudioSource.get()) s->play();
    // Starts a new count, now of figures that have reached their full scale.
    tweensEnded_ = 0;
    Object* measure = lesson().dupllicateObjectTF.get();
    const int m = measure ? measure->childCount() : 0;
    const int k = static_cast<int>(placedDigits_.size());
    engine::Ref<NumberSequence> self(this);
    for (int i = 0; i < k && i < static_cast<int>(digits.size()); ++i) {
        Object* digit = digits[static_cast<size_t>(i)].get();
        // The last k places belong to the upper number: with m = 7 and k = 2, digit 0 goes to
        // place 5 and digit 1 to place 6.
        Object* place = measure ? measure->child(m - k + i) : nullptr;
        if (!digit || !place) continue;
        if (engine::Image* image = imageOf(digit)) {
            image->setEnabled(true);
            image->setAlpha(0);
        }
        Object* figure = figureOf(digit);
        if (figure) figure->setActive(true);
        const engine::Vec3 to = place->position();
        const engine::Vec3 size = digitSizes_[static_cast<size_t>(i)];
        const engine::Vec3 scale = figureScales_[static_cast<size_t>(i)];
        engine::tween::move(digit, {to.x, to.y, 0}, 1).ease(engine::Ease::InOutSine).linkTo(digit);
        engine::tween::size(digit, {size.x, size.y}, 1).ease(engine::Ease::InSine).linkTo(digit);
        // The digits hang in the top row, which LayOutSentence does not scale, so the sentence's
        // scale is put on each digit itself.
        const float fit = lessonRow() ? lessonRow()->localScale().x : 1;
        engine::tween::scale(digit, engine::Vec3{fit, fit, 0}, 1)
            .ease(engine::Ease::InOutSine)
            .linkTo(digit);
        if (!figure) continue;
        engine::tween::scale(figure, engine::Vec3{scale.x, scale.y, 0}, 1)
            .ease(engine::Ease::InOutSine)
            .linkTo(figure)
            .onComplete([self] {
                NumberSequence* s = self.get();
                // Only the figures' tweens are counted, and the count is compared with the number
                // of digits, so each digit needs a figure for the closing to start.
                if (!s || ++s->tweensEnded_ != static_cast<int>(s->digits.size())) return;
                s->tweensEnded_ = 0;
                if (engine::AudioSource* top = s->lesson()._playOnTopAudioSource.get()) top->stop();
                s->startRoutine(s->ClosingSentence());
            });
    }
}

engine::Routine NumberSequence::ClosingSentence() {
    if (NumberSentenceVoice* s = NumberSentenceVoice::instance.get()) {
        const engine::AudioClip clip = s->allclipsArr[NumberSentenceVoice::kNumberSlot];
        // Without a source or a clip there is no wait, and the fade starts at once.
        if (engine::AudioSource* source = s->Source(); source && clip) {
            source->clip = clip;
            source->play();
            co_await engine::wait(clip.length());
        }
    }
    Object* row = lessonRow();
    if (!row) co_return;
    // Counts the addition and the equal sign. The digits are still children of the top row, so
    // they are not faded.
    const int count = row->childCount();
    fadesEnded_ = 0;
    engine::Ref<NumberSequence> self(this);
    // Children without a figure are added to the finished count after the loop: in a row of 5 with
    // 4 figures it starts at 1, and the fourth fade brings it to 5.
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
                NumberSequence* s = self.get();
                if (s && ++s->fadesEnded_ == count) s->ReturnNumber();
            });
    }
    // A row without figures has nothing to fade: the number comes back at once.
    if (faded < count) fadesEnded_ += count - faded;
    if (faded == 0) ReturnNumber();
}

void NumberSequence::ReturnNumber() {
    Object* row = lessonRow();
    if (!row) return;
    // The digits become the row's last children again, in reading order, which the index count
    // further down relies on.
    for (auto& d : digits)
        if (Object* digit = d.get()) digit->setParent(row, true);
    // The number goes home at its own size: the row takes its plain scale back, the pieces that
    // stay in it have faded.
    if (row->localScale().x != 1) {
        // Changing the row's scale would shift all its children on screen, so their positions are
        // noted first and put back afterwards.
        std::vector<engine::Vec3> at;
        for (int i = 0; i < row->childCount(); ++i) at.push_back(row->child(i)->position());
        row->setLocalScale({1, 1, 1});
        for (int i = 0; i < row->childCount(); ++i) {
            row->child(i)->setPosition(at[static_cast<size_t>(i)]);
            row->child(i)->setLocalScale({1, 1, 1});
        }
    }
    const int k = static_cast<int>(digits.size());
    const int count = row->childCount();
    for (int i = 0; i < k && i < static_cast<int>(digitHomes.size()); ++i) {
        // With 5 faded pieces and 2 digits the row has 7 children, and the digits are children 5
        // and 6.
        Object* digit = row->child(count - k + i);
        if (!digit) continue;
        const engine::Vec3 to = digitHomes[static_cast<size_t>(i)];
        engine::tween::move(digit, {to.x, to.y, 0}, 1).ease(engine::Ease::InOutSine).linkTo(digit);
    }
    // The celebration starts as the 1 s flight home ends. With the default _numberAnimTime of 1
    // the clip follows after 2 s, which leaves the digits a second to dance.
    invoke("CelebrateNumber", 1);
    lesson().invoke("SetTimeLine", lesson()._numberAnimTime + 1);
}

void NumberSequence::ShowClip() {
    // A set reference means the clip is already up or on its way, so a second call must not
    // restart the change.
    if (lesson().spellCompleteObjPrefab) return;
    lesson().spellCompleteObjPrefab = clip;
    engine::Ref<NumberSequence> self(this);
    // Runs either when the top layer has shrunk away or at once when there is none. It holds a Ref
    // because the sequence may end during the 0.2 s shrink.
    auto reveal = [self] {
        NumberSequence* s = self.get();
        if (!s) return;
        if (Object* above = s->lesson().allAboveObj.get()) above->setActive(false);
        if (engine::Canvas* canvas = s->lesson().playScreenCanvas.get()) {
            canvas->renderMode = engine::Canvas::CameraSpace;
            canvas->worldCamera = s->lesson().playScreenCamera;
        }
        if (Object* shown = s->lesson().spellCompleteObjPrefab.get()) shown->setActive(true);
        if (FeedbackManager* fm = FeedbackManager::instance.get()) fm->MethodForStopCoroutine();
    };
    if (Object* above = lesson().allAboveObj.get())
        engine::tween::scale(above, engine::Vec3{0, 0, 0}, 0.2f)
            .ease(engine::Ease::InSine)
            .linkTo(above)
            .onComplete(reveal);
    else
        reveal();
}

// ---- Between items -------------------------------------------------------------------------

void NumberSequence::End() {
    // The sequence's own routines and calls belong to the item that is going.
    stopAllRoutines();
    // A pending LoadClip, FadeInDigits or CelebrateNumber would otherwise still fire for an item
    // that is being taken down.
    cancelInvoke();
    if (Object* p = particles.get()) Object::destroyImmediate(p);
    // The clip cloned for an item that never reached it would stay behind, inactive, at every step.
    if (Object* made = clip.get())
        if (made != lesson().spellCompleteObjPrefab.get()) Object::destroyImmediate(made);
    for (Object* tf : {lesson().changeParentTF.get(), lesson().dupllicateObjectTF.get(),
                       lesson().parentForSizeTF.get()}) {
        // Rise and LayOutSentence switch layouts off, so they go back on here, and the
        // placeholders are removed before the next item adds its own.
        setRowLayout(tf, true);
        destroyChildren(tf);
    }
    for (Object* tf : {lessonRow(), lesson().dupllicateObjectTF.get()})
        if (tf) tf->setLocalScale({1, 1, 1});
    // Also stops a sentence still being spoken, so it cannot call for the upper number after the
    // digits are gone.
    if (NumberSentenceVoice* s = NumberSentenceVoice::instance.get()) s->ResetValue();
    Object::destroy(this);
}

// ---- What the lesson's content-bound steps reach ----------------------------------------------

namespace {
NumberSequence* sequenceOf(LetterNumberLesson& lesson) {
    // Gives null for a letter lesson or when no sequence is set, which turns each of the steps
    // below into a no-op.
    return dynamic_cast<NumberSequence*>(lesson.itemSequence.get());
}
}  // namespace

void LetterNumberLesson::LoadTimeLineAfterSometimesInNumbers() {
    if (NumberSequence* s = sequenceOf(*this)) s->LoadClip();
}
void LetterNumberLesson::InvokeParticles() {
    if (NumberSequence* s = sequenceOf(*this)) s->CelebrateNumber();
}
void LetterNumberLesson::SetAlphaOneAnim() {
    if (NumberSequence* s = sequenceOf(*this)) s->FadeInDigits();
}
void LetterNumberLesson::SetParentOfRightSideObject() {
    if (NumberSequence* s = sequenceOf(*this)) s->MakeSentence();
}
void LetterNumberLesson::SetAfterEqualLerpSet() {
    if (NumberSequence* s = sequenceOf(*this)) s->BringNumberDown();
}

ENGINE_REGISTER_COMPONENT(NumberSequence);
