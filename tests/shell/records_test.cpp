// Lesson content records: the letter table, the resource paths, loading records from content, and
// the checked-in records of every catalogue item.
#include "shell/records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/motion/rig.h"
#include "lessons/trace/trace_records.h"
#include "shell/atoz_data.h"
#include "shell/resource_paths.h"
#include "support/real_content.h"

using namespace engine;
namespace fs = std::filesystem;
namespace rp = ResourcePaths;

namespace {

// Checks lesson records from several sides: the letter table as a scene component, the path
// builders as plain strings, small records written into a scratch content folder, and finally the
// real content item by item. The loading tests depend on state that outlives a fixture: the
// content root, the picture cache, the log history and the content error count. The fixtures
// therefore set the root and empty the cache, and tests compare the error count before and after
// loading. A broken record shows by that count going up and by logged() finding part of the
// message in the history.
bool logged(const std::string& part) {
    for (auto& l : logHistory())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

struct RecordsTest : ::testing::Test {
    // A member, so the world already exists when the constructor body sets the content root.
    World world;
    RecordsTest() {
        setContentRoot(realContent());
        // The cache is emptied at both ends of a test, because the content root changes between
        // fixtures and a picture read under one root must not answer for another.
        clearPictureCache();
        clearLogHistory();
    }
    ~RecordsTest() override { clearPictureCache(); }

    // Builds a live scene from one object description and runs its first frame.
    void stage(const Json& object) {
        // The callers pass a temporary, so the builder holds its own copy of the object and not a
        // reference.
        world.scenes().setBuilder([object](const std::string&, Scene& s) {
            assets::buildObject(object, nullptr, &s, "stage.json");
            return true;
        });
        // The load is requested here and the step below carries it out, so the object is live once
        // stage returns.
        world.scenes().loadSceneAsync("Stage", LoadMode::Single);
        world.step(1.0 / 60);
    }
};

// A content folder of its own, for records written by the test.
struct ScratchContentTest : RecordsTest {
    fs::path dir;
    ScratchContentTest() {
        // mkdtemp fills in the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/wagon-records-XXXXXX";
        dir = mkdtemp(tmpl);
        // RecordsTest has just pointed the root at the real content; from here on paths resolve in
        // the scratch folder.
        setContentRoot(dir.string());
        // The letter tiles, so that sprites resolve here too.
        for (const char* pic : {"ui/letter_tile_outline.svg", "ui/letter_tile_filled.svg"}) {
            // copy_file makes no folders itself. Asking for the same folder again for the second
            // tile does nothing.
            fs::create_directories((dir / "pictures" / pic).parent_path());
            fs::copy_file(fs::path(realContent()) / "pictures" / pic, dir / "pictures" / pic);
        }
    }
    // Runs before the destructor of RecordsTest, so the files go first, then the picture cache,
    // then the world.
    ~ScratchContentTest() override { fs::remove_all(dir); }
    void write(const std::string& rel, const std::string& text) {
        // An ofstream does not create missing folders and fails without an exception, so the
        // folders come first. The stream is a temporary and closes with its statement, which
        // leaves the text ready to load.
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
};

// ---- The letter table
// ----------------------------------------------------------------------------

TEST_F(RecordsTest, LetterTableKeepsTheLaterEntryOfACharacterAndPublishesItself) {
    EXPECT_FALSE(ATOZDATA::obj);
    // Ch is given as a one-character string or as a code: 66 is B. The first and third entries are
    // both A, so the list holds three entries and the dictionary two.
    stage(Json::parse(R"({"name": "Table", "components": [{"type": "ATOZDATA", "atozsArr": [
        {"Ch": "A", "blankSprite": "ui/letter_tile_outline", "AnimateObj": null},
        {"Ch": 66, "feelSprite": "ui/letter_tile_filled"},
        {"Ch": "A", "blankSprite": "ui/letter_tile_filled"}]}]})"));
    ASSERT_TRUE(ATOZDATA::obj);
    const ATOZDATA& table = *ATOZDATA::obj;
    EXPECT_EQ(table.atozsArr.size(), 3u);
    ASSERT_EQ(table.atozDict.size(), 2u);
    ASSERT_NE(table.Find(u'A'), nullptr);
    // This is the picture of the third entry; the outline of the first one is no longer found.
    EXPECT_EQ(table.Find(u'A')->blankSprite.path(), "ui/letter_tile_filled");
    ASSERT_NE(table.Find(u'B'), nullptr);
    EXPECT_EQ(table.Find(u'B')->feelSprite.path(), "ui/letter_tile_filled");
    EXPECT_EQ(table.Find(u'C'), nullptr);

    // The table goes with its scene.
    world.scenes().setBuilder([](const std::string&, Scene&) { return true; });
    world.scenes().loadSceneAsync("Empty", LoadMode::Single);
    world.step(1.0 / 60);
    world.step(1.0 / 60);
    // Nothing in the test resets obj: it has to empty itself when the component goes, or users
    // would be left with a dangling table.
    EXPECT_FALSE(ATOZDATA::obj);
}

TEST_F(RecordsTest, LetterTableEntriesAreCheckedAtLoad) {
    struct Case {
        const char* entry;
        const char* message;
    };
    // Ch is stored in 16 bits, which rules out the emoji, a single character that takes two UTF-16
    // units, and the code 70000. The other entries hold two letters, a misspelt field, and the
    // names of a picture and a template that do not exist.
    const Case cases[] = {
        {R"({"Ch": "AB"})", "one character"},
        {R"({"Ch": "😀"})", "one character"},
        {R"({"Ch": 70000})", "0 to 65535"},
        {R"({"Ch": "A", "feellSprite": null})", "feellSprite"},
        {R"({"Ch": "A", "blankSprite": "ui/no_such_picture"})", "ui/no_such_picture"},
        {R"({"Ch": "A", "AnimateObj": "Letters/NoSuchTemplate"})", "Letters/NoSuchTemplate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Cleared for each entry, or a message from the entry before could satisfy the checks
        // below.
        clearLogHistory();
        int before = assets::contentErrorCount();
        // buildObject reports into this counter for the one call, while contentErrorCount runs on
        // from load to load; both must show the fault.
        int errors = 0;
        Json object = Json::parse(
            std::string(R"({"name": "Table", "components": [{"type": "ATOZDATA", "atozsArr": [)") +
            c.entry + "]}]}");
        // This scene is not loaded through the fixture's world and no frame is run, so the errors
        // have to come from building alone.
        Scene scene("Check");
        assets::buildObject(object, nullptr, &scene, "table.json", &errors);
        EXPECT_GE(errors, 1);
        EXPECT_GT(assets::contentErrorCount(), before);
        EXPECT_TRUE(logged("table.json")) << "the error names the file";
        EXPECT_TRUE(logged(c.message));
    }
}

// ---- Resource paths
// ------------------------------------------------------------------------------

TEST(ResourcePathsTest, PathsAreThePrefixAndTheNameAsGiven) {
    struct Case {
        std::string built, expected;
    };
    // The separators are mixed: item records use backslashes, while rows, sounds, elements and
    // game categories use slashes, and the strings must match to the character. In
    // WordLessonRecord 3, 4 and 7 lead to folders, while 1 and 8 give an empty path, as does a
    // spinner category without a folder. Upper leaves the hyphen and the ß as they are.
    const Case cases[] = {
        {rp::Words(rp::Upper("apple")), "Words\\APPLE"},
        {rp::Words("X-rays"),
         "Words\\X-rays"},  // the key mapping is the caller's, never the builder's
        {rp::ShapeRecord("CIRCLE"), "Module\\Shape\\SpellDataHolder\\CIRCLE"},
        {rp::ColorRecord("RED"), "Module\\Color\\SpellDataHolder\\RED"},
        {rp::FruitRecord("PEAR"), "Module\\Fruit\\SpellDataHolder\\PEAR"},
        {rp::VegetableRecord("CORN"), "Module\\Vegetable\\SpellDataHolder\\CORN"},
        {rp::AlphabetRecord("b"), "SpellDataHolderAlphabet\\b"},
        {rp::AlphabetRecord(rp::Upper("b")), "SpellDataHolderAlphabet\\B"},
        {rp::AlphabetSounds(rp::Upper("b")), "SoundAlphabet/B"},
        {rp::CapitalLetterRow("B"), "CreateObjects/B"},
        {rp::SmallLetterRow("b"), "CreateObjects_Small/b"},
        {rp::NumberRecord("7"), "SpellDataHolderNumbers\\7"},
        {rp::NumberElements("7"), "Numbers/7"},
        {rp::NumberSounds("7"), "SoundNumbers/7"},
        {rp::NumberElements(rp::kPlus), "Numbers/plus"},
        {rp::NumberSounds(rp::kPlus), "SoundNumbers/plus"},
        {rp::NumberVoice("100"), "AllNumberSound/100"},
        {rp::NumberVoice(rp::kEqual), "AllNumberSound/equal"},
        {rp::GameCategory("CapitalAlphabets"), "Categories/CapitalAlphabets"},
        {rp::WordLessonRecord(3, "APPLE"), "Words\\APPLE"},
        {rp::WordLessonRecord(4, "STAR"), "Module\\Shape\\SpellDataHolder\\STAR"},
        {rp::WordLessonRecord(7, "PEAS"), "Module\\Vegetable\\SpellDataHolder\\PEAS"},
        {rp::WordLessonRecord(1, "A"), ""},
        {rp::WordLessonRecord(8, "Shapes"), ""},
        {rp::SpinnerRecord("Words", "APPLE"), "Words\\APPLE"},
        {rp::SpinnerRecord("Shape", "STAR"), "Module\\Shape\\SpellDataHolder\\STAR"},
        {rp::SpinnerRecord("CapitalAlphabet", "Q"), "SpellDataHolderAlphabet\\Q"},
        {rp::SpinnerRecord("Numbers", "12"), "SpellDataHolderNumbers\\12"},
        {rp::SpinnerRecord("none", "X"), ""},
        {rp::Upper("Yum-Yum ß"), "YUM-YUM ß"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

// ---- Loading records by path ------------------------------------------------------------------

TEST_F(ScratchContentTest, NumberLessonRecordsLoadUnderTheNumberAndUnderPlus) {
    int errorsBefore = assets::contentErrorCount();
    // One element with a % in place of its name. withName fills it in on a copy, so the elements
    // of 7 and plus differ in their name alone.
    const char* element =
        R"({"name": "%", "blankSprite": "ui/letter_tile_outline", "fillImage": "ui/letter_tile_filled",
        "sizeOfObj": [200, 240], "scaleForNumberSkeleton": [0.5, 0.75], "randomplayAnimationforobject": [1, 2],
        "skeletonDataAsset": null, "sortSound": null, "longSound": null, "stopAnimationName": "Idle",
        "dragAnimationForAlphabet": ""})";
    auto withName = [&](const std::string& name) {
        std::string e = element;
        return e.replace(e.find('%'), 1, name);
    };
    write("resources/Numbers/7.json",
          R"({"type": "AllData", "charactername": "seven", "Elements": [)" + withName("7") + "]}");
    write("resources/Numbers/plus.json",
          R"({"type": "AllData", "Elements": [)" + withName("plus") + "]}");
    write(
        "resources/SoundNumbers/7.json",
        R"({"type": "SoundData", "name": "7", "allSoundData": [{"sortSound": null, "longSound": null}]})");
    // An entry without fields is accepted: it still counts as one entry, and no content error is
    // raised.
    write("resources/SoundNumbers/plus.json",
          R"({"type": "SoundData", "name": "plus", "allSoundData": [{}]})");

    struct Case {
        std::string n;
        std::string element;
    };
    // The plus sign takes the same route as a number, with its word as file name and element name.
    for (const Case& c : {Case{"7", "7"}, Case{std::string(rp::kPlus), "plus"}}) {
        SCOPED_TRACE(c.n);
        auto all = resources::load<AllData>(rp::NumberElements(c.n));
        auto sounds = resources::load<SoundData>(rp::NumberSounds(c.n));
        ASSERT_TRUE(all);
        ASSERT_TRUE(sounds);
        ASSERT_EQ(all->Elements.size(), 1u);
        const Elements& e = all->Elements[0];
        EXPECT_EQ(e.name, c.element);
        EXPECT_EQ(e.blankSprite.path(), "ui/letter_tile_outline");
        EXPECT_EQ(e.fillImage.path(), "ui/letter_tile_filled");
        EXPECT_EQ(e.sizeOfObj, Vec2(200, 240));
        EXPECT_EQ(e.scaleForNumberSkeleton, Vec2(0.5f, 0.75f));
        EXPECT_EQ(e.randomplayAnimationforobject, (std::vector<int32_t>{1, 2}));
        // The two lists run in parallel, one sound entry for one element.
        EXPECT_EQ(sounds->allSoundData.size(), all->Elements.size());
    }
    EXPECT_EQ(resources::load<AllData>("Numbers/7")->charactername, "seven");
    // Covers the fields given as null above and the charactername that plus leaves out: neither is
    // an error.
    EXPECT_EQ(assets::contentErrorCount(), errorsBefore);
}

TEST_F(ScratchContentTest, AWordItemIsFoundUnderWordsAndItsUpperCaseName) {
    // The file name is the upper-case key, while name carries the label, here Apple.
    write("resources/Words/APPLE.json", R"({"type": "SpellDataHolder", "name": "Apple",
        "spellD": {"spell": "APPLE", "animObj": null, "SimpleSound": null, "spellComSound": null, "FinalEplenetion": null},
        "skeletonGraphic": null, "colortextObject": null})");
    auto holder = resources::load<SpellDataHolder>(rp::Words(rp::Upper("apple")));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->name, "Apple");
    EXPECT_EQ(holder->spellD.spell, "APPLE");
    EXPECT_FALSE(holder->spellD.animObj);
    // The folder separator may be either; the file is the same, and so is the shared record.
    EXPECT_EQ(resources::load<SpellDataHolder>("Words/APPLE"), holder);
}

TEST_F(ScratchContentTest, APathThatNamesNoRecordYieldsNoneQuietly) {
    int before = assets::contentErrorCount();
    // A missing file gives an empty pointer and leaves the error count alone, so a caller can ask
    // for a record that may not exist. A record that names a missing one is different, as the
    // Broken category in the next test shows.
    EXPECT_FALSE(resources::load<SpellDataHolder>(rp::Words("NOTHING")));
    EXPECT_FALSE(resources::load<AllData>(rp::NumberElements("0")));
    EXPECT_FALSE(resources::load<CategoryData>(rp::GameCategory("Soon")));
    EXPECT_EQ(assets::contentErrorCount(), before);
}

TEST_F(ScratchContentTest, BrokenRecordsAreContentErrorsNamingFileAndField) {
    // A bad field is an error of the file and stays empty; the rest of the record still loads,
    // so one broken clip or value never takes the whole item away. A file that holds another
    // kind of record gives none.
    struct Case {
        const char* path;
        const char* text;
        // The record type is a template argument of load, so the call has to be spelt out case by
        // case.
        std::function<bool()> load;
        const char* message;
        // False for the one file whose type is not the one the load asks for.
        bool loads = true;
    };
    // The message looked for is the faulty field, the full path to it, or the name that could not
    // be found. Elements[0].sizeOfObj has one number where two are needed, and detectSide takes a
    // number, so the word bottom is refused.
    const Case cases[] = {
        {"Words/KEY", R"({"type": "SpellDataHolder", "name": "K", "spellD": {"spel": "K"}})",
         [] { return bool(resources::load<SpellDataHolder>("Words\\KEY")); }, "spel"},
        {"Words/TYPE", R"({"type": "SoundData", "name": "K"})",
         [] { return bool(resources::load<SpellDataHolder>("Words\\TYPE")); },
         "not a SpellDataHolder", false},
        {"Numbers/1", R"({"type": "AllData", "Elements": [{"sizeOfObj": [1]}]})",
         [] { return bool(resources::load<AllData>("Numbers/1")); }, "Elements[0].sizeOfObj"},
        {"Numbers/2", R"({"type": "AllData", "Elements": [{"blankSprite": "ui/none"}]})",
         [] { return bool(resources::load<AllData>("Numbers/2")); }, "ui/none"},
        {"Categories/Broken",
         R"({"type": "CategoryData", "strCategoryName": "B", "category": ["Words\\MISSING"]})",
         [] { return bool(resources::load<CategoryData>("Categories/Broken")); },
         "no SpellDataHolder record at 'Words\\MISSING'"},
        {"Characters/Lion",
         R"({"type": "Character_WrongRightAnim", "feedbackAnimations_Right": [{"detectSide": "bottom"}]})",
         [] { return bool(resources::load<Character_WrongRightAnim>("Characters/Lion")); },
         "detectSide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case has a path of its own, so no record loaded earlier can answer in its place.
        write(std::string("resources/") + c.path + ".json", c.text);
        clearLogHistory();
        int before = assets::contentErrorCount();
        EXPECT_EQ(c.load(), c.loads);
        // The count must go up even where the record loads, since a bad field does not make the
        // load fail and would otherwise pass unnoticed.
        EXPECT_GT(assets::contentErrorCount(), before);
        EXPECT_TRUE(logged(std::string(c.path) + ".json")) << "the error names the file";
        EXPECT_TRUE(logged(c.message));
    }
}

TEST_F(ScratchContentTest, AnUnreadableVoiceFileCostsOnlyItsOwnClip) {
    // An empty name.wav once lost the whole word: no clip, no completion, no rate prompt.
    const fs::path voices = fs::path(realContent()) / "audio/voices/words/APPLE";
    // The one good clip is copied from the real content, so the generated voices have to be in
    // place for this test.
    fs::create_directories(dir / "audio/voices/words/APPLE");
    // The built voice is Ogg Vorbis where the encoder was installed, WAV otherwise.
    const char* spell = fs::exists(voices / "spell.ogg") ? "spell.ogg" : "spell.wav";
    fs::copy_file(voices / spell, dir / "audio/voices/words/APPLE" / spell);
    // Two kinds of damage: an empty file here, and below one that starts like a WAV but holds no
    // sound.
    write("audio/voices/words/APPLE/name.wav", "");
    write("audio/voices/words/APPLE/explain.wav", "RIFF\x24\x00\x00\x00WAVEjunk");
    write("resources/Words/APPLE.json", R"({"type": "SpellDataHolder", "name": "Apple",
        "spellD": {"spell": "APPLE", "animObj": null, "SimpleSound": "voices/words/APPLE/name",
                   "spellComSound": "voices/words/APPLE/spell",
                   "FinalEplenetion": "voices/words/APPLE/explain"},
        "skeletonGraphic": null, "colortextObject": null})");
    // Cleared right before the load, so the count of two lines below covers this load alone.
    clearLogHistory();
    auto apple = resources::load<SpellDataHolder>("Words\\APPLE");
    ASSERT_TRUE(apple);
    EXPECT_EQ(apple->spellD.spell, "APPLE");
    EXPECT_FALSE(apple->spellD.SimpleSound) << "silence in its place";
    EXPECT_FALSE(apple->spellD.FinalEplenetion);
    // The readable clip still loads although the fields before and after it failed.
    EXPECT_TRUE(apple->spellD.spellComSound);
    ASSERT_EQ(logHistory().size(), 2u) << "one line a clip";
    EXPECT_TRUE(logged("voices/words/APPLE/name"));
    EXPECT_TRUE(logged("voices/words/APPLE/explain"));
}

TEST_F(ScratchContentTest, ACategoryLoadsItsItemsInOrderAndSharesThem) {
    for (const char* key : {"STAR", "HEART"})
        write(std::string("resources/Module/Shape/SpellDataHolder/") + key + ".json",
              std::string(R"({"type": "SpellDataHolder", "name": ")") + key +
                  R"(", "spellD": {"spell": ")" + key + R"("}})");
    // The entries mix both separators and end in a null, which keeps its place as an empty entry:
    // the size is 3, not 2.
    write("resources/Categories/Shapes.json",
          R"({"type": "CategoryData", "strCategoryName": "Shapes",
        "category": ["Module\\Shape\\SpellDataHolder\\HEART", "Module/Shape/SpellDataHolder/STAR", null]})");
    auto shapes = resources::load<CategoryData>(rp::GameCategory("Shapes"));
    ASSERT_TRUE(shapes);
    ASSERT_EQ(shapes->category.size(), 3u);
    EXPECT_EQ(shapes->category[0]->spellD.spell, "HEART");
    EXPECT_EQ(shapes->category[1]->spellD.spell, "STAR");
    EXPECT_EQ(shapes->category[1].path(), "Module/Shape/SpellDataHolder/STAR");
    EXPECT_FALSE(shapes->category[2]);
    // The same object, though the category wrote slashes and ShapeRecord gives backslashes: the
    // loader takes both as one record.
    EXPECT_EQ(shapes->category[1].get(),
              resources::load<SpellDataHolder>(rp::ShapeRecord("STAR")).get());
}

TEST_F(ScratchContentTest, FeedbackAnswersTakeTheirNamesAndDurationsFromTheRig) {
    // The rig has to be known before the record loads, because the animation names are looked up
    // in it at that moment.
    makeRig(Json::parse(R"({"bones": [{"name": "root"}], "slots": [],
        "animations": {"In": {"duration": 0.5}, "Cheer": {"duration": 1.25}, "Out": {"duration": 0.75}}})"),
            "characters/owl");
    // An animation is given either as rig:name or as an object with rig and animation, and both
    // forms read the same afterwards. The second answer leaves its animations out.
    write("resources/Characters/Owl.json",
          R"({"type": "Character_WrongRightAnim", "catoonCharacter": null,
        "feedbackAnimations_Right": [
            {"inAnimation": "characters/owl:In", "animationName": {"rig": "characters/owl", "animation": "Cheer"},
             "outAnimation": "characters/owl:Out", "FeedBackSound": null, "detectSide": 1},
            {"detectSide": 0}],
        "feedbackAnimations_Wrong": [], "feedbackAnimations_SequenceWrong": [{}]})");
    auto owl = resources::load<Character_WrongRightAnim>("Characters/Owl");
    ASSERT_TRUE(owl);
    ASSERT_EQ(owl->feedbackAnimations_Right.size(), 2u);
    const FeedbackAnimation& cheer = owl->feedbackAnimations_Right[0];
    EXPECT_EQ(cheer.inAnimation.name, "In");
    EXPECT_EQ(cheer.animationName.name, "Cheer");
    // 0.5 + 1.25 + 0.75 = 2.5 s, taken from the rig, as the record holds no durations.
    EXPECT_FLOAT_EQ(cheer.inAnimation.duration() + cheer.animationName.duration() +
                        cheer.outAnimation.duration(),
                    2.5f);
    // 1 is bottom and 0 is leftright, which is also what an answer gets when the field is left
    // out.
    EXPECT_EQ(cheer.detectSide, side::bottom);
    EXPECT_EQ(owl->feedbackAnimations_Right[1].detectSide, side::leftright);
    EXPECT_FALSE(owl->feedbackAnimations_Right[1].inAnimation)
        << "an answer without animations reads empty";
    EXPECT_TRUE(owl->feedbackAnimations_Wrong.empty());
    EXPECT_EQ(owl->feedbackAnimations_SequenceWrong[0].detectSide, side::leftright);

    // An animation the rig does not have is caught when the record loads, not when it is played.
    write("resources/Characters/Fox.json", R"({"type": "Character_WrongRightAnim",
        "feedbackAnimations_Wrong": [{"animationName": "characters/owl:Dance"}]})");
    // Cleared so that the messages checked below come from loading the fox.
    clearLogHistory();
    auto fox = resources::load<Character_WrongRightAnim>("Characters/Fox");
    ASSERT_TRUE(fox) << "the record loads; the answer is reported";
    EXPECT_TRUE(logged("feedbackAnimations_Wrong[0].animationName"));
    EXPECT_TRUE(logged("Dance"));
}

// ---- The checked-in content ------------------------------------------------------------------

const std::vector<std::string> kWordKeys = {
    "ANGRY", "APPLE", "BALL", "CAT",      "DOG",  "EGG",   "FISH", "GOAT",   "HAT",
    "ICE",   "JUG",   "KITE", "LION",     "MOON", "NEST",  "OWL",  "PIG",    "QUEEN",
    "RAIN",  "SUN",   "TREE", "UMBRELLA", "VAN",  "WATER", "XRAY", "YUMYUM", "ZIGZAG"};
// These lists, like the words above, serve both as file names and as expected spells. A key may
// stand in two of them, as APPLE does among words and fruits; the folder of its category tells the
// records apart.
const std::vector<std::string> kShapes = {"CIRCLE", "SQUARE", "TRIANGLE", "RECTANGLE", "STAR",
                                          "HEART",  "OVAL",   "DIAMOND",  "PENTAGON",  "HEXAGON"};
const std::vector<std::string> kColors = {"RED",    "BLUE", "GREEN", "YELLOW", "ORANGE",
                                          "PURPLE", "PINK", "BROWN", "BLACK",  "WHITE"};
const std::vector<std::string> kFruits = {"APPLE",      "BANANA",    "CHERRY", "GRAPES",
                                          "MANGO",      "ORANGE",    "PEAR",   "PINEAPPLE",
                                          "STRAWBERRY", "WATERMELON"};
const std::vector<std::string> kVegetables = {"CARROT",  "POTATO",  "TOMATO",   "ONION",
                                              "PEAS",    "CORN",    "BROCCOLI", "CABBAGE",
                                              "PUMPKIN", "CUCUMBER"};

std::vector<std::string> letters() {
    std::vector<std::string> out;
    // Counts on A to Z being consecutive codes, as in ASCII. emplace_back(1, c) makes a string of
    // one character.
    for (char c = 'A'; c <= 'Z'; ++c) out.emplace_back(1, c);
    return out;
}

// Loads a resource file by its "type", the way its users will.
bool loadByType(const std::string& type, const std::string& path) {
    // load takes the record type as a template argument, so the type name read from a file has to
    // be matched by hand. A new kind of record needs a line here, or the walk over the resource
    // files fails on it.
    if (type == SpellDataHolder::kTypeName) return bool(resources::load<SpellDataHolder>(path));
    if (type == SoundData::kTypeName) return bool(resources::load<SoundData>(path));
    if (type == AllData::kTypeName) return bool(resources::load<AllData>(path));
    if (type == CategoryData::kTypeName) return bool(resources::load<CategoryData>(path));
    if (type == Character_WrongRightAnim::kTypeName)
        return bool(resources::load<Character_WrongRightAnim>(path));
    if (type == TraceStrokes::kTypeName) return bool(resources::load<TraceStrokes>(path));
    if (type == "Template") return bool(resources::load<Template>(path));
    if (type == "AudioClip") return bool(resources::load<AudioClip>(path));
    ADD_FAILURE() << path << ": unknown record type " << type;
    return false;
}

// The checked-in content is loaded once for the whole suite (one world, so the loader's caches
// serve every test): decoding every voice line is the slow part, and the records are read-only.
struct ContentDataTest : ::testing::Test {
    // Static, because a fixture object is made anew for each test and could not carry the world
    // from one to the next.
    static inline std::unique_ptr<World> sharedWorld;
    static void SetUpTestSuite() {
        // The root comes first, then the emptied cache, then the world, so the suite starts with
        // no picture read under another root.
        setContentRoot(realContent());
        clearPictureCache();
        sharedWorld = std::make_unique<World>();
    }
    static void TearDownTestSuite() {
        // Destroyed here, before the cache is cleared, and not left to the end of the program as a
        // static would be.
        sharedWorld.reset();
        clearPictureCache();
    }
    void SetUp() override {
        // Set again for each test, as the root belongs to no fixture and other tests point it at
        // folders they delete.
        setContentRoot(realContent());
        if (!fs::exists(fs::path(contentRoot()) / "audio" / "voices"))
            GTEST_SKIP() << "content/audio/voices is missing: build the content audio first "
                            "(the voice lines are generated, not checked in)";
        // Taken for each test and not once for the suite, so an error is charged to the test that
        // caused it.
        errorsBefore = assets::contentErrorCount();
    }
    void TearDown() override {
        // A skipped test leaves errorsBefore at 0, and the errors other tests provoke on purpose
        // would then make this comparison fail.
        if (!IsSkipped()) {
            EXPECT_EQ(assets::contentErrorCount(), errorsBefore) << "content errors while loading";
        }
    }
    int errorsBefore = 0;

    // ASSERT_TRUE returns from this helper and not from the calling test, so a caller that uses
    // the record afterwards must check it itself. The other checks are EXPECT, so one run names
    // whatever an item lacks.
    static void expectItem(const std::shared_ptr<const SpellDataHolder>& h, const std::string& path,
                           const std::string& spell) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(h) << "no record";
        EXPECT_FALSE(h->name.empty());
        EXPECT_EQ(h->spellD.spell, spell);
        EXPECT_TRUE(h->spellD.animObj) << "explanation clip";
        EXPECT_TRUE(h->spellD.SimpleSound) << "spoken name";
        EXPECT_TRUE(h->spellD.spellComSound) << "spelled word";
        EXPECT_TRUE(h->spellD.FinalEplenetion) << "closing explanation";
        EXPECT_TRUE(h->skeletonGraphic) << "spinner figure";
        EXPECT_TRUE(h->colortextObject) << "spinner label";
    }
};

TEST_F(ContentDataTest, EveryResourceFileLoadsAsItsType) {
    int files = 0;
    for (auto& entry : fs::recursive_directory_iterator(fs::path(contentRoot()) / "resources")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Turns resources/Words/APPLE.json into Words/APPLE, the form load takes.
        std::string rel = fs::relative(entry.path(), fs::path(contentRoot()) / "resources")
                              .replace_extension()
                              .string();
        // With false as the last argument a syntax error gives a discarded value and no exception.
        // That value is not an object, so the next line reports the file.
        Json j = Json::parse(std::ifstream(entry.path()), nullptr, false);
        ASSERT_TRUE(j.is_object() && j.contains("type")) << rel;
        EXPECT_TRUE(loadByType(j["type"].get<std::string>(), rel)) << rel;
        ++files;
    }
    // Without a lower bound an empty resources folder would pass, since the loop would then check
    // nothing.
    EXPECT_GT(files, 500);
}

TEST_F(ContentDataTest, EveryWordLessonItemHasItsRecordAndCanBeSpelled) {
    auto table = assets::loadTemplate("Letters/LetterTable");
    ASSERT_TRUE(table);
    auto* atoz = table.root->getComponent<ATOZDATA>();
    ASSERT_NE(atoz, nullptr);
    // Keyed by character, so the 26 below counts different characters, not entries. The pointers
    // lead into atozsArr and need table to stay alive.
    std::map<char16_t, const Charact*> known;
    for (const Charact& c : atoz->atozsArr) known[c.Ch] = &c;
    ASSERT_EQ(known.size(), 26u);
    for (auto& [ch, c] : known) {
        SCOPED_TRACE(static_cast<char>(ch));
        EXPECT_TRUE(c->blankSprite && c->feelSprite && c->AnimateObj);
        EXPECT_TRUE(c->sortSoundAudioClip && c->longSoundAudioClip);
    }

    struct Group {
        int category;
        const std::vector<std::string>* keys;
    };
    // The numbers are the categories WordLessonRecord takes: 3 leads to Words, the others to their
    // folders under Module.
    for (const Group& g : {Group{3, &kWordKeys}, Group{4, &kShapes}, Group{5, &kColors},
                           Group{6, &kFruits}, Group{7, &kVegetables}}) {
        for (const std::string& key : *g.keys) {
            std::string path = rp::WordLessonRecord(g.category, key);
            auto h = resources::load<SpellDataHolder>(path);
            expectItem(h, path, key);
            // expectItem has already failed the test for a missing record; this keeps the loop
            // below off a null pointer and goes on with the next key.
            if (!h) continue;
            // Each character of a spell needs an entry in the table. The label X-rays has a
            // hyphen, but its spell is XRAY, which the letters cover.
            for (char ch : h->spellD.spell)
                EXPECT_TRUE(known.count(char16_t(ch))) << path << ": no letter " << ch;
        }
    }
}

TEST_F(ContentDataTest, EveryLetterLessonHasItsRecordsAndRows) {
    for (const std::string& L : letters()) {
        SCOPED_TRACE(L);
        expectItem(resources::load<SpellDataHolder>(rp::AlphabetRecord(L)), rp::AlphabetRecord(L),
                   L);
        auto sounds = resources::load<SoundData>(rp::AlphabetSounds(L));
        ASSERT_TRUE(sounds);
        ASSERT_EQ(sounds->allSoundData.size(), 3u) << "letter, first word, second word";
        for (const AllSoundData& s : sounds->allSoundData) EXPECT_TRUE(s.sortSound && s.longSound);

        // Shifts the capital by its distance from A, so B becomes b.
        std::string l = std::string(1, char(L[0] - 'A' + 'a'));
        for (const std::string& path : {rp::CapitalLetterRow(L), rp::SmallLetterRow(l)}) {
            // row is the handle and *row the template itself; both are tested before root is used.
            auto row = resources::load<Template>(path);
            ASSERT_TRUE(row && *row) << path;
            // Three drop targets, then their three pieces, the letter first; a piece's target
            // is named after it.
            ASSERT_EQ(row->root->childCount(), 6) << path;
            // A row of small letters names its first piece b, a row of capitals B; the path tells
            // which of the two is being looked at.
            EXPECT_EQ(row->root->child(3)->name(), path == rp::SmallLetterRow(l) ? l : L);
            // Target i belongs to piece i + 3: in the capital row of B, child 0 is Blank_B and
            // child 3 is B.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(row->root->child(i)->name(), "Blank_" + row->root->child(i + 3)->name());
        }
    }
}

TEST_F(ContentDataTest, EveryNumberHasOneElementAndOneSoundPerDigit) {
    std::vector<std::string> ns;
    for (int n = 1; n <= 100; ++n) ns.push_back(std::to_string(n));
    for (const std::string& n : ns) {
        SCOPED_TRACE(n);
        expectItem(resources::load<SpellDataHolder>(rp::NumberRecord(n)), rp::NumberRecord(n), n);
        EXPECT_TRUE(resources::load<AudioClip>(rp::NumberVoice(n)));
    }
    // Added after the first loop, so plus is checked for elements and sounds but not for a
    // SpellDataHolder. Its voice is checked at the end.
    ns.emplace_back(rp::kPlus);
    for (const std::string& n : ns) {
        SCOPED_TRACE(n);
        auto all = resources::load<AllData>(rp::NumberElements(n));
        auto sounds = resources::load<SoundData>(rp::NumberSounds(n));
        ASSERT_TRUE(all && sounds);
        std::vector<std::string> names;
        for (const Elements& e : all->Elements) {
            names.push_back(e.name);
            EXPECT_TRUE(e.blankSprite && e.fillImage);
            EXPECT_GT(e.sizeOfObj.x, 0);
        }
        // One name per digit in reading order: 100 gives 1, 0, 0, with the repeated digit listed
        // twice. The word plus must not be split into letters.
        std::vector<std::string> expected;
        if (n == rp::kPlus)
            expected = {"plus"};
        else
            for (char d : n) expected.emplace_back(1, d);
        EXPECT_EQ(names, expected);
        ASSERT_EQ(sounds->allSoundData.size(), expected.size());
        for (const AllSoundData& s : sounds->allSoundData) EXPECT_TRUE(s.sortSound && s.longSound);
    }
    EXPECT_TRUE(resources::load<AudioClip>(rp::NumberVoice(rp::kPlus)));
    EXPECT_TRUE(resources::load<AudioClip>(rp::NumberVoice(rp::kEqual)));
}

TEST_F(ContentDataTest, EveryGameWagonListsItsItemsAndTheSpinnerFindsThemAgainByName) {
    struct Wagon {
        std::string label, spinnerCategory;
        size_t items;
    };
    // The label names the category file, and the second column is what SpinnerRecord takes; they
    // can differ, as Fruits and Fruit do. Numbers lists 20 items, though number records go up to
    // 100.
    const Wagon wagons[] = {
        {"Shapes", "Shape", 10},
        {"Fruits", "Fruit", 10},
        {"Vegetables", "Vegetable", 10},
        {"Colors", "Color", 10},
        {"CapitalAlphabets", "CapitalAlphabet", 26},
        {"Numbers", "Numbers", 20},
        {"Words", "Words", 27},
    };
    for (const Wagon& w : wagons) {
        SCOPED_TRACE(w.label);
        auto data = resources::load<CategoryData>(rp::GameCategory(w.label));
        ASSERT_TRUE(data);
        ASSERT_EQ(data->category.size(), w.items);
        for (const auto& item : data->category) {
            ASSERT_TRUE(item) << item.path();
            // The spinner names each placed item by its spell and reloads the picked one by that
            // name: it must lead back to the same record.
            std::string again = rp::SpinnerRecord(w.spinnerCategory, item->spellD.spell);
            // Compares addresses, not contents: a second copy with the same values would fail. It
            // holds because load hands out one shared record, whichever way it is reached.
            EXPECT_EQ(resources::load<SpellDataHolder>(again).get(), item.get()) << again;
        }
    }
    // Index 24 is the 25th word, XRAY in the order of kWordKeys. Its label is not its spell, so
    // looking it up by label would miss the record.
    EXPECT_EQ(resources::load<CategoryData>("Categories/Words")->category[24]->name, "X-rays");
}

}  // namespace
