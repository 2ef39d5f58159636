// Opening a lesson from a wagon: by tap for every kind of train, the first and later play-games
// wagons of a run, a second tap behind the cover, and the notification form by wagon index.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/platform/platform.h"
#include "home_fixture.h"

using namespace hometest;
using engine::Object;

namespace {

// Analytics lines (events and screen views) of the trace, in order.
std::vector<std::string> analytics(const TraceCapture& trace) {
    std::vector<std::string> out;
    // Comparing rfind from position 0 is a starts-with test. The trailing blanks keep the match to
    // whole first words, and because order is kept, comparing the full list also catches extra or
    // swapped lines.
    for (auto& l : trace.lines)
        if (l.line.rfind("event ", 0) == 0 || l.line.rfind("screen ", 0) == 0)
            out.push_back(l.line);
    return out;
}

// Builds the exact trace line, quotes included: "words/Apple" ends the line with
// detail="words/Apple".
std::string subcategory(const std::string& detail) {
    return "event evnt_subcategory_clicked type=\"user_actions\" detail=\"" + detail + "\"";
}
std::string screen(const std::string& name, const std::string& cls) {
    return "screen \"" + name + "\" class=\"" + cls + "\"";
}

// The wagon number follows carOf, so it must be 1 or more: 0 is the engine, which has no Part.
// Only category trains have this path, as the wagons of the button train carry no text.
engine::Text* label(TrainScroll* t, int wagon) {
    return HomeTest::carOf(t, wagon)->find("Part/TxtDisplay")->getComponent<engine::Text>();
}

// One row of the tap table. The label is what the train and LevelScreenEvent hold straight after
// the tap, and the key is what LevelScreenEvent holds once the scene is requested; they differ
// only for the two words with a mapping.
struct TapCase {
    const char* what;
    int category;
    int wagon;            // 1 is the first wagon behind the engine
    const char* relabel;  // a label written over the wagon's before the tap, or null
    const char* label;
    const char* scene;
    const char* key;  // LevelScreenEvent.loadObject once the scene is requested
    std::vector<std::string> lines;
};

// GoogleTest finds this overload by argument type and names the row in failure messages instead of
// dumping its bytes.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.what;
}

struct WagonTap : SwitcherTest, ::testing::WithParamInterface<TapCase> {};

TEST_P(WagonTap, CoversRecordsTheSelectionAndOpensTheCategorysSceneBehindTheCover) {
    const TapCase& c = GetParam();
    build();
    arrive(c.category);
    // build() adds the trains in CategoryType order, so the category number is also the index
    // here.
    TrainScroll* t = trains[size_t(c.category)];
    // Relabelling comes before the tap because the label is read from there. The shapes row writes
    // "X-rays" over "One" to show that the key mapping depends on the category and not on the text
    // alone.
    if (c.relabel) label(t, c.wagon)->text = c.relabel;
    // The tap goes to the wagon's centre on screen, so the wagon has to be in view. In the
    // authored row, wagon 7 of an arrived train starts at 100 + 320 + 6 * 220 = 1740 and would run
    // past the right edge at 1920.
    centre(t, carOf(t, c.wagon));
    ASSERT_TRUE(t->trainAudioSource->isPlaying());
    // Drops what building and arriving recorded, so every count and time below belongs to this
    // tap.
    trace.lines.clear();

    tap(carOf(t, c.wagon));
    // Fatal on failure, since the delay to the scene request is measured from this line's time.
    ASSERT_EQ(count("sound WordSelect"), 1);
    const double tapped = trace.firstTime("sound WordSelect");
    EXPECT_FALSE(gate->isCanInput());
    EXPECT_FALSE(t->trainAudioSource->isPlaying()) << "the running sound stops at the tap";
    EXPECT_EQ(t->nameOfLoadObject, c.label);
    EXPECT_EQ(t->_selectedCurrentObj.get(), carOf(t, c.wagon));
    EXPECT_EQ(LevelScreenEvent::loadObject, c.label)
        << "the label itself until the scene is requested";
    // The whole list is compared, which also proves that the words rows send no screen view.
    EXPECT_EQ(analytics(trace), c.lines);

    // The wait for this line is capped at 2 s after the tap, so a scene that is never requested
    // fails the checks instead of hanging the test.
    const std::string load = std::string("scene load ") + c.scene + " additive";
    while (!has(load) && now() < tapped + 2) frame();
    // The cover takes 0.5 s and the request follows 0.2 s later, so 0.7 s is expected. The
    // tolerance of 0.025 s is a frame and a half at 60 frames a second.
    EXPECT_NEAR(trace.firstTime(load) - tapped, kT + 0.2, 1.5 / 60);
    // The same field held the label at the tap; by the request "Yum-Yum" has become "YUMYUM".
    EXPECT_EQ(LevelScreenEvent::loadObject, c.key);
    EXPECT_EQ(t->sceneNameGame, c.scene);
    EXPECT_EQ(context->trainScroll.get(), t);
    EXPECT_TRUE(camera->activeSelf()) << "the home stays until the lesson scene is there";

    // The request and the activation are separate steps. One more frame makes the scene active,
    // and only then may the home camera and canvas go.
    frame();
    EXPECT_TRUE(has(std::string("scene active ") + c.scene));
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(gate->isCanInput());
    // Input must not open while the home is still the active screen. A missing "gate open" line
    // gives index -1 and fails here too.
    EXPECT_GT(indexOf("gate open"), indexOf(std::string("scene active ") + c.scene));
    // The circles need the transition time of 0.5 s to open again; the extra 0.05 s absorbs frame
    // rounding.
    run(kT + 0.05);
    for (Object* circle : circles) EXPECT_EQ(circle->localScale().x, 0) << "uncovered";
    // Counted by prefix, so a second request for any scene would show, not just a repeat of the
    // expected one.
    EXPECT_EQ(countStarting("scene load"), 1);
}

// One row for each category from 0 to 7; play games (8) has its own test because its first opening
// differs from later ones. Trains with the default labels name wagon n by its number in words, and
// the numbers train labels wagon 7 "7" by itself.
INSTANTIATE_TEST_SUITE_P(
    Trains, WagonTap,
    ::testing::Values(
        TapCase{"numbers",
                0,
                7,
                nullptr,
                "7",
                "PlayScreenNumbers",
                "7",
                {screen("Dragging Screen", "numbers"), subcategory("numbers/7")}},
        TapCase{"capital letters",
                1,
                2,
                nullptr,
                "Two",
                "PlayScreenAlphabet",
                "Two",
                {screen("Dragging Screen", "CapitalABCD"), subcategory("CapitalABCD/Two")}},
        TapCase{"small letters",
                2,
                1,
                nullptr,
                "One",
                "PlayScreenAlphabet",
                "One",
                {screen("Dragging Screen", "smallabcd"), subcategory("smallabcd/One")}},
        TapCase{"words: Yum-Yum opens under its key",
                3,
                3,
                nullptr,
                "Yum-Yum",
                "PlayScreen",
                "YUMYUM",
                {subcategory("words/Yum-Yum")}},
        TapCase{"words: X-rays opens under its key",
                3,
                2,
                nullptr,
                "X-rays",
                "PlayScreen",
                "XRAY",
                {subcategory("words/X-rays")}},
        TapCase{"words: any other label is its own key",
                3,
                1,
                nullptr,
                "Apple",
                "PlayScreen",
                "Apple",
                {subcategory("words/Apple")}},
        TapCase{"shapes: the words mapping does not apply",
                4,
                1,
                "X-rays",
                "X-rays",
                "PlayScreen",
                "X-rays",
                {screen("Dragging Screen", "shape"), subcategory("shape/X-rays")}},
        TapCase{"colours",
                5,
                5,
                nullptr,
                "Five",
                "PlayScreen",
                "Five",
                {screen("Dragging Screen", "Color"), subcategory("Color/Five")}},
        TapCase{"fruits",
                6,
                4,
                nullptr,
                "Four",
                "PlayScreen",
                "Four",
                {screen("Dragging Screen", "Fruit"), subcategory("Fruit/Four")}},
        TapCase{"vegetables",
                7,
                3,
                nullptr,
                "Three",
                "PlayScreen",
                "Three",
                {screen("Dragging Screen", "Vegetable"), subcategory("Vegetable/Three")}}));

TEST_F(SwitcherTest, ASecondWagonTapDuringTheCoverIsIgnored) {
    build();
    arrive(3);
    TrainScroll* t = trains[3];
    // With wagon 2 at 960 and wagons 220 apart, wagons 1 and 3 have their centres at 740 and 1180,
    // so both can be tapped without scrolling in between.
    centre(t, carOf(t, 2));
    tap(carOf(t, 1));
    // 0.2 s is well inside the 0.5 s cover, when the gate is closed and no scene has been
    // requested yet.
    run(0.2);
    tap(carOf(t, 3));
    EXPECT_EQ(count("sound WordSelect"), 1);
    EXPECT_EQ(t->nameOfLoadObject, "Apple");
    EXPECT_EQ(countStarting("event evnt_subcategory_clicked"), 1);
    // Brings the clock to about 1.2 s after the first tap, late enough for a request from either
    // tap to have shown up.
    run(1);
    // The prefix also matches PlayScreenAlphabet and PlayScreenNumbers, so a stray request for
    // those would be counted as well.
    EXPECT_EQ(countStarting("scene load PlayScreen"), 1);
    EXPECT_EQ(LevelScreenEvent::loadObject, "Apple");
}

// A folder of resources of its own: the play-games records of these tests.
struct ContentFolder {
    std::filesystem::path path;
    // Member initialisers run before the constructor's body, so this holds the old root before
    // setContentRoot replaces it.
    std::string saved = engine::contentRoot();
    ContentFolder() {
        // mkdtemp replaces the six X characters in place, so the string has to be a writable
        // local.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wagon-home-XXXXXX").string();
        path = mkdtemp(pattern.data());
        std::filesystem::create_directories(path / "resources" / "Categories");
        // The temporary stream closes at the end of this statement, so the record is complete on
        // disk before the root is switched. Shapes is the only category given a record; the second
        // half of the play-games test relies on Fruits having none.
        std::ofstream(path / "resources" / "Categories" / "Shapes.json")
            << R"({"type": "CategoryData", "strCategoryName": "Shapes", "category": []})";
        engine::setContentRoot(path.string());
    }
    ~ContentFolder() {
        // The root is restored before the folder goes, so it never points at a deleted directory.
        // The error_code form keeps a failed removal from throwing out of a destructor.
        engine::setContentRoot(saved);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Only the first play-games wagon of a run shows the loading indicator, sends the play-games
// events and opens after T; later ones open quietly after T + 0.2 s.
TEST_F(SwitcherTest, OnlyTheFirstPlayGamesWagonOfARunShowsTheLoadingIndicatorAndSendsEvents) {
    ContentFolder folder;
    build();
    arrive(8);
    TrainScroll* games = trains[8];
    // This setting separates the first play-games opening from later ones, so the test only makes
    // sense when it starts at 0.
    ASSERT_EQ(engine::platform().settings().getInt("PlayFromSplashScreen"), 0);
    centre(games, carOf(games, 2));
    trace.lines.clear();

    tap(carOf(games, 1));
    const double first = trace.firstTime("sound WordSelect");
    // Play games reports under "gaming" and uses "Gaming Screen" with the label as class, unlike
    // the "Dragging Screen" rows above.
    EXPECT_EQ(analytics(trace), (std::vector<std::string>{screen("Gaming Screen", "Shapes"),
                                                          subcategory("gaming/Shapes")}));
    // The first opening sets the mark itself, which is what makes the second tap below a later
    // one.
    EXPECT_TRUE(has("pref PlayFromSplashScreen 1"));
    ASSERT_TRUE(holder->SelectedCategoryData);
    EXPECT_EQ(holder->SelectedCategoryData->strCategoryName, "Shapes");
    EXPECT_FALSE(loading->activeSelf());
    while (!has("scene load SpinnerScene additive") && now() < first + 2) frame();
    // The first opening skips the extra 0.2 s: the request comes at 0.5 s, as soon as the cover is
    // complete.
    EXPECT_NEAR(trace.firstTime("scene load SpinnerScene additive") - first, kT, 1.5 / 60);
    EXPECT_TRUE(loading->activeSelf()) << "shown once the circles have closed";
    EXPECT_EQ(SubCategory::subcategorytype, SubCategory::SubCategoryType::Shapes);
    frame();
    EXPECT_TRUE(has("scene active SpinnerScene"));
    EXPECT_FALSE(loading->activeSelf()) << "hidden when the scene is active";

    // Back on the home screen (what leaving the spinner does), the next play-games wagon.
    world->scenes().unloadSceneAsync("SpinnerScene");
    // Activating the lesson scene switched the home camera and canvas off; they have to be back
    // before a wagon can be centred and tapped.
    context->CloseCanvasAndCam(true);
    frames(2);
    centre(games, carOf(games, 2));
    trace.lines.clear();
    // The log is emptied along with the trace, so the message searched for below can only come
    // from the second tap.
    engine::clearLogHistory();
    tap(carOf(games, 2));
    const double second = trace.firstTime("sound WordSelect");
    ASSERT_GE(second, 0);
    EXPECT_TRUE(analytics(trace).empty());
    // The holder still had the Shapes record from the first tap. A failed lookup must clear it and
    // not leave the previous category selected.
    EXPECT_FALSE(holder->SelectedCategoryData) << "Fruits has no record here";
    bool reported = false;
    for (auto& l : engine::logHistory())
        reported |= l.find("Categories/Fruits") != std::string::npos;
    EXPECT_TRUE(reported);
    bool everLoading = false;
    while (!has("scene load SpinnerScene additive") && now() < second + 2) {
        frame();
        // Sampled every frame, because an indicator that appeared and vanished again during the
        // wait would be missed by one check at the end.
        everLoading |= loading->activeSelf();
    }
    EXPECT_NEAR(trace.firstTime("scene load SpinnerScene additive") - second, kT + 0.2, 1.5 / 60);
    EXPECT_FALSE(everLoading);
    EXPECT_EQ(SubCategory::subcategorytype, SubCategory::SubCategoryType::Fruits);
}

TEST_F(SwitcherTest, AddSubcategoryIsTheLabelsPositionOrMinusOne) {
    build();
    TrainScroll* games = trains[8];
    // Positions count in nameOfCategoriesArr, not in the wagon labels: "Numbers" is found at 5
    // although the train has only four wagons. The match is case-sensitive, so "shapes" gives -1.
    for (auto [label, want] : std::vector<std::pair<std::string, int>>{
             {"Shapes", 0}, {"Colors", 3}, {"Numbers", 5}, {"Dinosaurs", -1}, {"shapes", -1}}) {
        games->AddSubcategory(label);
        EXPECT_EQ(static_cast<int>(SubCategory::subcategorytype), want) << label;
    }
}

struct NotifyCase {
    const char* what;
    int category;
    // Counts from 0 without the engine, so index 2 is carOf(t, 3), the third wagon.
    int index;          // wagon button index
    bool playedBefore;  // a play-games wagon was opened earlier in the run
    const char* label;
    const char* key;
    bool intoView;  // the wagon is brought into view
    bool withLoading;
    double delay;  // from the call to the scene request
};

void PrintTo(const NotifyCase& c, std::ostream* os) {
    *os << c.what;
}

struct NotificationOpen : SwitcherTest, ::testing::WithParamInterface<NotifyCase> {};

TEST_P(NotificationOpen, OpensTheWagonByIndexWithItsOwnEventAndNoScreenView) {
    const NotifyCase& c = GetParam();
    ContentFolder folder;
    build();
    arrive(c.category);
    // Stands in for an earlier play-games opening: the row then expects no indicator, no scrolling
    // and the longer delay.
    if (c.playedBefore) engine::platform().settings().setInt("PlayFromSplashScreen", 1);
    TrainScroll* t = trains[size_t(c.category)];
    Object* content = contentOf(t);
    // Both positions are read before the call, since the call itself may move the content.
    const float x = content->anchoredPosition().x;
    const float wagonX = carOf(t, c.index + 1)->anchoredPosition().x;
    // Emptied so that the checks after the call show whether the call set it at once or left it to
    // the scene request.
    context->trainScroll = nullptr;
    trace.lines.clear();
    const double called = now();

    t->OnClickOpenSceneOfObject(c.index);
    EXPECT_FALSE(gate->isCanInput());
    EXPECT_TRUE(has("sound WordSelect"));
    EXPECT_EQ(t->nameOfLoadObject, c.label);
    EXPECT_EQ(t->_selectedCurrentObj.get(), carOf(t, c.index + 1));
    EXPECT_EQ(analytics(trace),
              (std::vector<std::string>{
                  "event evnt_home_screen type=\"user_actions\" detail=\"notification/" +
                  Category::Name(Category::CategoryType(c.category)) + "/" + c.label + "\""}));
    if (c.intoView) {
        // The wagon's own position cancels out: content plus wagon position comes to x + 900,
        // which is 1000 for a train resting at content x 100.
        EXPECT_FLOAT_EQ(content->anchoredPosition().x, x - wagonX + 900);
        EXPECT_EQ(context->trainScroll.get(), t);
    } else {
        EXPECT_FLOAT_EQ(content->anchoredPosition().x, x);
        EXPECT_EQ(context->trainScroll.get(), nullptr);
    }
    bool everLoading = false;
    while (countStarting("scene load") == 0 && now() < called + 2) {
        frame();
        everLoading |= loading->activeSelf();
    }
    EXPECT_NEAR(trace.starting("scene load")[0].time - called, c.delay, 1.5 / 60);
    EXPECT_EQ(everLoading, c.withLoading);
    EXPECT_EQ(LevelScreenEvent::loadObject, c.key);
    // By the request the train is recorded in every row, including the later play-games one where
    // it was still null after the call.
    EXPECT_EQ(context->trainScroll.get(), t);
    frame();
    EXPECT_TRUE(gate->isCanInput());
    EXPECT_EQ(analytics(trace).size(), 1u) << "no screen views on this path";
}

// The delay is 0.5 s for the run's first play-games wagon and 0.7 s for the rest. Index and label
// differ by one on the numbers train, where index 0 is the wagon labelled "1".
INSTANTIATE_TEST_SUITE_P(Trains, NotificationOpen,
                         ::testing::Values(NotifyCase{"numbers: index 0 is the first wagon", 0, 0,
                                                      false, "1", "1", true, false, kT + 0.2},
                                           NotifyCase{"words, under the key", 3, 2, false,
                                                      "Yum-Yum", "YUMYUM", true, false, kT + 0.2},
                                           NotifyCase{"fruits", 6, 4, false, "Five", "Five", true,
                                                      false, kT + 0.2},
                                           NotifyCase{"the run's first play-games wagon", 8, 0,
                                                      false, "Shapes", "Shapes", true, true, kT},
                                           NotifyCase{"a later play-games wagon", 8, 1, true,
                                                      "Fruits", "Fruits", false, false, kT + 0.2}));

TEST_F(SwitcherTest, ANotificationNamingAWagonTheTrainLacksOpensNothing) {
    build();
    arrive(1);
    engine::clearLogHistory();
    trace.lines.clear();
    // Train 1 has five wagons, so valid indexes are 0 to 4.
    trains[1]->OnClickOpenSceneOfObject(12);
    // Twice the usual 0.7 s delay and more, so a late request would still be caught.
    run(1.5);
    EXPECT_EQ(countStarting("scene load"), 0);
    bool reported = false;
    for (auto& l : engine::logHistory())
        reported |= l.find("OnClickOpenSceneOfObject(12)") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(SwitcherTest, AMissingLessonSceneLeavesTheChildOnTheHomeScreen) {
    // The fixture's constructor registers the lesson scenes; removing this one leaves the request
    // with nothing to load.
    scenes.erase("PlayScreenNumbers");
    build();
    arrive(0);
    centre(trains[0], carOf(trains[0], 3));
    tap(carOf(trains[0], 3));
    // 0.9 s in all: the request falls at 0.7 s, which leaves 0.2 s for the home screen to recover.
    run(kT + 0.4);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(gate->isCanInput());
    // The tap stopped the running sound, so it has to be started again when the child stays here.
    EXPECT_TRUE(trains[0]->trainAudioSource->isPlaying());
    // Another transition's length for the circles to open again.
    run(kT);
    for (Object* circle : circles) EXPECT_EQ(circle->localScale().x, 0);
}

}  // namespace
