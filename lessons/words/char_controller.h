// CharController: one draggable letter of the word lesson.
//
// A letter starts in the row that WordData builds, untouchable. When the sweep's trigger
// (tag "disposser") first touches it, it leaves an outline (a clone of `emptyCharacterObj`, a
// WordOutline) at its place, drawn behind every letter, and becomes free: WordPopIn flies it
// to a scatter slot and WordLetterDrag lets the child drag it. The outline of letter 0 is due at
// once; WordOutline makes the later ones due one by one.
//
// The letter's index in the word is the order in which the letters start (LessonProgress::pieces,
// back to 0 when the letters of an item are destroyed). Children of the letter template, in order:
// 0 an object with a box trigger tagged "fallCal", 1 the particles shown when the letter is placed,
// 2 the animated form, cloned here from `charactor.AnimateObj` (CharAnimation shows it).
// Meets: WordData (sets `charactor`), WordPopIn (blanksArr, the flight), WordOutline,
// WordLetterDrag, CharAnimation.
#pragma once

#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/motion/clip_animation.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/graphic.h"
#include "shell/records.h"

class CharController : public engine::Component {
    ENGINE_COMPONENT(CharController)
  public:
    bool isDisposable = false;  // left its outline: may fly and be dragged
    Charact charactor;          // set by WordData before the letter starts
    engine::Ref<engine::ClipAnimation> alphabetAnimation;
    engine::Template emptyCharacterObj;  // the outline template (authored)
    bool isCatched = false;              // placed in its outline
    float ratio = 0;                     // carried
    engine::Ref<engine::AudioSource> characterAudioSource;
    engine::Ref<engine::Object> particlePrefab;  // the second child
    bool isSetProper = false;                    // set with isCatched; carried
    int _index = 0;
    engine::Rect _characterRect;  // carried
    engine::Ref<engine::Object> _characterRectTransform;
    engine::Ref<engine::BoxCollider2D> _bc2dBoxCollider2D;   // own trigger, tag "Charactor"
    engine::Ref<engine::BoxCollider2D> _bc2d2BoxCollider2D;  // first child's, tag "fallCal"
    float _newRatio = 1;
    engine::Ref<engine::Image> _alphabetImage;
    engine::Ref<engine::SkeletonGraphic> _characterSkeletonGraphic;  // carried
    engine::Ref<engine::Object> _tempObj;  // the animated form (third child)

    inline static engine::Ref<CharController> instance;

    // Shows the letter's picture and sound and clones its animated form.
    void FeelData();
    // The sweep reached the letter: leave the outline and become free.
    void Dispose();

    void awake() override;
    void start() override;
    void onDisable() override;
    void onTriggerEnter(engine::Component& other) override;

    static void describe(engine::Schema<CharController>& s) {
        s.field("emptyCharacterObj", &CharController::emptyCharacterObj)
            .field("alphabetAnimation", &CharController::alphabetAnimation)
            .method("FeelData", &CharController::FeelData)
            .method("Dispose", &CharController::Dispose);
    }

  private:
    engine::Routine Fitting();
};
