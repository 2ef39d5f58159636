// Scripts and selectors: what each line parses to, that bad lines are refused with their line
// number, and which objects a selector finds in a small hand-built world.
#include "app/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

using app::Command;
using app::Selector;
using K = Command::Kind;

namespace {

TEST(ScriptParseTest, EveryCommandOfTheContractParsesWithItsArguments) {
    const char* text = R"(# a comment line

wait 1.5
frames 3   # a comment after a command
until scene-loaded Train_English timeout 12
until text TxtDisplay "7 + 3"
expect object PlayScreen:NextButton@1
expect no-object tag=Wagon@left2
expect event subcategory_clicked
expect input-open
expect scene-active PlayScreen
expect text Label Play  now
tap "Big Button"
press Canvas/Handle
release
drag Piece@0 to Slot@left1 frames 5
swipe Train by -300 12.5
key Escape
link https://example.org/open?3:Apple#top
push {"category": "words", "content": "apple # not a comment"}
screenshot "out/home screen.png"
print tree
print tree Canvas
print text text="A"
)";
    app::ScriptError error;
    auto script = app::parseScript(text, &error);
    ASSERT_TRUE(script) << error.line << ": " << error.message;
    const auto& c = script->commands;
    // Comment lines and empty lines make no command. The count is an ASSERT because everything
    // below indexes into the list.
    ASSERT_EQ(c.size(), 22u);

    EXPECT_EQ(c[0].kind, K::Wait);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[1].kind, K::Frames);
    EXPECT_EQ(c[1].frames, 3);
    // The source kept for messages ends before the trailing comment and the spaces in front of it.
    EXPECT_EQ(c[1].source, "frames 3");

    EXPECT_EQ(c[2].kind, K::Until);
    // The timeout of an until is kept in the same field as the seconds of a wait; without one, as
    // in the next command, the default is filled in.
    EXPECT_DOUBLE_EQ(c[2].seconds, 12);
    EXPECT_EQ(c[2].condition.kind, app::Condition::Kind::SceneLoaded);
    EXPECT_EQ(c[2].condition.name, "Train_English");
    EXPECT_EQ(c[3].kind, K::Until);
    EXPECT_DOUBLE_EQ(c[3].seconds, app::kDefaultUntilTimeout);
    EXPECT_EQ(c[3].condition.kind, app::Condition::Kind::Text);
    EXPECT_EQ(c[3].condition.selector.path, std::vector<std::string>{"TxtDisplay"});
    // The quotes only hold the words together and are not part of the text to compare.
    EXPECT_EQ(c[3].condition.text, "7 + 3");

    EXPECT_EQ(c[4].condition.kind, app::Condition::Kind::Object);
    EXPECT_EQ(*c[4].condition.selector.scene, "PlayScreen");
    // "@1" counts matches in hierarchy order, while "@left2" in the next command counts them from
    // the left edge of the screen; the pick tells them apart and the index holds the number.
    EXPECT_EQ(c[4].condition.selector.pick, Selector::Pick::Index);
    EXPECT_EQ(c[4].condition.selector.index, 1);
    EXPECT_EQ(c[5].condition.kind, app::Condition::Kind::NoObject);
    EXPECT_EQ(c[5].condition.selector.kind, Selector::Kind::Tag);
    EXPECT_EQ(c[5].condition.selector.pick, Selector::Pick::Left);
    EXPECT_EQ(c[6].condition.kind, app::Condition::Kind::Event);
    EXPECT_EQ(c[6].condition.name, "subcategory_clicked");
    EXPECT_EQ(c[7].condition.kind, app::Condition::Kind::InputOpen);
    EXPECT_EQ(c[8].condition.kind, app::Condition::Kind::SceneActive);
    EXPECT_EQ(c[9].condition.text, "Play  now");  // the rest of the line, as written

    EXPECT_EQ(c[10].kind, K::Tap);
    // Inside quotes the space does not end the name, so this is one path element. A slash outside
    // quotes splits, as the press below shows.
    EXPECT_EQ(c[10].target->path, std::vector<std::string>{"Big Button"});
    EXPECT_EQ(c[11].kind, K::Press);
    EXPECT_EQ(c[11].target->path, (std::vector<std::string>{"Canvas", "Handle"}));
    EXPECT_EQ(c[12].kind, K::Release);
    EXPECT_EQ(c[13].kind, K::Drag);
    EXPECT_EQ(c[13].frames, 5);
    // Each end of a drag is a selector of its own, so the pick after the second one belongs to the
    // target and leaves the first untouched.
    EXPECT_EQ(c[13].to->pick, Selector::Pick::Left);
    EXPECT_EQ(c[14].kind, K::Swipe);
    // No "frames N" was given, so the default for moves applies; the drag before it has its own 5.
    EXPECT_EQ(c[14].frames, app::kDefaultMoveFrames);
    EXPECT_FLOAT_EQ(c[14].by.x, -300);
    EXPECT_FLOAT_EQ(c[14].by.y, 12.5f);
    EXPECT_EQ(c[15].kind, K::Key);
    EXPECT_EQ(c[15].key, engine::Key::Escape);
    EXPECT_EQ(c[16].kind, K::Link);
    // A # only starts a comment at the beginning of a word. Here it stands inside the link and has
    // to stay.
    EXPECT_EQ(c[16].argument, "https://example.org/open?3:Apple#top");
    EXPECT_EQ(c[17].kind, K::Push);
    // A push takes the rest of the line as it stands, so neither the spaces nor the # inside the
    // JSON string cut it short.
    EXPECT_EQ(c[17].argument, R"({"category": "words", "content": "apple # not a comment"})");
    EXPECT_EQ(c[18].kind, K::Screenshot);
    EXPECT_EQ(c[18].argument, "out/home screen.png");
    EXPECT_EQ(c[19].kind, K::PrintTree);
    // Without a selector the command means every loaded scene, so the missing target has to stay
    // distinguishable from a selector.
    EXPECT_FALSE(c[19].target);
    EXPECT_EQ(c[20].target->path, std::vector<std::string>{"Canvas"});
    EXPECT_EQ(c[21].kind, K::PrintText);
    EXPECT_EQ(c[21].target->kind, Selector::Kind::Text);
    EXPECT_EQ(c[21].target->value, "A");
}

TEST(ScriptParseTest, ATraceTakesItsPointsInOrderAndFortyFramesUnlessTold) {
    auto script = app::parseScript(
        "trace Board/A along 0.5 0.1 0.25 0.9\ntrace 8 along 0 0 1 1 -0.5 2 frames 7\n");
    ASSERT_TRUE(script);
    const auto& c = script->commands;
    EXPECT_EQ(c[0].kind, K::Trace);
    EXPECT_EQ(c[0].target->path, (std::vector<std::string>{"Board", "A"}));
    // Four numbers make two points, read as x and y in turn: 0.5 0.1 and then 0.25 0.9.
    ASSERT_EQ(c[0].along.size(), 2u);
    EXPECT_FLOAT_EQ(c[0].along[0].x, 0.5f);
    EXPECT_FLOAT_EQ(c[0].along[0].y, 0.1f);
    EXPECT_FLOAT_EQ(c[0].along[1].x, 0.25f);
    EXPECT_FLOAT_EQ(c[0].along[1].y, 0.9f);
    EXPECT_EQ(c[0].frames, app::kDefaultTraceFrames);
    // The list of points ends at the word "frames", so six numbers give three points and the 7 is
    // not taken for a coordinate. The object's name may itself be a number, here 8.
    EXPECT_EQ(c[1].along.size(), 3u);
    // Shares may lie outside the object's rectangle, so a trace can start or end beyond its edge.
    // The limits are -1 and 2, and the y of this point is 2 itself.
    EXPECT_FLOAT_EQ(c[1].along[2].x, -0.5f);
    EXPECT_EQ(c[1].frames, 7);
}

// The limits themselves are allowed, and the next step beyond is not: the table of bad lines has
// 3600.5 seconds and 216001 frames. 216000 frames are 3600 seconds at 60 frames a second.
TEST(ScriptParseTest, TheLargestValuesAllowedParse) {
    app::ScriptError error;
    auto script =
        app::parseScript("wait 3600\nframes 216000\nuntil input-open timeout 3600\n", &error);
    ASSERT_TRUE(script) << error.message;
    EXPECT_EQ(script->commands[0].seconds, app::kMaxScriptSeconds);
    EXPECT_EQ(script->commands[1].frames, app::kMaxScriptFrames);
}

TEST(ScriptParseTest, WindowsLineEndsAndAByteOrderMarkAreNoWords) {
    // The three bytes in front are the UTF-8 byte order mark. If they were kept, the first word
    // would not be "wait" and the command would be unknown.
    auto script = app::parseScript("\xEF\xBB\xBFwait 1\r\n\r\nframes 2\r\n");
    ASSERT_TRUE(script);
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].kind, K::Wait);
    EXPECT_EQ(script->commands[1].line, 3);
    EXPECT_EQ(script->commands[1].frames, 2);
}

TEST(ScriptParseTest, ABadLineIsRefusedWithItsNumberAndWhatIsWrong) {
    struct Case {
        const char* line;
        const char* reason;  // a part of the message
    };
    // Commands are matched with their case, so "Wait" is unknown. Numbers have to be finite, which
    // is why inf and nan are refused although a general number parser may accept them. 2147483647
    // still fits an int, so it is the limit that stops it and not an overflow. Where several
    // things could be said about a line, the reason pins down which one is reported.
    const Case cases[] = {
        {"tapp Start", "unknown command \"tapp\""},
        {"Wait 1", "unknown command \"Wait\""},
        {"wait", "usage: wait S"},
        {"wait -1", "wait needs a number of seconds"},
        {"wait soon", "wait needs a number of seconds"},
        {"wait inf", "wait needs a number of seconds"},
        {"frames 1.5", "frames needs a whole number"},
        // Values with no end in sight would run until the runner is killed.
        {"wait 1e300", "wait takes at most 3600 seconds, not \"1e300\""},
        {"wait 3600.5", "wait takes at most 3600 seconds"},
        {"frames 2147483647", "frames takes at most 216000 frames"},
        {"until input-open timeout 1e300", "until ... timeout takes at most 3600 seconds"},
        {"drag A to B frames 216001", "drag takes at most 216000 frames"},
        {"swipe A by 1 1 frames 1000000", "swipe takes at most 216000 frames"},
        {"frames", "usage: frames N"},
        {"until", "a condition is missing"},
        {"until scene-loaded", "scene-loaded NAME"},
        {"until object X timeout -3", "needs a number of seconds"},
        {"expect sky-blue", "unknown condition \"sky-blue\""},
        {"expect input-open now", "takes nothing after it"},
        {"expect text Label", "text SEL TEXT"},
        {"expect event", "event NAME"},
        {"tap", "usage: tap SEL"},
        {"tap A B", "usage: tap SEL"},
        {"tap X@", "after @ comes N or leftN"},
        {"tap X@leftx", "after @ comes N or leftN"},
        {"tap X@-1", "after @ comes N or leftN"},
        {"tap a//b", "an object name in it is empty"},
        {"tap :X", "the scene name before ':' is empty"},
        {"tap tag=", "tag= needs a tag"},
        {"tap \"unclosed", "a quote is not closed"},
        {"tap text=\"\\q\"", "unknown escape"},
        {"release now", "usage: release"},
        {"drag A B", "usage: drag SEL to SEL"},
        {"drag A to B frames 0", "at least 1"},
        {"drag A to B speed 3", "only \"frames N\" may follow"},
        {"swipe A by 1", "usage: swipe SEL by DX DY"},
        {"swipe A by x 0", "swipe needs DX DY"},
        {"trace A", "usage: trace SEL along"},
        {"trace A to 0 0", "usage: trace SEL along"},
        {"trace A along", "usage: trace SEL along"},
        {"trace A along 0.5", "the points come in pairs"},
        {"trace A along 0.5 0.5 0.2 frames 3", "the points come in pairs"},
        {"trace A along 0.5 x", "shares of the object's rectangle"},
        {"trace A along 0.5 nan", "shares of the object's rectangle"},
        {"trace A along 3 0.5", "from -1 to 2"},
        {"trace A along 0 0 1 1 frames 0", "at least 1"},
        {"trace A along 0 0 frames 216001", "trace takes at most 216000 frames"},
        {"key Hyper", "unknown key \"Hyper\""},
        {"key", "usage: key NAME"},
        {"link", "usage: link URL"},
        {"push {bad", "push needs a JSON object"},
        {"push [1]", "push needs a JSON object"},
        {"screenshot", "usage: screenshot FILE"},
        {"print", "usage: print tree [SEL] or print text SEL"},
        {"print tree a b", "usage: print tree [SEL]"},
        {"print text", "usage: print text SEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app::ScriptError error;
        // The bad line stands third, after a good line and an empty one, with a good line behind
        // it. One bad line has to refuse the whole script, and the number has to count the empty
        // line.
        const std::string text = std::string("wait 1\n\n") + c.line + "\nwait 1\n";
        EXPECT_FALSE(app::parseScript(text, &error));
        EXPECT_EQ(error.line, 3);
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
    }
}

TEST(SelectorTest, ParsesEveryForm) {
    struct Case {
        const char* text;
        // No value means that the selector names no scene and so looks through all the loaded
        // ones.
        std::optional<std::string> scene;
        Selector::Kind kind;
        std::vector<std::string> path;
        std::string value;
        Selector::Pick pick;
        int index;
    };
    using SK = Selector::Kind;
    using P = Selector::Pick;
    const Case cases[] = {
        {"Name", {}, SK::Path, {"Name"}, "", P::First, 0},
        {"A/B/C", {}, SK::Path, {"A", "B", "C"}, "", P::First, 0},
        {"text=\"Hello world\"", {}, SK::Text, {}, "Hello world", P::First, 0},
        {"text=", {}, SK::Text, {}, "", P::First, 0},
        {"tag=Wagon", {}, SK::Tag, {}, "Wagon", P::First, 0},
        {"Train_English:Category_words",
         "Train_English",
         SK::Path,
         {"Category_words"},
         "",
         P::First,
         0},
        {"\"My Scene\":\"My Obj\"/Kid@3", "My Scene", SK::Path, {"My Obj", "Kid"}, "", P::Index, 3},
        {"Slot@left12", {}, SK::Path, {"Slot"}, "", P::Left, 12},
        {"text=\"a@b:c\"@1", {}, SK::Text, {}, "a@b:c", P::Index, 1},
        {"text=a:b", {}, SK::Text, {}, "a:b", P::First, 0},
        {"PlayScreen:text=\"x y\"@left0", "PlayScreen", SK::Text, {}, "x y", P::Left, 0},
        {"\"Item(Clone)\"", {}, SK::Path, {"Item(Clone)"}, "", P::First, 0},
        {"text=\"\\u00e9t\\u00e9\"", {}, SK::Text, {}, "\xc3\xa9t\xc3\xa9", P::First, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        auto sel = app::parseSelector(c.text, &why);
        ASSERT_TRUE(sel) << why;
        // The source keeps the selector as typed, with quotes and pick, so that messages can show
        // what the script says.
        EXPECT_EQ(sel->source, c.text);
        EXPECT_EQ(sel->scene, c.scene);
        EXPECT_EQ(sel->kind, c.kind);
        EXPECT_EQ(sel->path, c.path);
        EXPECT_EQ(sel->value, c.value);
        EXPECT_EQ(sel->pick, c.pick);
        EXPECT_EQ(sel->index, c.index);
    }
}

// Two loaded scenes with wagons under overlay canvases, on a 1000 x 500 screen.
struct SelectorWorldTest : ::testing::Test {
    engine::World world;

    // Makes a tagged 50 x 50 box with a text of its own. The items share name and tag, so the text
    // is what tells them apart, and x is the offset from the parent's centre that the tests on
    // "left" depend on.
    static engine::Object* item(engine::Object* parent, float x, const std::string& text,
                                const char* name = "Item") {
        engine::Object* o = engine::Object::create(name, parent);
        o->setTag("Wagon");
        o->rect().anchoredPosition = {x, 0};
        o->rect().sizeDelta = {50, 50};
        o->addComponent<engine::Text>()->text = text;
        return o;
    }

    SelectorWorldTest() {
        engine::Screen::set(1000, 500, 160);
        // Scenes come from this function instead of files. Returning true accepts the name and
        // leaves the scene empty, and the objects are added by hand below; any other name is
        // refused.
        world.scenes().setBuilder(
            [](const std::string& name, engine::Scene&) { return name == "One" || name == "Two"; });
        world.scenes().loadSceneAsync("One", engine::LoadMode::Single);
        // The load is asynchronous and takes effect in a step, so the step has to come before the
        // first object is created.
        world.step(1.0 / 60);
        // One: Canvas/Row/Item x4 (one inactive), a label under one of them, and an object off any
        // canvas.
        engine::Object* canvas = engine::Object::create("Canvas");
        canvas->addComponent<engine::Canvas>();
        engine::Object* row = engine::Object::create("Row", canvas);
        row->rect();
        // The items are created in the order c, a, hidden, b, but lie on the screen in the order
        // a, hidden, b, c. Hierarchy order and order from the left therefore give different
        // answers, and a mix-up of the two shows.
        item(row, 300, "c");
        item(row, -300, "a");
        // Lies between a and b on the screen, so if inactive objects were counted, it would take
        // the place of b at left2.
        item(row, 0, "hidden")->setActive(false);
        engine::Object* b = item(row, 100, "b");
        // A text below an item that has one itself: the item must still report "b" and not
        // "inner".
        engine::Object* label = engine::Object::create("Label", b);
        label->rect();
        label->addComponent<engine::Text>()->text = "inner";
        engine::Object::create("Loose");

        // Additive keeps One loaded, so that selectors without a scene have two scenes to search.
        world.scenes().loadSceneAsync("Two", engine::LoadMode::Additive);
        world.step(1.0 / 60);
        // New root objects go into the active scene. Without this line the second Canvas would
        // land in One.
        world.scenes().setActiveScene(world.scenes().getSceneByName("Two"));
        engine::Object* canvas2 = engine::Object::create("Canvas");
        canvas2->addComponent<engine::Canvas>();
        item(canvas2, -400, "two");
        world.step(1.0 / 60);
    }
    // The screen size is shared by the whole process, so it is set back for the tests that run
    // after this one.
    ~SelectorWorldTest() override { engine::Screen::set(1920, 1080, 160); }

    // What identifies a match: its own text, else its name.
    static std::string id(const engine::Object* o) {
        if (!o) return "(none)";
        // The text comes first because all items have the same name. Objects without text are
        // given with their scene, since both scenes have a Canvas.
        if (auto* t = o->getComponent<engine::Text>()) return t->text;
        return o->scene()->name() + ":" + o->name();
    }
    // Gives the matches in the order matchAll returns them. A selector that does not parse is
    // reported as a failure and then yields an empty list, so that it is never dereferenced.
    std::vector<std::string> all(const char* text) {
        auto sel = app::parseSelector(text);
        EXPECT_TRUE(sel) << text;
        std::vector<std::string> out;
        if (sel)
            for (auto* o : app::matchAll(*sel, world)) out.push_back(id(o));
        return out;
    }
    std::string one(const char* text) {
        auto sel = app::parseSelector(text);
        EXPECT_TRUE(sel) << text;
        // "(bad)" stands for a selector that does not parse and "(none)" for one that matches
        // nothing, so a case expecting no match cannot pass because of a typing error.
        return sel ? id(app::matchOne(*sel, world)) : "(bad)";
    }
    using List = std::vector<std::string>;
};

TEST_F(SelectorWorldTest, MatchesActiveObjectsInHierarchyOrder) {
    struct Case {
        const char* selector;
        List expected;
    };
    // A path may start anywhere in the tree, so Row/Item needs no Canvas in front, but each step
    // has to be a direct child. Objects come depth first, scene by scene in the order of loading:
    // for tag=Untagged that puts Label, which shows as "inner", after Row and before Loose. A
    // scene that is not loaded gives no matches and is no error.
    const Case cases[] = {
        {"Item", {"c", "a", "b", "two"}},
        {"Row/Item", {"c", "a", "b"}},
        {"Canvas/Row/Item", {"c", "a", "b"}},
        {"Canvas/Item", {"two"}},  // a path is a chain of parents, not any ancestor
        {"Row/Label", {}},
        {"Item/Label", {"inner"}},
        {"tag=Wagon", {"c", "a", "b", "two"}},
        {"tag=Untagged", {"One:Canvas", "One:Row", "inner", "One:Loose", "Two:Canvas"}},
        {"text=b", {"b"}},
        {"text=inner", {"inner"}},
        {"text=hidden", {}},  // inactive objects never match
        {"Two:Item", {"two"}},
        {"One:Canvas", {"One:Canvas"}},
        {"Three:Item", {}},
        {"Nope", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(all(c.selector), c.expected);
    }
}

TEST_F(SelectorWorldTest, PicksTheNthMatchInHierarchyOrderOrFromTheLeft) {
    struct Case {
        const char* selector;
        const char* expected;
    };
    // Without a pick the first match is taken, the same as @0, and a number past the last match
    // finds nothing. The canvas centre is at x 500, so the offset -400 gives 100 for "two" and 300
    // gives 800 for "c". The scene is applied before sorting: One:Item@left0 is a at 200, although
    // "two" lies further left.
    const Case cases[] = {
        {"Item", "c"},
        {"Item@0", "c"},
        {"Item@1", "a"},
        {"Item@3", "two"},
        {"Item@4", "(none)"},
        // Screen x of the centres: two 100, a 200, b 600, c 800.
        {"Item@left0", "two"},
        {"Item@left1", "a"},
        {"Item@left2", "b"},
        {"Item@left3", "c"},
        {"Item@left4", "(none)"},
        {"One:Item@left0", "a"},
        {"tag=Wagon@left0", "two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(one(c.selector), c.expected);
    }
}

TEST_F(SelectorWorldTest, TheTextElementIsTheObjectsOwnTextElseTheFirstBelowIt) {
    auto text = [&](const char* sel) {
        // The selectors used here have to parse and to match something, since both results are
        // dereferenced unchecked. The returned pointer is null when neither the object nor
        // anything below it has a text.
        const std::string* t = app::textElementOf(*app::matchOne(*app::parseSelector(sel), world));
        return t ? *t : std::string("(none)");
    };
    EXPECT_EQ(text("Item@2"), "b");
    // Row has no text of its own, so the first one below it counts, and first means hierarchy
    // order: "c", not "a", which is further left. The search from One:Canvas goes down two levels
    // to the same item.
    EXPECT_EQ(text("Row"), "c");
    EXPECT_EQ(text("One:Canvas"), "c");
    EXPECT_EQ(text("Loose"), "(none)");
}

}  // namespace
