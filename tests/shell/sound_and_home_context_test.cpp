// The named sound player and the home screen's context (camera, canvas, first-run defaults).
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "shell/level_screen_event.h"
#include "shell/sound_manager.h"
#include "shell_fixture.h"

using engine::Object;

namespace {

// Drives the sound player with generated clips and the home context with objects named as in the
// home scene. Managers are wired while their root is inactive, so that list and references are
// complete when they wake. Results are read from the sources and objects themselves, from the
// trace of what was played and from the log history. The last test seeds the settings store before
// it wakes a context, since the first-run choice depends on what is already stored.
engine::AudioClip tone(const std::string& path, double seconds) {
    // The sample count is seconds times the rate: 1.0 s gives 8000 samples, long enough that a
    // source is still playing after the half second the tests run.
    std::vector<std::int16_t> samples(static_cast<size_t>(seconds * 8000), 1000);
    return engine::AudioClip::fromSamples(path, 8000, 1, std::move(samples));
}

bool logged(std::string_view part) {
    // The history is shared and keeps growing, so a test that looks for a message clears it
    // beforehand.
    for (const auto& l : engine::logHistory())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

struct SoundTest : ShellTest {
    SoundManager* sounds = nullptr;
    std::map<std::string, engine::AudioSource*> sources;
    TraceCapture trace;

    SoundTest() {
        stage();
        Object* root = Object::create("Sounds");
        root->setActive(false);
        sounds = root->addComponent<SoundManager>();
        for (std::string name : {"WordSelect", "NumberClick", "PopUpClose"}) {
            auto* s = Object::create(name, root)->addComponent<engine::AudioSource>();
            // Without this, activating the root would start the clips and a test could not tell
            // what PlaySound did.
            s->playOnAwake = false;
            s->clip = tone("sfx/" + name, 1.0);
            sources[name] = s;
            sounds->allsoundsArr.push_back({name, s});
        }
        root->setActive(true);
        frame();
        // Clears what set-up produced, so the line lists below can be compared whole.
        trace.lines.clear();
        engine::clearLogHistory();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        // Keeps the manager's "sound" lines and the source's "play" lines in the order they came;
        // scene lines are left out.
        for (auto& l : trace.lines)
            if (l.line.rfind("sound ", 0) == 0 || l.line.rfind("play ", 0) == 0)
                out.push_back(l.line);
        return out;
    }
};

TEST_F(SoundTest, PlaySoundPlaysTheNamedSourceFromItsStart) {
    EXPECT_EQ(SoundManager::instance.get(), sounds);
    EXPECT_EQ(sounds->audioDict.size(), 3u);
    sounds->PlaySound("NumberClick");
    EXPECT_TRUE(sources["NumberClick"]->isPlaying());
    EXPECT_FALSE(sources["WordSelect"]->isPlaying());
    run(0.5);
    EXPECT_GT(sources["NumberClick"]->time(), 0.4);
    sounds->PlaySound("NumberClick");  // playing already: starts again
    // Read without a frame in between: the restart sets the position back at once.
    EXPECT_EQ(sources["NumberClick"]->time(), 0.0);
    // Every request leaves two lines, the manager's with the name and the source's with the clip
    // path.
    EXPECT_EQ(lines(), (std::vector<std::string>{"sound NumberClick", "play \"sfx/NumberClick\"",
                                                 "sound NumberClick", "play \"sfx/NumberClick\""}));
}

TEST_F(SoundTest, AnUnknownNamePlaysNothingAndIsLogged) {
    sounds->PlaySound("Whistle");
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(logged("\"Whistle\""));
}

TEST_F(SoundTest, StopMuteAndUnmuteReachEveryRegisteredSource) {
    // All three are started first, so that the stop below can be seen to reach one source and
    // spare the others.
    for (auto& [name, s] : sources) sounds->PlaySound(name);
    sounds->StopSound("WordSelect");
    EXPECT_FALSE(sources["WordSelect"]->isPlaying());
    EXPECT_TRUE(sources["PopUpClose"]->isPlaying());
    sounds->Mute();
    for (auto& [name, s] : sources) EXPECT_TRUE(s->mute) << name;
    sounds->UnMute();
    for (auto& [name, s] : sources) EXPECT_FALSE(s->mute) << name;
    sounds->StopAll();
    for (auto& [name, s] : sources) EXPECT_FALSE(s->isPlaying()) << name;
}

TEST_F(ShellTest, ASoundNamedTwiceKeepsItsFirstEntry) {
    stage();
    Object* root = Object::create("Sounds");
    root->setActive(false);
    auto* sm = root->addComponent<SoundManager>();
    auto* a = Object::create("A", root)->addComponent<engine::AudioSource>();
    auto* b = Object::create("B", root)->addComponent<engine::AudioSource>();
    for (auto* s : {a, b}) s->playOnAwake = false, s->clip = tone("sfx/x", 1);
    // Two sources under one name. Their clips share a path too, so the test has to ask the sources
    // which one plays.
    sm->allsoundsArr = {{"Pop", a}, {"Pop", b}};
    engine::clearLogHistory();
    root->setActive(true);
    // No frame has run since activation, so the name table cannot wait for the start step:
    // PlaySound has to build it on demand.
    sm->PlaySound("Pop");  // before its start: the list is read now
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(logged("listed twice"));
    // Started directly, past the manager. StopAll goes through the registered names, so this
    // source keeps playing.
    b->play();
    sm->StopAll();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying()) << "a duplicate was never registered";
}

// ---- Home context
// ----------------------------------------------------------------------------------

struct HomeContextTest : ShellTest {
    LevelScreenEvent* context = nullptr;
    Object* camera = nullptr;
    Object* canvas = nullptr;
    HomeContextTest() {
        stage();
        context = Object::create("LevelScreenEvent")->addComponent<LevelScreenEvent>();
    }
    // Kept out of the constructor so that a test can ask for the references before these objects
    // exist. The names matter, as the context finds both objects by name.
    void makeHome() {
        camera = Object::create("Main Camera");
        camera->addComponent<engine::Camera>();
        canvas = Object::create("CanvasTrain");
        canvas->addComponent<engine::Canvas>();
    }
};

TEST_F(HomeContextTest, RegistersFirstAndPersists) {
    EXPECT_EQ(LevelScreenEvent::instance.get(), context);
    EXPECT_EQ(context->gameObject()->scene(), &world->scenes().persistentScene());
    auto* second = Object::create("Other")->addComponent<LevelScreenEvent>();
    EXPECT_EQ(LevelScreenEvent::instance.get(), context);
    // Unlike the input gate, a second context is neither registered nor made persistent.
    EXPECT_NE(second->gameObject()->scene(), &world->scenes().persistentScene());
}

TEST_F(HomeContextTest, FindsTheHomeCameraAndCanvasOnceAndHidesAndShowsThem) {
    engine::clearLogHistory();
    context->GiveReference();  // the home scene is not there yet
    EXPECT_TRUE(logged("Main Camera"));
    // A failed lookup leaves the flag down, so a later call tries again.
    EXPECT_FALSE(LevelScreenEvent::setreference);
    makeHome();
    context->GiveReference();
    EXPECT_TRUE(LevelScreenEvent::setreference);
    EXPECT_EQ(context->levelCamera.get(), camera->getComponent<engine::Camera>());
    EXPECT_EQ(context->levelCameraObj.get(), camera);
    EXPECT_EQ(context->levelCanvas.get(), canvas->getComponent<engine::Canvas>());
    EXPECT_EQ(context->_trainCanvasObj.get(), canvas);
    // The context works on the references it holds, so it can show the objects again although they
    // are inactive by then.
    context->CloseCanvasAndCam(false);
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    context->CloseCanvasAndCam(true);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_TRUE(canvas->activeSelf());

    // A new camera with the right name is ready before the old one goes, so a repeated lookup
    // would succeed; the empty reference shows that none was made.
    Object* otherCamera = Object::create("Main Camera");
    otherCamera->addComponent<engine::Camera>();
    Object::destroyImmediate(camera);
    context->GiveReference();
    EXPECT_FALSE(context->levelCamera) << "looked up once per run only";
}

TEST_F(HomeContextTest, FirstRunDefaultsAndTheMusicVolume) {
    struct Case {
        std::map<std::string, int> stored;
        float volume;
        std::map<std::string, int> after;
    };
    // Each row gives the stored settings, the volume expected after waking, and the settings
    // afterwards. "PlayFromSplashScreen" returns to 0 even when the other stored values are kept.
    const std::vector<Case> cases = {
        {{},
         1,
         {{"OpenFirstTime", 1},
          {"BgVolume", 1},
          {"Vibratedevice", 1},
          {"PlayFromSplashScreen", 0}}},
        {{{"OpenFirstTime", 1}, {"BgVolume", 0}, {"Vibratedevice", 0}, {"PlayFromSplashScreen", 1}},
         0,
         {{"OpenFirstTime", 1},
          {"BgVolume", 0},
          {"Vibratedevice", 0},
          {"PlayFromSplashScreen", 0}}},
        // Only "OpenFirstTime" says whether the defaults were written: a stray key is overwritten.
        {{{"BgVolume", 0}}, 1, {{"OpenFirstTime", 1}, {"BgVolume", 1}, {"Vibratedevice", 1}}},
    };
    for (const Case& c : cases) {
        // Empties the settings store, so that the values one row wrote do not make the next row
        // look like a later run.
        engine::resetPlatform();
        for (auto& [k, v] : c.stored) engine::platform().settings().setInt(k, v);
        Object* o = Object::create("Context");
        // The fixture's context is already registered, so this is a second one, and it still
        // applies the settings. It stays inactive until its music source is set.
        o->setActive(false);
        auto* ctx = o->addComponent<LevelScreenEvent>();
        auto* music = Object::create("Music", o)->addComponent<engine::AudioSource>();
        // Neither of the expected volumes, so a volume that was never applied fails in every row.
        music->volume = 0.5f;
        ctx->bgAudioSource = music;
        o->setActive(true);
        frame();
        EXPECT_FLOAT_EQ(music->volume, c.volume);
        for (auto& [k, v] : c.after) EXPECT_EQ(engine::platform().settings().getInt(k), v) << k;
        // Destroyed at once, so this row's context is gone before the store is emptied for the
        // next.
        Object::destroyImmediate(o);
    }
}

}  // namespace
