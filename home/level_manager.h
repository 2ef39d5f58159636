// LevelManager: the home screen's category switcher. One category train is on screen at a time;
// tapping category button k sends the train on screen away to the left and brings train k in
// after a short pause. It also opens the settings panel, and asks for 60 frames a second.
//
// A train counts as on screen exactly when its content (the first child of its scroll-view object
// in `categoryscrollsArr`) is active. All trains start parked, hidden or not as authored, at the
// horizontal anchored position that train 0's content has when the switcher starts.
//
// A switch to k (refused while the input gate is closed, and when train k is already on screen):
// the gate closes, "NumberClick" plays, Category.categorytype becomes k, "category_clicked" is sent
// (not while opening content for a notification) and button k's character cheers. If a train P has
// been on screen before, P loses its endless scroll and is shortened to the cars in view, so that
// it leaves in a fixed time whatever its length:
//   - engine in view (its world x within +-the world x of `_referencePosTF`): only the engine and
//     the `_afterEngineTrue` children behind it stay;
//   - otherwise, from the middle of the row, the first child beyond the right edge and everything
//     after it are hidden (if that child is the engine, the cut behind the engine applies);
// then P moves in world x, with a sine ease-in over `_timeToComeOnScreenProperPosition` = D
// seconds, until its last car is at the mirror of the reference point, just off the left edge, and
// is put back (cars active and in authored order, layout on, parked, hidden: ResetScroll). Train k
// is shown `_nextTrainComeOnScreenTime` = N seconds after the departure began, arrives along
// `_trainAnimaitonCurve` to `_startPosOfContent` over D seconds, becomes endless, and the gate
// opens at N + D. The first switch of a run shows train k at once. Train k's running sound is
// started when it is not playing already.
//
// The world x of the reference point marks the right edge and its negative the left edge, so the
// home canvas is expected to be drawn through a camera centred on x = 0.
// Meets: TrainScroll (the trains), CharacterAnimation (the cheering), LevelScreenEvent
// (GiveReference), InputManager, SoundManager, EventLog, the settings panel's state animator,
// GameController (scene flow restarts the trains' sounds through `categoryscrollsArr` and
// `downTrainContentTF`), the content opener of notifications (OnClickCategory).
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/motion/curve.h"
#include "engine/motion/state_animator.h"

class TrainScroll;

class LevelManager : public engine::Component {
    ENGINE_COMPONENT(LevelManager)
  public:
    static inline engine::Ref<LevelManager> instance;

    // ---- Authored ----
    std::vector<engine::Ref<engine::Object>> categoryscrollsArr;  // trains by CategoryType value
    std::vector<engine::Ref<engine::Object>> boxArr;              // category buttons, same index
    engine::Ref<engine::Object> downTrainContentTF;  // the category-button train's content
    engine::Ref<engine::Object> _referencePosTF;     // world x: the right edge of the view
    float _timeToComeOnScreenProperPosition = 1;     // D: a departure, and an arrival
    float _nextTrainComeOnScreenTime = 0.5f;         // N: departure start to next arrival start
    engine::AnimationCurve _trainAnimaitonCurve;
    float _startPosOfContent = 0;  // content's anchored x once a train has arrived
    int _afterEngineTrue = 12;     // cars kept behind an engine in view
    engine::Ref<engine::StateAnimator> _settingPenalAnim;

    // ---- Run-time state ----
    float newPosOfContent = 0;  // the parking position (train 0's content x at start)
    int _previousScroll = 0;    // the train leaving or last left
    bool _isAnyPrevious = false;
    bool _isAfterEngineWagons = false;

    void OnClickCategory(int k);
    void OnClickSetting();

    // Steps of a switch.
    void ResetScroll(int resetS);
    engine::Routine MajorDifference(int k);
    void SetTrainEffectComeOnScreen(engine::Object* obj, int k);
    void ChangeXcal(float x, engine::Object* obj, engine::Vec3 objectPos);
    bool isEgineInScreen(engine::Object* engineObj) const;
    void OnAfterEngineWagons(int lastcomponent, int engineindex);
    static float GetScale(float width, float height, engine::Vec2 scalerReferenceResolution,
                          float scalerMatchWidthOrHeight);

    // Train k's content and its TrainScroll (null when k is out of range or not authored).
    engine::Object* contentOf(int k) const;
    TrainScroll* trainOf(int k) const;
    // The category-button train (the TrainScroll on downTrainContentTF's parent), or null.
    TrainScroll* categoryButtonTrain() const;

    void awake() override;
    void start() override;

    static void describe(engine::Schema<LevelManager>& s) {
        s.field("categoryscrollsArr", &LevelManager::categoryscrollsArr)
            .field("boxArr", &LevelManager::boxArr)
            .field("downTrainContentTF", &LevelManager::downTrainContentTF)
            .field("_referencePosTF", &LevelManager::_referencePosTF)
            .field("_timeToComeOnScreenProperPosition",
                   &LevelManager::_timeToComeOnScreenProperPosition)
            .field("_nextTrainComeOnScreenTime", &LevelManager::_nextTrainComeOnScreenTime)
            .field("_trainAnimaitonCurve", &LevelManager::_trainAnimaitonCurve)
            .field("_startPosOfContent", &LevelManager::_startPosOfContent)
            .field("_afterEngineTrue", &LevelManager::_afterEngineTrue)
            .field("_settingPenalAnim", &LevelManager::_settingPenalAnim)
            .field("newPosOfContent", &LevelManager::newPosOfContent)
            .field("_previousScroll", &LevelManager::_previousScroll)
            .field("_isAnyPrevious", &LevelManager::_isAnyPrevious)
            .field("_isAfterEngineWagons", &LevelManager::_isAfterEngineWagons)
            .method("OnClickCategory", &LevelManager::OnClickCategory)
            .method("OnClickSetting", &LevelManager::OnClickSetting)
            .method("ResetScroll", &LevelManager::ResetScroll);
    }

  private:
    // Shortens train P for its departure; returns the child whose world x decides the move.
    engine::Object* cutForDeparture(engine::Object* content);
    float referenceX() const;
};
