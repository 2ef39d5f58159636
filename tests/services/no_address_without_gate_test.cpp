// No outside address opens, and no share sheet, without a passed parent gate: the real app is
// started from each of its scenes and every control a finger can reach is tapped in turn (then
// every control at all, reachable or not, and the keys), while the trace is watched. Every
// `url` or `share` line must be paid for by a passed verdict of the gate. At the end the gate is
// answered on purpose once, so the watch is seen to catch what it is meant to.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_host.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "services/gate_fixture.h"
#include "services/validate_scripts_train_scene.h"
#include "shell/category.h"
#include "shell/home_screen.h"
#include "shell/input_manager.h"
#include "support/real_content.h"

namespace {

struct Start {
    const char* name;
    // Brings a freshly started app to the scene the walk begins on.
    std::function<void(struct Walk&)> reach;
};

struct Walk {
    std::unique_ptr<app::AppHost> host;
    engine::TraceSink previous;
    int opened = 0;      // url and share lines
    int violations = 0;  // of them, the ones no passed verdict paid for
    std::vector<std::string> unpaid;
    std::set<std::string> scenes;
    std::set<const engine::Button*> tapped;
    std::set<std::string> tappedNames;
    int taps = 0;

    explicit Walk(const std::string& platform) {
        previous = engine::setTraceSink([this](std::string_view line) {
            std::string_view rest = line;
            if (rest.rfind("url ", 0) == 0 || rest.rfind("share ", 0) == 0) {
                ++opened;
                if (opened > passed()) {
                    ++violations;
                    unpaid.emplace_back(line);
                }
            }
            if (rest.rfind("scene load ", 0) == 0) {
                std::string_view name = rest.substr(11);
                scenes.emplace(name.substr(0, name.find(' ')));
            }
        });
        app::Options options;
        options.headless = true;
        options.contentDir = realContent();
        options.platform = platform;
        std::string error;
        host = app::AppHost::create(options, &error);
        EXPECT_TRUE(host) << error;
        host->start();
    }
    ~Walk() {
        host.reset();
        engine::setTraceSink(previous);
    }

    int passed() const {
        ValidateScriptsTrainScene* gate = ValidateScriptsTrainScene::instance.get();
        return gate ? gate->passedCount : 0;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host->step();
    }
    bool until(const std::function<bool()>& cond, double seconds = 40) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (cond()) return true;
            host->step();
        }
        return cond();
    }
    // A tap, and time for what it starts (the gate's verdict, a transition) to run.
    void tap(engine::Button* b, int after = 13) {
        tapped.insert(b);
        tappedNames.insert(b->object().name());
        ++taps;
        b->click();
        frames(after);
    }
    // Taps every reachable control not tapped yet, until no new one appears (or the cap).
    void tapReachable(int cap) {
        for (bool more = true; more && taps < cap;) {
            more = false;
            for (engine::Button* b : engine::world().findObjectsOfType<engine::Button>()) {
                if (tapped.count(b) || !b->object().activeInHierarchy() || !b->interactable)
                    continue;
                tap(b);
                more = true;
                break;  // what is reachable has changed
            }
        }
    }
    // Then every control that exists, reachable or not, and the keys.
    void tapAll() {
        std::vector<engine::Ref<engine::Button>> all;
        for (engine::Button* b : engine::world().findObjectsOfType<engine::Button>(true))
            all.emplace_back(b);
        for (auto& b : all)
            if (b) tap(b.get(), 2);
        for (engine::Key k : {engine::Key::Escape, engine::Key::Space, engine::Key::S}) {
            engine::eventSystem().keyDown(k);
            frames(1);
            engine::eventSystem().keyUp(k);
            frames(24);
        }
    }
};

void reachHome(Walk& w) {
    ASSERT_TRUE(w.until([] {
        return HomeScreen::Get().Ready() && InputManager::instance &&
               InputManager::instance->isCanInput();
    }));
}

void reachLesson(Walk& w, Category::CategoryType k, const char* scene) {
    reachHome(w);
    HomeScreen::Get().SwitchToTrain(static_cast<int>(k));
    ASSERT_TRUE(w.until([] { return InputManager::instance->isCanInput(); }));
    HomeScreen::Get().OpenWagon(0);
    ASSERT_TRUE(w.until([scene] {
        auto* s = engine::world().scenes().activeScene();
        return s && s->name() == scene && InputManager::instance->isCanInput();
    })) << scene;
}

struct WalkCase {
    const char* platform;
    Start start;
    std::vector<const char*> controls;  // must be among the controls tapped
};

struct NoAddressWithoutGate : ::testing::TestWithParam<WalkCase> {};

TEST_P(NoAddressWithoutGate, EveryControlOpensNothingWithoutAPassedGate) {
    const WalkCase& c = GetParam();
    Walk w(c.platform);
    // The splash's own controls first.
    w.frames(2);
    w.tapReachable(3);
    c.start.reach(w);
    w.tapReachable(250);
    w.tapAll();
    EXPECT_EQ(w.violations, 0) << (w.unpaid.empty() ? "" : w.unpaid.front());
    EXPECT_TRUE(w.scenes.count(c.start.name)) << c.start.name;
    for (const char* control : c.controls) EXPECT_TRUE(w.tappedNames.count(control)) << control;

    // The watch itself: a gate answered on purpose opens one address, paid for.
    ValidateScriptsTrainScene* gate = ValidateScriptsTrainScene::instance.get();
    ASSERT_NE(gate, nullptr);
    // The walk's taps may have run into the pause after wrong answers: it ends first.
    ASSERT_TRUE(w.until([gate] { return !gate->isPaused(); }, 500));
    const int before = w.opened;
    ValidateScriptsTrainScene::OpenFor(ValidateScriptsTrainScene::kTerms);
    gatetest::key(*gate, gatetest::answerOf(*gate));
    EXPECT_EQ(w.opened, before + 1);
    EXPECT_EQ(w.violations, 0);
    std::printf("from %s (%s): %zu scenes, %zu distinct controls, %d taps\n", c.start.name,
                c.platform, w.scenes.size(), w.tappedNames.size(), w.taps);
}

void reachTimeline(Walk& w) {
    reachLesson(w, Category::CategoryType::none, "SpinnerScene");
    engine::world().scenes().loadSceneAsync("TimelineScene", engine::LoadMode::Additive);
    w.frames(30);
}

const std::vector<const char*> kHomeControls = {
    "SplashSkip", "SettingsButton", "HomeRate",      "Rate",         "Share",    "Privacy",
    "Terms",      "MusicToggle",    "VibrateToggle", "SettingsBack", "GateKey0", "GateKey9",
    "GateErase",  "GateClose",      "RateNow",       "RateLater"};

// Android has a store page for every gated action; the desktop walks its home screen too.
INSTANTIATE_TEST_SUITE_P(
    Scenes, NoAddressWithoutGate,
    ::testing::Values(
        WalkCase{"android", {"Train_English", reachHome}, kHomeControls},
        WalkCase{"desktop", {"Train_English", reachHome}, kHomeControls},
        WalkCase{"android",
                 {"PlayScreen",
                  [](Walk& w) { reachLesson(w, Category::CategoryType::words, "PlayScreen"); }},
                 {"BackButton", "NextButton", "RestartButton"}},
        WalkCase{"android",
                 {"PlayScreenAlphabet",
                  [](Walk& w) {
                      reachLesson(w, Category::CategoryType::CapitalABCD, "PlayScreenAlphabet");
                  }},
                 {"BackButton"}},
        WalkCase{
            "android",
            {"PlayScreenNumbers",
             [](Walk& w) { reachLesson(w, Category::CategoryType::numbers, "PlayScreenNumbers"); }},
            {"BackButton"}},
        WalkCase{"android",
                 {"SpinnerScene",
                  [](Walk& w) { reachLesson(w, Category::CategoryType::none, "SpinnerScene"); }},
                 {"SpinnerBack", "SpinnerReset"}},
        WalkCase{"android", {"TimelineScene", reachTimeline}, {"TimelineBack"}}),
    [](const auto& info) {
        return std::string(info.param.start.name) + "_" + info.param.platform;
    });

}  // namespace
