// Particles: drawn in the world by sorting order and on canvases among the UI by hierarchy.
// The screen is 200 x 100 pixels; the camera shows 10 pixels a world unit.
#include "engine/motion/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

struct ParticleTest : RenderTest {
    // A system that emits only when told to: still particles of `size` at its position.
    ParticleSystem* system(Object* o, float size, Color c) {
        auto* ps = o->addComponent<ParticleSystem>();
        ps->stop(true);
        ps->emissionEnabled = false;
        ps->rateOverTime = 0;
        ps->shape = EmitterShape::Circle;
        ps->radius = 0;
        ps->startSpeed = 0;
        ps->startSize = size;
        ps->startLifetime = 100;
        ps->startColor = c;
        return ps;
    }
};

TEST_F(ParticleTest, WorldParticlesAreDiscsOrTheirPictureAndMoveAsSimulated) {
    camera();
    ParticleSystem* ps = system(object("Sparks", {2, 1, 0}), 2, kRed);
    ps->emit(1);
    auto img = frame();
    EXPECT_TRUE(near(img.at(120, 60), kRed));
    EXPECT_TRUE(near(img.at(128, 68), kSky)) << "a disc: its bounding corner is empty";

    ps->gravity = {0, -20};  // half a second of it: 2.5 units (25 pixels) down
    for (int i = 0; i < 29; ++i) world.step(1.0 / 60);
    img = frame();
    EXPECT_TRUE(near(img.at(120, 35), kRed));
    EXPECT_TRUE(near(img.at(120, 60), kSky));

    png("square", kGreen);
    ps->material = loadPicture("square");
    ps->clear();
    ps->gravity = {};
    ps->startColor = Color::white();  // the colour tints the picture
    ps->emit(1);
    img = frame();
    EXPECT_TRUE(near(img.at(128, 68), kGreen)) << "a picture fills its square";
}

TEST_F(ParticleTest, WorldParticlesSortWithSprites) {
    png("white", Color::white());
    camera();
    auto* sprite = object("Sprite")->addComponent<SpriteRenderer>();
    sprite->picture = loadPicture("white");
    sprite->size = {4, 4};
    ParticleSystem* ps = system(object("Sparks"), 2, kRed);
    ps->emit(1);
    sprite->sortingOrder = 1;
    EXPECT_TRUE(near(frame().at(100, 50), Color::white()));
    ps->sortingOrder = 2;
    EXPECT_TRUE(near(frame().at(100, 50), kRed));
}

TEST_F(ParticleTest, CanvasParticlesDrawBetweenTheGraphicsAroundThemInTheHierarchy) {
    camera();
    Object* canvas = object("Canvas");
    canvas->rect();
    canvas->addComponent<Canvas>();
    auto add = [&](const char* name, Vec2 pos, Vec2 size) {
        Object* o = Object::create(name, canvas);
        o->rect().sizeDelta = size;
        o->setAnchoredPosition(pos);
        return o;
    };
    add("Back", {0, 0}, {60, 60})->addComponent<Image>()->color = kBlue;
    ParticleSystem* ps = system(add("Sparks", {0, 0}, {10, 10}), 20, kRed);  // canvas units
    add("Front", {15, 0}, {30, 60})->addComponent<Image>()->color = kGreen;
    ps->emit(1);
    auto img = frame();
    EXPECT_TRUE(near(img.at(95, 50), kRed)) << "over the earlier image";
    EXPECT_TRUE(near(img.at(105, 50), kGreen)) << "under the later one";
    EXPECT_TRUE(near(img.at(80, 50), kBlue));
}

}  // namespace
