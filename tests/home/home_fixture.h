// Shared set-up of the home-screen tests: a fresh world with the app's shared services (input
// gate, named sounds, the circle transition, analytics on, the home context), the home camera and
// a camera canvas like the home scene's, and builders for trains made in code: a scroll view whose
// content is an engine and N wagons laid out in a row, in either kind's car structure.
//
// Geometry: the screen is 1920 x 1080, the canvas 1920 x 1080 units drawn through an orthographic
// camera of size 5.4 at x = 0, so one canvas unit is 0.01 world units and the view spans world x
// -9.6 .. 9.6. The reference point sits on the right edge (world x 9.6). A train's content is
// anchored at the view's left edge with its pivot on its left side: content x 0 puts the engine's
// left side on the screen's left edge. The engine is 300 units wide, a wagon 200, 20 apart.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/motion/rig.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/motion/state_animator.h"
#include "engine/ui/ui.h"
#include "home/character_animation.h"
#include "home/level_manager.h"
#include "home/scriptable_categories.h"
#include "home/train_scroll.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell/shell_fixture.h"
#include "shell/sound_manager.h"
#include "shell/transition_effect.h"

namespace hometest {

using engine::Object;
using engine::Vec2;

constexpr float kEngineWidth = 300;
constexpr float kWagonWidth = 200;
constexpr float kSpacing = 20;
constexpr float kEdge = 9.6f;  // world x of the right edge of the view
constexpr float kT = 0.5f;     // the transition's length

struct TrainSpec {
    std::string name = "Train";
    int wagons = 5;
    bool buttonTrain = false;
    std::vector<std::string> labels;      // txt_wegonArr
    bool numbered = false;                // _isTrainType[2]
    bool spinner = false;                 // isSpinner
    std::vector<std::string> categories;  // nameOfCategoriesArr
    float x = 0;                          // the content's anchored x
    bool contentActive = true;
    int extraBox = 0;
    float y = 0;  // the scroll view's anchored y
};

// One second of silence, looping: a source that reads as playing once started.
inline engine::AudioClip silence(const std::string& path) {
    return engine::AudioClip::fromSamples(path, 8000, 1, std::vector<std::int16_t>(8000, 0));
}

struct HomeTest : ShellTest {
    TraceCapture trace;
    Object* camera = nullptr;
    Object* canvas = nullptr;
    Object* reference = nullptr;
    Object* loading = nullptr;
    Object* soundsRoot = nullptr;
    InputManager* gate = nullptr;
    TransitionEffect* fx = nullptr;
    LevelScreenEvent* context = nullptr;
    ScriptableCategories* holder = nullptr;
    std::vector<Object*> circles;

    HomeTest() {
        engine::Screen::set(1920, 1080, 160);
        for (const char* s :
             {"PlayScreen", "PlayScreenAlphabet", "PlayScreenNumbers", "SpinnerScene"})
            scenes[s] = [](engine::Scene&) {};
        stage();
        services();
        homeCanvas();
    }
    ~HomeTest() override { engine::Screen::set(1920, 1080, 160); }

    static Object* rectObject(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
        Object* o = Object::create(name, parent);
        engine::RectData& r = o->rect();
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return o;
    }

    engine::AudioSource* source(const std::string& name, bool loop = false) {
        Object* o = Object::create(name, soundsRoot);
        auto* s = o->addComponent<engine::AudioSource>();
        s->playOnAwake = false;
        s->loop = loop;
        s->clip = silence("sfx/" + name);
        return s;
    }

    void services() {
        gate = Object::create("InputManager")->addComponent<InputManager>();
        soundsRoot = Object::create("Sounds");
        auto* sounds = soundsRoot->addComponent<SoundManager>();
        for (const char* n :
             {"WordSelect", "NumberClick", "SettingButtonClick", "SettingClick", "PopUpClose"})
            sounds->allsoundsArr.push_back({n, source(n)});

        Object* fxRoot = Object::create("Transition");
        for (int i = 0; i < 3; ++i) {
            Object* c = Object::create("Circle" + std::to_string(i), fxRoot);
            c->setLocalScale({0, 0, 0});
            circles.push_back(c);
        }
        loading = Object::create("Loading", fxRoot);
        loading->setActive(false);
        fx = fxRoot->addComponent<TransitionEffect>();
        for (Object* c : circles) fx->circlesArr.emplace_back(c);
        fx->transitionTime = kT;
        fx->loadingObj = loading;

        Object::create("EventLog")->addComponent<EventLog>()->enableAnalytics = true;
        context = Object::create("LevelScreenEvent")->addComponent<LevelScreenEvent>();
        holder = Object::create("ScriptableCategories")->addComponent<ScriptableCategories>();
    }

    void homeCanvas() {
        camera = Object::create("Main Camera");
        camera->setTag("MainCamera");
        auto* cam = camera->addComponent<engine::Camera>();
        cam->orthographicSize = 5.4f;
        canvas = Object::create("CanvasTrain");
        canvas->rect();
        auto* cv = canvas->addComponent<engine::Canvas>();
        cv->renderMode = engine::Canvas::CameraSpace;
        cv->worldCamera = cam;
        auto* scaler = canvas->addComponent<engine::CanvasScaler>();
        scaler->referenceResolution = {1920, 1080};
        scaler->matchWidthOrHeight = 0.5f;
        canvas->addComponent<engine::GraphicRaycaster>();
        reference = rectObject("RightEdge", canvas, {960, 0}, {10, 10});
    }

    engine::CanvasScaler* scaler() const { return canvas->getComponent<engine::CanvasScaler>(); }

    // A car of the row with an image (what a finger hits).
    static Object* car(Object* content, const std::string& name, float width) {
        Object* o = rectObject(name, content, {}, {width, 150});
        o->addComponent<engine::Image>();
        return o;
    }
    static void wheels(Object* part, int n) {
        const char* names[] = {"ImgWheel", "ImgWheel1", "ImgWheel2"};
        for (int i = 0; i < n; ++i) rectObject(names[i], part, {float(i) * 40 - 40, -60}, {30, 30});
    }

    TrainScroll* makeTrain(const TrainSpec& spec) {
        Object* view = rectObject(spec.name, canvas, {0, spec.y}, {0, 300});
        view->rect().anchorMin = {0, 0.5f};
        view->rect().anchorMax = {1, 0.5f};
        // No graphic of its own: the trains lie on top of each other, so only the cars (of the
        // train whose content is active) catch a finger, and their drags go up to the scroll view.
        auto* scroll = view->addComponent<engine::ScrollRect>();
        scroll->vertical = false;
        scroll->inertia = false;
        scroll->movementType = engine::ScrollRect::Unrestricted;
        // The category-button train is authored not draggable until it has driven in.
        if (spec.buttonTrain) scroll->setEnabled(false);

        Object* content = rectObject("Content", view, {spec.x, 0}, {100, 300});
        content->rect().anchorMin = content->rect().anchorMax = {0, 0.5f};
        content->rect().pivot = {0, 0.5f};
        auto* row = content->addComponent<engine::RowLayout>();
        row->spacing = kSpacing;
        row->childAlignment = engine::RowLayout::MiddleLeft;
        content->addComponent<engine::ContentSizeFitter>()->horizontalFit =
            engine::ContentSizeFitter::PreferredSize;
        scroll->content = content;

        Object* eng = car(content, "Engine", kEngineWidth);
        if (spec.buttonTrain) {
            wheels(rectObject("Wheels", eng, {}, {300, 150}), 3);
            rectObject("Cab", eng, {}, {100, 100});
        } else {
            rectObject("Cab", eng, {}, {100, 100});
            wheels(rectObject("Wheels", eng, {}, {300, 150}), 3);
        }
        auto* horn = eng->addComponent<engine::AudioSource>();
        horn->playOnAwake = false;
        horn->clip = silence("sfx/horn_" + spec.name);

        for (int i = 1; i <= spec.wagons; ++i) {
            Object* w = car(content, "Wagon" + std::to_string(i), kWagonWidth);
            if (spec.buttonTrain) {
                rectObject("ImgChar", w, {}, {100, 100});
                wheels(rectObject("Wheels", w, {}, {200, 150}), 2);
            } else {
                Object* part = rectObject("Part", w, {}, {200, 150});
                wheels(part, 2);
                auto* t =
                    rectObject("TxtDisplay", part, {}, {180, 80})->addComponent<engine::Text>();
                t->text = "?";
            }
        }
        for (int i = 0; i < spec.extraBox; ++i) car(content, "Extra" + std::to_string(i), 50);
        content->setActive(spec.contentActive);

        auto* train = view->addComponent<TrainScroll>();
        train->isTakeTrainAgainOrigionalSpace = spec.buttonTrain;
        train->extraBox = spec.extraBox;
        train->txt_wegonArr = spec.labels;
        train->_isTrainType = {TrainFlag{false}, TrainFlag{false}, TrainFlag{spec.numbered}};
        train->isSpinner = spec.spinner;
        train->nameOfCategoriesArr = spec.categories;
        train->trainAudioSource = source("Run_" + spec.name, true);
        train->maxPitchValue = 1.5f;
        train->maxSpeedOfTrain = 10;
        train->speedOfLerp = 5;
        train->_multiPlayer = 1;
        train->_slowValue = 2;
        train->_uiCanvasScale = scaler();
        train->_trainAnimaitonCurve = engine::AnimationCurve::linear(0, 0, 1, 1);
        train->_timeForOutTrain = 1;
        return train;
    }

    static Object* contentOf(TrainScroll* t) { return t->contentRect.get(); }
    // Car i as authored (0 the engine), wherever the endless scroll has moved it in the row.
    static Object* carOf(TrainScroll* t, int i) {
        return contentOf(t)->find(i == 0 ? std::string("Engine") : "Wagon" + std::to_string(i));
    }

    // A car of the train whose centre is on the screen, away from the edges.
    static Object* carInView(TrainScroll* t) {
        for (auto& ch : contentOf(t)->children()) {
            Vec2 c = centreOf(ch.get());
            if (ch->activeSelf() && c.x > 300 && c.x < 1620) return ch.get();
        }
        return nullptr;
    }

    // Scrolls the train so that `car` is in the middle of the screen (one canvas unit is one
    // pixel here), and lets the endless scroll settle.
    void centre(TrainScroll* t, Object* car) {
        Object* content = contentOf(t);
        const float dx = 960 - centreOf(car).x;
        content->setAnchoredPosition(content->anchoredPosition() + Vec2{dx, 0});
        frames(2);
    }

    // ---- Fingers ----
    static Vec2 centreOf(Object* o) { return engine::ui::screenRect(*o).center(); }
    void tap(Object* o) {
        Vec2 p = centreOf(o);
        engine::eventSystem().pointerDown(0, p);
        frame();
        engine::eventSystem().pointerUp(0, p);
        frame();
    }
    // Finger down on `o`, moved by dx screen pixels over `steps` frames, then lifted.
    void drag(Object* o, float dx, int steps = 20) {
        Vec2 a = centreOf(o);
        engine::eventSystem().pointerDown(0, a);
        frame();
        for (int i = 1; i <= steps; ++i) {
            engine::eventSystem().pointerMove(0, a + Vec2{dx * float(i) / float(steps), 0});
            frame();
        }
        engine::eventSystem().pointerUp(0, a + Vec2{dx, 0});
        frame();
    }

    // ---- Trace ----
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : trace.lines) n += l.line == line;
        return n;
    }
    bool has(const std::string& line) const { return count(line) > 0; }
    int countStarting(const std::string& prefix) const {
        return int(trace.starting(prefix).size());
    }
    // Index of the first line equal to `line` in the trace, or -1.
    int indexOf(const std::string& line) const {
        for (size_t i = 0; i < trace.lines.size(); ++i)
            if (trace.lines[i].line == line) return int(i);
        return -1;
    }
};

// The whole switcher: the category-button train, nine category trains (index = CategoryType) and
// LevelManager. Train 0 (numbers) has 20 wagons numbered by itself; words (3) are labelled with
// "X-rays" and "Yum-Yum" among them; play games (8) is a spinner train with categories.
struct SwitcherTest : HomeTest {
    TrainScroll* buttons = nullptr;
    std::vector<TrainScroll*> trains;
    std::vector<CharacterAnimation*> characters;
    LevelManager* switcher = nullptr;
    engine::StateAnimator* panel = nullptr;

    static constexpr float kD = 1.0f;      // departure and arrival
    static constexpr float kN = 0.5f;      // departure start to the next arrival's start
    static constexpr float kArrive = 100;  // content x of an arrived train

    // Which train, if any, is authored on screen, and where the trains are authored (train 0's
    // position becomes the parking position of all).
    int authoredOnScreen = -1;
    float authoredX = 2500;

    void build() {
        TrainSpec b;
        b.name = "CategoryButtons";
        b.buttonTrain = true;
        b.wagons = 9;
        b.y = -350;
        buttons = makeTrain(b);
        buttons->_backSideValue = -200;

        for (int k = 0; k < Category::kCategoryCount; ++k) {
            TrainSpec s;
            s.name = "Train" + std::to_string(k);
            s.x = authoredX;
            s.contentActive = k == authoredOnScreen;
            s.y = 100;
            switch (k) {
                case 0:
                    s.wagons = 20;
                    s.numbered = true;
                    break;
                case 3:
                    s.labels = {"Apple", "X-rays", "Yum-Yum", "Zebra"};
                    break;
                case 8:
                    s.labels = {"Shapes", "Fruits", "Vegetables", "Colors"};
                    s.categories = {"Shapes", "Fruits",           "Vegetables",
                                    "Colors", "CapitalAlphabets", "Numbers"};
                    s.spinner = true;
                    break;
                default:
                    s.labels = {"One", "Two", "Three", "Four", "Five"};
            }
            s.wagons = s.numbered ? s.wagons : int(s.labels.size());
            trains.push_back(makeTrain(s));
        }

        engine::Rig rig = engine::makeRig(engine::Json::parse(R"({"bones": [{"name": "root"}],
                "slots": [{"name": "body", "bone": "root", "attachment": "b",
                           "attachments": {"b": {"shape": "rect", "size": [10, 10]}}}],
                "animations": {"Idle": {"duration": 1}, "Cheer": {"duration": 1},
                               "Tap1": {"duration": 1}, "Tap2": {"duration": 1}}})"),
                                          "test/rider");
        Object* boxes = rectObject("Boxes", canvas, {0, 400}, {1800, 100});
        std::vector<engine::Ref<Object>> boxArr;
        for (int k = 0; k < Category::kCategoryCount; ++k) {
            Object* box = rectObject("Category_" + Category::Name(Category::CategoryType(k)), boxes,
                                     {}, {100, 100});
            Object* imgChar = rectObject("ImgChar", box, {}, {100, 100});
            Object* figure = rectObject("Rider", imgChar, {}, {100, 100});
            auto* g = figure->addComponent<engine::SkeletonGraphic>();
            g->initialize(rig);
            auto* c = figure->addComponent<CharacterAnimation>();
            c->allanimationsArr = {"Idle", "Cheer"};
            c->playrandomanimationsArr = {"Tap1", "Tap2"};
            c->_emotionsAnimationTime = 2;
            characters.push_back(c);
            boxArr.emplace_back(box);
        }

        Object* settings = Object::create("SettingsPanel");
        panel = settings->addComponent<engine::StateAnimator>();
        panel->states.resize(2);
        panel->states[0].name = "close";
        panel->states[1].name = "open";

        switcher = Object::create("LevelManager")->addComponent<LevelManager>();
        for (TrainScroll* t : trains) switcher->categoryscrollsArr.emplace_back(t->gameObject());
        switcher->boxArr = boxArr;
        switcher->downTrainContentTF = contentOf(buttons);
        switcher->_referencePosTF = reference;
        switcher->_timeToComeOnScreenProperPosition = kD;
        switcher->_nextTrainComeOnScreenTime = kN;
        switcher->_trainAnimaitonCurve = engine::AnimationCurve::linear(0, 0, 1, 1);
        switcher->_startPosOfContent = kArrive;
        switcher->_settingPenalAnim = panel;
        frames(2);  // starts, parking and the first layout
    }

    // Runs until the gate has opened (at most `limit` seconds).
    void untilInputOpen(double limit = 5) {
        double end = now() + limit;
        while (!gate->isCanInput() && now() < end) frame();
    }
    // A first switch that has finished: train k arrived and input is open.
    void arrive(int k) {
        untilInputOpen();
        switcher->OnClickCategory(k);
        untilInputOpen();
    }
};

}  // namespace hometest
