// Animate: the word lesson's final panel (tag "SpellPop").
//
// At every item start, while the panel is closed, it builds the completed word: one panel letter
// (a clone of `charPrefab`, an image) per character of the record's `spellD.spell`, showing the
// letter's picture and, once laid out, the letter's animated form instead. The row's side padding
// shrinks with the word's length (`minVal` + `maxVal` - `maxVal` / `maxIndex` x length). The
// panel's sound source holds the item's closing explanation; the explanation clip player opens
// the panel when the clip ends and plays that sound (StopAll), and the back button and the
// word-lesson reset stop it. ResetVariables closes the panel at once and clears its letters.
// Meets: GameController (the record), ATOZDATA (the letters), StopAll, GamePlayScreenScripts,
// DataResetForwords.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/motion/state_animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

class CharController;
class GameController;

class Animate : public engine::Component {
    ENGINE_COMPONENT(Animate)
  public:
    inline static engine::Ref<Animate> instance;

    std::string spell;
    engine::Ref<GameController> gc;
    engine::Template charPrefab;                 // one panel letter (authored)
    engine::Ref<CharController> charController;  // carried
    float maxVal = 0, maxIndex = 1, minVal = 0;  // padding parameters (authored)
    float minI = 0;                              // carried
    std::vector<engine::Ref<engine::Object>> allObjList;
    engine::Ref<engine::AudioSource> finalAudioSource;  // holds the item's closing explanation
    engine::Ref<engine::Image> _spImage;
    float _newRatio = 1;
    bool _isOkNow = true;
    engine::Ref<engine::StateAnimator> panelAnimator;
    engine::Ref<engine::RowLayout> _hlgHorizontalLayoutGroup;
    float _val = 0;
    int _len = 0;

    void ResetStart();
    void ResetVariables();
    void animateNow();
    void Pop();

    void awake() override;
    void start() override;

    static void describe(engine::Schema<Animate>& s) {
        s.field("charPrefab", &Animate::charPrefab)
            .field("maxVal", &Animate::maxVal)
            .field("maxIndex", &Animate::maxIndex)
            .field("minVal", &Animate::minVal)
            .method("ResetStart", &Animate::ResetStart)
            .method("ResetVariables", &Animate::ResetVariables)
            .method("animateNow", &Animate::animateNow)
            .method("Pop", &Animate::Pop);
    }

  private:
    engine::Routine Fitting(engine::Ref<engine::Object> letter, engine::Ref<engine::Object> form);
    engine::Routine AtEndOfFrame();
};
