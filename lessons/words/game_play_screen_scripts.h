// GamePlayScreenScripts: the word lesson's buttons, and the reference point other lesson
// components use for the lesson canvas, camera, win particles and the explanation clip object.
//
// Next and previous step to the neighbouring wagon of the train the lesson was opened from
// (labels matched without regard to case, the first match wins; on the words train "X-rays" and
// "Yum-Yum" stand for the content keys "XRAY" and "YUMYUM"), restart rebuilds the same item: all
// three change the selection and ask DataResetForwords to rebuild the lesson in
// place behind the cover, and make the animated buttons under the group tagged "Open" ignore
// touches until the explanation clip player hands them back. Back (also the Escape key and the
// exit slider) leaves the lesson: it stops the clip's timeline and the final panel's sound first.
// Each of them does nothing while the input gate is closed, and closes it for 2 s itself.
// Next hides on the train's last wagon and previous on its first (on the words train: on
// "ZIGZAG" and "ANGRY").
// Meets: GameController (SceneUnLoad), DataResetForwords, InputManager, SoundManager,
// LevelScreenEvent (loadObject, trainScroll), Category, Animate (finalAudioSource), StopAll.
#pragma once

#include <string>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"

class GamePlayScreenScripts : public engine::Component {
    ENGINE_COMPONENT(GamePlayScreenScripts)
  public:
    inline static engine::Ref<GamePlayScreenScripts> instance;

    engine::Ref<engine::Object> nextbtObj;         // authored
    engine::Ref<engine::Object> prevbtObj;         // authored
    engine::Ref<engine::Button> restartButton;     // authored
    engine::Ref<engine::Camera> playscreenCamera;  // authored: the lesson camera
    engine::Ref<engine::Canvas> playScreenCanvas;  // the canvas of "CanvasUi" (set by the outlines)
    engine::Ref<engine::Object> completeObjPrefab;  // the explanation clip, once cloned
    engine::Ref<engine::Object> winPaticlesPrefab;  // authored
    engine::Ref<engine::Object> _buttonParentTF;    // authored: the group tagged "Open"
    bool _isOnePress = true;                        // carried
    std::string _firstWagontxt, _lastWagontxt;

    // Shows or hides next and previous for the selected item; freezes the animated buttons.
    void DataResetStart();
    // The animated buttons under "Open" ignore touches.
    void SetOffRaycastOfButtons();
    // Forgets the explanation clip object; the word-lesson reset does the same between items.
    void VariableReset();

    void OnNextButtonClick();
    void OnPrevButtonClick();
    void OnReStartAnimbButtonClick();
    // Leaves the lesson (the back button, the back key, the exit slider).
    void OnBackClick();

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::Schema<GamePlayScreenScripts>& s) {
        s.field("nextbtObj", &GamePlayScreenScripts::nextbtObj)
            .field("prevbtObj", &GamePlayScreenScripts::prevbtObj)
            .field("restartButton", &GamePlayScreenScripts::restartButton)
            .field("playscreenCamera", &GamePlayScreenScripts::playscreenCamera)
            .field("winPaticlesPrefab", &GamePlayScreenScripts::winPaticlesPrefab)
            .field("_buttonParentTF", &GamePlayScreenScripts::_buttonParentTF)
            .method("DataResetStart", &GamePlayScreenScripts::DataResetStart)
            .method("SetOffRaycastOfButtons", &GamePlayScreenScripts::SetOffRaycastOfButtons)
            .method("VariableReset", &GamePlayScreenScripts::VariableReset)
            .method("OnNextButtonClick", &GamePlayScreenScripts::OnNextButtonClick)
            .method("OnPrevButtonClick", &GamePlayScreenScripts::OnPrevButtonClick)
            .method("OnReStartAnimbButtonClick", &GamePlayScreenScripts::OnReStartAnimbButtonClick)
            .method("OnBackClick", &GamePlayScreenScripts::OnBackClick);
    }

  private:
    // The common steps of next and previous: `step` is +1 or -1.
    void Step(int step);
};
