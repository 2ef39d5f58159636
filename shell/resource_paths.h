// Where the lessons find an item's content records through the resource loader.
//
// Every builder is plain concatenation of a folder prefix and the name: no separator is added, no
// extension, no change of case. The prefixes are written exactly as the content is laid out, with
// "\" in some and "/" in others; the resource loader takes both as folder separators. Callers that
// need the upper-case form of a name convert it first (the word lessons store the upper-case name
// back into the selection before they build the path), so a builder never hides a case change.
//
//   Words("APPLE")          -> "Words\APPLE"                        SpellDataHolder
//   ShapeRecord("CIRCLE")   -> "Module\Shape\SpellDataHolder\CIRCLE" SpellDataHolder (Color,
//                              Fruit and Vegetable alike)
//   AlphabetRecord("B")     -> "SpellDataHolderAlphabet\B"          SpellDataHolder
//   AlphabetSounds("B")     -> "SoundAlphabet/B"                    SoundData
//   CapitalLetterRow("B")   -> "CreateObjects/B"                    object template
//   SmallLetterRow("b")     -> "CreateObjects_Small/b"              object template
//   NumberRecord("7")       -> "SpellDataHolderNumbers\7"           SpellDataHolder
//   NumberElements("7")     -> "Numbers/7" (also "plus")            AllData
//   NumberSounds("7")       -> "SoundNumbers/7" (also "plus")       SoundData
//   NumberVoice("7")        -> "AllNumberSound/7" (also "plus", "equal")  sound clip
//   GameCategory("Shapes")  -> "Categories/Shapes"                  CategoryData
#pragma once

#include <string>
#include <string_view>

namespace ResourcePaths {

inline constexpr std::string_view kWords = "Words\\";
inline constexpr std::string_view kShape = "Module\\Shape\\SpellDataHolder\\";
inline constexpr std::string_view kColor = "Module\\Color\\SpellDataHolder\\";
inline constexpr std::string_view kFruit = "Module\\Fruit\\SpellDataHolder\\";
inline constexpr std::string_view kVegetable = "Module\\Vegetable\\SpellDataHolder\\";
inline constexpr std::string_view kAlphabetRecord = "SpellDataHolderAlphabet\\";
inline constexpr std::string_view kAlphabetSounds = "SoundAlphabet/";
inline constexpr std::string_view kCapitalLetterRow = "CreateObjects/";
inline constexpr std::string_view kSmallLetterRow = "CreateObjects_Small/";
inline constexpr std::string_view kNumberRecord = "SpellDataHolderNumbers\\";
inline constexpr std::string_view kNumberElements = "Numbers/";
inline constexpr std::string_view kNumberSounds = "SoundNumbers/";
inline constexpr std::string_view kNumberVoice = "AllNumberSound/";
inline constexpr std::string_view kGameCategory = "Categories/";

// The names of the two signs that have number records and spoken parts of their own.
inline constexpr std::string_view kPlus = "plus";
inline constexpr std::string_view kEqual = "equal";

std::string Words(std::string_view name);
std::string ShapeRecord(std::string_view name);
std::string ColorRecord(std::string_view name);
std::string FruitRecord(std::string_view name);
std::string VegetableRecord(std::string_view name);
std::string AlphabetRecord(std::string_view name);
std::string AlphabetSounds(std::string_view name);
std::string CapitalLetterRow(std::string_view name);
std::string SmallLetterRow(std::string_view name);
std::string NumberRecord(std::string_view name);
std::string NumberElements(std::string_view n);
std::string NumberSounds(std::string_view n);
std::string NumberVoice(std::string_view n);
std::string GameCategory(std::string_view label);

// The word lesson's record for a category given as its CategoryType value (3 words, 4 shape,
// 5 Color, 6 Fruit, 7 Vegetable); "" for every other category, which loads nothing.
std::string WordLessonRecord(int categoryType, std::string_view upperName);

// The spinner's record of a picked item, by the value name of its SelectedCategory ("Shape",
// "Fruit", "Vegetable", "Color", "CapitalAlphabet", "Numbers", "Words") and the item's name.
// "" for a category that has no records ("none").
std::string SpinnerRecord(std::string_view categoryName, std::string_view name);

// ASCII upper case, the form every record key of the word and letter lessons is stored under.
std::string Upper(std::string_view name);

}  // namespace ResourcePaths
