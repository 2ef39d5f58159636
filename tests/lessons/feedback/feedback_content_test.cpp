// The checked-in feedback content: the FeedbackManager template placed in a lesson canvas, the
// characters' records, rigs and voices, every answer played through, and one screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/picture.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/platform/sdl_images.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui.h"
#include "lessons/common/feedback_manager.h"
#include "shell/category.h"
#include "shell/shell_fixture.h"
#include "support/real_content.h"

using namespace engine;

namespace {

// A lesson-like scene: a 1920 x 1080 canvas with a backdrop and the feedback template on top.
const char* kLessonScene = R"({
  "name": "PlayCanvas",
  "rect": {"size": [1920, 1080]},
  "components": [
    {"type": "Canvas"},
    {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}
  ],
  "children": [
    {"name": "Backdrop", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
     "components": [{"type": "Image", "color": "#BFE6FF"}]},
    {"name": "Ground", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                 "size": [0, 180]},
     "components": [{"type": "Image", "color": "#8CCF6A"}]},
    {"template": "Feedback/FeedbackManager"}
  ]
})";

// Puts the real content in place of the test root, loads the lesson scene above and takes the
// manager from its static instance. That pointer stays null when the template fails to load, so
// each test asserts it first.
struct FeedbackContentTest : ShellTest {
    std::string savedRoot;
    FeedbackManager* fm = nullptr;
    int errorsBefore = 0;

    FeedbackContentTest() {
        savedRoot = contentRoot();
        setContentRoot(realContent());
        installSdlPictureDecoder();  // before the rigs load their pictures, for the screenshot
        clearPictureCache();
        Screen::set(1920, 1080, 160);
        clearLogHistory();
        // The error count is a running total, so the tests compare against this starting value and
        // not against zero.
        errorsBefore = assets::contentErrorCount();
        scenes["Lesson"] = [](Scene& s) {
            assets::buildObject(Json::parse(kLessonScene), nullptr, &s, "lesson.json");
        };
        world->scenes().loadSceneAsync("Lesson", LoadMode::Single);
        // The scene is requested by name and loaded asynchronously; frames have to pass before the
        // manager's instance can be read.
        frame();
        frame();
        fm = FeedbackManager::instance.get();
    }
    ~FeedbackContentTest() override {
        clearPictureCache();
        setContentRoot(savedRoot);
    }
    // Matching is by case-sensitive substring, so a line that merely mentions FeedbackManager
    // counts as a problem. The constructor clears the history, which limits the search to the
    // current test.
    static bool problemLogged() {
        for (auto& l : logHistory())
            if (l.find("FeedbackManager") != std::string::npos ||
                l.find("unknown") != std::string::npos || l.find("error") != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(FeedbackContentTest, TheTemplateLoadsWithItsCharacters) {
    EXPECT_EQ(assets::contentErrorCount(), errorsBefore);
    ASSERT_NE(fm, nullptr);
    EXPECT_TRUE(fm->wrongrightSound);
    EXPECT_TRUE(fm->canvasScaler);
    EXPECT_EQ(fm->maxWrong, 3);
    ASSERT_GE(fm->array_character_WrongRightAnims.size(), 2u);
    for (auto& c : fm->array_character_WrongRightAnims) {
        SCOPED_TRACE(c.path());
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->catoonCharacter);
        const auto& right = c->feedbackAnimations_Right;
        EXPECT_GE(right.size(), 2u) << "the in-place cheering after a wrong-sequence answer uses 1";
        // An in-place switch to cheering reuses the index of the wrong answer that was playing, so
        // a shorter cheering list would have no entry for the last wrong ones.
        EXPECT_GE(right.size(), c->feedbackAnimations_Wrong.size());
        EXPECT_FALSE(c->feedbackAnimations_Wrong.empty());
        EXPECT_FALSE(c->feedbackAnimations_SequenceWrong.empty());
        // Gathered over all three lists of one character: each answer sets one of the two flags,
        // and both must be set at the end.
        bool side = false, bottom = false;
        for (auto* list :
             {&right, &c->feedbackAnimations_Wrong, &c->feedbackAnimations_SequenceWrong})
            for (auto& a : *list) {
                // The tolerances allow 0.3 to 0.7 s for entry and exit and 1 to 2 s for the main
                // animation.
                EXPECT_NEAR(a.inAnimation.duration(), 0.5, 0.2) << a.inAnimation.name;
                EXPECT_NEAR(a.animationName.duration(), 1.5, 0.5) << a.animationName.name;
                EXPECT_NEAR(a.outAnimation.duration(), 0.5, 0.2) << a.outAnimation.name;
                EXPECT_TRUE(a.FeedBackSound) << a.animationName.name;
                (a.detectSide == side::bottom ? bottom : side) = true;
            }
        EXPECT_TRUE(side && bottom) << "both kinds of place are used";
    }
}

TEST_F(FeedbackContentTest, EveryKindOfAnswerPlaysThroughForEveryCharacter) {
    ASSERT_NE(fm, nullptr);
    // A words lesson lets the answer vary; alphabet lessons would play just the first one.
    Category::categorytype = Category::CategoryType::words;
    // The test cannot name the character or answer to be played, so it repeats: 8 rounds of 3
    // kinds give 24 plays.
    for (int round = 0; round < 8; ++round) {
        for (int kind : {0, 1, 2}) {
            // The first argument asks for cheering and is true just for kind 0; kind 1 is a wrong
            // answer and kind 2 a wrong sequence.
            fm->SetGenerateCharacterAccordingCategory(kind == 0, kind);
            ASSERT_TRUE(fm->currentCartoon);
            ASSERT_TRUE(fm->characterGraphics);
            EXPECT_GT(fm->totalTime, 2.0f);
            // The extra 0.1 s carries the clock past the removal, so the next character starts on
            // an empty screen.
            run(fm->totalTime + 0.1);
            EXPECT_FALSE(fm->isInScreen);
        }
    }
    EXPECT_FALSE(problemLogged());
}

// Looks at a character in its main animation: the image is written to the build folder.
TEST_F(FeedbackContentTest, ScreenshotOfACharacterOnALessonCanvas) {
    ASSERT_NE(fm, nullptr);
    Category::categorytype = Category::CategoryType::words;
    int shots = 0;
    // Each pass that reaches its end adds one shot, so the loop stops at four; a failed ASSERT
    // leaves the test at once.
    for (int i = 0; i < 12 && shots < 4; ++i) {
        fm->SetGenerateCharacterAccordingCategory(true, 0);
        run(0.9);  // past the entry, mid-cheer
        // In the build folder the test runs in, to be looked at; not in the system's temporary
        // folder, where nothing would clear them.
        std::string file = (std::filesystem::current_path() / "feedback-shots" /
                            ("character_" + std::to_string(shots) + ".png"))
                               .string();
        render::FrameImage img;
        ASSERT_TRUE(render::captureFrame(img));
        // The figure is drawn where its rectangle stands: count pixels that are neither backdrop
        // nor ground around it.
        Rect b = fm->currentCartoon->worldBounds();
        int painted = 0;
        // The area is the rectangle widened by 300 pixels on each side and clamped to the 1920 x
        // 1080 image. Every fourth pixel is read in both directions, so one sample stands for 16
        // pixels.
        for (int y = std::max(0, int(b.min().y) - 300); y < std::min(1080, int(b.max().y) + 300);
             y += 4)
            for (int x = std::max(0, int(b.min().x) - 300);
                 x < std::min(1920, int(b.max().x) + 300); x += 4) {
                Color c = img.at(x, y);
                // These are the scene's own colours as fractions: #BFE6FF has red 191/255 = 0.75
                // and blue 1.0, and #8CCF6A has red 140/255 = 0.55 and green 207/255 = 0.81.
                // Changing kLessonScene means changing these too.
                bool backdrop = std::abs(c.r - 0.75f) < 0.03f && std::abs(c.b - 1.0f) < 0.03f;
                bool ground = std::abs(c.r - 0.55f) < 0.03f && std::abs(c.g - 0.81f) < 0.03f;
                if (!backdrop && !ground) ++painted;
            }
        // 400 samples correspond to about 6400 pixels of figure.
        EXPECT_GT(painted, 400) << "no figure drawn near its rectangle (side " << fm->sideChar
                                << ")";
        ASSERT_TRUE(render::saveScreenshot(file));
        ++shots;
        // With the 0.9 s already run this goes beyond the whole answer, so the figure is gone
        // before the next one is brought.
        run(fm->totalTime);
    }
    EXPECT_EQ(shots, 4);
}

}  // namespace
