// The spinner's rules that need no scene: the automatic spin's frames, the finger's directions and
// turns, the segment names, the categories.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "engine/platform/platform.h"
#include "games/controller.h"
#include "games/needle.h"
#include "games/rotate_needle.h"
#include "games/spinner.h"

namespace {

struct SpinRun {
    int frames = 0;      // frames that turned the needle
    float degrees = 0;   // the whole turn, clockwise
    float lastTurn = 0;  // the turn of the frame that ended the spin
    float firstTurns[3] = {};
};

// Runs the spin rule from a tap until it ends, the way Spinner::update does frame by frame.
SpinRun runSpin(float speedUp, int top, float slowDown, float topSpread = 0) {
    Spinner s;
    s._spinnerSpeedFlt = speedUp;
    s._endCountInt = top;
    s.topSpread = topSpread;
    s.reducerFlt = slowDown;
    s.ResetAndStartSpinner();
    SpinRun run;
    while (s.isStartSpin && run.frames < 100000) {
        Spinner::Step step = s.Advance();
        if (step.turn > 0) {
            if (run.frames < 3) run.firstTurns[run.frames] = step.turn;
            ++run.frames;
            run.degrees += step.turn;
            run.lastTurn = step.turn;
        }
    }
    return run;
}

// Where a tap spin from rest stops depends on the run's random source: over a few seeds the scene's
// tuning stops on several of the six segments, and one seed always stops in the same place.
TEST(SpinnerSpin, WhereATapSpinStopsVariesWithTheSeed) {
    std::set<int> segments;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        engine::platform().random().reseed(seed);
        const SpinRun run = runSpin(0.5f, 28, 0.15f, 6);
        segments.insert(static_cast<int>(std::fmod(run.degrees, 360.0f) / 60.0f));
        engine::platform().random().reseed(seed);
        EXPECT_FLOAT_EQ(runSpin(0.5f, 28, 0.15f, 6).degrees, run.degrees) << seed;
        EXPECT_GE(run.degrees, 3300.4f - 0.5f) << "never shorter than the authored top allows";
    }
    EXPECT_GE(segments.size(), 3u);
    engine::platform().random().reseed(1);
}

TEST(SpinnerSpin, ATapSpinsUpFromTenThenDownUntilATurnBelowOneDegree) {
    struct Case {
        float speedUp;
        int top;
        float slowDown;
        int frames;
        float degrees;
        float lastTurn;
    };
    const Case cases[] = {
        // The scene's tuning: 36 frames up from 10 by 0.5 (675 degrees), then 28, 27.85, ... down
        // by 0.15 a frame to below 1 degree: 218 frames, 9 turns and 60 degrees.
        {0.5f, 28, 0.15f, 218, 3300.4f, 0.85f},
        // No speeding up: 10, 9.5, ..., 1, 0.5 (the frame below 1 still turns).
        {1, 10, 0.5f, 20, 105, 0.5f},
        // A slow-down that jumps past the last degree: 10, 12, 14, 10, 6, 2 and then the speed
        // would be below 0; the spin ends there instead of turning at 2 degrees a frame forever.
        {2, 14, 4, 6, 54, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        SpinRun run = runSpin(c.speedUp, c.top, c.slowDown);
        EXPECT_EQ(run.firstTurns[0], 10);
        EXPECT_EQ(run.frames, c.frames);
        EXPECT_NEAR(run.degrees, c.degrees, 0.05);
        EXPECT_NEAR(run.lastTurn, c.lastTurn, 1e-4);
    }
}

TEST(SpinnerSpin, EachSpinOfTheScenesTuningEndsInTheMiddleOfTheNextSegment) {
    SpinRun run = runSpin(0.5f, 28, 0.15f);
    for (int spins = 1; spins <= 6; ++spins) {
        float clockwise = std::fmod(run.degrees * spins, 360.0f);
        EXPECT_NEAR(clockwise, std::fmod(60.0f * spins, 360.0f), 3) << spins << " spins";
    }
}

TEST(SpinnerFinger, DirectionsAreCounterClockwiseFromTheXAxis) {
    struct Case {
        engine::Vec2 to;
        float degrees;
    } cases[] = {{{1, 0}, 0},    {{0, 1}, 90},   {{-1, 0}, 180}, {{0, -1}, 270},
                 {{1, -1}, 315}, {{-1, 1}, 135}, {{0, 0}, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(RotateNeedle::angleBetweenPoints({0, 0}, c.to), c.degrees, 1e-3)
            << c.to.x << "," << c.to.y;
    EXPECT_NEAR(RotateNeedle::angleBetweenPoints({5, 5}, {5, 9}), 90, 1e-3);
}

TEST(SpinnerFinger, ATurnTakesTheShortWayAndAtMostTheLimit) {
    struct Case {
        float previous, current, turn;
    } cases[] = {
        {10, 5, 5},                    // the finger went clockwise
        {5, 10, -5},                   // anticlockwise
        {2, 358, 4},                   // across 0, clockwise
        {358, 2, -4},                  // across 0, anticlockwise
        {100, 60, 12},                 // limited
        {60, 100, -12},                // limited the other way
        {90, 90, 0},    {0, 180, 12},  // half a turn reads as clockwise, then limited
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RotateNeedle::TurnBetween(c.previous, c.current, 12), c.turn)
            << c.previous << " -> " << c.current;
}

TEST(SpinnerNeedle, SegmentNamesAreSlotIndicesAndAnythingElseIsGreen) {
    const std::pair<const char*, int> cases[] = {
        {"Green", 0}, {"Purple", 1}, {"Yellow", 2}, {"Orange", 3}, {"Pink", 4},
        {"Blue", 5},  {"blue", 0},   {"", 0},       {" ", 0},      {"Wheel", 0}};
    for (auto [name, index] : cases) EXPECT_EQ(Needle::IndexOf(name), index) << name;
}

TEST(SpinnerCategory, PlayGamesWagonsNameTheirCategoriesAndSevenIsTheVegetables) {
    using C = Controller::SelectedCategory;
    const std::pair<int, const char*> cases[] = {
        {0, "Shape"},           {1, "Fruit"},   {2, "Vegetable"}, {3, "Color"},
        {4, "CapitalAlphabet"}, {5, "Numbers"}, {6, "Words"},     {7, "Vegetable"}};
    for (auto [sub, name] : cases)
        EXPECT_EQ(Controller::Name(Controller::FromSubCategory(sub)), name) << sub;
    EXPECT_EQ(Controller::Name(C::none), "none");
}

}  // namespace
