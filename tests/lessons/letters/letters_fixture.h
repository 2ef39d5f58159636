// Shared set-up of the word-lesson letter tests: a fresh world at 1920 x 1080 with an overlay
// canvas (one canvas unit is one screen pixel), a letters' parent carrying the idle timer, and
// letters made in code the way the letter template and CharController make them: an image, a sound
// source, a CharAnimation, and the children 0 trigger ("fallCal"), 1 particles, 2 animated form.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"
#include "lessons/common/lesson_canvas_fixture.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/words/char_animation.h"
#include "lessons/words/word_idle_prompt.h"
#include "lessons/words/word_outline.h"

namespace letterstest {

using engine::Object;
using engine::Vec2;

using lessontest::rectObject;

struct LettersTest : lessontest::LessonCanvasTest {
    Object* lettersParent = nullptr;
    WordIdlePrompt* idle = nullptr;
    std::vector<CharAnimation*> letters;

    CharAnimation* prompted() const { return dynamic_cast<CharAnimation*>(cast().prompted.get()); }

    // The letters' parent with its idle timer (its authored values), in the middle of the canvas.
    void makeParent(float idelTime, float checkAfterSec) {
        lettersParent = rectObject("Letters", canvas, {}, {1200, 300});
        idle = lettersParent->addComponent<WordIdlePrompt>();
        idle->idelTime = idelTime;
        idle->checkAfterSec = checkAfterSec;
    }

    // One letter, 200 units apart from the previous; `withForm` false leaves out the animated form
    // (CharController adds it a little later).
    CharAnimation* makeLetter(char ch, bool withForm = true) {
        const std::string name(1, ch);
        float x = -500 + 200 * float(letters.size());
        Object* o = rectObject(name, lettersParent, {x, 0}, {150, 180});
        o->setTag("Charactor");
        o->addComponent<engine::Image>();
        auto* voice = o->addComponent<engine::AudioSource>();
        voice->playOnAwake = false;
        voice->clip = engine::AudioClip::fromSamples("voices/letters/" + name + "/long", 8000, 1,
                                                     std::vector<std::int16_t>(8000, 0));
        auto* anim = o->addComponent<CharAnimation>();
        rectObject("fallCal", o, {}, {150, 180});
        Object::create("Particles", o);
        if (withForm) addForm(o);
        letters.push_back(anim);
        return anim;
    }
    static Object* addForm(Object* letter) {
        Object* form = rectObject("Form", letter, {}, {150, 180});
        form->addComponent<engine::Image>();
        form->setActive(false);
        return form;
    }

    static bool formShown(const CharAnimation* a) {
        return a->animatedObj && a->animatedObj->activeSelf() &&
               !a->object().getComponent<engine::Image>()->enabled();
    }
    // Which letters show their animated form now.
    std::vector<int> alive() const {
        std::vector<int> out;
        for (size_t i = 0; i < letters.size(); ++i)
            if (letters[i]->_isPlaying) out.push_back(int(i));
        return out;
    }
    void removeFromIdleList(CharAnimation* a) { cast().Forget(a); }

    // ---- Fingers (through the event system and the canvas's raycast) ----
    static Vec2 centreOf(Object* o) { return engine::ui::screenRect(*o).center(); }
    void press(Object* o) {
        engine::eventSystem().pointerDown(0, centreOf(o));
        frame();
    }
    void lift(Object* o) {
        engine::eventSystem().pointerUp(0, centreOf(o));
        frame();
    }
};

}  // namespace letterstest
