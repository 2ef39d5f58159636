// A fresh world at 1920 x 1080 with a lesson's overlay canvas ("CanvasUi", one canvas unit one
// screen pixel) whose open lesson's progress and pieces the tests read, and rect objects made on it
// in code: what the tests of the lessons' shared moments (the idle prompt, the celebration) build
// on.
#pragma once

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"
#include "lessons/common/lesson_progress.h"
#include "shell/shell_fixture.h"

namespace lessontest {

inline engine::Object* rectObject(const std::string& name, engine::Object* parent, engine::Vec2 pos,
                                  engine::Vec2 size) {
    engine::Object* o = engine::Object::create(name, parent);
    engine::RectData& r = o->rect();
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

struct LessonCanvasTest : ShellTest {
    TraceCapture trace;
    engine::Object* canvas = nullptr;

    LessonCanvasTest() {
        engine::Screen::set(1920, 1080, 160);
        stage();
        canvas = engine::Object::create("CanvasUi");
        canvas->rect();
        canvas->addComponent<engine::Canvas>();
        canvas->addComponent<engine::GraphicRaycaster>();
        engine::clearLogHistory();
    }

    LessonProgress& progress() const { return OpenLesson::Of(*canvas); }
    LessonCast& cast() const { return OpenLesson::CastOf(*canvas); }
};

}  // namespace lessontest
