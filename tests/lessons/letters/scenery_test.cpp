// The word lesson's scenery: the background an authored object brings (LessonBackground through
// BackgroundChanger) and the number-coloured particles (RandomParticles).
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/picture.h"
#include "engine/motion/particle_system.h"
#include "lessons/words/background_changer.h"
#include "lessons/words/game_play_screen_scripts.h"
#include "lessons/words/lesson_background.h"
#include "lessons/words/random_particles.h"
#include "letters_fixture.h"
#include "shell/level_screen_event.h"

using namespace letterstest;

namespace {

engine::Picture picture(const std::string& path) {
    auto d = std::make_shared<engine::PictureData>();
    d->path = path;
    d->width = d->height = 16;
    return engine::Picture(d);
}

struct SceneryTest : LettersTest {
    ~SceneryTest() override { LevelScreenEvent::loadObject.clear(); }

    // The word lesson is open: its controller exists (dormant here: only its presence counts).
    void openWordLesson() {
        Object* o = Object::create("GamePlayScreenScripts");
        o->setActive(false);
        GamePlayScreenScripts::instance = o->addComponent<GamePlayScreenScripts>();
    }
    engine::Image* background() {
        Object* bg = rectObject("Background", canvas, {}, {1920, 1080});
        auto* img = bg->addComponent<engine::Image>();
        img->sprite = picture("ui/sky");
        bg->addComponent<BackgroundChanger>();
        return img;
    }
    LessonBackground* clipBackdrop(engine::Color c, engine::Picture sprite = {},
                                   bool live = false) {
        Object* o = Object::create("ClipObject");
        auto* s = o->addComponent<LessonBackground>();
        s->BackRoundColor = c;
        s->BackRoundSprite = std::move(sprite);
        s->isLiveChange = live;
        return s;
    }
};

// An explanation clip with its own backdrop colours the lesson's background while it lives; gone,
// the colour is white again and the picture stays.
TEST_F(SceneryTest, AClipObjectSetsAndResetsTheBackground) {
    openWordLesson();
    engine::Image* bg = background();
    frame();
    const engine::Color dusk{0.2f, 0.3f, 0.6f, 1};
    LessonBackground* s = clipBackdrop(dusk, picture("items/moon"));
    frame();
    EXPECT_EQ(bg->color, dusk);
    EXPECT_EQ(bg->sprite.path(), "items/moon");
    EXPECT_EQ(s->brc.get(), BackgroundChanger::instance.get());

    // Without isLiveChange a later colour is not copied.
    s->BackRoundColor = {1, 0, 0, 1};
    frame();
    EXPECT_EQ(bg->color, dusk);
    s->isLiveChange = true;
    frame();
    EXPECT_EQ(bg->color, (engine::Color{1, 0, 0, 1}));

    Object::destroy(&s->object());
    frame();
    EXPECT_EQ(bg->color, engine::Color::white());
    EXPECT_EQ(bg->sprite.path(), "items/moon");
}

// The same clip objects play in the spinner's timeline scene, where no word lesson is open: there
// they leave every background alone.
TEST_F(SceneryTest, OutsideTheWordLessonTheBackgroundIsLeftAlone) {
    engine::Image* bg = background();
    bg->color = {0.9f, 0.9f, 0.5f, 1};
    frame();
    LessonBackground* s = clipBackdrop({0, 0, 0, 1}, picture("items/moon"), true);
    frames(2);
    s->object().setActive(false);
    frame();
    EXPECT_EQ(bg->color, (engine::Color{0.9f, 0.9f, 0.5f, 1}));
    EXPECT_EQ(bg->sprite.path(), "ui/sky");
}

struct ParticleCase {
    std::string item;
    int emitters;
    std::vector<std::string> want;  // each emitter's material afterwards
};

class NumberParticles : public SceneryTest, public ::testing::WithParamInterface<ParticleCase> {};

// The digits of a number item pick the emitters' materials: one digit for all, or digit i for
// emitter i; any other item keeps the authored ones.
TEST_P(NumberParticles, DigitsPickTheMaterials) {
    const ParticleCase& c = GetParam();
    LevelScreenEvent::loadObject = c.item;
    Object* group = Object::create("WinParticles");
    group->setActive(false);
    auto* rp = group->addComponent<RandomParticles>();
    for (int d = 0; d <= 9; ++d)
        rp->allmaterialsArr.push_back(picture("digits/" + std::to_string(d)));
    std::vector<engine::ParticleSystem*> ps;
    for (int i = 0; i < c.emitters; ++i) {
        auto* p = Object::create("Emitter" + std::to_string(i), group)
                      ->addComponent<engine::ParticleSystem>();
        p->material = picture("authored/" + std::to_string(i));
        ps.push_back(p);
    }
    group->setActive(true);
    frame();
    for (int i = 0; i < c.emitters; ++i)
        EXPECT_EQ(ps[size_t(i)]->material.path(), c.want[size_t(i)]) << i;
    EXPECT_TRUE(engine::logHistory().empty());
}

INSTANTIATE_TEST_SUITE_P(
    LetterScenery, NumberParticles,
    ::testing::Values(ParticleCase{"12", 2, {"digits/1", "digits/2"}},
                      ParticleCase{"7", 3, {"digits/7", "digits/7", "digits/7"}},
                      ParticleCase{"100", 3, {"digits/1", "digits/0", "digits/0"}},
                      ParticleCase{"APPLE", 2, {"authored/0", "authored/1"}},
                      ParticleCase{"-5", 2, {"authored/0", "authored/1"}}));

// A digit without its material is a content error: logged, and the emitters keep theirs.
TEST_F(SceneryTest, AMissingDigitMaterialIsLogged) {
    LevelScreenEvent::loadObject = "9";
    Object* group = Object::create("WinParticles");
    group->setActive(false);
    auto* rp = group->addComponent<RandomParticles>();
    rp->allmaterialsArr = {picture("digits/0"), picture("digits/1")};
    auto* p = Object::create("Emitter", group)->addComponent<engine::ParticleSystem>();
    p->material = picture("authored/0");
    group->setActive(true);
    frame();
    EXPECT_EQ(p->material.path(), "authored/0");
    ASSERT_EQ(engine::logHistory().size(), 1u);
    EXPECT_NE(engine::logHistory()[0].find("no material for the digit 9"), std::string::npos);
}

}  // namespace
