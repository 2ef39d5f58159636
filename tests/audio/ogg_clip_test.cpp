// Compressed clips: Ogg Vorbis files load with their exact length, decode on first use, and damaged
// ones never crash the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/ogg_vorbis.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Made with oggenc from sox: tone_mono.ogg 11025 frames of a 440 Hz sine at 22050 Hz, peak 0.5;
// tone_stereo.ogg 1001 frames of two sines at 8000 Hz; noise_mono.ogg 22050 frames of pink noise.
Bytes fixture(const char* name) {
    std::ifstream in(fs::path(__FILE__).parent_path() / "fixtures" / name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct OggFiles : ::testing::Test {
    fs::path dir;
    OggFiles() {
        char tmpl[] = "/tmp/wagon-ogg-XXXXXX";
        dir = mkdtemp(tmpl);
        setContentRoot(dir.string());
        clearClipCache();
        clearLogHistory();
    }
    ~OggFiles() override {
        clearClipCache();
        fs::remove_all(dir);
    }
    void write(const std::string& rel, const Bytes& bytes) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(OggFiles, AClipKeepsItsExactLengthAndIsDecodedOnlyWhenItsSamplesAreAskedFor) {
    struct Case {
        const char* file;
        int rate, channels;
        std::size_t frames;
    };
    for (Case c :
         {Case{"tone_mono.ogg", 22050, 1, 11025}, Case{"tone_stereo.ogg", 8000, 2, 1001}}) {
        SCOPED_TRACE(c.file);
        clearClipCache();
        write("audio/voices/tone.ogg", fixture(c.file));
        AudioClip clip = loadClip("voices/tone");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip.sampleRate(), c.rate);
        EXPECT_EQ(clip.channels(), c.channels);
        EXPECT_EQ(clip.frames(), c.frames);
        EXPECT_DOUBLE_EQ(clip.length(), double(c.frames) / c.rate);
        ASSERT_TRUE(clip.data()->encoded);
        EXPECT_FALSE(clip.data()->encoded->decoded()) << "loading reads only the headers";

        auto s = clip.samples();
        EXPECT_TRUE(clip.data()->encoded->decoded());
        ASSERT_EQ(s.size(), c.frames * static_cast<std::size_t>(c.channels));
        EXPECT_EQ(clip.samples().data(), s.data()) << "decoded once";
        double sum = 0;
        for (auto v : s) sum += double(v) * v;
        EXPECT_NEAR(std::sqrt(sum / double(s.size())) / 32768.0, 0.5 / std::sqrt(2.0), 0.03)
            << "the tone comes back at its level";
    }
    // The mono tone itself: a 440 Hz sine, sample for sample within the codec's error.
    clearClipCache();
    write("audio/voices/tone.ogg", fixture("tone_mono.ogg"));
    AudioClip tone = loadClip("voices/tone");
    auto s = tone.samples();
    double err = 0;
    for (std::size_t i = 1000; i < 10000; ++i)
        err += std::abs(s[i] / 32768.0 - 0.5 * std::sin(2 * M_PI * 440.0 * double(i) / 22050.0));
    EXPECT_LT(err / 9000, 0.02);
    EXPECT_TRUE(logHistory().empty());
}

TEST_F(OggFiles, TheCompressedFileIsPreferredAndAWavStillLoads) {
    write("audio/sfx/pop.ogg", fixture("tone_mono.ogg"));
    write("audio/sfx/pop.wav", Bytes{'R', 'I', 'F', 'F'});  // a stale leftover, never read
    AudioClip clip = loadClip("sfx/pop");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip.data()->file, (dir / "audio/sfx/pop.ogg").string());
    fs::remove(dir / "audio/sfx/pop.ogg");
    clearClipCache();
    std::string why;
    EXPECT_FALSE(loadClip("sfx/pop", why));
    EXPECT_NE(why.find("pop.wav: not a RIFF/WAVE file"), std::string::npos) << why;
}

TEST_F(OggFiles, RefusesWhatItCannotUseAndSaysWhy) {
    Bytes ogg = fixture("tone_mono.ogg");
    Bytes headerOnly(ogg.begin(), ogg.begin() + 58);  // the first page: no setup headers
    struct Case {
        Bytes bytes;
        const char* reason;
    };
    for (const Case& c :
         {Case{Bytes{}, "not an Ogg file"}, Case{Bytes{'R', 'I', 'F', 'F'}, "not an Ogg file"},
          Case{Bytes{'O', 'g', 'g', 'S', 0, 0, 0}, "not an Ogg Vorbis stream"},
          Case{headerOnly, "not an Ogg Vorbis stream"}}) {
        std::string why;
        EXPECT_EQ(parseOgg(c.bytes, why), nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST_F(OggFiles, DamagedFilesNeverCrashItAndKeepTheirLength) {
    // Bytes of a good file altered, cut or grown at random: the reader gives no clip and a reason,
    // or a clip whose decoded samples fill exactly its stated length (what could not be decoded is
    // silence, logged). The sanitizers watch every read.
    const Bytes good = fixture("tone_mono.ogg");
    std::mt19937 rng(5);
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes b = good;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) b[rng() % b.size()] = static_cast<unsigned char>(rng());
        if (round % 3 == 0) b.resize(rng() % (b.size() + 1));
        if (round % 7 == 0) b.insert(b.end(), rng() % 9, static_cast<unsigned char>(rng()));
        std::string why;
        auto d = parseOgg(b, why);
        if (!d) {
            ASSERT_FALSE(why.empty());
            continue;
        }
        ++loaded;
        AudioClip clip(d);
        ASSERT_TRUE(clip.channels() == 1 || clip.channels() == 2);
        ASSERT_EQ(clip.samples().size(), clip.frames() * static_cast<std::size_t>(clip.channels()));
    }
    EXPECT_GT(loaded, 0) << "some damage leaves a playable clip";
}

TEST_F(OggFiles, ALostAudioPageShortensTheClipToWhatCanBePlayed) {
    // noise_mono.ogg: 22050 frames of noise in two audio pages. With the first one damaged the
    // clip is the second page's audio, and its samples fill exactly that length.
    Bytes b = fixture("noise_mono.ogg");
    ASSERT_EQ(b.size(), 7823u);
    for (std::size_t i = 3381 + 100; i < 3381 + 300; ++i) b[i] ^= 0x5A;
    std::string why;
    auto d = parseOgg(b, why);
    ASSERT_TRUE(d) << why;
    AudioClip clip(d);
    EXPECT_GT(clip.frames(), 0u);
    EXPECT_LT(clip.frames(), 22050u);
    EXPECT_EQ(clip.samples().size(), clip.frames());
}

}  // namespace

TEST_F(OggFiles, DecodedSamplesStayWithinTheirBudgetTheLeastRecentlyPlayedGoingFirst) {
    // Three clips of 22050 mono frames (44100 bytes decoded each) under a budget of two.
    const long long saved = decodedClipBudget();
    setDecodedClipBudget(2 * 44100);
    for (const char* name : {"a", "b", "c"})
        write(std::string("audio/voices/") + name + ".ogg", fixture("noise_mono.ogg"));
    AudioClip a = loadClip("voices/a"), b = loadClip("voices/b"), c = loadClip("voices/c");
    ASSERT_TRUE(a && b && c);
    auto decoded = [](const AudioClip& clip) { return clip.data()->encoded->decoded(); };
    std::vector<std::int16_t> first(a.samples().begin(), a.samples().end());
    b.samples();
    a.samples();  // a is played again: b is now the least recent
    c.samples();
    EXPECT_TRUE(decoded(a));
    EXPECT_FALSE(decoded(b)) << "the least recently played gave its samples back";
    EXPECT_TRUE(decoded(c));
    EXPECT_LE(decodedClipBytes(), decodedClipBudget());

    // A clip whose samples went is decoded again, to the same samples; the held bytes stay within
    // the budget however the clips are played.
    auto again = b.samples();
    EXPECT_TRUE(std::equal(again.begin(), again.end(), first.begin(), first.end()));
    for (int round = 0; round < 3; ++round)
        for (const AudioClip* clip : {&c, &a, &b}) {
            EXPECT_EQ(clip->samples().size(), 22050u);
            EXPECT_LE(decodedClipBytes(), decodedClipBudget());
        }

    // A budget smaller than one clip still plays it: only the others give way.
    setDecodedClipBudget(1000);
    const AudioClip& gone = !decoded(a) ? a : !decoded(b) ? b : c;
    ASSERT_FALSE(decoded(gone));
    EXPECT_EQ(gone.samples().size(), 22050u);
    EXPECT_TRUE(decoded(gone));
    EXPECT_EQ(decodedClipBytes(), 44100);
    setDecodedClipBudget(saved);
    EXPECT_TRUE(logHistory().empty());
}
