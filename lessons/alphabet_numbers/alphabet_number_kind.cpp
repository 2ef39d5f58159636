// The letter lessons and the number lessons as the shared lesson components see them
// (lessons/common/lesson_kind.h, piece_lesson_kind.h): two kinds on one lesson controller
// (LetterNumberLesson), which share the way they leave, their camera and their closing sound.
#include <cctype>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/letter_number_lessons.h"
#include "lessons/alphabet_numbers/number_sentence_voice.h"
#include "lessons/alphabet_numbers/number_sequence.h"
#include "lessons/alphabet_numbers/piece_animation.h"
#include "lessons/alphabet_numbers/piece_controller.h"
#include "lessons/alphabet_numbers/piece_idle_prompt.h"
#include "lessons/alphabet_numbers/piece_lesson_kind.h"
#include "lessons/alphabet_numbers/piece_target.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/common/stop_all.h"
#include "shell/level_screen_event.h"
#include "shell/transition_effect.h"

// ---- What both kinds share ------------------------------------------------------------------

PieceLessonKind* PieceLessonKind::Open() {
    return dynamic_cast<PieceLessonKind*>(LessonKind::Current());
}

int PieceLessonKind::TakeSlot(LetterNumberLesson*, LessonProgress& p) const {
    return p.nextSlot++;
}

bool PieceLessonKind::DraggingComplete() const {
    LetterNumberLesson* onLoad = LetterNumberLesson::instance.get();
    const LessonProgress* p = onLoad ? OpenLesson::Find(&onLoad->object()) : nullptr;
    return p && p->complete;
}

void PieceLessonKind::CompleteTask(FeedbackManager& feedback) {
    feedback.CompleteEventsNumberAndAlphabets();
}

void PieceLessonKind::Leave() {
    if (LetterNumberLesson* onLoad = LetterNumberLesson::instance.get())
        onLoad->OnClickBackScreen();
    else
        engine::logLine("CloseEvent: the lesson has no OnLoad to leave with");
}

engine::Camera* PieceLessonKind::LessonCamera() const {
    LetterNumberLesson* onLoad = LetterNumberLesson::instance.get();
    return onLoad ? onLoad->playScreenCamera.get() : nullptr;
}

void PieceLessonKind::PlayClosingSound(StopAll& player) {
    if (LetterNumberLesson* onLoad = LetterNumberLesson::instance.get())
        if (engine::AudioSource* closing = onLoad->finalSoundAudioSource.get()) {
            closing->play();
            player.OfferRateAfter(static_cast<float>(closing->clip.length()));
        }
}

LetterNumberLesson* PieceLessonKind::Lesson() {
    LetterNumberLesson* onLoad = LetterNumberLesson::instance.get();
    if (!onLoad)
        engine::logLine(
            "FeedbackManager: the lesson is complete but there is no OnLoad in the scene");
    return onLoad;
}

namespace {

constexpr float kClipDelay = 2;     // from the feedback's completion event to the explanation clip
constexpr float kGlyphPlay = 1.8f;  // a letter glyph pressed during the lesson
constexpr float kPicturePlay = 1.2f;   // a picture pressed during the lesson, a number piece
constexpr float kCapitalCheer = 1.5f;  // a capital glyph at the celebration

// ---- The letters ----------------------------------------------------------------------------

// The capital and the small letters: one template per letter, with its three outlines and its
// three pieces (the glyph and two pictures). A small letter's item is named by the letter in
// small case ("a"), a capital's in capitals ("A").
class LetterLessonKind : public PieceLessonKind {
  public:
    LetterLessonKind() {
        look_.rejectsUp = true;
        look_.spaceCompletes = true;
        look_.cheersAtLastDrop = true;
    }

    Opening OpeningFor(Category::CategoryType) const override {
        return {"PlayScreenAlphabet", "Dragging Screen", false};
    }
    // A letter is complete with its last piece.
    bool TaskComplete(const FeedbackManager& feedback) const override {
        const LessonProgress* p = OpenLesson::Find(&feedback.object());
        return p && p->complete;
    }
    bool CheersWithFirstAnswer() const override { return true; }
    // The letter's figures celebrate, then the clip comes.
    void CompletionEvents(FeedbackManager&) override {
        if (LetterNumberLesson* onLoad = Lesson()) onLoad->FadeInAnimation();
    }
    ClipEnd ClipEnding() const override { return ClipEnd::RunsOn; }

    const Look& look() const override { return look_; }

    void BuildItem(LetterNumberLesson& lesson) override { lesson.BuildLetter(Small(&lesson)); }
    // The pop-in starts half a transition time after the set-up.
    void ItemBuilt(LetterNumberLesson& lesson) override {
        float t = TransitionEffect::instance ? TransitionEffect::instance->transitionTime : 0;
        lesson.invoke("FeelData", t / 2);
    }
    // The letter's template goes, and its win particles with it.
    void ClearItem(LetterNumberLesson& lesson, engine::Object* row) override {
        if (row) engine::Object::destroyImmediate(row);
        if (engine::Object* win = lesson.winPaticlesPrefab.get()) win->setActive(false);
    }

    // The outline appears where the piece stood and starts taking pieces.
    void PieceReached(LetterNumberLesson& lesson, PieceController& piece) override {
        engine::Object* target = nullptr;
        const int k = piece._childNumber;
        if (k >= 0 && k < static_cast<int>(lesson.blankimgobjectsArr.size()))
            target = lesson.blankimgobjectsArr[static_cast<size_t>(k)].get();
        if (!target) {
            engine::logLine("CharControllerAlphabetNumber: piece '" + piece.object().name() +
                            "' has no drop target " + std::to_string(k));
            return;
        }
        if (auto* box = target->getComponent<engine::BoxCollider2D>()) box->setEnabled(true);
        if (auto* outline = target->getComponent<engine::Image>()) outline->setAlpha(1);
    }

    // The completion sound; the letter's animated form fits its glyph exactly for the
    // celebration (j hangs lower), and the win particles show.
    void PhaseComplete(LetterNumberLesson* lesson, PieceTarget& target,
                       LessonProgress& p) override {
        if (engine::AudioSource* done = target.cmltSoundAudioSource.get()) done->play();
        p.completionRun = true;
        p.cheerMayCome = false;
        const std::string& label =
            lesson ? lesson->_nameOfLoadObject : LevelScreenEvent::loadObject;
        for (engine::Object* piece : engine::world().findAllWithTag("Character")) {
            if (piece->name() != label) continue;
            if (engine::Object* form = piece->child(1)) {
                form->setAnchoredPosition(label == "j" ? engine::Vec2{0, -35} : engine::Vec2{});
                form->setSizeDelta({});
            }
        }
        if (lesson)
            if (engine::Object* win = lesson->winPaticlesPrefab.get()) win->setActive(true);
    }

    float PlayScale(const LetterNumberLesson* lesson, const PieceAnimation& piece,
                    bool completionRun) const override {
        if (!completionRun) return piece.isAlphabet ? kGlyphPlay : kPicturePlay;
        if (!piece.isAlphabet) return 0;  // the plain size, whatever the rest size
        return Small(lesson) ? piece._scaleValue : kCapitalCheer;
    }

    void Celebrated(LetterNumberLesson& lesson) override {
        lesson.invoke("SetTimeLine", kClipDelay);
    }
    void ShowClip(LetterNumberLesson& lesson) override { lesson.ShowLetterClip(Small(&lesson)); }

  private:
    static bool Small(const LetterNumberLesson* lesson) {
        const std::string& label =
            lesson ? lesson->_nameOfLoadObject : LevelScreenEvent::loadObject;
        return !label.empty() && std::islower(static_cast<unsigned char>(label[0]));
    }
    Look look_;
};

// ---- The numbers ----------------------------------------------------------------------------

// The numbers 1 to 100: the lesson's sequence (NumberSequence) is made for each item.
class NumberLessonKind : public PieceLessonKind {
  public:
    NumberLessonKind() { look_.fillPictures = true; }

    Opening OpeningFor(Category::CategoryType) const override {
        return {"PlayScreenNumbers", "Dragging Screen", false};
    }
    // A number is complete only once its addition is done too.
    bool TaskComplete(const FeedbackManager& feedback) const override {
        return feedback.isNumberDrag;
    }
    void CompletionEvents(FeedbackManager&) override {
        if (LetterNumberLesson* onLoad = Lesson())
            if (NumberSequence* s = Of(*onLoad)) s->Celebrated();
    }

    const Look& look() const override { return look_; }

    void BuildItem(LetterNumberLesson& lesson) override {
        NumberSequence* s = lesson.object().addComponent<NumberSequence>();
        lesson.itemSequence = s;
        s->Begin(lesson);
    }
    // The pop-in plays the number's spoken name.
    void ItemBuilt(LetterNumberLesson& lesson) override { lesson.TakeItemVoice(); }
    void EndItem(LetterNumberLesson& lesson, LessonItemParts& parts) override {
        NumberSequence* s = Of(lesson);
        parts.owners.push_back(s);
        parts.owners.push_back(NumberSentenceVoice::instance.get());
        if (s) parts.clips.push_back(s->clip.get());
    }
    // The row keeps its place for the next number; its pieces, the clip and everything the
    // sequence added go.
    void ClearItem(LetterNumberLesson& lesson, engine::Object* row) override {
        if (engine::Object* clip = lesson.spellCompleteObjPrefab.get())
            engine::Object::destroyImmediate(clip);
        if (row) {
            int n = row->childCount();
            for (int i = 0; i < n && row->childCount() > 0; ++i)
                engine::Object::destroyImmediate(row->child(0));
            if (auto* layout = row->getComponent<engine::RowLayout>()) layout->setEnabled(true);
            row->setActive(true);
        }
        if (PieceIdlePrompt* idle = PieceIdlePrompt::instance.get()) idle->ResetValue();
        LessonIdlePrompt::ForgetEveryPiece(lesson.object());
        // What the sequence had the lesson do later belongs to the item that is going too.
        lesson.stopAllRoutines();
        lesson.cancelInvoke();
        if (NumberSequence* s = Of(lesson)) s->End();
        lesson.itemSequence = nullptr;
    }

    int TakeSlot(LetterNumberLesson* lesson, LessonProgress& p) const override {
        NumberSequence* s = lesson ? Of(*lesson) : nullptr;
        return s ? s->TakeSlot(p) : p.nextSlot++;
    }
    void TargetStarted(LetterNumberLesson& lesson, PieceTarget& target) override {
        if (NumberSequence* s = Of(lesson)) s->TargetStarted(target);
    }
    void PieceReached(LetterNumberLesson& lesson, PieceController& piece) override {
        if (NumberSequence* s = Of(lesson)) s->CreateTarget(piece);
    }
    void PiecePlaced(LetterNumberLesson& lesson, engine::Object& piece, int slot) override {
        if (NumberSequence* s = Of(lesson)) s->KeepPlaced(piece, slot);
    }
    void LastPiecePlaced(LetterNumberLesson& lesson) override {
        if (NumberSequence* s = Of(lesson)) s->AllPlaced();
    }
    void PhaseComplete(LetterNumberLesson* lesson, PieceTarget& target,
                       LessonProgress& p) override {
        if (NumberSequence* s = lesson ? Of(*lesson) : nullptr)
            s->PhaseComplete(target, p);
        else
            p.completionRun = true;
    }
    // Number pieces grow while the digits are placed and while the addition is; once the
    // addition is done they keep their plain size.
    float PlayScale(const LetterNumberLesson* lesson, const PieceAnimation&,
                    bool completionRun) const override {
        if (!completionRun || (lesson && InNumberPhase(*lesson))) return kPicturePlay;
        return 0;
    }
    // A short number's digit stops a moment after its release.
    bool StopsLateOnRelease(const LetterNumberLesson* lesson) const override {
        const NumberSequence* s = lesson ? Of(*lesson) : nullptr;
        return s && s->numberPhase && s->number < 10;
    }
    bool InNumberPhase(const LetterNumberLesson& lesson) const override {
        const NumberSequence* s = Of(lesson);
        return s && s->numberPhase;
    }

    void Celebrated(LetterNumberLesson& lesson) override {
        if (NumberSequence* s = Of(lesson)) s->Celebrated();
    }
    void ShowClip(LetterNumberLesson& lesson) override {
        if (NumberSequence* s = Of(lesson)) s->ShowClip();
    }

  private:
    static NumberSequence* Of(const LetterNumberLesson& lesson) {
        return dynamic_cast<NumberSequence*>(lesson.itemSequence.get());
    }
    Look look_;
};

}  // namespace

void registerLetterAndNumberLessons() {
    static LetterLessonKind letters;
    static NumberLessonKind numbers;
    using T = Category::CategoryType;
    LessonKind::Register({T::CapitalABCD, T::smallabcd}, letters);
    LessonKind::Register({T::numbers}, numbers);
}
