// Content loading: scene and template files, references, errors, and records by resource path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/assets/file_context.h"
#include "engine/assets/picture.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/schema.h"
#include "engine/core/world.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks content loading end to end against real files. The fixture points the content root at a
// fresh temporary folder; a test writes JSON there, loads it through the world's scene list or
// `resources::load`, then inspects the objects, the returned handle and the log history. `Speaker`
// offers one field for each kind of value a scene can fill, and `Book` with its `Entry` list plays
// the part of a record. The log history is shared state, so tests clear it before a step whose
// messages they judge.
class Speaker : public Component {
    ENGINE_COMPONENT(Speaker)
  public:
    float volume = 1;
    std::string line;
    Ref<Object> buddy;
    Ref<Speaker> other;
    Template spawn;
    Signal onDone;
    // Left out of `describe`, so content cannot set it; it changes only when `Hear` runs, which
    // makes it a count of delivered signals.
    int heard = 0;
    void Hear(int n) { heard += n; }
    // The strings are the keys a scene file uses. Listing `Hear` as a method is what lets an
    // "onDone" entry bind to it by name.
    static void describe(Schema<Speaker>& s) {
        s.field("volume", &Speaker::volume)
            .field("line", &Speaker::line)
            .field("buddy", &Speaker::buddy)
            .field("other", &Speaker::other)
            .field("spawn", &Speaker::spawn)
            .field("onDone", &Speaker::onDone)
            .method("Hear", &Speaker::Hear);
    }
};
ENGINE_REGISTER_COMPONENT(Speaker);

struct Entry {
    std::string nameSound;
    int count = 0;
    static void describe(Schema<Entry>& s) {
        s.field("nameSound", &Entry::nameSound).field("count", &Entry::count);
    }
};
struct Book {
    // Compared with the file's "type" value: a file that says "Shelf" is turned down when a Book
    // is asked for.
    static constexpr const char* kTypeName = "Book";
    std::string name;
    std::vector<Entry> entries;
    static void describe(Schema<Book>& s) {
        s.field("name", &Book::name).field("entries", &Book::entries);
    }
};

struct AssetsTest : ::testing::Test {
    fs::path dir;
    World world;
    // The content root has to be set before anything is loaded, and the log is cleared last so
    // that a test starts with an empty history.
    AssetsTest() {
        // `mkdtemp` overwrites the X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/wagon-assets-XXXXXX";
        dir = mkdtemp(tmpl);
        setContentRoot(dir.string());
        assets::useContentScenes(world);
        clearLogHistory();
    }
    // Symbolic links are removed as links, so the one to /dev/zero made by a test goes away
    // without its target being touched.
    ~AssetsTest() override { fs::remove_all(dir); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a load can look for it.
        std::ofstream(dir / rel) << text;
    }
    // The request only queues the load; the step carries it out. Callers look up objects right
    // after this returns, so one step has to be enough.
    void load(const std::string& scene) {
        world.scenes().loadSceneAsync(scene, LoadMode::Single);
        world.step(1.0 / 60);
    }
    // Matches any part of any line, so callers may leave out the temporary folder's name, and the
    // order of messages is not checked.
    bool logged(const std::string& part) const {
        for (auto& l : logHistory())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(AssetsTest, SceneFileBuildsObjectsFieldsReferencesAndBindings) {
    write("templates/Star.json", R"({"name": "Star", "children": [{"name": "Glow"}],
        "components": [{"type": "Speaker", "line": "twinkle", "buddy": "./Glow"}]})");
    // Three path forms are in play: "Root/B" starts at the scene's top, "../B" and "./Glow" start
    // at the object that holds the component. A refers to B, which stands later in the file, so
    // references can be resolved only once the objects exist.
    write("scenes/Home.json", R"({"objects": [
        {"name": "Root", "tag": "Open", "position": [1, 2], "scale": 2, "children": [
            {"name": "A", "components": [{"type": "Speaker", "volume": 0.5, "buddy": "Root/B",
                "other": "../B", "spawn": "Star",
                "onDone": [{"target": "Root/B", "method": "Hear", "arg": 3}]}]},
            {"name": "B", "active": false, "components": [{"type": "Speaker"}]}]},
        {"template": "Star", "name": "BigStar", "scale": 3,
         "components": [{"type": "Speaker", "volume": 0.25}],
         "overrides": {"Glow": {"tag": "Shiny"}}}]})");
    load("Home");
    Object* a = world.find("Root/A");
    ASSERT_NE(a, nullptr);
    auto* s = a->getComponent<Speaker>();
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    Object* b = a->parent()->find("B");
    EXPECT_EQ(s->buddy.get(), b);
    // The path names an object, but the field is a `Ref<Speaker>`, so it resolves to the component
    // of that type on B.
    EXPECT_EQ(s->other.get(), b->getComponent<Speaker>());
    EXPECT_TRUE(s->spawn);
    // Runs `Hear(3)` on B with the argument from the file, so `heard` goes from 0 to 3 even though
    // B is inactive.
    fire(s->onDone);
    EXPECT_EQ(b->getComponent<Speaker>()->heard, 3);
    EXPECT_EQ(a->parent()->tag(), "Open");
    EXPECT_FALSE(b->activeSelf());

    Object* big = world.find("BigStar");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->localScale().x, 3);
    auto* bs = big->getComponent<Speaker>();
    EXPECT_EQ(big->getComponents<Speaker>().size(), 1u) << "the entry sets the copy's component";
    EXPECT_FLOAT_EQ(bs->volume, 0.25f);
    EXPECT_EQ(bs->line, "twinkle") << "fields the instance leaves alone keep the template's value";
    EXPECT_EQ(bs->buddy.get(), big->find("Glow"))
        << "references inside the template follow the copy";
    EXPECT_EQ(big->find("Glow")->tag(), "Shiny");

    // A copy made at run time follows the same rule as one placed by the scene: its "./Glow" is
    // its own child, not that of BigStar.
    Object* spawned = s->spawn.instantiate();
    EXPECT_EQ(spawned->name(), "Star(Clone)");
    EXPECT_EQ(spawned->getComponent<Speaker>()->buddy.get(), spawned->find("Glow"));
    EXPECT_EQ(assets::contentErrorCount(), 0);
}

TEST_F(AssetsTest, MistakesNameTheFileTheObjectAndTheField) {
    // Root carries no Speaker, so the "Hear" binding has nothing to attach to, although A itself
    // has such a method.
    write("scenes/Bad.json", R"({"objects": [
        {"name": "Root", "children": [
            {"name": "A", "components": [
                {"type": "Speaker", "volum": 2, "line": 5, "buddy": "Root/Nobody",
                 "onDone": [{"target": "Root", "method": "Hear"}]},
                {"type": "Speeker"}]},
            {"name": "C", "colour": "red"}]}]})");
    load("Bad");
    const std::string file = (dir / "scenes/Bad.json").string();
    std::vector<std::string> expected = {
        file + ": object 'Root/A': unknown field 'volum'",
        file + ": object 'Root/A': field 'line': expected a text, got 5",
        file + ": object 'Root/A': unknown component type 'Speeker'",
        file + ": object 'Root/C': unknown key 'colour'",
        file + ": object 'Root/A': field 'buddy': no object at 'Root/Nobody'",
        file +
            ": object 'Root/A': field 'onDone[0]': no component on 'Root' has a bound method "
            "'Hear'",
    };
    for (auto& e : expected) EXPECT_TRUE(logged(e)) << "missing: " << e;
    ASSERT_NE(world.find("Root/A"), nullptr) << "the rest of the scene still loads";
    // The value 2 under "volum" reaches no field, so `volume` keeps the 1 from its initializer.
    EXPECT_FLOAT_EQ(world.find("Root/A")->getComponent<Speaker>()->volume, 1)
        << "no silent default from a typo";
}

TEST_F(AssetsTest, AMissingOrBrokenSceneIsReportedAndTheAppGoesOn) {
    write("scenes/Broken.json", "{ not json");
    // The returned operation outlives the step, and its `failed` flag is only meaningful after
    // that step.
    auto op = world.scenes().loadSceneAsync("Broken", LoadMode::Additive);
    world.step(1.0 / 60);
    EXPECT_TRUE(op->failed);
    EXPECT_TRUE(logged("Broken.json: not valid JSON"));
    auto op2 = world.scenes().loadSceneAsync("../outside", LoadMode::Additive);
    world.step(1.0 / 60);
    EXPECT_TRUE(op2->failed);
    EXPECT_TRUE(logged("refused"));
}

TEST_F(AssetsTest, RecordsLoadByEitherSeparatorAndAbsenceIsQuiet) {
    write("resources/Words/APPLE.json", R"({"type": "Book", "name": "Apple",
        "entries": [{"nameSound": "a", "count": 1}, {"nameSound": "b", "count": 2}]})");
    // The literal holds a single backslash; it must lead to the same file as the forward slash
    // below.
    auto back = resources::load<Book>("Words\\APPLE");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Apple");
    ASSERT_EQ(back->entries.size(), 2u);
    EXPECT_EQ(back->entries[1].nameSound, "b");
    // Compares the handles, not the contents: the second load must hand back the record that
    // `back` still holds.
    EXPECT_EQ(resources::load<Book>("Words/APPLE"), back) << "one record, shared";

    clearLogHistory();
    EXPECT_FALSE(resources::load<Book>("Words\\PEAR"));
    EXPECT_TRUE(logHistory().empty()) << "a missing record is not an error";
}

TEST_F(AssetsTest, PathsThatLeaveTheResourceFolderAreRefused) {
    // Lies in the content root, one level above "resources", and is a valid Book. If "../secret"
    // got past the path check, the load would succeed and the test would fail.
    write("secret.json", R"({"type": "Book", "name": "secret"})");
    // Covers climbing out with either separator, an absolute path, a climb that starts inside the
    // folder, a drive letter, an empty segment and an empty path.
    struct Case {
        const char* path;
    } cases[] = {{"..\\secret"}, {"../secret"}, {"/etc/passwd"}, {"Words/../../secret"}, {"C:\\x"},
                 {"a//b"},       {""}};
    for (auto& c : cases) {
        // Cleared per case, so a refusal logged for one path cannot satisfy the check for the
        // next.
        clearLogHistory();
        EXPECT_FALSE(resources::load<Book>(c.path)) << c.path;
        EXPECT_TRUE(logged("refused")) << c.path;
    }
}

TEST_F(AssetsTest, AMalformedFieldIsLoggedAndTheRestOfItsRecordLoads) {
    // One bad field costs that field, not the item: a lesson still has its name, its other
    // sounds and its pictures.
    write("resources/Words/BAD.json",
          R"({"type": "Book", "name": "Bad", "entries": [{"nameSund": "x", "count": 3}]})");
    write("resources/Words/WRONG.json", R"({"type": "Shelf", "name": "Bad"})");
    auto bad = resources::load<Book>("Words/BAD");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->name, "Bad");
    ASSERT_EQ(bad->entries.size(), 1u);
    // "count" comes after the misspelt key in the same entry, so this shows that the entry is read
    // on past the error.
    EXPECT_EQ(bad->entries[0].count, 3);
    EXPECT_EQ(bad->entries[0].nameSound, "");
    EXPECT_TRUE(logged("BAD.json: field 'entries[0]': unknown field 'nameSund'"));
    // A file that holds another kind of record is not this record at all.
    EXPECT_FALSE(resources::load<Book>("Words/WRONG"));
    EXPECT_TRUE(logged("holds a Shelf, not a Book"));
}

TEST_F(AssetsTest, ContentFilesThatAreNoPlainFileOrTooLargeAreRefusedWithoutWaiting) {
    // A FIFO would block the load forever and /dev/zero never ends; neither is read.
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "resources/Words");
    ASSERT_EQ(mkfifo((dir / "scenes/Fifo.json").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "scenes/Zero.json");
    fs::create_directories(dir / "scenes/Folder.json");
    ASSERT_EQ(mkfifo((dir / "resources/Words/FIFO.json").c_str(), 0644), 0);
    {
        // The enclosing block closes the stream, so the whole file is written out before the loads
        // begin.
        std::ofstream huge(dir / "scenes/Huge.json");
        // The spaces alone fill the limit and the JSON around them adds 27 bytes. The text is well
        // formed, so its size is the reason to refuse it.
        huge << "{\"objects\": [], \"note\": \"" << std::string(assets::fileLimit::kContent, ' ')
             << "\"}";
    }
    struct Case {
        const char* scene;
        const char* logged;
    };
    const Case cases[] = {
        {"Fifo", "Fifo.json: the file is not a regular file (a FIFO)"},
        {"Zero", "Zero.json: the file is not a regular file (a character device)"},
        {"Folder", "Folder.json: the file is not a regular file (a folder)"},
        {"Huge", "Huge.json: the file is larger than the 16 MB such a file may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        clearLogHistory();
        auto op = world.scenes().loadSceneAsync(c.scene, LoadMode::Additive);
        world.step(1.0 / 60);
        EXPECT_TRUE(op->failed);
        // `front()` on an empty history would be undefined, hence the test before it.
        EXPECT_TRUE(logged(c.logged)) << (logHistory().empty() ? "" : logHistory().front());
    }
    EXPECT_FALSE(resources::load<Book>("Words/FIFO"));
    EXPECT_TRUE(logged("FIFO.json: the file is not a regular file (a FIFO)"));

    std::string text, why;
    // The device is turned down for its kind, whatever the byte limit passed in.
    EXPECT_EQ(assets::readRegularFile((dir / "scenes/Zero.json").string(), 100, text, &why),
              assets::FileRead::NotAFile);
    EXPECT_EQ(assets::readRegularFile((dir / "nothing.json").string(), 100, text, &why),
              assets::FileRead::Missing);
    // Five bytes against limits of 4 and 5: the limit is inclusive, so a file of exactly that size
    // is still read.
    std::ofstream(dir / "small.txt") << "12345";
    EXPECT_EQ(assets::readRegularFile((dir / "small.txt").string(), 4, text, &why),
              assets::FileRead::TooLarge);
    EXPECT_EQ(assets::readRegularFile((dir / "small.txt").string(), 5, text, &why),
              assets::FileRead::Ok);
    EXPECT_EQ(text, "12345");
}

TEST_F(AssetsTest, NestingBeyondTheLimitIsCutWithOneErrorAndTheRestLoads) {
    // 20,000 levels once overflowed the stack; the branch is now cut at the limit.
    auto chain = [](int levels, const std::string& leaf) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
            close += "]}";
        }
        return open + leaf + close;
    };
    write("scenes/Deep.json", R"({"objects": [)" + chain(20000, "") + R"(, {"name": "Sibling"}]})");
    clearLogHistory();
    load("Deep");
    // One message for the whole cut branch, not one for each of the 19,936 levels dropped.
    ASSERT_EQ(logHistory().size(), 1u);
    EXPECT_NE(logHistory()[0].find("Deep.json: object 'L0/L1/"), std::string::npos);
    EXPECT_NE(
        logHistory()[0].find("L63': field 'children': objects are nested deeper than 64 levels"),
        std::string::npos)
        << logHistory()[0];
    EXPECT_TRUE(world.find("Sibling"));
    // Names count from 0, so L63 is the 64th level and the last one kept; L64 would have been its
    // child.
    Object* last = world.find("L63");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->childCount(), 0);

    // A template copy counts with its own levels.
    write("templates/Tall.json", chain(10, R"({"name": "Top"})"));
    // Tall is 11 levels deep, L0 to L9 plus Top. Placed under 60 levels it would reach 71, so the
    // cut falls inside the copy and Top is never built.
    write("scenes/Under.json", R"({"objects": [)" + chain(60, R"({"template": "Tall"})") + "]}");
    clearLogHistory();
    load("Under");
    EXPECT_TRUE(logged("Under.json: object 'L0/"));
    EXPECT_TRUE(logged("nested deeper than 64 levels"));
    EXPECT_FALSE(world.find("Top"));
    // Here 50 + 11 = 61 levels stay within 64, so the same template loads whole and nothing is
    // logged.
    write("scenes/Fits.json", R"({"objects": [)" + chain(50, R"({"template": "Tall"})") + "]}");
    clearLogHistory();
    load("Fits");
    EXPECT_TRUE(logHistory().empty()) << logHistory().front();
    EXPECT_TRUE(world.find("Top"));
}

TEST_F(AssetsTest, PictureSizesFromTheFileHeaderNeverThrow) {
    // Without a decoder the size comes from the SVG's attributes; a number that is no number
    // ("...", found by fuzzing) once threw out of the loader. A size that cannot be read leaves
    // an empty picture (logged); one that can is the picture's size.
    struct Case {
        const char* svg;
        bool sized;
        float width, height;
    };
    // 1e99 is beyond the range of a float and would become infinity if taken as it stands; the
    // viewBox cases mix usable numbers with lone dots.
    const Case cases[] = {
        {R"(<svg width="40" height="30">)", true, 40, 30},
        {R"(<svg viewBox="0 0 64 48">)", true, 64, 48},
        {R"(<svg width="..." height="...">)", false, 0, 0},
        {R"(<svg width="1e99" height="." viewBox="0 0 ... 5">)", false, 0, 0},
        {R"(<svg viewBox="0 0 99999999999999999999 .">)", false, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        // A new name for each case means a picture loaded earlier cannot stand in for this one.
        const std::string name = "fuzzed/p" + std::to_string(n++);
        write("pictures/" + name + ".svg", c.svg);
        Picture p;
        ASSERT_NO_THROW(p = loadPicture(name));
        if (c.sized) {
            ASSERT_TRUE(p);
            EXPECT_EQ(p.size(), Vec2(c.width, c.height));
        } else if (p) {
            // An unreadable size may still yield a picture here, but infinity or NaN in its size
            // would fail.
            EXPECT_TRUE(std::isfinite(p.size().x) && std::isfinite(p.size().y));
        }
    }
}

}  // namespace
