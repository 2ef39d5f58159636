// The spinner scene with the real content: the draw, the reset, every item's pick, the way to the
// timeline scene and back, the taps on the placed items.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/motion/skeleton_figure.h"
#include "engine/physics/collider2d.h"
#include "games/character_animation_control.h"
#include "games/click_control.h"
#include "lessons/common/stop_all.h"
#include "spinner_fixture.h"

namespace spinnertest {
namespace {

using engine::Object;

// Opens the spinner through the fixture, acts on it by direct calls or simulated taps, steps the
// clock, and then reads the singletons, the wheel slots and the trace. The item in slot i hangs
// under child i of skeletonFiles, and randomList[i] is its index in the category. Controller and
// item pointers belong to the open scene, so a test that goes through several wagons closes one
// before it opens the next and fetches the controller again.
TEST_F(SpinnerApp, EveryWagonShowsSixDistinctItemsOfItsOwnCategory) {
    for (int w = 0; w < static_cast<int>(kWagons.size()); ++w) {
        SCOPED_TRACE(kWagons[w]);
        Controller* c = open(w);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->categoryData);
        std::set<std::string> spells;
        for (const auto& item : c->categoryData->category) spells.insert(item->spellD.spell);
        std::vector<std::string> names = wheel(*c);
        ASSERT_EQ(names.size(), 6u);
        // A repeated item makes the set smaller than six. A single empty slot would still count as
        // distinct, so it is left to the membership check that follows.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 6u);
        for (const std::string& n : names) EXPECT_TRUE(spells.count(n)) << n;
        close();
        // The static instance has to be empty after the unload, because open() returns it as the
        // controller of the next wagon.
        EXPECT_FALSE(Controller::instance);
    }
}

TEST_F(SpinnerApp, EveryItemOfEveryWagonCanBePickedAndHasItsClip) {
    for (int w = 0; w < static_cast<int>(kWagons.size()); ++w) {
        SCOPED_TRACE(kWagons[w]);
        // Items are created directly here, so the long default settling time isn't needed for each
        // wagon.
        Controller* c = open(w, 0.1);
        ASSERT_NE(c, nullptr);
        for (int i = 0; i < c->_categoryLengthInt; ++i) {
            Object* placed = c->CreateItem(i, 0);
            ASSERT_NE(placed, nullptr) << i;
            // The pick reloads the record by the placed object's name.
            c->LoadSpellData(placed->name());
            // Compares the record itself, not just its text: the placed object's name must lead
            // back to exactly the item it was made from. It is an assertion because the next lines
            // read through the holder.
            ASSERT_EQ(c->spellDataHolder.get(), c->Item(i)) << placed->name();
            EXPECT_TRUE(c->spellDataHolder->spellD.animObj) << placed->name();
            EXPECT_TRUE(c->spellDataHolder->spellD.SimpleSound) << placed->name();
            EXPECT_TRUE(placed->getComponent<CharacterAnimationControl>()) << placed->name();
            // Removed at once, not at the end of the frame, so the items of a whole category don't
            // pile up on the wheel.
            Object::destroyImmediate(placed);
        }
        close();
    }
}

TEST_F(SpinnerApp, ResetIsRefusedWhileTheWheelTurnsAndForTwoSecondsAfterAReset) {
    Controller* c = open(0);
    ASSERT_NE(c, nullptr);
    Object* reset = world().find("SpinnerReset");
    struct Case {
        const char* what;
        bool spin, finger;
    } cases[] = {{"automatic spin", true, false}, {"finger turn", false, true}};
    // Each case raises one flag and leaves the other down, so either kind of turning must be
    // enough on its own to refuse the reset.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Object* first = c->skeletonFiles->child(0)->child(0);
        Spinner::instance->isStartSpin = k.spin;
        RotateNeedle::instance->isNeedleRotation = k.finger;
        c->RandomSkeletonGeneration(reset);
        run(1);
        // After a full second the same object is still in the slot, so no delayed replacement was
        // started either.
        EXPECT_EQ(c->skeletonFiles->child(0)->child(0), first);
        Spinner::instance->isStartSpin = false;
        RotateNeedle::instance->isNeedleRotation = false;
    }
    // A reset: the old items fade out, the new draw is placed 0.1 s after the fade, the old
    // items go 0.1 s later; a second reset within 2 s is refused.
    Object* old = c->skeletonFiles->child(0)->child(0);
    // Accepted although the last refused call was only 1 s ago: a refusal doesn't start the
    // two-second wait.
    c->RandomSkeletonGeneration(reset);
    EXPECT_FALSE(c->btnReset->raycastTarget);
    // The extra frame carries the clock past the moment of placing. For the next 0.1 s the slot
    // holds both the faded item and the new one, which is why two children are expected and `old`
    // can still be read.
    run(c->fadeInOutSecFlt + 0.1 + 1.0 / 60);
    ASSERT_EQ(c->skeletonFiles->child(0)->childCount(), 2);
    EXPECT_NEAR(old->getComponent<engine::Graphic>()->color.a, 0, 1e-6);
    EXPECT_TRUE(c->btnReset->raycastTarget);
    run(0.1);
    EXPECT_EQ(c->skeletonFiles->child(0)->childCount(), 1);
    Object* fresh = c->skeletonFiles->child(0)->child(0);
    // Comes about 0.2 s after the fade of the accepted reset, inside its two seconds if the fade
    // is short, so the fresh item must survive.
    c->RandomSkeletonGeneration(reset);
    run(1);
    EXPECT_EQ(c->skeletonFiles->child(0)->child(0), fresh);
    // With the second already run, this puts the next call at least 2.4 s after the accepted
    // reset, so it goes through.
    run(1.2);
    c->RandomSkeletonGeneration(reset);
    run(1);
    EXPECT_NE(c->skeletonFiles->child(0)->child(0), fresh);
}

TEST_F(SpinnerApp, APickOpensTheTimelineSceneAndItsBackShowsTheSpinnerReadyAgain) {
    Controller* c = open(1);
    ASSERT_NE(c, nullptr);
    auto* handleCollider = world().find("NeedleClickGO")->getComponent<engine::CircleCollider2D>();
    ASSERT_TRUE(handleCollider->enabled());
    // Read before the spin because the result is known in advance: the tuned spin turns about
    // 3300.4 degrees, which is nine full turns and 60.4 degrees, one segment on from the start.
    // That is slot 1, purple.
    const std::string picked = wheel(*c)[1];  // a tap from rest ends on the purple segment
    tap("NeedleClickGO");
    ASSERT_TRUE(Spinner::instance->isStartSpin);
    // A second tap during the spin is refused by the cooldown and changes nothing.
    tap("NeedleClickGO");
    // The spin alone takes 218 frames, about 3.6 s at 60 frames a second, so the limit leaves room
    // for the pick after it.
    ASSERT_TRUE(runUntil([&] { return c->isTimlineScene; }, 6));
    EXPECT_EQ(Needle::instance->seletedTemplate, picked);
    EXPECT_EQ(Needle::instance->selectedValueTxt->text, "Purple");
    // From the pick until the return, both the needle handle and the back button are shut, so
    // neither a new spin nor an exit can cut into the change of scene.
    EXPECT_FALSE(handleCollider->enabled());
    EXPECT_FALSE(c->btnBack->raycastTarget);
    ASSERT_TRUE(runUntil([&] { return SelectTimeline::instance.get() != nullptr; }, 3.5));
    EXPECT_FALSE(c->gameObjectsGO->activeSelf());
    EXPECT_EQ(c->spellDataHolder->spellD.spell, picked);
    run(0.6);
    SelectTimeline* timeline = SelectTimeline::instance.get();
    ASSERT_TRUE(timeline->clipGO);
    EXPECT_EQ(timeline->clipGO->name(), picked + "(Clone)");
    // The label takes the record's own name, while the clip object above is named after its spell.
    EXPECT_EQ(timeline->_nameOfTimelineText->text, c->spellDataHolder->name);
    EXPECT_TRUE(timeline->explanationClipAS->clip);
    EXPECT_FALSE(timeline->explanationClipAS->isPlaying());  // silent until the clip ends

    timeline->BackButton(world().find("TimelineBack"));
    run(1.1);
    EXPECT_FALSE(SelectTimeline::instance);
    EXPECT_FALSE(StopAll::obj);
    EXPECT_FALSE(c->isTimlineScene);
    EXPECT_TRUE(c->gameObjectsGO->activeSelf());
    EXPECT_TRUE(handleCollider->enabled());
    EXPECT_TRUE(c->btnBack->raycastTarget);
    // The needle rests where it picked and is not armed: no second pick.
    run(3);
    EXPECT_FALSE(world().scenes().getSceneByName("TimelineScene"));
}

TEST_F(SpinnerApp, AFigureNeverRepeatsItsTapAnimationAndIgnoresTapsWhileOneRuns) {
    Controller* c = open(1);
    ASSERT_NE(c, nullptr);
    auto* item = c->skeletonFiles->child(0)->child(0)->getComponent<CharacterAnimationControl>();
    ASSERT_TRUE(item && item->skeletongraphics);
    // Starting from the idle makes the first comparison with `previous` hold on the same terms as
    // the later ones, where it is the animation of the tap before.
    std::string previous = item->StartAnim;
    for (int t = 0; t < 12; ++t) {
        item->ClickRandomOnCharacter();
        std::string now = item->skeletongraphics->currentAnimation();
        ASSERT_NE(now, item->StartAnim);
        // The first entry of the list is ruled out only for the first tap; later taps may play it
        // as long as it wasn't the last one.
        if (t == 0) {
            EXPECT_NE(now, item->playRandomAnimation[0]) << "the first tap";
        }
        EXPECT_NE(now, previous);
        EXPECT_TRUE(c->ObjectVoiceoverAS->isPlaying());
        // The voice must belong to the item in slot 0, whose place in the category is
        // randomList[0], not 0.
        EXPECT_EQ(c->ObjectVoiceoverAS->clip.path(),
                  c->Item(c->randomList[0])->spellD.SimpleSound.path());
        item->ClickRandomOnCharacter();  // while it plays: ignored
        EXPECT_EQ(item->skeletongraphics->currentAnimation(), now);
        previous = now;
        // Waits just past the end of the animation, since the next round's tap is accepted only
        // once the figure is idle.
        run(item->skeletongraphics->animationDuration(now) + 0.05);
        EXPECT_EQ(item->skeletongraphics->currentAnimation(), item->StartAnim);
    }
}

TEST_F(SpinnerApp, ATextItemShakesAndTakesTheNextTapAfterTheLongerOfShakeAndName) {
    Controller* c = open(3);
    ASSERT_NE(c, nullptr);
    auto* item = c->skeletonFiles->child(0)->child(0)->getComponent<CharacterAnimationControl>();
    ASSERT_TRUE(item);
    ASSERT_FALSE(item->skeletongraphics);
    item->ClickRandomOnCharacter();
    EXPECT_FALSE(item->isPlayable);
    // Read after the tap, which is what puts this item's name into the audio source.
    const double voice = c->ObjectVoiceoverAS->clip.length();
    const double busy = std::max<double>(item->_animationTimeFlt, voice);
    // Checks both sides of the moment of release. With a 1 s shake and a 1.4 s name, the item
    // would be locked at 1.35 s and free at 1.45 s.
    run(busy - 0.05);
    EXPECT_FALSE(item->isPlayable);
    run(0.1);
    EXPECT_TRUE(item->isPlayable);
}

TEST_F(SpinnerApp, CapitalLettersHoldTheirIdleAndPlayTapsAtNormalSpeed) {
    Controller* c = open(4);
    ASSERT_NE(c, nullptr);
    auto* item = c->skeletonFiles->child(5)->child(0)->getComponent<CharacterAnimationControl>();
    ASSERT_TRUE(item && item->skeletongraphics);
    // After one pass of the idle the figure is frozen by a time scale of 0 instead of looping.
    run(item->skeletongraphics->animationDuration(item->StartAnim));
    EXPECT_EQ(item->skeletongraphics->timeScale, 0);
    item->ClickRandomOnCharacter();
    // Without this return to 1 the tap animation would stand still on its first frame and never
    // give way to the idle.
    EXPECT_EQ(item->skeletongraphics->timeScale, 1);
    const std::string tapped = item->skeletongraphics->currentAnimation();
    run(item->skeletongraphics->animationDuration(tapped) + 0.05);
    EXPECT_EQ(item->skeletongraphics->currentAnimation(), item->StartAnim);
    run(item->skeletongraphics->animationDuration(item->StartAnim));
    EXPECT_EQ(item->skeletongraphics->timeScale, 0);
}

TEST_F(SpinnerApp, BackFromTheSpinnerLogsItAndReturnsToTheTrains) {
    Controller* c = open(2);
    ASSERT_NE(c, nullptr);
    // With the home scene active the back button only opens the gate again.
    world().scenes().setActiveScene(world().scenes().getSceneByName("Train_English"));
    // Called directly, with the spinner still loaded but not active. The controller surviving the
    // next 1.5 s shows that this path unloads nothing.
    c->OnCloseButtonClick(world().find("SpinnerBack"));
    EXPECT_TRUE(InputManager::instance->isCanInput());
    run(1.5);
    EXPECT_TRUE(Controller::instance);
    world().scenes().setActiveScene(world().scenes().getSceneByName("SpinnerScene"));

    // Drops what the earlier call logged, so the lines found below can only come from this tap.
    trace.lines.clear();
    tap("SpinnerBack");
    EXPECT_FALSE(InputManager::instance->isCanInput());
    // The controller disappears with its scene, so an empty instance marks the end of the unload;
    // input opens again only some time after the tap.
    ASSERT_TRUE(runUntil([&] { return !Controller::instance; }, 3));
    EXPECT_GE(trace.firstTime("event evnt_back_clicked type=\"user_actions\" "
                              "detail=\"Vegetables/back_click\""),
              0);
    EXPECT_GE(trace.firstTime("screen \"Home Screen\" class=\"Home Screen\""), 0);
    EXPECT_GE(trace.firstTime("scene unload SpinnerScene"), 0);
    EXPECT_TRUE(runUntil([] { return InputManager::instance->isCanInput(); }, 2));
}

}  // namespace
}  // namespace spinnertest
