/*
 * Swaps the trains of the home screen. start() parks their contents at a common x;
 * OnClickCategory() then shuts input, drives the active train off to the left and brings the
 * chosen one in. A content's active flag is what marks a train as on screen, and `_previousScroll`
 * tells the cutting helpers which train is leaving, so it must be set before they run.
 * ResetScroll() undoes the cutting after the departure, and input opens again when the arrival
 * ends.
 */
#include "home/level_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/motion/tween.h"
#include "engine/ui/endless_scroll.h"
#include "engine/ui/layout.h"
#include "home/character_animation.h"
#include "home/frame_rate.h"
#include "home/home_calls.h"
#include "home/train_scroll.h"
#include "shell/category.h"
#include "shell/level_screen_event.h"

ENGINE_REGISTER_COMPONENT(LevelManager);

using engine::Object;

namespace {
// Compared exactly with child names to find the engine in a train's row.
constexpr const char* kEngineName = "Engine";

// A train that drives on or off the screen takes no drags: a flick would fight the drive and,
// with the scroll view's glide, carry the train past its place once the drive is over.
void holdScroll(TrainScroll* train, bool held) {
    engine::ScrollRect* scroll = train ? train->_trainScrollRect.get() : nullptr;
    if (!scroll) return;
    // Done on release as well as on hold, so no leftover speed acts when dragging is allowed
    // again.
    scroll->stopMovement();
    scroll->setEnabled(!held);
}
}  // namespace

void LevelManager::awake() {
    if (!instance) instance = this;
    FrameRate::setTargetFrameRate(60);
}

void LevelManager::start() {
    if (LevelScreenEvent* context = LevelScreenEvent::instance.get())
        context->GiveReference();
    else
        engine::logLine("LevelManager: no LevelScreenEvent to look up the home camera and canvas");
    Object* first = contentOf(0);
    if (!first) {
        engine::logLine(
            "LevelManager: categoryscrollsArr[0] has no content; the trains cannot be parked");
        return;
    }
    // Train 0 sets the parking x for all, and ResetScroll() uses it again later. With train 0 at x
    // 1500, a content at (900, -40) moves to (1500, -40): each row keeps its own height.
    newPosOfContent = first->anchoredPosition().x;
    for (int i = 0; i < static_cast<int>(categoryscrollsArr.size()); ++i)
        if (Object* c = contentOf(i))
            c->setAnchoredPosition({newPosOfContent, c->anchoredPosition().y});
}

// The object that is moved and switched on or off, as opposed to the train holding it. Prefers the
// TrainScroll's contentRect and otherwise takes the first child. Null for an index out of range,
// an empty slot or a train with neither.
Object* LevelManager::contentOf(int k) const {
    if (k < 0 || k >= static_cast<int>(categoryscrollsArr.size())) return nullptr;
    Object* train = categoryscrollsArr[static_cast<size_t>(k)].get();
    if (!train) return nullptr;
    if (auto* scroll = train->getComponent<TrainScroll>(); scroll && scroll->contentRect)
        return scroll->contentRect.get();
    return train->childCount() > 0 ? train->child(0) : nullptr;
}

TrainScroll* LevelManager::trainOf(int k) const {
    if (k < 0 || k >= static_cast<int>(categoryscrollsArr.size())) return nullptr;
    Object* train = categoryscrollsArr[static_cast<size_t>(k)].get();
    return train ? train->getComponent<TrainScroll>() : nullptr;
}

// The button row is itself a train: its TrainScroll sits on the parent of the content.
TrainScroll* LevelManager::categoryButtonTrain() const {
    Object* content = downTrainContentTF.get();
    Object* train = content ? content->parent() : nullptr;
    return train ? train->getComponent<TrainScroll>() : nullptr;
}

float LevelManager::GetScale(float width, float height, engine::Vec2 ref, float match) {
    return TrainScroll::GetScale(width, height, ref, match);
}

// Half the view's width in world units, as callers take the edges to be at minus and plus this
// value.
float LevelManager::referenceX() const {
    Object* ref = _referencePosTF.get();
    if (!ref) {
        engine::logLine("LevelManager: no _referencePosTF; the view's edges are taken at x = 0");
        return 0;
    }
    return ref->position().x;
}

bool LevelManager::isEgineInScreen(Object* engineObj) const {
    if (!engineObj) return false;
    const float x = engineObj->position().x;
    const float edge = referenceX();
    // Both edges count as inside, and only the object's position is tested, not its width. With
    // the edge at 5, x = 5 is on screen and x = 5.1 is not.
    return x >= -edge && x <= edge;
}

// Keeps `_afterEngineTrue` cars behind the engine and hides the rest. With 12 children, the engine
// at 3 and a limit of 4, there are 8 cars behind it, so 4 to 7 stay and 8 to 11 are hidden.
// `lastcomponent` is the child count, one past the last index.
void LevelManager::OnAfterEngineWagons(int lastcomponent, int engineindex) {
    if (lastcomponent - engineindex - 1 <= _afterEngineTrue) return;
    Object* content = contentOf(_previousScroll);
    if (!content) return;
    for (int i = engineindex + _afterEngineTrue + 1; i < lastcomponent && i < content->childCount();
         ++i)
        content->child(i)->setActive(false);
}

// Shortens the leaving row and returns the car whose passing of the left edge ends the drive.
// Needs at least one child. The engine, when visible, decides the cut; otherwise the right edge of
// the view does.
Object* LevelManager::cutForDeparture(Object* content) {
    const int c = content->childCount();
    int e = -1;
    for (int i = 0; i < c; ++i)
        if (content->child(i)->name() == kEngineName) {
            e = i;
            break;
        }
    if (e < 0)
        engine::logLine("LevelManager: train " + std::to_string(_previousScroll) +
                        " has no child named \"Engine\"");

    if (e >= 0 && isEgineInScreen(content->child(e))) {
        OnAfterEngineWagons(c, e);
        return content->child(c - 1);
    }
    // From the middle of the row: the first car beyond the right edge.
    const float edge = referenceX();
    // The default when no car in the right half lies beyond the edge: the cut then starts at the
    // last car.
    int m = c - 1;
    for (int i = c / 2; i < c; ++i)
        if (content->child(i)->position().x > edge) {
            m = i;
            break;
        }
    // The first car beyond the edge is the engine itself. Cutting here would remove it, so it
    // stays with its allowed cars behind it. A train without an engine has e = -1 and cannot
    // match.
    if (m == e) {
        _isAfterEngineWagons = true;
        OnAfterEngineWagons(c, e);
        return content->child(c - 1);
    }
    // With 9 children the search starts at 4; if 5 is the first beyond the edge, 5 to 8 are hidden
    // and 4 is returned. A lone child is returned even though it has just been hidden.
    for (int i = m; i < c; ++i) content->child(i)->setActive(false);
    return content->child(m > 0 ? m - 1 : 0);
}

// Departure and arrival overlap. If the wait were 1 s and the drive 2 s, the old train would leave
// from 0 to 2 s and the new one arrive from 1 to 3 s, with input shut until then.
void LevelManager::OnClickCategory(int k) {
    if (!home::inputOpen()) return;
    Object* target = contentOf(k);
    if (!target) {
        engine::logLine("LevelManager.OnClickCategory(" + std::to_string(k) + "): no such train");
        return;
    }
    if (target->activeSelf()) return;  // already on screen

    // Shut only after every early return above, since the completed arrival is what opens it
    // again.
    home::setInput(false);
    home::playSound("NumberClick");
    Category::categorytype = static_cast<Category::CategoryType>(k);
    if (!home::openingForNotification())
        home::logEvent("category_clicked", "user_actions", Category::Name(Category::categorytype));

    // A lower bound is not needed: contentOf(k) has already turned away a negative k.
    Object* box =
        k < static_cast<int>(boxArr.size()) ? boxArr[static_cast<size_t>(k)].get() : nullptr;
    Object* imgChar = box ? box->find("ImgChar") : nullptr;
    Object* figure = imgChar && imgChar->childCount() > 0 ? imgChar->child(0) : nullptr;
    if (auto* character = figure ? figure->getComponent<CharacterAnimation>() : nullptr)
        character->PlayAnimationOfCharacterWhenTrainComeOnScreen();
    else
        engine::logLine("LevelManager: category button " + std::to_string(k) +
                        " has no character under \"ImgChar\"");

    // Must run before the target is activated, or the target would be found as the leaving train.
    // If several contents are active, the highest index wins.
    for (int i = 0; i < static_cast<int>(categoryscrollsArr.size()); ++i)
        if (Object* c = contentOf(i); c && c->activeSelf()) {
            _isAnyPrevious = true;
            _previousScroll = i;
        }

    if (_isAnyPrevious) {
        Object* leaving = contentOf(_previousScroll);
        if (Object* train = categoryscrollsArr[static_cast<size_t>(_previousScroll)].get())
            if (auto* endless = train->getComponent<engine::EndlessScroll>()) {
                // Off at once, so it moves no car while the train is cut; gone at the frame's end.
                endless->setEnabled(false);
                Object::destroy(endless);
            }
        holdScroll(trainOf(_previousScroll), true);
        if (leaving && leaving->childCount() > 0) {
            Object* last = cutForDeparture(leaving);
            // Places the last car on the left edge. With the content at 2, the car at 9 and the
            // edge at 5, the target is -12: a shift of -14, which takes the car to -5.
            const float to = leaving->position().x - last->position().x - referenceX();
            // A copy for the callback, because a later click may overwrite `_previousScroll`.
            const int resetS = _previousScroll;
            engine::tween::moveX(leaving, to, _timeToComeOnScreenProperPosition)
                .ease(engine::Ease::InSine)
                .linkTo(this)
                .onComplete([this, resetS] { ResetScroll(resetS); });
        }
        startRoutine(MajorDifference(k));
    } else {
        // With no earlier train there is nothing to wait for, so the drive starts at once.
        target->setActive(true);
        SetTrainEffectComeOnScreen(target, k);
    }

    // Sounds from the click on, even when the train itself still waits in MajorDifference().
    if (TrainScroll* train = trainOf(k);
        train && train->trainAudioSource && !train->trainAudioSource->isPlaying())
        train->trainAudioSource->play();
}

// Delays the arrival so the leaving train gets a head start. The content is looked up after the
// wait, not held across it.
engine::Routine LevelManager::MajorDifference(int k) {
    co_await engine::wait(_nextTrainComeOnScreenTime);
    if (Object* content = contentOf(k)) {
        content->setActive(true);
        SetTrainEffectComeOnScreen(content, k);
    }
}

void LevelManager::SetTrainEffectComeOnScreen(Object* obj, int k) {
    if (!obj) return;
    engine::Vec2 a = obj->anchoredPosition();
    const engine::Vec3 start(a.x, a.y, 0);
    // The tween runs over many frames, so it holds a reference and tests it on each step instead
    // of trusting a raw pointer.
    engine::Ref<Object> target(obj);
    holdScroll(trainOf(k), true);
    engine::tween::value(this, 0, 1, _timeToComeOnScreenProperPosition,
                         [this, target, start](float v) {
                             if (target) ChangeXcal(v, target.get(), start);
                         })
        .ease(engine::Ease::Linear)
        .onComplete([this, k] {
            // Comes before the train is looked up, so input opens even if the train is no longer
            // there.
            home::setInput(true);
            Object* train = k < static_cast<int>(categoryscrollsArr.size())
                                ? categoryscrollsArr[static_cast<size_t>(k)].get()
                                : nullptr;
            if (!train) return;
            holdScroll(trainOf(k), false);
            // Endless scrolling starts only once the train is in place. OnClickCategory() destroys
            // the component on departure, so a returning train gets a new one here.
            if (auto* endless = train->getComponent<engine::EndlessScroll>())
                endless->setEnabled(true);
            else
                train->addComponent<engine::EndlessScroll>();
        });
}

// Blends from the parked x to `_startPosOfContent` by the curve's value, not by time directly.
// From 2000 to 400, a curve value of 0.25 gives 1600; 0 gives the start and 1 the end.
void LevelManager::ChangeXcal(float x, Object* obj, engine::Vec3 objectPos) {
    if (!obj) return;
    const float curve = _trainAnimaitonCurve.evaluate(x);
    obj->setAnchoredPosition(
        {objectPos.x + (_startPosOfContent - objectPos.x) * curve, objectPos.y});
}

// Returns a departed train to its parked state, ready for its next arrival.
void LevelManager::ResetScroll(int resetS) {
    _isAfterEngineWagons = false;
    Object* content = contentOf(resetS);
    TrainScroll* train = trainOf(resetS);
    if (!content) return;
    if (auto* row = content->getComponent<engine::RowLayout>()) row->setEnabled(true);
    if (auto* fit = content->getComponent<engine::ContentSizeFitter>()) fit->setEnabled(true);
    content->setAnchoredPosition({newPosOfContent, content->anchoredPosition().y});
    if (train) {
        for (size_t i = 0; i < train->allcomponentsArr.size(); ++i) {
            Object* car = train->allcomponentsArr[i].get();
            if (!car) continue;
            car->setActive(true);
            // Going upwards through the list rebuilds the original order, as each car is placed
            // behind those already set. The cars hidden by cutForDeparture() are shown again in
            // the same pass.
            car->setSiblingIndex(static_cast<int>(i));
        }
    }
    // Marks the train as off screen; until this runs, OnClickCategory() would treat it as already
    // showing.
    content->setActive(false);
}

// The sound and both analytics calls come before the panel is looked up, so they happen even when
// there is no animator to open it.
void LevelManager::OnClickSetting() {
    home::playSound("SettingButtonClick");
    home::screenView("Setting Screen");
    home::logEvent("setting_clicked", "user_actions", "setting_click");
    if (engine::StateAnimator* panel = _settingPenalAnim.get())
        panel->play("open");
    else
        engine::logLine("LevelManager: no _settingPenalAnim to open the settings panel");
}
