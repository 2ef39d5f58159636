// The shared selection: which category train the child picked and which play-games category a
// play-games wagon stands for. Both are process-wide, written on the home screen and read by every
// lesson scene when it starts; they are never saved, and each run (each engine::World) starts from
// the defaults: `numbers` and `Shapes`.
//
// The names of the CategoryType values are part of the app's outside vocabulary: analytics details
// carry them as text, and a push message or deep link may name a category by them. So they are
// spelled here exactly as everywhere else ("CapitalABCD", "Color", "none"), and the value is also
// the index of the category's train on the home screen.
//
// The selected item's name itself (`LevelScreenEvent::loadObject`) lives with LevelScreenEvent; the
// words train's two labels that differ from their content keys are mapped here, because the rule
// belongs to the words category.
// Meets: the category switcher and wagons (home), every lesson scene, the spinner, analytics, the
// push-notification handling.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Category {
  public:
    enum class CategoryType : std::int32_t {
        numbers = 0,
        CapitalABCD = 1,
        smallabcd = 2,
        words = 3,
        shape = 4,
        Color = 5,
        Fruit = 6,
        Vegetable = 7,
        none = 8,
        Trace = 9,
    };
    static constexpr int kCategoryCount = 10;

    // The category whose train was last chosen (written by the category switcher only).
    static inline CategoryType categorytype = CategoryType::numbers;

    // The value's name as spelled above; a value outside the list reads as its decimal number.
    static std::string Name(CategoryType type);
    // The value whose name is exactly `name` (case counts), if any.
    static std::optional<CategoryType> FromName(std::string_view name);

    // Rule for opening a lesson from a wagon: the content key of a wagon label. On the words train
    // "X-rays" is "XRAY" and "Yum-Yum" is "YUMYUM"; every other label, and every label of another
    // train, is its own key.
    static std::string ContentKeyForLabel(CategoryType type, std::string_view label);
    // The other way, for finding the open item among the words train's labels: "XRAY" is "X-rays"
    // and "YUMYUM" is "Yum-Yum" on the words train; everything else is unchanged.
    static std::string LabelForContentKey(CategoryType type, std::string_view key);
};

class SubCategory {
  public:
    // Which category a play-games wagon plays with. The stored value is the wagon label's position
    // in the play-games train's category list, so it may also be -1 (not in the list) or beyond
    // `none`; such values are kept as they are.
    enum class SubCategoryType : std::int32_t {
        Shapes = 0,
        Fruits = 1,
        Vegetables = 2,
        Colors = 3,
        CapitalAlphabets = 4,
        Numbers = 5,
        none = 6,
    };

    static inline SubCategoryType subcategorytype = SubCategoryType::Shapes;

    // The value's name; a value outside the list reads as its decimal number.
    static std::string Name(SubCategoryType type);
};
