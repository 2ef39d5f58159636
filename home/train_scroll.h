// TrainScroll: one train of the home screen, a horizontal scroll view whose content is a row of
// cars: the engine "Engine" first, then the wagons, then `extraBox` children that are not cars.
//
// Two kinds, told apart by `isTakeTrainAgainOrigionalSpace`:
//   - the category-button train (set): its wagons are the category buttons. It closes the input
//     gate when it starts, waits for the splash to be done (plus 0.5 s; at once when the app is
//     opening content for a notification), then drives in along `_trainAnimaitonCurve` over
//     `_timeForOutTrain` seconds to `_backSideValue` (canvas units at the reference size, scaled to
//     the screen), opens the gate, enables dragging and becomes endless;
//   - a category train (clear): its wagons are the lesson items. At start it puts a button on each
//     wagon, writes the wagon labels (numbered 1, 2, ... when `_isTrainType[2]` is set, else from
//     `txt_wegonArr`) into each wagon's "TxtDisplay" and connects each tap to opening that lesson.
//     The category switcher (LevelManager) drives it on and off the screen.
// In both kinds the engine is a button that plays the engine's own sound.
//
// Every frame the train watches its content's horizontal anchored position x (whatever moved it: a
// finger, the scroll view's glide, a switcher tween): speed = `_multiPlayer` x (previous x - x),
// so a leftward move is a positive speed. Less than 0.5 units of movement in a frame counts as
// stopped. Pitch and volume of `trainAudioSource` ease (by frame time x `speedOfLerp`) towards
// `maxPitchValue` x s / `maxSpeedOfTrain` and s / `maxSpeedOfTrain`, where s is the speed's size
// capped at `maxSpeedOfTrain`. A moving train turns its wheels (the engine's big wheel by the
// movement x `_slowValue`, every other wheel by the speed x `_multiPlayerSmallTyre`) and blows its
// smoke with a wind of speed x `_multiplyerWindZone`, limited to +-`maxValwindZoneSmoke`; a
// stopped one switches the smoke's external forces off. All of this uses only what start
// collected: no look-ups by name after start.
//
// Car structure the train reads (by child position, then by name):
//   category train:        engine wheels under engine child 1, a wagon's under its child 0,
//                          the label "TxtDisplay" under the wagon's child 0;
//   category-button train: engine wheels under engine child 0, a wagon's under its child 1;
//   wheel names: the engine "ImgWheel", "ImgWheel1", "ImgWheel2"; a wagon "ImgWheel", "ImgWheel1".
// Missing parts are content errors: logged with the train's path, the rest of the train works.
//
// Opening a lesson from a wagon (a tap, or a wagon index for a notification) covers the screen,
// records the selection, loads the category's lesson scene additively T + 0.2 s later (T the
// transition's length; T for the first play-games wagon of a run, which shows the loading
// indicator) and, one frame after that, hides the home camera and canvas, makes the lesson scene
// active, uncovers and opens input. Scene by category: numbers "PlayScreenNumbers", capital and
// small letters "PlayScreenAlphabet", words, shapes, colours, fruits and vegetables "PlayScreen",
// play games "SpinnerScene", tracing "PlayScreenTrace". On the words train "X-rays" and "Yum-Yum"
// open under their content keys "XRAY" and "YUMYUM" (the tap's analytics still carry the label).
// Meets: LevelManager (switching trains), LevelScreenEvent (selection, camera and canvas),
// InputManager, SoundManager, TransitionEffect, EventLog, ScriptableCategories, GameController
// (the splash's done flag), PushNotification (its flag), the lessons (read `txt_wegonArr`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/schema.h"
#include "engine/motion/curve.h"
#include "engine/motion/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "shell/wagon_train.h"

// One element of a list of flags in content: true or false (1 or 0 also do). A plain
// std::vector<bool> has no element to point at, so the list keeps these instead.
struct TrainFlag {
    bool value = false;
    explicit operator bool() const { return value; }
};

namespace engine {
template <>
struct FieldCodec<TrainFlag> {
    static void decode(const Json& j, TrainFlag& out, LoadContext& ctx) {
        FieldCodec<bool>::decode(j, out.value, ctx);
    }
    static void copy(const TrainFlag& s, TrainFlag& d, const CloneMap&) { d = s; }
};
}  // namespace engine

class TrainScroll : public WagonTrain {
    ENGINE_COMPONENT(TrainScroll)
  public:
    const std::vector<std::string>& WagonLabels() const override { return txt_wegonArr; }

    // ---- Authored ----
    bool isTakeTrainAgainOrigionalSpace = false;  // the category-button train
    int extraBox = 0;                             // trailing content children that are not cars
    std::vector<std::string> txt_wegonArr;        // wagon labels, index i for wagon i + 1
    std::vector<TrainFlag> _isTrainType;          // element 2: number the wagons 1, 2, ...
    bool isSpinner = false;  // the last wagon is a placeholder: a tap only wiggles it
    std::vector<std::string>
        nameOfCategoriesArr;  // play-games train: labels in SubCategoryType order
    engine::Ref<engine::AudioSource> trainAudioSource;
    float maxPitchValue = 1;
    float maxSpeedOfTrain = 1;
    float speedOfLerp = 1;               // per second
    float _multiPlayer = 1;              // content movement per frame -> speed
    float _slowValue = 1;                // degrees of the engine's big wheel per unit of movement
    float _multiPlayerSmallTyre = 0.8f;  // degrees of every other wheel per unit of speed
    engine::Ref<engine::ParticleSystem> _particleEngineParticleSystem;
    engine::Ref<engine::Object> _windZoneObj;
    float _multiplyerWindZone = 1;
    float maxValwindZoneSmoke = 1;
    engine::Ref<engine::CanvasScaler> _uiCanvasScale;
    float _backSideValue = 0;    // category-button train: where the content stops when arrived
    float _timeForOutTrain = 1;  // seconds of the arrival
    engine::AnimationCurve _trainAnimaitonCurve;

    // ---- Found when the train is created, and at start ----
    engine::Ref<engine::ScrollRect> _trainScrollRect;
    engine::Ref<engine::Object> contentRect;
    int child = 0;  // cars (content children less extraBox, after start)
    std::vector<engine::Ref<engine::Object>> allcomponentsArr;  // content children, authored order
    std::vector<engine::Ref<engine::Object>> wheelsArr;         // 2 x child + 1
    std::vector<engine::Ref<engine::Button>> buttonsArr;        // wagon i + 1 at index i

    // ---- Run-time state ----
    float speedOfScrollH = 0;
    float _previousValue = 0;
    bool isTrainStop = true;
    float _pinchValue = 0;  // the pitch target
    engine::Ref<engine::WindZone> _smokewindZone;
    engine::Ref<engine::ParticleSystem> _externalForce;  // the smoke whose external forces follow
    engine::Vec3 _startingAnchor;

    // ---- Opening a lesson ----
    std::string nameOfLoadObject;                     // the label of the wagon being opened
    engine::Ref<engine::Object> _selectedCurrentObj;  // that wagon
    std::string sceneNameGame;                        // the scene opened from this train
    // The request for that scene: its handle until the scene is built and activated.
    std::shared_ptr<engine::AsyncOperation> playScene;

    // The canvas scale: (width / ref width)^(1 - match) x (height / ref height)^match.
    static float GetScale(float width, float height, engine::Vec2 scalerReferenceResolution,
                          float scalerMatchWidthOrHeight);
    // Arrival step: the content at start + (`_backSideValue` - start) x curve(x), along x.
    void ChangeXCal(float x);
    // Brings wagon button i into view (a notification opens it).
    void SetScrolBarAt(int i);
    // The category-button train's arrival: waits for the splash, then AfterSomeTimesTrainStart,
    // which plays the running sound (switching its players on if the start-up has not yet) and
    // drives the train in.
    engine::Routine SetTrainReadyToCame();
    void AfterSomeTimesTrainStart();
    // Plays the sound source on the given engine object.
    void PlayEngineSound(engine::Object* engineObj);

    // Opens the lesson of the tapped wagon (the UI's current selection).
    void OnClickOpenSceneOfObject();
    // A tap on the placeholder wagon: its tap sound and a wiggle; nothing opens.
    static void AnswerSoonWagon(engine::Object* wagon);
    // Opens the lesson of wagon button i (wagon i + 1) for a notification or deep link.
    void OnClickOpenSceneOfObject(int i);
    // The deferred call that loads the lesson scene behind the cover.
    void loadSceneAfterFadeIn();
    // SubCategory.subcategorytype = position of `loadObject` in nameOfCategoriesArr, or -1.
    void AddSubcategory(std::string loadObject);
    // One frame after the request: hide the home, activate the scene, uncover, open input.
    engine::Routine SetActive(std::shared_ptr<engine::AsyncOperation> scene);

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::Schema<TrainScroll>& s) {
        s.field("isTakeTrainAgainOrigionalSpace", &TrainScroll::isTakeTrainAgainOrigionalSpace)
            .field("_trainScrollRect", &TrainScroll::_trainScrollRect)
            .field("contentRect", &TrainScroll::contentRect)
            .field("child", &TrainScroll::child)
            .field("extraBox", &TrainScroll::extraBox)
            .field("allcomponentsArr", &TrainScroll::allcomponentsArr)
            .field("wheelsArr", &TrainScroll::wheelsArr)
            .field("buttonsArr", &TrainScroll::buttonsArr)
            .field("txt_wegonArr", &TrainScroll::txt_wegonArr)
            .field("_isTrainType", &TrainScroll::_isTrainType)
            .field("isSpinner", &TrainScroll::isSpinner)
            .field("nameOfCategoriesArr", &TrainScroll::nameOfCategoriesArr)
            .field("trainAudioSource", &TrainScroll::trainAudioSource)
            .field("maxPitchValue", &TrainScroll::maxPitchValue)
            .field("maxSpeedOfTrain", &TrainScroll::maxSpeedOfTrain)
            .field("speedOfLerp", &TrainScroll::speedOfLerp)
            .field("_multiPlayer", &TrainScroll::_multiPlayer)
            .field("_slowValue", &TrainScroll::_slowValue)
            .field("_multiPlayerSmallTyre", &TrainScroll::_multiPlayerSmallTyre)
            .field("_particleEngineParticleSystem", &TrainScroll::_particleEngineParticleSystem)
            .field("_windZoneObj", &TrainScroll::_windZoneObj)
            .field("_multiplyerWindZone", &TrainScroll::_multiplyerWindZone)
            .field("maxValwindZoneSmoke", &TrainScroll::maxValwindZoneSmoke)
            .field("_uiCanvasScale", &TrainScroll::_uiCanvasScale)
            .field("_backSideValue", &TrainScroll::_backSideValue)
            .field("_timeForOutTrain", &TrainScroll::_timeForOutTrain)
            .field("_trainAnimaitonCurve", &TrainScroll::_trainAnimaitonCurve)
            .field("nameOfLoadObject", &TrainScroll::nameOfLoadObject)
            .field("_selectedCurrentObj", &TrainScroll::_selectedCurrentObj)
            .field("sceneNameGame", &TrainScroll::sceneNameGame)
            .method("ChangeXCal", &TrainScroll::ChangeXCal)
            .method("SetScrolBarAt", &TrainScroll::SetScrolBarAt)
            .method("AfterSomeTimesTrainStart", &TrainScroll::AfterSomeTimesTrainStart)
            .method("PlayEngineSound", &TrainScroll::PlayEngineSound)
            .method("OnClickOpenSceneOfObject",
                    static_cast<void (TrainScroll::*)()>(&TrainScroll::OnClickOpenSceneOfObject))
            .method("loadSceneAfterFadeIn", &TrainScroll::loadSceneAfterFadeIn)
            .method("AddSubcategory", &TrainScroll::AddSubcategory);
    }

  private:
    void collectWheels(int engineWheelChild, int wagonWheelChild);
    void writeLabels();
    void connectWagonButtons();
    // Steps shared by both ways of opening: the label, the play-games record, the selection, and
    // the running sound of the current category's train.
    void prepareOpening(engine::Object* wagon);
    // The notification path's "bring into view".
    void bringIntoView(int i);
    std::string where() const;  // for log lines
};
