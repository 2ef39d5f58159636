// Start-up with the real content on the simulated clock: the splash, the home scene, the done
// flag, the train sounds, the wait for notified content, and the first-run settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/app_host.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/platform/headless_device.h"
#include "engine/platform/platform.h"
#include "engine/render/screenshot.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "services/open_content.h"
#include "services/push_notification.h"
#include "shell/event_log.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell/load_animation.h"
#include "shell/sound_manager.h"
#include "shell/transition_effect.h"
#include "shell_fixture.h"

namespace {

// Runs the whole app headless on its real content and steps it by hand, so each event can be
// checked against the simulated clock. A test launches a host, runs to a moment, acts on the live
// components and then looks at scenes, flags and the trace. Most timing checks look just before
// and just after the expected moment, within a few frames. StartupTest relaunches inside one test,
// and every launch starts a fresh run with an empty trace. The later tests make their own hosts to
// check the transition's cover and the scene files.
constexpr double kFrame = 1.0 / 60;

// A folder of its own for one test, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // mkdtemp writes the real name over the X characters in place, so the pattern has to be a
        // string that can be changed.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wagon-shell-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // With an error code the removal does not throw on a file system error, which matters
        // inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct StartupTest : ::testing::Test {
    // Declared before the host and so destroyed after it: the trace sink stays in place until the
    // app has shut down.
    TraceCapture trace;
    std::unique_ptr<app::AppHost> host;

    void launch(std::optional<std::filesystem::path> dataDir = std::nullopt) {
        // The old app goes first, so it is gone before the new one is created and its closing
        // lines fall to the clear below.
        host.reset();
        trace.lines.clear();
        app::Options o;
        o.headless = true;
        o.dataDir = dataDir;
        std::string error;
        host = app::AppHost::create(o, &error);
        // ASSERT leaves only this function, so the calling test carries on after a failed launch.
        ASSERT_TRUE(host) << error;
        host->start();
    }
    double now() const { return engine::gameTime().unscaledTime(); }
    // The time is absolute within the run, not a duration; a moment already passed returns at
    // once. The small margin keeps rounding from adding a frame.
    void runUntil(double t) {
        while (now() < t - 1e-9) host->step();
    }
    bool splashLoaded() const {
        return host->world().scenes().getSceneByName("SplashScreen") != nullptr;
    }
    // Clicks the button component directly, so the result does not depend on screen positions or
    // on the input gate.
    void skip() {
        engine::Object* o = host->world().find("SplashSkip");
        ASSERT_NE(o, nullptr);
        o->getComponent<engine::Button>()->click();
    }
    // Gives -1 while the splash has not been unloaded, which fails every lower bound it is
    // compared with.
    double unloadTime() const { return trace.firstTime("scene unload SplashScreen"); }
};

TEST_F(StartupTest, HomeAtTwoSecondsSplashGoneAtFourteenAndTheRunsComponentsStay) {
    launch();
    // Just short of the fourteen seconds after which an unskipped splash ends: both the scene and
    // the flag must still be in their waiting state.
    runUntil(13.9);
    EXPECT_TRUE(splashLoaded());
    EXPECT_FALSE(GameController::instance->isFlashScreenDone);
    runUntil(14.3);

    const double home = trace.firstTime("scene load Train_English additive");
    EXPECT_NEAR(home, 2.0, 2 * kFrame);
    EXPECT_GE(unloadTime(), 14.0 - 1e-6);
    // Four frames are about 0.07 s, room for the flag to be noticed and the unload to be carried
    // out.
    EXPECT_LE(unloadTime(), 14.0 + 4 * kFrame);
    EXPECT_FALSE(splashLoaded());
    EXPECT_NE(host->world().scenes().getSceneByName("Train_English"), nullptr);
    EXPECT_EQ(host->world().find("SplashCanvas"), nullptr);

    ASSERT_TRUE(GameController::instance);
    EXPECT_TRUE(GameController::instance->isFlashScreenDone);
    EXPECT_FALSE(GameController::instance->isInvoking("SceneFlag"));
    // The controller, the gate and the home context come with the splash scene, so finding them
    // now shows that they outlived its unload.
    EXPECT_TRUE(InputManager::instance);
    EXPECT_TRUE(LevelScreenEvent::instance);
    EXPECT_TRUE(TransitionEffect::instance);
    EXPECT_NE(EventLog::InstanceIfAny(), nullptr);
    EXPECT_NE(PushNotification::InstanceIfAny(), nullptr);
    EXPECT_NE(OpenContent::InstanceIfAny(), nullptr);
    ASSERT_TRUE(SoundManager::instance);
    // Every name the app plays is registered, with a source that has its clip.
    for (const char* name :
         {"WordSelect", "NumberClick", "SettingButtonClick", "SettingClick", "PopUpClose"}) {
        auto it = SoundManager::instance->audioDict.find(name);
        ASSERT_NE(it, SoundManager::instance->audioDict.end()) << name;
        ASSERT_TRUE(it->second) << name;
        EXPECT_TRUE(it->second->clip) << name;
    }
}

TEST_F(StartupTest, ASkipEndsTheSplashEarlyButNotBeforeItsMinimumTime) {
    struct Case {
        double skipAt, unloadAt;
    };
    // The unload comes at the later of the skip and the minimum of 4 s: skips at 1 and 3 both wait
    // until 4, a skip at 6 takes effect at 6.
    for (Case c : {Case{1.0, 4.0}, Case{3.0, 4.0}, Case{6.0, 6.0}}) {
        launch();
        runUntil(c.skipAt);
        skip();
        // No step lies between the click and this check: the skip sets the flag at once, and only
        // the unload waits.
        EXPECT_TRUE(GameController::instance->isFlashScreenDone);
        runUntil(c.unloadAt - 0.05);
        EXPECT_TRUE(splashLoaded()) << "skip at " << c.skipAt;
        runUntil(c.unloadAt + 0.2);
        EXPECT_GE(unloadTime(), c.unloadAt - 1e-6) << "skip at " << c.skipAt;
        EXPECT_LE(unloadTime(), c.unloadAt + 4 * kFrame) << "skip at " << c.skipAt;
        EXPECT_FALSE(splashLoaded());
        EXPECT_FALSE(GameController::instance->isInvoking("SceneFlag"))
            << "the pending SceneFlag is cancelled";
    }
}

// The trains' sounds stay off while the splash is up. They are switched on a real second after the
// splash is done, or earlier by the category-button train, which drives in half a (scaled) second
// after it and is heard from the start of its drive: so they start with that drive.
TEST_F(StartupTest, TrainSoundsStartWithTheCategoryButtonTrainsDriveIn) {
    struct Case {
        double skipAt;  // < 0: no skip
        double timeScale;
        double soundsAt;
    };
    // The drive starts half a scaled second after the splash is done: 5 + 0.5 = 5.5 at normal
    // speed, 5 + 0.5/4 = 5.125 at scale 4, and 14 + 0.5 = 14.5 without a skip.
    for (Case c : {Case{5.0, 1, 5.5}, Case{5.0, 4, 5.125}, Case{-1, 1, 14.5}}) {
        launch();
        // Home is loaded at about 2 s, so by 3 s its objects exist while the splash still covers
        // them.
        runUntil(3.0);
        engine::Scene* home = host->world().scenes().getSceneByName("Train_English");
        ASSERT_NE(home, nullptr);
        engine::Object* sounds =
            home->find("AllTrainSound");  // inactive: the world's finder skips it
        ASSERT_NE(sounds, nullptr);
        engine::Ref<engine::Object> ref(sounds);
        EXPECT_FALSE(sounds->activeSelf()) << "silent while the splash is up";
        if (c.skipAt >= 0) {
            runUntil(c.skipAt);
            skip();
        } else {
            runUntil(14.1);
        }
        // Set after the splash is done, so the speed-up changes the drive's delay and not the time
        // to get there.
        engine::gameTime().setTimeScale(c.timeScale);
        runUntil(c.soundsAt - 0.1);
        EXPECT_FALSE(ref->activeSelf()) << "case at " << c.soundsAt;
        // Still well before the switch that comes a real second after the splash, at 6 or 15 s, so
        // only the train's drive can have turned the sounds on.
        runUntil(c.soundsAt + 0.15);
        EXPECT_TRUE(ref->activeSelf()) << "case at " << c.soundsAt;
        auto plays = trace.starting("play \"sfx/train_loop\"");
        // Exactly one start: the loop must not have been played earlier, behind the splash.
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_NEAR(plays[0].time, c.soundsAt, 0.1);
    }
}

TEST_F(StartupTest, ANotificationReadAtTheMinimumTimeHoldsTheSplashUntilItsContentIsOpen) {
    struct Case {
        double notifiedAt;  // when isOpenByPushNoti becomes true
        double openedAt;    // when isContentOpen becomes true (< 0: never)
        double skipAt;      // < 0: no skip
        double unloadAt;
    };
    // The notification is read once, at the 4 s minimum, so 3.0 counts and 5.0 does not. If it
    // counts, the splash ends at the later of the content's opening and the done flag: row one has
    // the flag at 1 and content at 16, row two content at 6 and the flag at 14.
    const Case cases[] = {
        {3.0, 16.0, 1.0, 16.0},  // waits past the skip and past SceneFlag
        {3.0, 6.0, -1, 14.0},    // content open early: still waits for the done flag
        {5.0, -1, -1, 14.0},     // too late to be read: the splash does not wait for content
    };
    for (const Case& c : cases) {
        launch();
        std::vector<std::pair<double, std::function<void()>>> steps;
        steps.push_back(
            {c.notifiedAt, [] { PushNotification::Instance()->isOpenByPushNoti = true; }});
        if (c.openedAt >= 0)
            steps.push_back({c.openedAt, [] { OpenContent::Instance()->isContentOpen = true; }});
        if (c.skipAt >= 0) steps.push_back({c.skipAt, [this] { skip(); }});
        // The steps were added by kind, not by time, and the clock cannot run backwards: in the
        // first row the skip at 1 has to come before the notification at 3.
        std::sort(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [at, fn] : steps) {
            runUntil(at);
            fn();
        }
        runUntil(c.unloadAt - 0.05);
        EXPECT_TRUE(splashLoaded()) << "notified at " << c.notifiedAt;
        runUntil(c.unloadAt + 0.2);
        EXPECT_FALSE(splashLoaded()) << "notified at " << c.notifiedAt;
        EXPECT_GE(unloadTime(), c.unloadAt - 1e-6);
        EXPECT_LE(unloadTime(), c.unloadAt + 4 * kFrame);
    }
}

TEST_F(StartupTest, TheScreenStaysAwakeWhileTheControllerRuns) {
    launch();
    runUntil(0.1);
    // A cast to a reference throws if the device is of another type, so a wrong set-up cannot pass
    // unnoticed.
    auto& device = dynamic_cast<engine::HeadlessDevice&>(engine::platform().device());
    EXPECT_FALSE(device.screenSleepAllowed());
    // Checked without a step afterwards: disabling the controller gives the sleep setting back
    // immediately.
    GameController::instance->gameObject()->setActive(false);
    EXPECT_TRUE(device.screenSleepAllowed())
        << "back to the system when the controller is disabled";
}

// The music's volume and the stored switches, for two runs that share one data folder.
TEST_F(StartupTest, FirstRunWritesTheDefaultsAndTheNextRunKeepsWhatWasChanged) {
    TempFolder data;
    // Looks the source up at each call, because the second launch brings a new context and a new
    // source.
    auto music = [this] { return LevelScreenEvent::instance->bgAudioSource.get(); };

    launch(data.path);
    runUntil(0.5);
    engine::SettingsStore& first = engine::platform().settings();
    EXPECT_EQ(first.getInt("OpenFirstTime"), 1);
    EXPECT_EQ(first.getInt("BgVolume"), 1);
    EXPECT_EQ(first.getInt("Vibratedevice"), 1);
    EXPECT_EQ(first.getInt("PlayFromSplashScreen"), 0);
    ASSERT_NE(music(), nullptr);
    EXPECT_FLOAT_EQ(music()->volume, 1) << "a fresh install starts with music at full volume";
    // firstTime gives -1 for a missing line, so zero or more means that the write was traced.
    EXPECT_GE(trace.firstTime("pref OpenFirstTime 1"), 0);
    // The parent switches the music off and a play-games wagon was opened in this run.
    first.setInt("BgVolume", 0);
    // Set to 1 so that the next run's 0 can only come from a reset, not from the value having
    // stayed.
    first.setInt("PlayFromSplashScreen", 1);

    // The same folder is the only link between the runs; everything held in memory goes with the
    // first host.
    launch(data.path);
    runUntil(0.5);
    // Fetched again, since the reference from the first run must not be used after a relaunch.
    engine::SettingsStore& second = engine::platform().settings();
    // launch() emptied the trace, so this covers the second run alone.
    EXPECT_EQ(trace.firstTime("pref OpenFirstTime 1"), -1) << "the defaults are written once";
    EXPECT_EQ(second.getInt("BgVolume"), 0);
    EXPECT_EQ(second.getInt("Vibratedevice"), 1);
    EXPECT_EQ(second.getInt("PlayFromSplashScreen"), 0) << "reset at every run";
    ASSERT_NE(music(), nullptr);
    EXPECT_FLOAT_EQ(music()->volume, 0) << "the next run starts silent";
}

TEST_F(StartupTest, AnUnreadableSettingsFileStartsFromTheFirstRunDefaults) {
    TempFolder data;
    {
        // The inner block closes the file, and so writes it out, before the app reads it.
        std::ofstream f(data.path / "settings.json");
        // The cut-off text holds the opposite of what is expected: with its "OpenFirstTime" the
        // defaults would be skipped, and with its "BgVolume" the music would be silent. So the
        // checks below also show that no part of the file was used.
        f << "{\"BgVolume\": 0, \"OpenFirstTime\": 1";  // cut off half-way
    }
    engine::clearLogHistory();
    launch(data.path);
    runUntil(0.5);
    bool logged = false;
    for (const auto& l : engine::logHistory())
        logged = logged || l.find("settings.json") != std::string::npos;
    EXPECT_TRUE(logged) << "the log names the file";
    engine::SettingsStore& s = engine::platform().settings();
    EXPECT_EQ(s.getInt("OpenFirstTime"), 1);
    EXPECT_EQ(s.getInt("BgVolume"), 1);
    EXPECT_EQ(s.getInt("Vibratedevice"), 1);
    EXPECT_FLOAT_EQ(LevelScreenEvent::instance->bgAudioSource->volume, 1);
}

}  // namespace

namespace {

// The content's contract with the transition: its smallest end scale, 3, covers the whole picture,
// on wide phones and squarish tablets alike: the whole screen, or on an upright phone the band
// the landscape picture is letterboxed to.
TEST(TransitionContentTest, TheCoverHidesTheWholeScreenOnEveryShape) {
    struct Shape {
        int w, h;
    };
    // Three landscape shapes, from very wide to nearly square, and one upright screen, where the
    // picture fills just a band.
    for (Shape s : {Shape{1920, 1080}, Shape{2400, 1080}, Shape{2048, 1536}, Shape{1080, 1920}}) {
        app::Options o;
        o.headless = true;
        o.screenWidth = s.w;
        o.screenHeight = s.h;
        std::string error;
        auto host = app::AppHost::create(o, &error);
        ASSERT_TRUE(host) << error;
        host->start();
        // One step lets the scene's components come alive, so that the instance is registered.
        host->step();
        ASSERT_TRUE(TransitionEffect::instance);
        TransitionEffect* fx = TransitionEffect::instance.get();
        // The wait below compares with time since launch, and one frame has already passed; the
        // extra 0.1 s makes up for it, so the circles have reached their end scale.
        fx->PlayEffectsTransition();
        while (engine::gameTime().unscaledTime() < fx->transitionTime + 0.1) host->step();
        engine::render::FrameImage frame;
        ASSERT_TRUE(engine::render::captureFrame(frame));
        // The topmost circle's colour everywhere, corners included.
        engine::Color top = fx->circlesArr[0]->getComponent<engine::Image>()->color;
        engine::Rect area = engine::ui::canvasArea();
        // The picture area is lower than the screen exactly when the screen is upright, which
        // proves that the letterbox case is really tested.
        EXPECT_EQ(area.h < float(s.h), s.w < s.h) << s.w << "x" << s.h;
        // Nine by nine points, from edge to edge, so corners and borders are sampled as well as
        // the middle.
        for (int gx = 0; gx <= 8; ++gx)
            for (int gy = 0; gy <= 8; ++gy) {
                // The last column falls one pixel past the edge, for example x = 1920 on a 1920
                // wide screen, and is pulled back to 1919.
                int x = std::min(s.w - 1, int(area.x + float(gx) * area.w / 8));
                // Limited by the bottom of the area rather than of the screen, because below the
                // band an upright phone shows no picture.
                int y = std::min(int(area.y + area.h) - 1, int(area.y + float(gy) * area.h / 8));
                engine::Color c = frame.at(x, y);
                EXPECT_NEAR(c.r, top.r, 0.02) << s.w << "x" << s.h << " at " << x << "," << y;
                EXPECT_NEAR(c.g, top.g, 0.02) << s.w << "x" << s.h << " at " << x << "," << y;
                EXPECT_NEAR(c.b, top.b, 0.02) << s.w << "x" << s.h << " at " << x << "," << y;
            }
    }
}

// A circle under a circle that hides the whole screen is left undrawn: at each moment of a cover
// and an uncover the frame is the same as with every circle drawn, and on a landscape screen a
// circle is left out at some of them (the whole screen's worth of filtering it would cost). On an
// upright phone the circles never reach the screen's far corners, and every one is drawn.
TEST(TransitionContentTest, ACircleIsLeftUndrawnOnlyWhereItCouldNotShow) {
    struct Shape {
        int w, h;
        bool someLeftOut;
    };
    for (Shape s : {Shape{1920, 1080, true}, Shape{2400, 1080, true}, Shape{1080, 2400, false}}) {
        app::Options o;
        o.headless = true;
        o.screenWidth = s.w;
        o.screenHeight = s.h;
        std::string error;
        auto host = app::AppHost::create(o, &error);
        ASSERT_TRUE(host) << error;
        host->start();
        host->step();
        ASSERT_TRUE(TransitionEffect::instance);
        TransitionEffect* fx = TransitionEffect::instance.get();
        std::vector<engine::Image*> images;
        for (auto& c : fx->circlesArr) images.push_back(c->getComponent<engine::Image>());
        int leftOut = 0;
        auto check = [&](const char* when) {
            engine::render::FrameImage culled, whole;
            ASSERT_TRUE(engine::render::captureFrame(culled));
            std::vector<bool> drawn;
            for (engine::Image* im : images) {
                drawn.push_back(im->enabled());
                leftOut += im->enabled() ? 0 : 1;
                im->setEnabled(true);
            }
            ASSERT_TRUE(engine::render::captureFrame(whole));
            for (size_t i = 0; i < images.size(); ++i) images[i]->setEnabled(drawn[i]);
            EXPECT_TRUE(culled.rgba == whole.rgba) << s.w << "x" << s.h << " " << when;
        };
        auto runFor = [&](double seconds) {
            const double end = engine::gameTime().unscaledTime() + seconds;
            while (engine::gameTime().unscaledTime() < end - 1e-9) host->step();
        };
        fx->PlayEffectsTransition();
        runFor(0.2);
        check("a fifth of the way into the cover");
        runFor(0.2);
        check("the largest circle covers, the others grow as rings");
        runFor(0.2);
        check("covered");
        fx->PlayEffectsTransitionReverse();
        for (int frames : {1, 3, 6, 12}) {
            for (int i = 0; i < frames; ++i) host->step();
            check("shrinking");
        }
        EXPECT_EQ(leftOut > 0, s.someLeftOut) << s.w << "x" << s.h;
        runFor(0.6);
        for (engine::Image* im : images) EXPECT_TRUE(im->enabled()) << "open again";
    }
}

}  // namespace

namespace {

// Every scene of ours loads with no content error (a misspelt field or method is one), and carries
// the objects other code and the scripts find by name.
TEST(SceneContentTest, OurScenesLoadCleanAndHaveTheirNamedObjects) {
    struct Case {
        const char* scene;
        std::vector<const char*> names;
    };
    const std::vector<Case> cases = {
        {"SplashScreen",
         {"GameController", "InputManager", "LevelScreenEvent", "EventLog", "SplashSkip",
          "TransitionCanvas"}},
        {"Train_English",
         {"Main Camera", "CanvasTrain", "SoundManager", "CheckFlashScreen", "AllTrainSound"}},
        {"PlayScreen", {}},
        {"PlayScreenAlphabet", {}},
        {"PlayScreenNumbers", {}},
        {"SpinnerScene", {}},
        {"TimelineScene", {}},
    };
    app::Options o;
    o.headless = true;
    std::string error;
    // Created but not started: it supplies the content folder, and the scene files are then loaded
    // one by one.
    auto host = app::AppHost::create(o, &error);
    ASSERT_TRUE(host) << error;
    for (const Case& c : cases) {
        // Cleared for each scene, so the first log line shown on failure belongs to the scene
        // being loaded.
        engine::clearLogHistory();
        // A scene of its own, outside the running world, which is discarded at the end of the
        // pass.
        engine::Scene scene(c.scene);
        int errors = 0;
        const auto file =
            (host->contentDir() / "scenes" / (std::string(c.scene) + ".json")).string();
        ASSERT_TRUE(engine::assets::loadSceneFile(file, scene, &errors)) << c.scene;
        EXPECT_EQ(errors, 0) << c.scene << ": "
                             << (engine::logHistory().empty() ? "" : engine::logHistory().front());
        for (const char* n : c.names) {
            bool found = false;
            // Walks the tree by hand because the world's finder skips inactive objects, and
            // "AllTrainSound" is one. It is a std::function so that the lambda can call itself.
            std::function<void(const engine::Object&)> walk = [&](const engine::Object& x) {
                found = found || x.name() == n;
                for (auto& ch : x.children()) walk(*ch);
            };
            for (auto& r : scene.roots()) walk(*r);
            EXPECT_TRUE(found) << c.scene << " has no " << n;
        }
    }
}

}  // namespace

namespace {

TEST_F(StartupTest, TheTransitionCanvasOutlivesTheSplashAndPlaysItsOpeningState) {
    launch();
    // Past the 4 s minimum, so the skip ends the splash at once and it is gone by 5.0.
    runUntil(4.2);
    skip();
    runUntil(5.0);
    ASSERT_FALSE(splashLoaded());
    // The canvas comes from the splash scene, so finding it after the unload shows that it was
    // kept alive.
    engine::Object* canvas = host->world().find("TransitionCanvas");
    ASSERT_NE(canvas, nullptr);
    auto* loader = canvas->getComponent<LoadAnimation>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->returnAnim);
    loader->playReturnAnimation();
    // The state changes within the call, before any frame is stepped.
    EXPECT_EQ(loader->returnAnim->currentState(), "TransitionOpen");
    // 0.6 s is enough for the opening to play out and the animator to return to rest by itself.
    runUntil(5.6);
    EXPECT_EQ(loader->returnAnim->currentState(), "Idle")
        << "back to rest when the opening has played";
}

}  // namespace
