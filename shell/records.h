// The lesson content records: everything a lesson says and shows about one item.
//
// Records are authored content, read only by the lessons. The data assets (SpellDataHolder,
// SoundData, AllData, Character_WrongRightAnim, CategoryData) are files under content/resources/,
// loaded by path with engine::resources::load<T>(path) (the paths: resource_paths.h); a file is a
// JSON object with "type" = the record's kTypeName and one key per field below. The plain records
// (SpellAllData, AllSoundData, Elements, FeedbackAnimation, Charact) sit by value inside them or
// inside a scene component. Every key of a file must be a declared field, so a misspelt one is a
// content error naming the file and the word, never a silently empty field.
//
// How content writes the references:
//   sound clip        "voices/words/APPLE/name" (engine::AudioClip, content/audio/<path>.wav)
//   sprite            "items/apple" (engine::Picture, under content/pictures/)
//   object template   "Clips/Words/APPLE" (engine::Template, content/templates/NAME.json)
//   skeleton data     "characters/lion" (engine::Rig, content/rigs/NAME.json)
//   animation         "characters/lion:Happy" or {"rig": "characters/lion", "animation": "Happy"}
//                     (engine::AnimationRef: the name to set on a figure; duration() asks the rig)
//   record            "Module\Shape\SpellDataHolder\STAR" (RecordRef, record_ref.h)
//   16-bit character  "A" (one character) or its code as a number
// Any reference may be null: the field then stays empty and its user decides what absence means.
// A reference to something that does not exist is a content error of the file, with its field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/schema.h"
#include "engine/motion/rig.h"
#include "shell/record_ref.h"

// ---- 16-bit characters in content
// ----------------------------------------------------------------

namespace engine {
// A character field: a text of exactly one character ("A"; UTF-8, within the 16-bit range), or the
// character's code as a whole number. Without this, char16_t would read as a plain number only.
template <>
struct FieldCodec<char16_t> {
    static void decode(const Json& j, char16_t& out, LoadContext& ctx);
    static void copy(const char16_t& s, char16_t& d, const CloneMap&) { d = s; }
};
}  // namespace engine

// ---- Word, shape, colour, fruit, vegetable, letter and number items ---------------------------

// The item's spelling, sounds and explanation clip (embedded in SpellDataHolder).
struct SpellAllData {
    std::string spell;                  // as shown on the final panel; the name of a spinner clone
    engine::Template animObj;           // the explanation clip
    engine::AudioClip SimpleSound;      // the spoken name
    engine::AudioClip spellComSound;    // the spelled-out word
    engine::AudioClip FinalEplenetion;  // the closing explanation that goes with the clip

    static void describe(engine::Schema<SpellAllData>& s) {
        s.field("spell", &SpellAllData::spell)
            .field("animObj", &SpellAllData::animObj)
            .field("SimpleSound", &SpellAllData::SimpleSound)
            .field("spellComSound", &SpellAllData::spellComSound)
            .field("FinalEplenetion", &SpellAllData::FinalEplenetion);
    }
};

// One lesson item (data asset).
struct SpellDataHolder {
    static constexpr const char* kTypeName = "SpellDataHolder";
    std::string name;  // display title (the timeline scene's title)
    SpellAllData spellD;
    engine::Template skeletonGraphic;  // the animated figure a spinner slot shows
    engine::Template colortextObject;  // the text label the colour and word spinners show

    static void describe(engine::Schema<SpellDataHolder>& s) {
        s.field("name", &SpellDataHolder::name)
            .field("spellD", &SpellDataHolder::spellD)
            .field("skeletonGraphic", &SpellDataHolder::skeletonGraphic)
            .field("colortextObject", &SpellDataHolder::colortextObject);
    }
};

// ---- Alphabet and number lessons ---------------------------------------------------------------

// The two sounds of one lesson object (embedded in SoundData).
struct AllSoundData {
    engine::AudioClip sortSound;  // played by the object's drop target when the right object lands
    engine::AudioClip longSound;  // the object's own sound, when the child touches it

    static void describe(engine::Schema<AllSoundData>& s) {
        s.field("sortSound", &AllSoundData::sortSound).field("longSound", &AllSoundData::longSound);
    }
};

// The sounds of an alphabet or number lesson item, one entry per object in lesson order
// (data asset).
struct SoundData {
    static constexpr const char* kTypeName = "SoundData";
    std::string name;
    std::vector<AllSoundData> allSoundData;

    static void describe(engine::Schema<SoundData>& s) {
        s.field("name", &SoundData::name).field("allSoundData", &SoundData::allSoundData);
    }
};

// One generated object of a number lesson: a digit or the plus sign (embedded in AllData).
struct Elements {
    engine::Rig skeletonDataAsset;  // the rig of the object's animated child
    engine::AudioClip sortSound;    // carried (the sounds come from SoundData)
    engine::AudioClip longSound;    // carried
    std::string name;               // the object's name; "plus" marks the plus sign
    engine::Picture blankSprite;    // the drop target's picture
    engine::Vec2 sizeOfObj;         // the object's UI size and its collider's size
    engine::Picture fillImage;      // the object's picture
    std::vector<int32_t> randomplayAnimationforobject;  // carried
    std::string stopAnimationName;                      // carried
    engine::Vec2 scaleForNumberSkeleton;                // scale of the animated child (z is 0)
    std::string dragAnimationForAlphabet;               // carried

    static void describe(engine::Schema<Elements>& s) {
        s.field("skeletonDataAsset", &Elements::skeletonDataAsset)
            .field("sortSound", &Elements::sortSound)
            .field("longSound", &Elements::longSound)
            .field("name", &Elements::name)
            .field("blankSprite", &Elements::blankSprite)
            .field("sizeOfObj", &Elements::sizeOfObj)
            .field("fillImage", &Elements::fillImage)
            .field("randomplayAnimationforobject", &Elements::randomplayAnimationforobject)
            .field("stopAnimationName", &Elements::stopAnimationName)
            .field("scaleForNumberSkeleton", &Elements::scaleForNumberSkeleton)
            .field("dragAnimationForAlphabet", &Elements::dragAnimationForAlphabet);
    }
};

// The list type has its own name because AllData's field is called Elements too.
using ElementsList = std::vector<Elements>;

// The objects of one number (one per decimal digit, in reading order) or of "plus" (data asset).
struct AllData {
    static constexpr const char* kTypeName = "AllData";
    ElementsList Elements;
    std::string charactername;  // carried

    static void describe(engine::Schema<AllData>& s) {
        s.field("Elements", &AllData::Elements).field("charactername", &AllData::charactername);
    }
};

// ---- Feedback characters -----------------------------------------------------------------------

// Where a feedback character comes on screen.
enum class side : int32_t {
    leftright = 0,  // the left or the right edge, chosen at random
    bottom = 1,     // the bottom edge
};

// One answer of a feedback character (embedded in Character_WrongRightAnim).
struct FeedbackAnimation {
    engine::AnimationRef animationName;  // the main animation, after the entry
    engine::AnimationRef inAnimation;    // the character comes on screen
    engine::AnimationRef outAnimation;   // the character leaves
    engine::AudioClip FeedBackSound;     // the answer's voice
    side detectSide = side::leftright;

    static void describe(engine::Schema<FeedbackAnimation>& s) {
        s.field("animationName", &FeedbackAnimation::animationName)
            .field("inAnimation", &FeedbackAnimation::inAnimation)
            .field("outAnimation", &FeedbackAnimation::outAnimation)
            .field("FeedBackSound", &FeedbackAnimation::FeedBackSound)
            .field("detectSide", &FeedbackAnimation::detectSide);
    }
};

// A feedback character and its answers (data asset, referenced from the feedback manager).
struct Character_WrongRightAnim {
    static constexpr const char* kTypeName = "Character_WrongRightAnim";
    engine::Template catoonCharacter;  // the character's figure; it carries a skeleton graphic
    std::vector<FeedbackAnimation> feedbackAnimations_Right;
    std::vector<FeedbackAnimation> feedbackAnimations_Wrong;
    std::vector<FeedbackAnimation> feedbackAnimations_SequenceWrong;

    static void describe(engine::Schema<Character_WrongRightAnim>& s) {
        s.field("catoonCharacter", &Character_WrongRightAnim::catoonCharacter)
            .field("feedbackAnimations_Right", &Character_WrongRightAnim::feedbackAnimations_Right)
            .field("feedbackAnimations_Wrong", &Character_WrongRightAnim::feedbackAnimations_Wrong)
            .field("feedbackAnimations_SequenceWrong",
                   &Character_WrongRightAnim::feedbackAnimations_SequenceWrong);
    }
};

// ---- The word lessons' letters -----------------------------------------------------------------

// One letter of the word lessons (embedded in the letter table, ATOZDATA).
struct Charact {
    char16_t Ch = 0;              // the letter; the key of the letter table
    engine::Picture blankSprite;  // the drop target's empty outline
    engine::Picture feelSprite;   // the filled letter on the draggable letter and the final panel
    engine::Template AnimateObj;  // the letter's animated form
    engine::AudioClip sortSoundAudioClip;  // the short letter sound, when the letter is placed
    engine::AudioClip longSoundAudioClip;  // the long letter sound, when the child touches it

    static void describe(engine::Schema<Charact>& s) {
        s.field("Ch", &Charact::Ch)
            .field("blankSprite", &Charact::blankSprite)
            .field("feelSprite", &Charact::feelSprite)
            .field("AnimateObj", &Charact::AnimateObj)
            .field("sortSoundAudioClip", &Charact::sortSoundAudioClip)
            .field("longSoundAudioClip", &Charact::longSoundAudioClip);
    }
};

// ---- Play games --------------------------------------------------------------------------------

// The items of one play-games wagon, in authored order (data asset, "Categories/" + label).
struct CategoryData {
    static constexpr const char* kTypeName = "CategoryData";
    std::string strCategoryName;                       // carried
    std::vector<RecordRef<SpellDataHolder>> category;  // loaded with this record

    static void describe(engine::Schema<CategoryData>& s) {
        s.field("strCategoryName", &CategoryData::strCategoryName)
            .field("category", &CategoryData::category);
    }
};
