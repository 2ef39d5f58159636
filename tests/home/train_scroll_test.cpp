// One train on its own: what it collects at start, its labels and buttons, how speed drives pitch,
// volume, wheels and wind, and the category-button train's arrival after the splash.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/motion/particle_system.h"
#include "engine/motion/tween.h"
#include "engine/ui/endless_scroll.h"
#include "home_fixture.h"
#include "services/push_notification.h"
#include "shell/game_controller.h"

using namespace hometest;
using engine::Object;

namespace {

struct TrainTest : HomeTest {};

engine::Text* labelText(TrainScroll* t, int wagon) {
    return HomeTest::carOf(t, wagon)->find("Part/TxtDisplay")->getComponent<engine::Text>();
}

TEST_F(TrainTest, ATrainOfTwentyCarsNumbersItsWagonsOneToNineteen) {
    TrainSpec s;
    s.wagons = 19;
    s.numbered = true;
    TrainScroll* t = makeTrain(s);
    frame();
    ASSERT_EQ(t->child, 20);
    std::vector<std::string> want;
    for (int i = 1; i <= 19; ++i) want.push_back(std::to_string(i));
    EXPECT_EQ(t->txt_wegonArr, want);
    for (int i = 1; i <= 19; ++i) EXPECT_EQ(labelText(t, i)->text, want[size_t(i - 1)]) << i;
}

TEST_F(TrainTest, AuthoredLabelsGoOntoTheWagonsAndAShortListIsAContentError) {
    TrainSpec s;
    s.wagons = 3;
    s.labels = {"Apple", "X-rays", "Yum-Yum"};
    TrainScroll* full = makeTrain(s);
    s.name = "Short";
    s.labels = {"Cat"};
    TrainScroll* shorter = makeTrain(s);
    engine::clearLogHistory();
    frame();
    const std::vector<std::string> want = {"Apple", "X-rays", "Yum-Yum"};
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(labelText(full, i)->text, want[size_t(i - 1)]) << i;
    EXPECT_EQ(labelText(shorter, 1)->text, "Cat");
    EXPECT_EQ(labelText(shorter, 2)->text, "?")
        << "a wagon without a label keeps its authored text";
    bool reported = false;
    for (auto& l : engine::logHistory())
        reported |= l.find("Short") != std::string::npos &&
                    l.find("1 labels for 3 wagons") != std::string::npos;
    EXPECT_TRUE(reported);
}

// Both kinds read their cars by child position: the wheel list is the engine's three wheels, then
// two per wagon, in car order; trailing extra boxes are not cars.
TEST_F(TrainTest, StartCollectsCarsWheelsAndButtonsForBothKinds) {
    struct Case {
        const char* what;
        bool buttonTrain;
        int engineWheelChild, wagonWheelChild;
    };
    for (const Case& c :
         {Case{"category train", false, 1, 0}, Case{"category-button train", true, 0, 1}}) {
        TrainSpec s;
        s.name = c.what;
        s.wagons = 4;
        s.extraBox = 2;
        s.labels = {"a", "b", "c", "d"};
        s.buttonTrain = c.buttonTrain;
        TrainScroll* t = makeTrain(s);
        frame();
        EXPECT_EQ(t->child, 5) << c.what;
        ASSERT_EQ(t->allcomponentsArr.size(), 7u) << c.what;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(t->allcomponentsArr[size_t(i)].get(), contentOf(t)->child(i))
                << c.what << " " << i;
        ASSERT_EQ(t->wheelsArr.size(), 11u) << c.what;
        Object* engineWheels = carOf(t, 0)->child(c.engineWheelChild);
        EXPECT_EQ(t->wheelsArr[0].get(), engineWheels->find("ImgWheel")) << c.what;
        EXPECT_EQ(t->wheelsArr[1].get(), engineWheels->find("ImgWheel1")) << c.what;
        EXPECT_EQ(t->wheelsArr[2].get(), engineWheels->find("ImgWheel2")) << c.what;
        for (int w = 1; w <= 4; ++w) {
            Object* part = carOf(t, w)->child(c.wagonWheelChild);
            EXPECT_EQ(t->wheelsArr[size_t(1 + 2 * w)].get(), part->find("ImgWheel"))
                << c.what << " wagon " << w;
            EXPECT_EQ(t->wheelsArr[size_t(2 + 2 * w)].get(), part->find("ImgWheel1"))
                << c.what << " wagon " << w;
        }
        EXPECT_NE(carOf(t, 0)->getComponent<engine::Button>(), nullptr)
            << c.what << ": the engine is a button";
        if (c.buttonTrain) {
            EXPECT_TRUE(t->buttonsArr.empty());
        } else {
            ASSERT_EQ(t->buttonsArr.size(), 4u);
            for (int w = 1; w <= 4; ++w)
                EXPECT_EQ(t->buttonsArr[size_t(w - 1)]->gameObject(), carOf(t, w));
        }
        Object::destroyImmediate(t->gameObject());
    }
}

TEST_F(TrainTest, TheEngineIsAButtonThatPlaysTheEngineSound) {
    TrainSpec s;
    s.labels = {"a", "b", "c", "d", "e"};
    TrainScroll* t = makeTrain(s);
    frames(2);
    tap(carOf(t, 0));
    EXPECT_TRUE(carOf(t, 0)->getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_TRUE(has("play \"sfx/horn_Train\""));
    EXPECT_TRUE(gate->isCanInput()) << "the engine opens no lesson";
}

// The play-games train's last wagon is a placeholder: a tap opens nothing, but the child hears the
// tap and sees the wagon wiggle, and the gate stays open.
TEST_F(TrainTest, TheLastWagonOfASpinnerTrainAnswersATapButOpensNothing) {
    TrainSpec s;
    s.labels = {"Shapes", "Fruits", "Colors"};
    s.wagons = 3;
    s.spinner = true;
    TrainScroll* t = makeTrain(s);
    frames(2);
    Object* soon = t->buttonsArr.back()->gameObject();
    tap(carOf(t, 3));
    EXPECT_EQ(count("sound WordSelect"), 1);
    EXPECT_TRUE(engine::tween::isTweening(soon)) << "the wagon wiggles";
    EXPECT_TRUE(gate->isCanInput());
    EXPECT_TRUE(t->nameOfLoadObject.empty()) << "nothing opens";
    run(1);
    EXPECT_NEAR(soon->localEuler().z, 0, 0.01) << "and comes back upright";
    tap(carOf(t, 2));
    EXPECT_EQ(count("sound WordSelect"), 2) << "the others still open";
    EXPECT_EQ(t->nameOfLoadObject, "Fruits");
}

// Moves the content by dx units in each of `n` frames, as a finger or a glide would.
void slide(HomeTest& h, TrainScroll* t, float dx, int n) {
    Object* content = HomeTest::contentOf(t);
    for (int i = 0; i < n; ++i) {
        content->setAnchoredPosition(content->anchoredPosition() + Vec2{dx, 0});
        h.frame();
    }
}

// What the train does with its content's movement per frame (maxSpeedOfTrain 10, maxPitchValue
// 1.5, speedOfLerp 5, _multiPlayer 1, _slowValue 2, the small wheels 0.8 a unit of speed, wind
// 0.5 a unit limited to 3).
TEST_F(TrainTest, MovementDrivesWheelsWindPitchAndVolume) {
    struct Case {
        const char* what;
        float dx;  // content movement per frame (negative: to the left)
        bool moving;
    };
    const Case cases[] = {
        {"at rest", 0, false},
        {"creeping left under half a unit", -0.4f, false},
        {"creeping right under half a unit", 0.45f, false},
        {"left", -0.6f, true},
        {"right", 0.6f, true},
        {"flung left beyond full speed", -100, true},
        {"flung right beyond full speed", 100, true},
    };
    for (const Case& c : cases) {
        TrainSpec s;
        s.name = c.what;
        s.labels = {"a", "b", "c", "d", "e"};
        TrainScroll* t = makeTrain(s);
        auto* smoke = carOf(t, 0)->addComponent<engine::ParticleSystem>();
        smoke->externalForces = true;
        t->_particleEngineParticleSystem = smoke;
        Object* windObj = Object::create("Wind", carOf(t, 0));
        auto* wind = windObj->addComponent<engine::WindZone>();
        t->_windZoneObj = windObj;
        t->_multiplyerWindZone = 0.5f;
        t->maxValwindZoneSmoke = 3;
        frame();  // start
        engine::AudioSource* sound = t->trainAudioSource.get();
        sound->pitch = 0.7f;
        sound->volume = 0.9f;

        const int n = 12;
        slide(*this, t, c.dx, n);

        const float moved = -c.dx;  // previous x - x
        const float speed = moved;
        EXPECT_NEAR(t->speedOfScrollH, speed, 1e-4) << c.what;
        EXPECT_EQ(t->isTrainStop, !c.moving) << c.what;
        const float capped = std::min(std::fabs(speed), 10.0f);
        EXPECT_NEAR(t->_pinchValue, 1.5f * capped / 10, 1e-4) << c.what;
        if (std::fabs(speed) >= 10) {
            EXPECT_EQ(t->_pinchValue, 1.5f) << c.what << ": capped exactly";
        }

        // Both ease towards their targets by frame time x speedOfLerp, stopped or not.
        float pitch = 0.7f, volume = 0.9f;
        const float k = float(1.0 / 60) * 5;
        for (int i = 0; i < n; ++i) {
            pitch += (1.5f * capped / 10 - pitch) * k;
            volume += (capped / 10 - volume) * k;
        }
        EXPECT_NEAR(sound->pitch, pitch, 1e-4) << c.what;
        EXPECT_NEAR(sound->volume, volume, 1e-4) << c.what;
        EXPECT_LE(sound->volume, 1.0f) << c.what;

        // The big wheel turns by the movement x 2, every other wheel by the speed x 0.8.
        const float big = c.moving ? n * moved * 2 : 0;
        const float small = c.moving ? n * speed * 0.8f : 0;
        for (size_t w = 0; w < t->wheelsArr.size(); ++w)
            EXPECT_NEAR(t->wheelsArr[w]->localEuler().z, w == 2 ? big : small, 1e-2)
                << c.what << " wheel " << w;
        if (c.moving) {
            EXPECT_EQ(std::signbit(t->wheelsArr[0]->localEuler().z), c.dx > 0) << c.what;
        }

        EXPECT_EQ(smoke->externalForces, c.moving) << c.what;
        EXPECT_NEAR(wind->windMain, std::clamp(speed * 0.5f, -3.0f, 3.0f), 1e-4) << c.what;
        Object::destroyImmediate(t->gameObject());
    }
}

TEST_F(TrainTest, GetScaleBlendsWidthAndHeightByTheMatchFactor) {
    struct Case {
        float w, h, match, want;
    };
    const Vec2 ref{1920, 1080};
    for (const Case& c : {Case{1920, 1080, 0.5f, 1}, Case{3840, 2160, 0, 2}, Case{3840, 2160, 1, 2},
                          Case{2400, 1080, 0, 1.25f}, Case{2400, 1080, 1, 1},
                          Case{2400, 1080, 0.5f, std::sqrt(1.25f)}, Case{960, 2160, 0.5f, 1}}) {
        EXPECT_NEAR(TrainScroll::GetScale(c.w, c.h, ref, c.match), c.want, 1e-5)
            << c.w << "x" << c.h << " " << c.match;
        EXPECT_NEAR(LevelManager::GetScale(c.w, c.h, ref, c.match), c.want, 1e-5);
    }
}

TEST_F(TrainTest, SetScrolBarAtBringsAWagonButtonToAFixedPlace) {
    TrainSpec s;
    s.labels = {"a", "b", "c", "d", "e"};
    s.x = -50;
    TrainScroll* t = makeTrain(s);
    frames(2);
    const float wagonX = carOf(t, 4)->anchoredPosition().x;
    ASSERT_GT(wagonX, 500);
    t->SetScrolBarAt(3);
    EXPECT_FLOAT_EQ(contentOf(t)->anchoredPosition().x, -50 - wagonX + 500 + 400);
    EXPECT_FLOAT_EQ(contentOf(t)->anchoredPosition().y, 0);
}

// The category-button train closes input at start, waits for the splash (and 0.5 s more, unless
// the app opens content for a notification), drives to its place scaled to the screen, then
// opens input, can be dragged, and is endless.
TEST_F(TrainTest, TheCategoryButtonTrainDrivesInAfterTheSplash) {
    struct Case {
        const char* what;
        bool forNotification;
        double delayAfterDone;
    };
    for (const Case& c :
         {Case{"after the splash", false, 0.5}, Case{"for a notification", true, 0.0}}) {
        engine::Screen::set(2400, 1080, 160);  // scale sqrt(1.25) with match 0.5
        auto* gc = Object::create("GameController")->addComponent<GameController>();
        gc->setEnabled(false);  // its own start-up is not under test here
        PushNotification::Instance()->isOpenByPushNoti = c.forNotification;
        TrainSpec s;
        s.name = c.what;
        s.buttonTrain = true;
        s.wagons = 9;
        TrainScroll* t = makeTrain(s);
        t->_backSideValue = -300;
        frame();
        EXPECT_FALSE(gate->isCanInput()) << c.what;
        const float to = -300 * std::sqrt(1.25f);
        EXPECT_NEAR(t->_backSideValue, to, 1e-3) << c.what;

        if (!c.forNotification) {
            run(3);
            EXPECT_FLOAT_EQ(contentOf(t)->anchoredPosition().x, 0)
                << c.what << ": waits for the splash";
            EXPECT_FALSE(t->trainAudioSource->isPlaying()) << c.what;
            gc->isFlashScreenDone = true;
        }
        const double done = now();
        while (!t->trainAudioSource->isPlaying() && now() < done + 2) frame();
        const double rolling = now();
        EXPECT_NEAR(rolling - done, c.delayAfterDone, 1.5 / 60) << c.what;
        run(0.5);
        EXPECT_NEAR(contentOf(t)->anchoredPosition().x, to * 0.5f, std::fabs(to) * 0.03f)
            << c.what << ": half way";
        EXPECT_FALSE(gate->isCanInput()) << c.what;
        EXPECT_FALSE(t->_trainScrollRect->enabled()) << c.what;
        run(0.55);
        EXPECT_FLOAT_EQ(contentOf(t)->anchoredPosition().x, to) << c.what;
        EXPECT_TRUE(gate->isCanInput()) << c.what;
        EXPECT_TRUE(t->_trainScrollRect->enabled()) << c.what;
        EXPECT_NE(t->gameObject()->getComponent<engine::EndlessScroll>(), nullptr) << c.what;
        EXPECT_NEAR(trace.firstTime("gate open") - rolling, 1.0, 1.5 / 60)
            << c.what << ": input opens on arrival";
        Object::destroyImmediate(t->gameObject());
        Object::destroyImmediate(gc->gameObject());
        PushNotification::Instance()->isOpenByPushNoti = false;
        trace.lines.clear();
    }
}

// The trains' sound players are switched on a second after the splash is done, but the
// category-button train starts to drive in half a second after it: its running sound must be
// heard from the start of the drive, not a quarter of the way in.
TEST_F(TrainTest, TheCategoryButtonTrainIsHeardFromTheStartOfItsDriveIn) {
    auto* gc = Object::create("GameController")->addComponent<GameController>();
    gc->setEnabled(false);
    TrainSpec s;
    s.buttonTrain = true;
    s.wagons = 9;
    TrainScroll* t = makeTrain(s);
    Object* sounds = Object::create("AllTrainSound");
    t->trainAudioSource->object().setParent(sounds, false);
    sounds->setActive(false);  // as the start-up holds them during the splash
    frame();
    engine::clearLogHistory();
    gc->isFlashScreenDone = true;
    const float x0 = contentOf(t)->anchoredPosition().x;
    while (contentOf(t)->anchoredPosition().x == x0 && now() < 5) frame();
    EXPECT_TRUE(t->trainAudioSource->isPlaying()) << "silent as it starts to move";
    for (auto& line : engine::logHistory())
        EXPECT_EQ(line.find("cannot play"), std::string::npos) << line;
}

}  // namespace
