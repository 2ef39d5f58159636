// A lesson canvas (1920 x 1080 reference) with a FeedbackManager on a full-canvas child, and a
// test character made in code: a tiny rig whose every answer has its own main animation name
// (so the figure tells which answer is playing) and voices with their own clip paths (so the
// trace tells which line was spoken).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/motion/rig.h"
#include "engine/ui/canvas.h"
#include "lessons/alphabet_numbers/piece_target.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/words/word_outline.h"
#include "shell/category.h"
#include "shell/shell_fixture.h"

namespace feedbacktest {

// Entry, main and exit durations of the test rig.
inline constexpr double kIn = 0.5, kMain = 1.5, kOut = 0.5, kTotal = kIn + kMain + kOut;

struct FeedbackTest : ShellTest {
    std::filesystem::path scratch;
    std::string savedRoot;
    engine::Object* canvasObj = nullptr;
    engine::Object* feedbackObj = nullptr;
    FeedbackManager* fm = nullptr;
    TraceCapture trace;

    FeedbackTest() {
        savedRoot = engine::contentRoot();
        // A parameterised test's name has a "/" ("Moves/0"): it would make a folder inside a
        // folder, and only the inner one would be removed.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        scratch = std::filesystem::temp_directory_path() /
                  ("wagon-feedback-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::create_directories(scratch / "templates" / "Test");
        std::ofstream(scratch / "templates" / "Test" / "Figure.json") << R"({
            "name": "Figure", "rect": {"size": [200, 400]},
            "components": [{"type": "SkeletonGraphic", "rig": "test/feedback",
                            "startingLoop": false, "raycastTarget": false}]})";
        engine::setContentRoot(scratch.string());
        engine::Screen::set(1920, 1080, 160);
        engine::clearLogHistory();
    }
    ~FeedbackTest() override {
        engine::setContentRoot(savedRoot);
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }

    // R gives Cheer, W gives Shake and any other kind gives Wag, so mainName('W', 1) is "Shake1".
    // The rig and the expectations both use this, which keeps them in step.
    static std::string mainName(char kind, int i) {
        return std::string(kind == 'R'   ? "Cheer"
                           : kind == 'W' ? "Shake"
                                         : "Wag") +
               std::to_string(i);
    }
    // For example, voicePath('S', 0) is "voices/test/S0".
    static std::string voicePath(char kind, int i) {
        return std::string("voices/test/") + kind + std::to_string(i);
    }

    // The rig has four main animations for each kind, indexes 0 to 3, so makeCharacter should not
    // be asked for more than four answers of a kind. The durations in the text repeat kIn, kMain
    // and kOut and must change together with them.
    engine::Rig makeTestRig() {
        std::string anims = R"("In": {"duration": 0.5}, "InBottom": {"duration": 0.5},
                               "Out": {"duration": 0.5})";
        // Each added entry starts with a comma because three fixed entries already stand before
        // it.
        for (char k : {'R', 'W', 'S'})
            for (int i = 0; i < 4; ++i) anims += ",\"" + mainName(k, i) + "\": {\"duration\": 1.5}";
        return engine::makeRig(engine::Json::parse(R"({"bones": [{"name": "root"}],
            "slots": [{"name": "body", "bone": "root", "attachment": "body",
                       "attachments": {"body": {"shape": "rect", "size": [200, 400],
                                                "offset": [-100, 200]}}}],
            "animations": {)" + anims + "}}"),
                               "test/feedback");
    }

    // A character with `right`, `wrong` and `sequence` answers; answers alternate side, bottom.
    std::shared_ptr<Character_WrongRightAnim> makeCharacter(int right, int wrong, int sequence) {
        engine::Rig rig = makeTestRig();
        auto c = std::make_shared<Character_WrongRightAnim>();
        c->catoonCharacter = engine::assets::loadTemplate("Test/Figure");
        // The lists differ only in their kind letter and length; a length of 0 leaves a list
        // empty, which the tests of missing answers use.
        auto fill = [&](std::vector<FeedbackAnimation>& list, char kind, int n) {
            for (int i = 0; i < n; ++i) {
                FeedbackAnimation a;
                // Index 0 comes from a side, 1 from the bottom, 2 from a side again. Tests rely on
                // this to tell the expected entry from the chosen index.
                bool bottom = i % 2 == 1;
                a.inAnimation = {rig, bottom ? "InBottom" : "In"};
                a.animationName = {rig, mainName(kind, i)};
                a.outAnimation = {rig, "Out"};
                // 800 zero samples at 8000 a second are 0.1 s of silence, well inside the main
                // phase. The path is what the tests look at.
                a.FeedBackSound = engine::AudioClip::fromSamples(voicePath(kind, i), 8000, 1,
                                                                 std::vector<std::int16_t>(800));
                a.detectSide = bottom ? side::bottom : side::leftright;
                list.push_back(a);
            }
        };
        fill(c->feedbackAnimations_Right, 'R', right);
        fill(c->feedbackAnimations_Wrong, 'W', wrong);
        fill(c->feedbackAnimations_SequenceWrong, 'S', sequence);
        return c;
    }

    // The lesson canvas and the manager, with the given characters (none: an empty list).
    void build(std::vector<std::shared_ptr<Character_WrongRightAnim>> characters,
               Category::CategoryType lesson = Category::CategoryType::words) {
        stage();
        // The category is a static that outlives the test, so every build sets it, and does so
        // before the manager exists.
        Category::categorytype = lesson;
        canvasObj = engine::Object::create("LessonCanvas");
        canvasObj->rect();
        canvasObj->addComponent<engine::Canvas>();
        auto* scaler = canvasObj->addComponent<engine::CanvasScaler>();
        scaler->referenceResolution = {1920, 1080};
        scaler->matchWidthOrHeight = 0.5f;
        // The manager hangs below the canvas so that it can find the CanvasScaler above it.
        feedbackObj = engine::Object::create("FeedbackManager", canvasObj);
        auto& r = feedbackObj->rect();
        // Anchors at opposite corners with no extra size stretch the child over the whole canvas,
        // which the position tests count on.
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        // The sound source has to be there before the frame below, in which the manager looks for
        // it.
        feedbackObj->addComponent<engine::AudioSource>()->playOnAwake = false;
        fm = feedbackObj->addComponent<FeedbackManager>();
        int i = 0;
        for (auto& c : characters)
            fm->array_character_WrongRightAnims.emplace_back("Test/Character" + std::to_string(i++),
                                                             c);
        frame();  // start: the manager takes its sound source
    }
    void buildOne(int right = 3, int wrong = 2, int sequence = 2,
                  Category::CategoryType lesson = Category::CategoryType::words) {
        build({makeCharacter(right, wrong, sequence)}, lesson);
    }

    // This is null when no figure is held, also after the figure was destroyed.
    engine::Object* cartoon() const { return fm->currentCartoon.get(); }
    std::string animation() const {
        return fm->characterGraphics ? fm->characterGraphics->currentAnimation(0) : std::string();
    }
    // Voice lines spoken so far, as clip paths.
    std::vector<std::string> voices() const {
        // A trace line reads play "path". The first 6 characters and the closing quote are cut:
        // for "voices/test/W0" the line has 21 characters, and 21 - 7 leaves the 14 of the path.
        std::vector<std::string> out;
        for (auto& l : trace.starting("play ")) out.push_back(l.line.substr(6, l.line.size() - 7));
        return out;
    }
    // Feedback figures under the manager (destroyed ones are gone at once).
    int figures() const {
        int n = 0;
        for (auto& c : feedbackObj->children())
            if (!c->destroyed()) ++n;
        return n;
    }
    // One drag: both counters armed, then the drag's moves.
    void drag(const std::string& moves) {
        // The flags are armed once for the whole drag, not for each move, so "www" counts as one
        // wrong move.
        fm->canCountWrong = true;
        fm->canCountSequnceWrong = true;
        for (char m : moves) {
            if (m == 'w') FeedbackManager::CountWrongMove();
            if (m == 's') FeedbackManager::CountSequenceMove();
            if (m == 'r') FeedbackManager::CountRightMove();
        }
    }
    // Any part of a line matches, so tests need not repeat the full message.
    bool logged(const std::string& part) const {
        for (auto& l : engine::logHistory())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace feedbacktest
