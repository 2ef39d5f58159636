// Shared set-up of the letter lesson tests: the home fixture's services, a persistent
// GameController, a train to step along, and the real letter lesson scene (content/scenes/
// PlayScreenAlphabet.json with the real letter templates and records) loaded as
// "PlayScreenAlphabet". The feedback characters and the exit slider of the scene are replaced by
// a plain FeedbackManager (no characters) and an empty object in their places, so the lesson's
// own components are what is under test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/paths.h"
#include "engine/physics/collider2d.h"
#include "home/home_fixture.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/piece_animation.h"
#include "lessons/alphabet_numbers/piece_controller.h"
#include "lessons/alphabet_numbers/piece_drag.h"
#include "lessons/alphabet_numbers/piece_idle_prompt.h"
#include "lessons/alphabet_numbers/piece_pop_in.h"
#include "lessons/alphabet_numbers/piece_target.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_progress.h"
#include "shell/game_controller.h"
#include "support/real_content.h"

namespace alphabettest {

using engine::Object;
using engine::Vec3;
using CT = Category::CategoryType;

inline std::vector<std::string> capitals() {
    std::vector<std::string> out;
    for (char c = 'A'; c <= 'Z'; ++c) out.emplace_back(1, c);
    return out;
}

struct AlphabetLessonTest : hometest::HomeTest {
    GameController* gc = nullptr;
    TrainScroll* train = nullptr;
    std::vector<std::string> sceneFiles_;

    AlphabetLessonTest() { useScene("PlayScreenAlphabet"); }

    // Loads the real scene `name` with its feedback characters and exit slider replaced.
    void useScene(const std::string& name) {
        engine::setContentRoot(realContent());
        engine::clearPictureCache();
        if (!gc) gc = Object::create("GameController")->addComponent<GameController>();
        gc->setEnabled(false);  // the splash start-up is not under test; its routines still run
        gc->isFlashScreenDone = true;
        Object::dontDestroyOnLoad(gc->gameObject());
        std::ifstream in(realContent() + "/scenes/" + name + ".json");
        engine::Json file = engine::Json::parse(in);
        std::function<void(engine::Json&)> replace = [&](engine::Json& list) {
            for (auto& c : list) {
                std::string t = c.value("template", "");
                if (t == "Feedback/FeedbackManager")
                    c = engine::Json::parse(
                        R"({"name": "Feedback", "rect": {},
                            "components": [{"type": "FeedbackManager"}]})");
                else if (t == "Lesson/ExitSlider")
                    c = engine::Json::parse(R"({"name": "Slider", "rect": {}})");
                else if (c.contains("children"))
                    replace(c["children"]);
            }
        };
        for (auto& o : file["objects"])
            if (o.value("name", "") == "CanvasUi") replace(o["children"]);
        std::string sceneFile = (std::filesystem::temp_directory_path() /
                                 ("lesson_" + name + "_" + std::to_string(::getpid()) + ".json"))
                                    .string();
        std::ofstream(sceneFile) << file.dump();
        sceneFiles_.push_back(sceneFile);
        scenes[name] = [path = sceneFile](engine::Scene& s) {
            engine::assets::loadSceneFile(path, s);
        };
    }
    ~AlphabetLessonTest() override {
        engine::clearPictureCache();
        std::error_code ec;
        for (const std::string& f : sceneFiles_) std::filesystem::remove(f, ec);
    }

    // Opens the lesson for `label` of `category`, opened from a train of `labels` (all 26 letters
    // of that train when empty).
    void open(CT category, const std::string& label, std::vector<std::string> labels = {},
              const std::string& sceneName = "PlayScreenAlphabet") {
        if (labels.empty())
            for (const std::string& c : capitals())
                labels.push_back(category == CT::smallabcd ? std::string(1, char(c[0] + 32)) : c);
        Category::categorytype = category;
        LevelScreenEvent::loadObject = label;
        hometest::TrainSpec spec;
        spec.labels = labels;
        spec.wagons = static_cast<int>(labels.size());
        train = makeTrain(spec);
        context->trainScroll = train;
        world->scenes().loadSceneAsync(sceneName, engine::LoadMode::Additive);
        for (int i = 0; i < 5 && !world->scenes().getSceneByName(sceneName); ++i) frame();
        world->scenes().setActiveScene(world->scenes().getSceneByName(sceneName));
        frame();
    }

    LetterNumberLesson& lesson() const { return *LetterNumberLesson::instance; }
    LessonProgress& progress() const { return OpenLesson::Of(lesson().object()); }
    PiecePopIn& pop() const { return *PiecePopIn::instance; }
    FeedbackManager& fm() const { return *FeedbackManager::instance; }
    Object* row() const { return pop().allCharactorTF.get(); }

    // The three pieces and their targets, in template order (letter, first, second picture).
    Object* piece(int i) const { return row() ? row()->find(pieceName(i)) : nullptr; }
    Object* target(int i) const { return row() ? row()->find("Blank_" + pieceName(i)) : nullptr; }
    std::string pieceName(int i) const {
        return i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : "";
    }
    std::vector<std::string> names;  // set by swept()

    // Runs until every piece has been swept free (and its target shows), and notes the pieces'
    // names in template order.
    void swept(double timeout = 8) {
        names.clear();
        for (int i = 3; row() && i < row()->childCount(); ++i)
            names.push_back(row()->child(i)->name());
        double end = now() + timeout;
        auto allFree = [this] {
            if (!row()) return false;
            for (auto* c : row()->getComponentsInChildren<PieceController>())
                if (!c->isDisposable) return false;
            return true;
        };
        while (now() < end && !allFree()) frame();
        ASSERT_TRUE(allFree());
        frames(30);  // the pieces are on their way to their slots
    }

    PieceDrag& drag(int i) const { return *piece(i)->getComponent<PieceDrag>(); }
    PieceController& ctrl(int i) const { return *piece(i)->getComponent<PieceController>(); }
    PieceTarget& checker(int i) const { return *target(i)->getComponent<PieceTarget>(); }

    // A drag of piece `i` that the finger lets go of at `at` (world), as its drag events would
    // make it; the piece is then pulled there by the physics steps.
    void dragTo(int i, Vec3 at, bool release = true) {
        PieceDrag& d = drag(i);
        engine::PointerEvent e;
        e.position = piece(i)->position().xy();
        e.pressPosition = e.position;  // where the finger went down, as the event system says
        d.onPointerDown(e);
        d.onBeginDrag(e);
        e.position = at.xy();
        d.onDrag(e);
        piece(i)->setPosition(at);
        if (release) d.onEndDrag(e);
    }
    void drop(int i, int onTarget) { dragTo(i, target(onTarget)->position()); }
    // Physics steps' worth of frames.
    void steps(int n) { frames(n, 0.02); }
};

}  // namespace alphabettest
