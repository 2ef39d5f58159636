// Playing sound: the mixing math, the streaming mixer on a device, and sound sources on the
// simulated clock (real time, pitch, loop, stop, pause, the trace line, what the mixer is told).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/mix.h"
#include "engine/audio/mixer.h"
#include "engine/audio/stream_mixer.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// A clip whose every sample is `value` (in 16-bit units).
AudioClip flat(const char* path, int rate, std::size_t frames, std::int16_t value,
               int channels = 1) {
    // Samples are interleaved, so the buffer holds `frames * channels` of them and each channel
    // carries the same value.
    return AudioClip::fromSamples(
        path, rate, channels,
        std::vector<std::int16_t>(frames * static_cast<size_t>(channels), value));
}

// Finds one past the last frame whose left sample is not zero, or 0 for silence. Left samples 0,
// 0.5, 0, 0.5, 0 give 4, so gaps inside the sound count as sounding. The right side is not looked
// at.
std::size_t soundingFrames(const std::vector<float>& out) {
    std::size_t n = 0;
    for (std::size_t f = 0; f < out.size() / 2; ++f)
        if (out[2 * f] != 0.0f) n = f + 1;
    return n;
}

// One resampling case. For a clip of 1000 frames the expected length is 1000 * outputRate /
// (clipRate * pitch): 2000 Hz into 1000 Hz at pitch 0.5 steps one clip frame per output frame, so
// it sounds for 1000.
struct Resampling {
    int clipRate, outputRate;
    float pitch;
    std::size_t soundingFor;  // output frames
};

TEST(Mix, PitchAndRatesSetHowLongAClipSounds) {
    // A clip of 1000 frames, rendered into 4000 output frames.
    const Resampling cases[] = {
        {1000, 1000, 1, 1000}, {1000, 1000, 2, 500}, {1000, 1000, 0.5f, 2000},
        {500, 1000, 1, 2000},  {2000, 1000, 1, 500}, {2000, 1000, 0.5f, 1000},
    };
    for (const Resampling& r : cases) {
        SCOPED_TRACE(testing::Message()
                     << r.clipRate << " Hz into " << r.outputRate << " Hz at pitch " << r.pitch);
        std::vector<MixVoice> voices(1);
        // A constant, non-zero clip lets soundingFrames find the exact end of the sound.
        voices[0].clip = flat("c", r.clipRate, 1000, 16384);
        voices[0].pitch = r.pitch;
        // Two floats per output frame. 4000 frames are more than the longest case needs (2000), so
        // each voice reaches its end within one renderMix call, as the `finished` check requires.
        std::vector<float> out(2 * 4000);
        renderMix(voices, out, r.outputRate);
        EXPECT_EQ(soundingFrames(out), r.soundingFor);
        EXPECT_TRUE(voices[0].finished);
    }
}

TEST(Mix, VolumeScalesMonoFeedsBothSidesAndTheSumClamps) {
    std::vector<MixVoice> voices(2);
    // 16384 / 32768 is 0.5, and the volume of 0.5 below brings it to 0.25 on both sides.
    voices[0].clip = flat("mono", 100, 10, 16384);  // 0.5
    voices[0].volume = 0.5f;
    // Four samples are two stereo frames of +0.25 left and -0.25 right, so this voice is over well
    // before frame 5, which is checked below.
    voices[1].clip = AudioClip::fromSamples("stereo", 100, 2, {8192, -8192, 8192, -8192});
    std::vector<float> out(2 * 10);
    renderMix(voices, out, 100);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f - 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 5], 0.25f) << "the stereo clip has ended; the mono one goes on";
    EXPECT_FLOAT_EQ(out[2 * 5 + 1], 0.25f);

    std::vector<MixVoice> loud(3);
    for (auto& v : loud) v.clip = flat("loud", 100, 10, 30000);
    // Three voices of about 0.92 add up to about 2.75, which has to be limited to 1.
    renderMix(loud, out, 100);
    EXPECT_FLOAT_EQ(out[0], 1.0f);

    std::vector<MixVoice> quiet(1);
    quiet[0].clip = flat("quiet", 100, 10, 30000);
    quiet[0].volume = 0;
    // `out` still holds the loud mix, so the silence expected below also shows that renderMix
    // replaces the old contents instead of adding to them.
    renderMix(quiet, out, 100);
    EXPECT_EQ(soundingFrames(out), 0u);
    EXPECT_TRUE(quiet[0].finished) << "a silent voice still runs its time";
}

TEST(Mix, LoopingWrapsAndInterpolatesAcrossTheSeam) {
    std::vector<std::int16_t> ramp(100);
    // Sample i holds i * 100, so an output value tells which clip frame it came from: output frame
    // 150 has to read sample 50, 5000 / 32768.
    for (int i = 0; i < 100; ++i) ramp[static_cast<size_t>(i)] = static_cast<std::int16_t>(i * 100);
    std::vector<MixVoice> voices(1);
    voices[0].clip = AudioClip::fromSamples("ramp", 1000, 1, ramp);
    voices[0].loop = true;
    std::vector<float> out(2 * 250);
    // At equal rates 250 output frames are two laps of the 100-frame clip and half of a third,
    // which leaves the position at 50.
    renderMix(voices, out, 1000);
    for (int f : {0, 99, 100, 150, 249})
        EXPECT_FLOAT_EQ(out[2 * static_cast<size_t>(f)], (f % 100) * 100 / 32768.0f) << f;
    EXPECT_FALSE(voices[0].finished);
    EXPECT_DOUBLE_EQ(voices[0].position, 50);

    // From position 99 at half speed, output frame 0 reads position 99 and frame 1 reads 99.5.
    // `out[2]` is the left sample of frame 1: the mean of 9900 and the wrapped sample 0, so 4950 /
    // 32768.
    voices[0].position = 99;
    voices[0].pitch = 0.5f;  // half-way between the last sample and the first
    renderMix(voices, out, 1000);
    EXPECT_FLOAT_EQ(out[2], (9900 + 0) / 2 / 32768.0f);

    // renderMix advances the voices it is given, so this copy keeps the position from before the
    // call to compare with.
    MixVoice paused = voices[0];
    paused.paused = true;
    std::vector<MixVoice> one{paused};
    renderMix(one, out, 1000);
    EXPECT_EQ(soundingFrames(out), 0u);
    EXPECT_DOUBLE_EQ(one[0].position, paused.position);
}

// A device that plays only when the test says so.
class FakeDevice : public AudioDevice {
  public:
    explicit FakeDevice(bool open) : open_(open) {}
    bool isOpen() const override { return open_; }
    // At 1000 Hz a frame lasts one millisecond, so 0.017 s is 17 frames.
    int sampleRate() const override { return 1000; }
    std::size_t queuedFrames() const override { return queued.size() / 2; }
    // `n` counts frames and the data is stereo, hence 2 * n floats.
    void queue(const float* f, std::size_t n) override {
        queued.insert(queued.end(), f, f + 2 * n);
    }
    // Moves frames from the front of the queue to the end of `heard`, as a sound card would use
    // them up. The count is limited to what is queued, so a large number such as 1000 drains the
    // queue.
    void play(std::size_t frames) {
        frames = std::min(frames, queuedFrames());
        heard.insert(heard.end(), queued.begin(), queued.begin() + static_cast<long>(2 * frames));
        queued.erase(queued.begin(), queued.begin() + static_cast<long>(2 * frames));
    }
    std::vector<float> queued, heard;

  private:
    bool open_;
};

TEST(StreamMixer, KeepsTheDeviceFedAheadAndDropsVoicesThatEnd) {
    // The mixer takes ownership of the device, but moving the unique_ptr does not move the object,
    // so `dev` stays valid as long as the mixer lives.
    auto owned = std::make_unique<FakeDevice>(true);
    FakeDevice& dev = *owned;
    StreamMixer mixer(std::move(owned));
    // The lead in frames at the fake device's 1000 Hz. After each advance the queue has to be back
    // at this length.
    const auto lead = static_cast<std::size_t>(StreamMixer::kLeadSeconds * 1000);

    // The parameters are volume, pitch, loop and paused, in that order.
    VoiceId v = mixer.start(flat("beep", 1000, 100, 16384), {1, 1, false, false});
    mixer.advance(0);
    EXPECT_EQ(dev.queuedFrames(), lead);
    for (int frame = 0; frame < 10; ++frame) {  // 17 ms frames
        dev.play(17);
        mixer.advance(0.017);
        EXPECT_EQ(dev.queuedFrames(), lead);
    }
    // Drains what is left of the lead. `heard` now holds all that was queued since the start, so a
    // clip repeated or cut short would change the count of 100.
    dev.play(1000);
    EXPECT_EQ(soundingFrames(dev.heard), 100u) << "the clip, whole, once";
    EXPECT_EQ(mixer.voiceCount(), 0u);

    VoiceId loop = mixer.start(flat("hum", 1000, 10, 8192), {1, 1, true, false});
    mixer.advance(0);
    mixer.stop(loop);
    mixer.stop(v);  // long gone: ignored
    EXPECT_EQ(mixer.voiceCount(), 0u);
    // The hum rendered before the stop may still sit in the queue. It is played out and forgotten
    // here, so that only sound made after the stop is measured.
    dev.play(1000);
    dev.heard.clear();
    mixer.advance(0);
    dev.play(1000);
    EXPECT_EQ(soundingFrames(dev.heard), 0u) << "nothing after the stop";

    // With a device that is not open, starting a voice and advancing must queue nothing.
    StreamMixer silent(std::make_unique<FakeDevice>(false));
    silent.start(flat("beep", 1000, 100, 16384), {});
    silent.advance(0.017);
    EXPECT_EQ(static_cast<FakeDevice&>(silent.device()).queuedFrames(), 0u);
}

// ---- Sound sources
// -------------------------------------------------------------------------------

class Reader : public Component {
    ENGINE_COMPONENT(Reader)
  public:
    // Starts as true so that the final check fails if the routine never wakes, as well as if it
    // finds the source still playing.
    bool playingAfterWait = true;
    // The source is started and looked at again in the same routine, with a wait in real time
    // between, so the result depends on whether playheads move before routines wake.
    Routine PlayAndWait(AudioSource* s, double seconds) {
        s->play();
        co_await waitReal(seconds);
        playingAfterWait = s->isPlaying();
    }
};

// Puts a HeadlessMixer in place of the global mixer, collects the "play" trace lines and brings
// one empty scene to life. Both global settings are changed back in the destructor, so tests do
// not affect each other.
struct Sources : ::testing::Test {
    World world;
    // Does not own the mixer: ownership goes to the audio module in the constructor, and the
    // pointer is good until the destructor installs another.
    HeadlessMixer* mixer = nullptr;
    std::vector<std::string> plays;
    TraceSink previous;
    Sources() {
        auto m = std::make_unique<HeadlessMixer>();
        mixer = m.get();
        audio::setMixer(std::move(m));
        // The sink captures `this`, so it must be removed before the fixture is gone. Scene loads
        // are traced too; the prefix test keeps them out of `plays`.
        previous = setTraceSink([this](std::string_view line) {
            if (line.substr(0, 5) == "play ") plays.emplace_back(line);
        });
        world.scenes().setBuilder([](const std::string&, Scene&) { return true; });
        world.scenes().loadSceneAsync("Stage", LoadMode::Single);
        // A load completes on the next step. A step of zero seconds finishes it without moving the
        // clock.
        world.step(0);
        // Lets a test count log lines from zero.
        clearLogHistory();
    }
    // `world` is a member and is destroyed after this body, so sources still alive at that point
    // no longer reach this fixture's sink.
    ~Sources() override {
        setTraceSink(previous);
        audio::useHeadlessMixer();
    }
    // Automatic play is switched off, so the source sounds when the test calls play(). The object
    // name "Speaker" appears in a log message that a test compares.
    AudioSource* source(AudioClip clip, float pitch = 1, bool loop = false) {
        Object* o = Object::create("Speaker");
        auto* s = o->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->pitch = pitch;
        s->loop = loop;
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 60);
    }
};

// framesToEnd is 60 / pitch, whatever the time scale: pitch 2 gives 30 frames even with the scale
// at 0.
struct Timing {
    float pitch;
    double timeScale;
    int framesToEnd;  // at 60 frames a second, for a clip of one second
};

TEST_F(Sources, AClipEndsAfterItsLengthOverPitchInRealTime) {
    const Timing cases[] = {{1, 1, 60}, {2, 1, 30}, {0.5f, 1, 120}, {2, 0, 30}, {1, 5, 60}};
    AudioClip second = flat("voices/one", 8000, 8000, 1000);
    for (const Timing& t : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << t.pitch << ", time scale " << t.timeScale);
        world.time().setTimeScale(t.timeScale);
        AudioSource* s = source(second, t.pitch);
        s->play();
        // Stops one frame short of the end. At pitch 2 that is 29 frames, with the playhead at 29
        // / 60 * 2, about 0.967 s.
        frames(t.framesToEnd - 1);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), (t.framesToEnd - 1) / 60.0 * t.pitch, 1e-9);
        frames(1);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0);
        EXPECT_EQ(mixer->voiceCount(), 0u) << "the mixer was told";
        Object::destroyImmediate(s->gameObject());
    }
    // The last case left the scale at 5.
    world.time().setTimeScale(1);

    // A source that plays as its scene goes live, before that frame's playheads move: its time
    // counts from that frame on, like a wait started then.
    world.scenes().setBuilder([&second](const std::string&, Scene& scene) {
        // playOnAwake keeps its default here, so the source starts by itself once the scene is
        // live.
        Object* o = Object::adopt(std::make_unique<Object>("Voice"), nullptr, &scene);
        o->addComponent<AudioSource>()->clip = second;
        return true;
    });
    world.scenes().loadSceneAsync("Lesson", LoadMode::Additive);
    frames(1);
    AudioSource* voice = world.find("Voice")->getComponent<AudioSource>();
    EXPECT_TRUE(voice->isPlaying());
    // The frame that loaded the scene adds nothing to the playhead. The one-second clip therefore
    // still sounds after 59 more frames and ends on the 60th.
    frames(59);
    EXPECT_TRUE(voice->isPlaying());
    frames(1);
    EXPECT_FALSE(voice->isPlaying());

    // What a routine that waits the clip's length sees when it wakes.
    auto* reader = Object::create("Reader")->addComponent<Reader>();
    AudioSource* s = source(second, 2);
    // At pitch 2 the clip lasts 0.5 s, the same as the wait, so both run out on frame 30. The
    // source has to be stopped before the routine resumes in that frame.
    reader->startRoutine(reader->PlayAndWait(s, second.length() / 2));
    frames(30);
    EXPECT_FALSE(reader->playingAfterWait);
}

TEST_F(Sources, LoopingGoesOnAndWrapsItsTime) {
    AudioSource* s = source(flat("sfx/Train", 1000, 1000, 1000), 1, true);
    s->play();
    // Two whole laps and half a second of the third.
    frames(150);  // 2.5 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
    // Switched off in mid-lap with 0.5 s to go, which is 30 more frames.
    s->loop = false;
    frames(29);
    EXPECT_TRUE(s->isPlaying());
    frames(1);
    EXPECT_FALSE(s->isPlaying()) << "a loop switched off ends at the clip's end";
}

TEST_F(Sources, PlayRestartsStopResetsAndEachPlayIsTraced) {
    AudioClip clip = flat("sfx/Pop", 1000, 1000, 1000);
    AudioSource* s = source(clip);
    s->play();
    frames(30);
    // The mixer holds a single voice here, so the first entry is this source's.
    VoiceId first = mixer->voices().begin()->first;
    s->play();
    EXPECT_EQ(s->time(), 0) << "play starts over";
    EXPECT_EQ(mixer->voiceCount(), 1u);
    EXPECT_NE(mixer->voices().begin()->first, first) << "on a fresh voice";
    frames(30);
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    EXPECT_EQ(mixer->voiceCount(), 0u);
    EXPECT_EQ(plays, (std::vector<std::string>{"play \"sfx/Pop\"", "play \"sfx/Pop\""}));

    // A default-made clip has nothing to play; the call is quietly ignored.
    AudioSource* empty = source({});
    empty->play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_EQ(plays.size(), 2u) << "no clip, no play line";

    AudioSource* off = source(clip);
    off->setEnabled(false);
    off->play();
    EXPECT_FALSE(off->isPlaying());
    EXPECT_EQ(plays.size(), 2u);
    // Exactly one line: the play without a clip above logged nothing.
    ASSERT_EQ(logHistory().size(), 1u);
    EXPECT_EQ(logHistory()[0],
              "sound source on Speaker cannot play sfx/Pop: it is disabled or inactive");

    AudioSource* quoted = source(flat("voices/say \"hi\"", 1000, 10, 1));
    quoted->play();
    // Quotes inside a path are escaped with a backslash, so the path in the trace line still ends
    // at its last bare quote.
    EXPECT_EQ(plays.back(), "play \"voices/say \\\"hi\\\"\"");
}

TEST_F(Sources, SettingsReachTheMixerAndPauseMuteAndClipChangesBehave) {
    AudioSource* s = source(flat("sfx/Train", 1000, 1000, 1000), 1, true);
    s->play();
    frames(1);
    // `v` is read through the whole test, which relies on setting changes updating this same voice
    // rather than starting another. It must not be used once the clip change has ended the voice.
    const HeadlessMixer::Voice* v = mixer->voice(mixer->voices().begin()->first);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->clip.path(), "sfx/Train");

    s->volume = 3;
    s->pitch = -1;
    // Fields are plain members; a step carries their new values to the mixer.
    frames(1);
    EXPECT_EQ(v->params, (VoiceParams{1, 0, true, false})) << "volume clamps, pitch stops at 0";
    double held = s->time();
    frames(10);
    EXPECT_EQ(s->time(), held) << "pitch 0 holds the sound still";

    s->pitch = 1;
    s->volume = 0.4f;
    s->mute = true;
    // Six frames at pitch 1 are 0.1 s. Mute sends a volume of 0 in place of the 0.4 set above.
    frames(6);
    EXPECT_EQ(v->params, (VoiceParams{0, 1, true, false}));
    EXPECT_NEAR(s->time(), held + 0.1, 1e-9) << "a muted source keeps its time";

    s->pause();
    frames(6);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_TRUE(v->params.paused);
    EXPECT_NEAR(s->time(), held + 0.1, 1e-9);
    s->unpause();
    frames(6);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), held + 0.2, 1e-9);

    s->clip = flat("sfx/Other", 1000, 1000, 1000);
    EXPECT_FALSE(s->isPlaying()) << "another clip stops the source";
    // The source reports the stop at once, while the mixer's voice is checked after the next step.
    frames(1);
    EXPECT_EQ(mixer->voiceCount(), 0u);
}

TEST_F(Sources, PlayOnAwakeFollowsEnablingAndDisablingStops) {
    Object* holder = Object::create("Holder");
    // Deactivated before the source is added, so there is time to set clip and loop before it is
    // first enabled.
    holder->setActive(false);
    Object* o = Object::create("Music", holder);
    auto* s = o->addComponent<AudioSource>();
    s->clip = flat("sfx/Music", 1000, 1000, 1000);
    s->loop = true;
    EXPECT_TRUE(plays.empty());
    holder->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(plays, (std::vector<std::string>{"play \"sfx/Music\""}));
    frames(10);
    holder->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(mixer->voiceCount(), 0u);
    holder->setActive(true);
    EXPECT_EQ(s->time(), 0) << "switched on again: from the start";
    Object::destroyImmediate(holder);
    EXPECT_EQ(mixer->voiceCount(), 0u);
}

TEST_F(Sources, AWorldTornDownSilencesItsSources) {
    {
        // A second world within the fixture's. The mixer lives outside both, so it outlasts this
        // one and can show what was left behind.
        World inner;
        inner.scenes().setBuilder([](const std::string&, Scene&) { return true; });
        inner.scenes().loadSceneAsync("Stage", LoadMode::Single);
        inner.step(0);
        auto* s = Object::create("Hum")->addComponent<AudioSource>();
        s->clip = flat("sfx/Hum", 1000, 1000, 1000);
        s->loop = true;
        s->play();
        inner.step(1.0 / 60);
        EXPECT_EQ(mixer->voiceCount(), 1u);
    }
    // No step has run since the world went away, and the sound loops, so the voice can be gone
    // only because the teardown removed it.
    EXPECT_EQ(mixer->voiceCount(), 0u);
}

}  // namespace
