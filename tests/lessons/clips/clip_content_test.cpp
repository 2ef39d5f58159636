// The checked-in explanation clips: every one loads without a content error; the word lessons'
// clips carry their player, timeline, replay control and start positions; one real clip plays to
// its end, stays replayable by touch, and is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/assets/template.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/motion/particle_system.h"
#include "engine/motion/state_animator.h"
#include "engine/motion/timeline_player.h"
#include "engine/platform/sdl_images.h"
#include "engine/render/screenshot.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "lessons/common/stop_all.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/shell_fixture.h"
#include "support/real_content.h"

namespace fs = std::filesystem;
using engine::Object;

namespace {

// Folder names directly under Clips whose clips get the full word-clip checks; a clip in another
// folder only has to load without a content error.
const std::vector<std::string> kWordGroups = {"Words", "Shape", "Color", "Fruit", "Vegetable"};

// Points the content root at the checked-in content for the life of the fixture. savedRoot is
// initialised before the constructor body changes the root, and the destructor puts it back, so
// later tests in the same process find the earlier root again.
struct ClipContent : ShellTest {
    std::string savedRoot = engine::contentRoot();
    ClipContent() { engine::setContentRoot(realContent()); }
    ~ClipContent() override { engine::setContentRoot(savedRoot); }

    // Every clip template name under templates/Clips, e.g. "Clips/Fruit/BANANA".
    static std::vector<std::string> clipNames() {
        std::vector<std::string> out;
        fs::path base = fs::path(realContent()) / "templates";
        for (auto& e : fs::recursive_directory_iterator(base / "Clips"))
            if (e.is_regular_file() && e.path().extension() == ".json") {
                // The template name is the path below templates without its extension:
                // templates/Clips/Fruit/BANANA.json becomes Clips/Fruit/BANANA. generic_string
                // gives forward slashes whatever the platform, and the test's group lookup
                // searches for them.
                fs::path rel = fs::relative(e.path(), base);
                rel.replace_extension();
                out.push_back(rel.generic_string());
            }
        return out;
    }
};

TEST_F(ClipContent, EveryClipLoadsAndWordClipsCarryTheirPlayer) {
    stage();
    auto names = clipNames();
    // At least 193 names must turn up, so an empty or half-filled folder cannot pass by giving the
    // loop too little to check. The 67 is the word-clip total asserted exactly after the loop.
    ASSERT_GE(names.size(), 67u + 26 + 100);
    int wordClips = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The error counter runs on from load to load, so it is compared before and after this one
        // template.
        int errorsBefore = engine::assets::contentErrorCount();
        engine::Template t = engine::assets::loadTemplate(name);
        ASSERT_TRUE(t);
        EXPECT_EQ(engine::assets::contentErrorCount(), errorsBefore);
        // Skips the six characters of "Clips/" and takes the text up to the next slash. In
        // Clips/Fruit/BANANA that slash has index 11, and 11 - 6 = 5 letters give "Fruit".
        std::string group = name.substr(6, name.find('/', 6) - 6);
        if (std::find(kWordGroups.begin(), kWordGroups.end(), group) == kWordGroups.end()) continue;
        ++wordClips;
        Object& root = *t.root;
        auto* player = root.getComponent<StopAll>();
        auto* timeline = root.getComponent<engine::TimelinePlayer>();
        ASSERT_TRUE(player && timeline);
        EXPECT_GE(timeline->length(), 4.0f);
        EXPECT_LE(timeline->length(), 6.0f);
        ASSERT_EQ(timeline->onEnd.size(), 1u);
        EXPECT_EQ(timeline->onEnd[0].methodName, "StopEvent");
        EXPECT_FALSE(player->possitions.empty());
        for (auto& p : player->possitions) EXPECT_TRUE(p.transform);
        Object* replay = root.find("Canvas/ReplayCanvas/ReplayButton");
        ASSERT_TRUE(replay);
        auto* button = replay->getComponent<engine::Button>();
        ASSERT_TRUE(button && button->onClick.size() == 1u);
        EXPECT_EQ(button->onClick[0].methodName, "ReStartAnim");
        // A matching method name is not enough: the button must point at the player inside this
        // same template.
        EXPECT_EQ(button->onClick[0].target.get(), player);
        // Something besides the root's own animator for the slow-down to slow.
        auto animators = root.getComponentsInChildren<engine::StateAnimator>(true);
        EXPECT_GE(animators.size(), 2u);
        EXPECT_EQ(root.getComponentsInChildren<engine::ParticleSystem>(true).size(), 1u);
    }
    // Exactly 67, so adding or removing a word clip means changing this sum as well.
    EXPECT_EQ(wordClips, 27 + 10 * 4);
}

// The real banana clip in a live world, as the word lesson clones it.
struct BananaClip : ClipContent {
    TraceCapture trace;
    Object* clip = nullptr;
    StopAll* player = nullptr;

    // ASSERT_TRUE returns from the function it stands in, which is why play() returns void and
    // hands the clip and its player over through the fields.
    void play() {
        engine::installSdlPictureDecoder();
        engine::Screen::set(1280, 720, 160);
        stage();
        Category::categorytype = Category::CategoryType::Fruit;
        EventLog::Instance()->enableAnalytics = true;
        Object* cam = Object::create("LessonCamera");
        cam->setTag("MainCamera");
        auto* camera = cam->addComponent<engine::Camera>();
        camera->orthographicSize = 5.4f;
        camera->backgroundColor = {0.71f, 0.89f, 0.98f, 1};
        engine::Template t = engine::assets::loadTemplate("Clips/Fruit/BANANA");
        ASSERT_TRUE(t);
        clip = t.instantiate();
        player = clip->getComponent<StopAll>();
        ASSERT_TRUE(player);
    }

    // A finger down and up at the centre of `o` through the event system.
    void tap(Object& o) {
        // The point is worked out once, so press and release land on the same spot even if the
        // frame between them moves the object.
        engine::Vec2 at = engine::ui::screenRect(o).center();
        engine::eventSystem().pointerDown(0, at);
        frame();
        engine::eventSystem().pointerUp(0, at);
        frame();
    }

    // Does nothing unless WAGON_SHOT_DIR names a folder, so ordinary runs write no pictures.
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("WAGON_SHOT_DIR")) {
            EXPECT_TRUE(engine::render::saveScreenshot(std::string(dir) + "/" + name));
        }
    }
};

TEST_F(BananaClip, PlaysToItsEndSlowsDownAndTheReplayControlStaysTouchable) {
    play();
    run(2.5);
    shot("banana_mid.png");
    engine::render::FrameImage mid;
    ASSERT_TRUE(engine::render::captureFrame(mid));
    // With the 2.5 s already run this makes 7.13 s. Taking off the 68 slow-down frames (1.13 s)
    // leaves 6 s, so even a clip of the greatest length the content test allows has ended and come
    // to rest.
    run(3 + 68.0 / 60 + 0.5);
    shot("banana_end.png");
    EXPECT_EQ(trace.starting("event evnt_learning_completed").size(), 1u);
    EXPECT_EQ(trace.starting("event evnt_learning_completed")[0].line,
              "event evnt_learning_completed type=\"user_learning\" "
              "detail=\"learning_completed/BANANA\"");
    EXPECT_EQ(player->speed, 0.0f);

    Object* replay = clip->find("Canvas/ReplayCanvas/ReplayButton");
    ASSERT_TRUE(replay && replay->activeInHierarchy());
    // The player switches off raycasters on the clip's canvases, so this proves that the replay
    // button can still be hit and that nothing lies over it.
    engine::Graphic* hit = engine::ui::raycastGraphic(engine::ui::screenRect(*replay).center());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), replay);
    Object* picture = clip->find("Canvas/Picture");
    engine::Graphic* onPicture =
        engine::ui::raycastGraphic(engine::ui::screenRect(*picture).center());
    EXPECT_FALSE(onPicture) << "the rest of the clip takes no touches";

    tap(*replay);
    EXPECT_EQ(player->speed, 1.0f);
    auto* timeline = clip->getComponent<engine::TimelinePlayer>();
    EXPECT_TRUE(timeline->isPlaying());
    // The tap itself runs two frames, so the restarted timeline is already slightly past zero.
    EXPECT_LT(timeline->time(), 0.2);
    // Long enough for a clip of up to 6 s to end again. The trace keeps the first run's event,
    // hence a total of two.
    run(6);
    EXPECT_EQ(trace.starting("event evnt_learning_completed").size(), 2u)
        << "the replayed clip ends again";
}

}  // namespace
