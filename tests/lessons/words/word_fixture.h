// Shared set-up of the word lesson tests: the home fixture's services, a persistent
// GameController, a train to step along, and the real word lesson scene (content/scenes/
// PlayScreen.json with its letter, outline and panel templates) loaded as "PlayScreen", with a
// plain FeedbackManager (no characters) in place of the feedback template and without the exit
// slider, so the lesson's own components are what is under test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/paths.h"
#include "engine/physics/collider2d.h"
#include "home/home_fixture.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/words/animate.h"
#include "lessons/words/char_controller.h"
#include "lessons/words/game_play_screen_scripts.h"
#include "lessons/words/word_data.h"
#include "lessons/words/word_letter_drag.h"
#include "lessons/words/word_outline.h"
#include "lessons/words/word_pop_in.h"
#include "lessons/words/word_rebuild.h"
#include "shell/game_controller.h"
#include "support/real_content.h"

namespace wordtest {

using engine::Object;
using engine::Vec3;

struct WordLessonTest : hometest::HomeTest {
    GameController* gc = nullptr;
    FeedbackManager* fm = nullptr;
    TrainScroll* train = nullptr;

    WordLessonTest() {
        engine::setContentRoot(realContent());
        engine::clearPictureCache();
        gc = Object::create("GameController")->addComponent<GameController>();
        gc->setEnabled(false);  // the splash start-up is not under test; its routines still run
        gc->isFlashScreenDone = true;
        Object::dontDestroyOnLoad(gc->gameObject());
        // The scene file without the two templates of other subsystems, written once per test.
        std::ifstream in(realContent() + "/scenes/PlayScreen.json");
        engine::Json file = engine::Json::parse(in);
        engine::Json kept = engine::Json::array();
        for (auto& o : file["objects"]) {
            std::string t = o.value("template", "");
            if (t != "Feedback/FeedbackManager" && t != "Lesson/ExitSlider") kept.push_back(o);
        }
        for (auto& o : kept)
            if (o.value("name", "") == "CanvasUi") {
                engine::Json children = engine::Json::array();
                for (auto& c : o["children"]) {
                    std::string t = c.value("template", "");
                    if (t != "Feedback/FeedbackManager" && t != "Lesson/ExitSlider")
                        children.push_back(c);
                }
                o["children"] = children;
            }
        file["objects"] = kept;
        sceneFile_ = (std::filesystem::temp_directory_path() /
                      ("word_lesson_" + std::to_string(::getpid()) + ".json"))
                         .string();
        std::ofstream(sceneFile_) << file.dump();
        scenes["PlayScreen"] = [this](engine::Scene& s) {
            engine::assets::loadSceneFile(sceneFile_, s);
        };
    }
    std::string sceneFile_;
    ~WordLessonTest() override {
        engine::clearPictureCache();
        std::error_code ec;
        std::filesystem::remove(sceneFile_, ec);
    }

    // Opens the lesson for `item` of `category`, opened from a train with `labels`.
    void open(Category::CategoryType category, const std::string& item,
              std::vector<std::string> labels = {"Angry", "Cat", "Zigzag"}) {
        Category::categorytype = category;
        LevelScreenEvent::loadObject = item;
        hometest::TrainSpec spec;
        spec.labels = labels;
        spec.wagons = static_cast<int>(labels.size());
        train = makeTrain(spec);
        context->trainScroll = train;
        world->scenes().loadSceneAsync("PlayScreen", engine::LoadMode::Additive);
        for (int i = 0; i < 5 && !world->scenes().getSceneByName("PlayScreen"); ++i) frame();
        world->scenes().setActiveScene(world->scenes().getSceneByName("PlayScreen"));
        Object* fmObj = Object::create("Feedback");
        fm = fmObj->addComponent<FeedbackManager>();
        frame();
    }

    WordPopIn& pop() const { return *WordPopIn::instance; }
    WordData& data() const { return *WordData::instance; }
    LessonProgress& progress() const { return OpenLesson::Of(data().object()); }

    std::vector<CharController*> letters() const {
        std::vector<CharController*> out(data().spellCharacterArr.size(), nullptr);
        for (CharController* c : data().object().getComponentsInChildren<CharController>())
            if (c->_index >= 0 && c->_index < static_cast<int>(out.size()))
                out[static_cast<size_t>(c->_index)] = c;
        return out;
    }
    WordOutline* outline(size_t i) const {
        if (i >= pop().blanksArr.size()) return nullptr;
        Object* o = pop().blanksArr[i].get();
        return o ? o->getComponent<WordOutline>() : nullptr;
    }

    // Runs frames until every outline of the word exists (the car has passed) and has started.
    void untilOutlines(double timeout = 10) {
        double end = now() + timeout;
        while (now() < end &&
               progress().targets < static_cast<int>(data().spellCharacterArr.size()))
            frame();
        ASSERT_EQ(progress().targets, static_cast<int>(data().spellCharacterArr.size()));
    }

    // A drag of `letter` that the finger lets go of at `at` (world), as the letter's drag events
    // would make it; the letter is then pulled there by the physics steps.
    void dragTo(CharController* letter, Vec3 at, bool release = true) {
        WordLetterDrag* d = letter->object().getComponent<WordLetterDrag>();
        engine::PointerEvent e;
        Vec3 p = letter->object().position();
        e.position = e.pressPosition = p.xy();
        d->onPointerDown(e);
        d->onBeginDrag(e);
        e.position = at.xy();
        d->onDrag(e);
        letter->object().setPosition(at);
        if (release) d->onEndDrag(e);
    }
    void drop(CharController* letter, WordOutline* target, float dy = 0) {
        Vec3 at = target->object().position();
        at.y += dy;
        dragTo(letter, at);
    }
    // One physics step's worth of frames.
    void steps(int n) { frames(n, 0.02); }
};

}  // namespace wordtest
