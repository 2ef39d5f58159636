/*
 * Translates category values to and from their text names, and words-train labels to and from
 * content keys, by scanning or indexing small constant tables. An enum's value doubles as its
 * table index, so the tables here and the enums in the header must change together. A reset hook,
 * registered during static initialization, puts both shared selections back to their defaults.
 */
#include "shell/category.h"

#include <array>

#include "engine/core/world.h"

namespace {

// Order matters: "Color" sits at index 5 because CategoryType::Color is 5, and both Name and
// FromName rely on that.
constexpr std::array<std::string_view, Category::kCategoryCount> kCategoryNames = {
    "numbers", "CapitalABCD", "smallabcd", "words", "shape",
    "Color",   "Fruit",       "Vegetable", "none",  "Trace"};

constexpr std::array<std::string_view, 7> kSubCategoryNames = {
    "Shapes", "Fruits", "Vegetables", "Colors", "CapitalAlphabets", "Numbers", "none"};

// The words train's labels whose content records are filed under another key.
struct LabelKey {
    std::string_view label;
    std::string_view key;
};
// Both directions search this one table for an exact match, so labels and keys must each stay
// unique.
constexpr std::array<LabelKey, 2> kWordsLabelKeys = {{{"X-rays", "XRAY"}, {"Yum-Yum", "YUMYUM"}}};

// A new run starts from the defaults.
const bool kResetRegistered = [] {
    engine::World::addStaticReset([] {
        Category::categorytype = Category::CategoryType::numbers;
        SubCategory::subcategorytype = SubCategory::SubCategoryType::Shapes;
    });
    return true;
}();

}  // namespace

std::string Category::Name(CategoryType type) {
    auto v = static_cast<std::int32_t>(type);
    // The range check guards the index; a value of 12 yields "12", which FromName does not turn
    // back into a value.
    if (v >= 0 && v < kCategoryCount) return std::string(kCategoryNames[v]);
    return std::to_string(v);
}

std::optional<Category::CategoryType> Category::FromName(std::string_view name) {
    for (int i = 0; i < kCategoryCount; ++i)
        if (kCategoryNames[i] == name) return static_cast<CategoryType>(i);
    return std::nullopt;
}

std::string Category::ContentKeyForLabel(CategoryType type, std::string_view label) {
    if (type == CategoryType::words)
        for (const auto& m : kWordsLabelKeys)
            if (m.label == label) return std::string(m.key);
    return std::string(label);
}

std::string Category::LabelForContentKey(CategoryType type, std::string_view key) {
    if (type == CategoryType::words)
        for (const auto& m : kWordsLabelKeys)
            if (m.key == key) return std::string(m.label);
    return std::string(key);
}

std::string SubCategory::Name(SubCategoryType type) {
    auto v = static_cast<std::int32_t>(type);
    // The lower bound matters because the stored value may be -1, which comes out as "-1".
    if (v >= 0 && v < static_cast<std::int32_t>(kSubCategoryNames.size()))
        return std::string(kSubCategoryNames[v]);
    return std::to_string(v);
}
