// Shared set-up of the exit slider tests: a fresh world at 1920 x 1080 with the analytics on, a
// lesson canvas (overlay, scaled from 1920 x 1080, so one canvas unit is one screen pixel) with a
// background, and the real content's exit slider (template Lesson/ExitSlider) placed on it as a
// lesson scene places it. The finger goes through the event system and the canvas's raycast.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/assets/scene_loader.h"
#include "engine/assets/template.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/paths.h"
#include "engine/platform/sdl_images.h"
#include "engine/ui/ui.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/piece_target.h"
#include "lessons/common/close_event.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/words/game_play_screen_scripts.h"
#include "lessons/words/word_outline.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/level_screen_event.h"
#include "shell/shell_fixture.h"
#include "support/real_content.h"

namespace exittest {

using engine::Object;
using engine::Vec2;

struct ExitTest : ShellTest {
    TraceCapture trace;
    std::string savedRoot = engine::contentRoot();
    Object* canvas = nullptr;
    Object* slider = nullptr;
    Object* lesson = nullptr;  // the lessons' controllers
    // The open lesson's progress, as the lesson kinds read it.
    LessonProgress& progress() const { return OpenLesson::Of(*lesson); }
    CloseEvent* close = nullptr;
    int contentErrors = 0;
    Vec2 finger;
    bool held = false;

    ExitTest() {
        engine::setContentRoot(realContent());
        engine::clearPictureCache();
        engine::installSdlPictureDecoder();  // pictures with their pixels, for the drawing test
        engine::Screen::set(1920, 1080, 160);
        Category::categorytype = Category::CategoryType::words;
        LevelScreenEvent::loadObject = "APPLE";
        stage();
        Object::create("EventLog")->addComponent<EventLog>()->enableAnalytics = true;
        // The lessons' controllers: only their presence and their leave calls count here.
        lesson = Object::create("LessonControllers");
        lesson->setActive(false);
        GamePlayScreenScripts::instance = lesson->addComponent<GamePlayScreenScripts>();
        LetterNumberLesson::instance = lesson->addComponent<LetterNumberLesson>();

        canvas = Object::create("LessonCanvas");
        canvas->rect();
        canvas->addComponent<engine::Canvas>();
        auto* scaler = canvas->addComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleWithScreenSize;
        scaler->referenceResolution = {1920, 1080};
        scaler->matchWidthOrHeight = 0.5f;
        canvas->addComponent<engine::GraphicRaycaster>();
        Object* bg = Object::create("Background", canvas);
        bg->rect().anchorMin = {0, 0};
        bg->rect().anchorMax = {1, 1};
        bg->rect().sizeDelta = {0, 0};
        auto* img = bg->addComponent<engine::Image>();
        img->color = {0.7f, 0.9f, 1, 1};
        img->raycastTarget = false;

        int before = engine::assets::contentErrorCount();
        engine::Template t = engine::assets::loadTemplate("Lesson/ExitSlider");
        slider = t.instantiate(canvas);
        contentErrors = engine::assets::contentErrorCount() - before;
        if (slider) close = slider->getComponent<CloseEvent>();
        frame();
        engine::clearLogHistory();
    }
    ~ExitTest() override {
        Category::categorytype = Category::CategoryType::numbers;
        LevelScreenEvent::loadObject.clear();
        engine::clearPictureCache();
        engine::setContentRoot(savedRoot);
    }

    Object* handle() const {
        return slider->find("ExitPanel/Slider/Handle Slide Area/ExitSliderHandle");
    }
    engine::Slider& sliderComponent() const {
        return *slider->find("ExitPanel/Slider")->getComponent<engine::Slider>();
    }
    float value() const { return sliderComponent().value; }
    engine::Image& image(const char* path) const {
        return *slider->find(path)->getComponent<engine::Image>();
    }
    float caveAlpha(int i) const {
        return image(i == 1 ? "ExitPanel/CaveBack" : "ExitPanel/CaveFront").color.a;
    }
    bool caveFrontShown() const { return slider->find("ExitPanel/CaveFront")->activeSelf(); }
    bool backdropShown() const { return slider->find("BlackBG")->activeSelf(); }

    // The screen x at which the finger, holding the engine by its centre, sets the value v.
    float xFor(float v) const {
        engine::Rect area = engine::ui::screenRect(*handle()->parent());
        return area.x + area.w * v / 255.0f;
    }
    // Takes hold of the engine (by its centre).
    void press() {
        finger = engine::ui::screenRect(*handle()).center();
        engine::eventSystem().pointerDown(0, finger);
        held = true;
        frame();
    }
    // Moves the held engine to the value v over `steps` frames.
    void slideTo(float v, int steps = 10) {
        float from = finger.x, to = xFor(v);
        for (int i = 1; i <= steps; ++i) {
            finger.x = from + (to - from) * float(i) / float(steps);
            engine::eventSystem().pointerMove(0, finger);
            frame();
        }
    }
    void release() {
        engine::eventSystem().pointerUp(0, finger);
        held = false;
        frame();
    }

    int events(const std::string& name) const {
        return int(trace.starting("event evnt_" + name + " ").size());
    }
};

}  // namespace exittest
