/*
 * Builds resource paths as text, without checking that a record exists. The named builders each
 * add one fixed prefix, and two dispatchers choose a path from a category number or a category
 * name. An unmatched category gives an empty string, which callers can test before loading. Names
 * pass through unchanged, so any upper-casing has to happen before a builder is called.
 */
#include "shell/resource_paths.h"

namespace ResourcePaths {
namespace {
std::string join(std::string_view prefix, std::string_view name) {
    std::string out;
    // Room for both parts up front, so the appends need no further allocation.
    out.reserve(prefix.size() + name.size());
    out.append(prefix).append(name);
    return out;
}
}  // namespace

std::string Words(std::string_view name) {
    return join(kWords, name);
}
std::string ShapeRecord(std::string_view name) {
    return join(kShape, name);
}
std::string ColorRecord(std::string_view name) {
    return join(kColor, name);
}
std::string FruitRecord(std::string_view name) {
    return join(kFruit, name);
}
std::string VegetableRecord(std::string_view name) {
    return join(kVegetable, name);
}
std::string AlphabetRecord(std::string_view name) {
    return join(kAlphabetRecord, name);
}
std::string AlphabetSounds(std::string_view name) {
    return join(kAlphabetSounds, name);
}
std::string CapitalLetterRow(std::string_view name) {
    return join(kCapitalLetterRow, name);
}
std::string SmallLetterRow(std::string_view name) {
    return join(kSmallLetterRow, name);
}
std::string NumberRecord(std::string_view name) {
    return join(kNumberRecord, name);
}
std::string NumberElements(std::string_view n) {
    return join(kNumberElements, n);
}
std::string NumberSounds(std::string_view n) {
    return join(kNumberSounds, n);
}
std::string NumberVoice(std::string_view n) {
    return join(kNumberVoice, n);
}
std::string GameCategory(std::string_view label) {
    return join(kGameCategory, label);
}

// Expects upperName to be converted already: 4 with "STAR" gives
// "Module\Shape\SpellDataHolder\STAR", while "star" would keep its lower case in the path.
std::string WordLessonRecord(int categoryType, std::string_view upperName) {
    switch (categoryType) {
        case 3:
            return Words(upperName);
        case 4:
            return ShapeRecord(upperName);
        case 5:
            return ColorRecord(upperName);
        case 6:
            return FruitRecord(upperName);
        case 7:
            return VegetableRecord(upperName);
        default:
            return {};
    }
}

// The comparison is exact and case-sensitive, so "shape" falls through to the empty result. The
// name is not upper-cased here either.
std::string SpinnerRecord(std::string_view categoryName, std::string_view name) {
    if (categoryName == "Numbers") return NumberRecord(name);
    if (categoryName == "CapitalAlphabet") return AlphabetRecord(name);
    // The words' folder is the category's own name; the other four live under Module\<name>\.
    if (categoryName == "Words") return join(categoryName, "\\") + std::string(name);
    // The category name doubles as the folder name, giving the same path as ShapeRecord and its
    // siblings. These literals are separate from the kShape group of constants, so a moved folder
    // must be changed in both places.
    if (categoryName == "Shape" || categoryName == "Fruit" || categoryName == "Vegetable" ||
        categoryName == "Color")
        return "Module\\" + std::string(categoryName) + "\\SpellDataHolder\\" + std::string(name);
    return {};
}

// Works byte by byte without the locale: 'b' becomes 98 - 97 + 65 = 66, 'B'. Digits and the bytes
// of multi-byte UTF-8 characters stay as they are.
std::string Upper(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace ResourcePaths
