// Sound clips: the WAV reader (encodings, bad files), loading by clip path, and clip fields in
// content files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Builds WAV files byte by byte in memory, feeds them to `parseWav`, and then checks clips loaded
// by path from a temporary content folder. The helpers stack up: `encode` turns values into sample
// bytes, `dataChunk` and `fmtChunk` wrap bytes in chunks, and `riff` joins the chunks into a file
// that a test can then damage on purpose. The `WavReader` tests need no disk. The `ClipFiles`
// tests share the clip cache and the log history, which their fixture clears before each test.
void put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
// Low half first, which keeps the whole value little-endian: 0x12345678 is written as 78 56 34 12.
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so `t` must have at least four.
void putTag(Bytes& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// The tests fill this by position, as in {1, 2, 44100, 16, true}, so the order of the fields must
// not change.
struct Format {
    unsigned format = 1;  // 1 PCM, 3 float
    unsigned channels = 1;
    std::uint32_t rate = 8000;
    unsigned bits = 16;
    bool extensible = false;
};

Bytes fmtChunk(const Format& f) {
    Bytes b;
    putTag(b, "fmt ");
    // The extensible form adds 24 bytes to the basic 16: 2 for the extra size, 2 for the valid
    // bits, 4 for the channel mask and 16 for the GUID.
    put32(b, f.extensible ? 40 : 16);
    // 0xFFFE sends the reader to the sub-format further on for the real encoding.
    put16(b, f.extensible ? 0xFFFE : f.format);
    put16(b, f.channels);
    put32(b, f.rate);
    // Bytes per second: 44100 Hz in 16-bit stereo gives 44100 * 2 * 16 / 8 = 176400.
    put32(b, f.rate * f.channels * f.bits / 8);
    // Bytes per frame, 4 for 16-bit stereo. The division drops remainders, so 4-bit mono gives 0
    // and 12-bit mono gives 1.
    put16(b, f.channels * f.bits / 8);
    put16(b, f.bits);
    if (f.extensible) {
        // Counts the bytes that follow this field: 2 + 4 + 16.
        put16(b, 22);
        put16(b, f.bits);
        put32(b, f.channels == 2 ? 3 : 4);
        put16(b, f.format);  // the sub-format GUID: its first two bytes name the encoding
        static const unsigned char rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                               0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), rest, rest + 14);
    }
    return b;
}

// Values in [-1, 1] encoded the way `f` says.
Bytes encode(const Format& f, const std::vector<double>& values) {
    Bytes b;
    for (double v : values) {
        if (f.format == 3) {
            float x = static_cast<float>(v);
            std::uint32_t u;
            // Takes the float's bits unchanged; a cast to an integer would convert the value
            // instead.
            std::memcpy(&u, &x, 4);
            put32(b, u);
        } else if (f.bits == 8) {
            // 8-bit samples are unsigned with silence at 128, so -1, 0 and 1 become 1, 128 and
            // 255.
            b.push_back(static_cast<unsigned char>(std::lround(v * 127 + 128)));
        } else if (f.bits == 16) {
            // Going through the signed type keeps the two's complement pattern: -1 becomes -32767,
            // or 0x8001, stored as 01 80.
            put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
        } else if (f.bits == 24) {
            auto s =
                static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 8388607)));
            // Three low bytes are enough, since the fourth only repeats the sign: -1 is 0xFF800001
            // and is stored as 01 00 80.
            b.push_back(s & 0xFF);
            b.push_back((s >> 8) & 0xFF);
            b.push_back((s >> 16) & 0xFF);
        } else {
            put32(b, static_cast<std::uint32_t>(
                         static_cast<std::int32_t>(std::lround(v * 2147483647.0))));
        }
    }
    return b;
}

// RIFF/WAVE around the given chunks.
Bytes riff(const std::vector<Bytes>& chunks) {
    Bytes body;
    putTag(body, "WAVE");
    for (auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    putTag(b, "RIFF");
    // The size covers "WAVE" and the chunks but not the eight bytes before them, so `riff({})` is
    // 12 bytes long and states 4.
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes dataChunk(const Bytes& pcm, std::uint32_t declared = 0xFFFFFFFFu) {
    Bytes b;
    putTag(b, "data");
    // The default of `declared` means "use the true size". A test that wants a false size has to
    // pass some other value.
    put32(b, declared == 0xFFFFFFFFu ? static_cast<std::uint32_t>(pcm.size()) : declared);
    b.insert(b.end(), pcm.begin(), pcm.end());
    // Chunks start on even offsets, so an odd one gets a padding byte that its stated size leaves
    // out.
    if (pcm.size() % 2) b.push_back(0);
    return b;
}

Bytes wavFile(const Format& f, const std::vector<double>& values) {
    Bytes list;  // an unrelated chunk first, as many writers add one
    putTag(list, "LIST");
    // States 3 bytes but takes up 4 with its padding. A reader that skips only 3 would look for
    // "fmt " one byte too early.
    put32(list, 3);
    list.insert(list.end(), {'a', 'b', 'c', 0});
    return riff({list, fmtChunk(f), dataChunk(encode(f, values))});
}

struct Encoding {
    const char* what;
    Format format;
};

TEST(WavReader, ReadsEveryPcmAndFloatEncodingItTakes) {
    const Encoding encodings[] = {
        {"8-bit mono", {1, 1, 8000, 8}},
        {"16-bit stereo", {1, 2, 44100, 16}},
        {"24-bit mono", {1, 1, 22050, 24}},
        {"32-bit stereo", {1, 2, 48000, 32}},
        {"float mono", {3, 1, 11025, 32}},
        {"extensible 16-bit", {1, 2, 44100, 16, true}},
        {"extensible float", {3, 1, 16000, 32, true}},
    };
    // Six values divide evenly into either layout: 6 frames in mono, 3 in stereo.
    const std::vector<double> values = {0, 1, -1, 0.5, -0.25, 0.125};
    for (const Encoding& e : encodings) {
        SCOPED_TRACE(e.what);
        std::string why;
        auto d = parseWav(wavFile(e.format, values), why);
        ASSERT_TRUE(d) << why;
        EXPECT_EQ(d->channels, static_cast<int>(e.format.channels));
        EXPECT_EQ(d->sampleRate, static_cast<int>(e.format.rate));
        ASSERT_EQ(d->samples.size(), values.size());
        // Samples come back on the 16-bit scale whatever the encoding. One 8-bit step is about 258
        // on that scale (32767 / 127), and the tolerance of 300 leaves room for it.
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(d->samples[i], values[i] * 32767, 300) << "sample " << i;
        AudioClip clip(d);
        EXPECT_EQ(clip.frames(), values.size() / e.format.channels);
        EXPECT_DOUBLE_EQ(clip.length(), double(clip.frames()) / e.format.rate);
    }
}

struct BadFile {
    const char* what;
    Bytes bytes;
    const char* reason;
};

TEST(WavReader, RefusesWhatItCannotUseAndSaysWhy) {
    const Format mono{1, 1, 8000, 16};
    const Bytes pcm = encode(mono, {0.5, -0.5});
    // The data chunk stays the same, so whatever is refused comes from the format passed in.
    auto withFmt = [&](Format f) { return riff({fmtChunk(f), dataChunk(pcm)}); };
    Bytes shortFmt = fmtChunk(mono);
    // Offset 4 is the low byte of the chunk's size, after the four-character tag. The chunk is
    // then cut to match, so it is short but consistent.
    shortFmt[4] = 12;
    shortFmt.resize(8 + 12);
    Bytes zeroAlign = fmtChunk(mono);
    // The block size sits at offset 20: 8 bytes of chunk header, then 2 + 2 + 4 + 4 bytes of
    // earlier fields.
    zeroAlign[20] = zeroAlign[21] = 0;
    Bytes fmtPastEnd = riff({});
    Bytes f = fmtChunk(mono);
    f[4] = 200;
    // Added by hand after the header was built; the chunk claims 200 bytes while only 16 follow.
    fmtPastEnd.insert(fmtPastEnd.end(), f.begin(), f.end());
    // Some entries break more than one rule, and the expected reason fixes which check speaks
    // first. The 4-bit ADPCM and zero-channel formats also have a block size of 0, yet the
    // encoding and the channel count must be the ones reported.
    const BadFile bad[] = {
        {"an empty file", {}, "not a RIFF/WAVE file"},
        {"a text file",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'},
         "not a RIFF/WAVE file"},
        {"RIFF of another kind",
         [] {
             Bytes b = riff({});
             std::memcpy(b.data() + 8, "AVI ", 4);
             return b;
         }(),
         "not a RIFF/WAVE file"},
        {"no fmt chunk", riff({dataChunk(pcm)}), "no 'fmt ' chunk"},
        {"no data chunk", riff({fmtChunk(mono)}), "no 'data' chunk"},
        {"a short fmt chunk", riff({shortFmt, dataChunk(pcm)}), "the 'fmt ' chunk is too short"},
        {"a fmt chunk past the end", fmtPastEnd, "runs past the end"},
        {"ADPCM", withFmt({2, 1, 8000, 4}), "unsupported encoding 2"},
        {"12-bit samples", withFmt({1, 1, 8000, 12}), "unsupported sample size of 12 bits"},
        {"64-bit float", withFmt({3, 1, 8000, 64}), "unsupported sample size of 64 bits"},
        {"three channels", withFmt({1, 3, 8000, 16}), "3 channels"},
        {"no channels", withFmt({1, 0, 8000, 16}), "0 channels"},
        {"a rate of zero", withFmt({1, 1, 0, 16}), "sample rate 0"},
        {"a zero block size", riff({zeroAlign, dataChunk(pcm)}), "block size 0"},
    };
    for (const BadFile& b : bad) {
        SCOPED_TRACE(b.what);
        std::string why;
        EXPECT_EQ(parseWav(b.bytes, why), nullptr);
        EXPECT_NE(why.find(b.reason), std::string::npos) << why;
    }
}

TEST(WavReader, ReadsADataChunkThatClaimsMoreThanTheFileHolds) {
    const Format mono{1, 1, 8000, 16};
    Bytes pcm = encode(mono, {0.5, -0.5, 0.25});
    // Claims nearly 4 GB for 6 bytes of samples. A size this close to the 32-bit limit would wrap
    // if added to an offset in 32 bits.
    Bytes b = riff({fmtChunk(mono), dataChunk(pcm, 0xFFFFFFF0u)});
    std::string why;
    auto d = parseWav(b, why);
    ASSERT_TRUE(d) << why;
    EXPECT_EQ(d->samples.size(), 3u) << "as far as the bytes go";
}

TEST(WavReader, DamagedFilesNeverCrashIt) {
    // Every byte of a good file altered, cut or grown at random: the reader gives a clip whose
    // samples match its frame count, or none, and never reads outside the bytes (the sanitizers
    // watch).
    const Bytes good = wavFile({1, 2, 22050, 16}, std::vector<double>(64, 0.3));
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; ++round) {
        Bytes b = good;
        int edits = 1 + static_cast<int>(rng() % 6);
        // Edits come before the cut, because the cut may leave no bytes and `% b.size()` would
        // then divide by zero.
        for (int e = 0; e < edits; ++e) b[rng() % b.size()] = static_cast<unsigned char>(rng());
        if (round % 3 == 0) b.resize(rng() % (b.size() + 1));
        if (round % 7 == 0) b.insert(b.end(), rng() % 9, static_cast<unsigned char>(rng()));
        std::string why;
        if (auto d = parseWav(b, why)) {
            ASSERT_TRUE(d->channels == 1 || d->channels == 2);
            ASSERT_GT(d->sampleRate, 0);
            // A file cut in the middle of a stereo frame must not leave half a frame behind.
            ASSERT_EQ(d->samples.size() % static_cast<size_t>(d->channels), 0u);
        } else {
            ASSERT_FALSE(why.empty());
        }
    }
}

struct ClipFiles : ::testing::Test {
    fs::path dir;
    World world;
    ClipFiles() {
        char tmpl[] = "/tmp/wagon-audio-XXXXXX";
        dir = mkdtemp(tmpl);
        setContentRoot(dir.string());
        // The cache outlives a single test, so a clip loaded earlier under the same path could
        // otherwise be returned in place of this test's file.
        clearClipCache();
        clearLogHistory();
        audio::useHeadlessMixer();
    }
    ~ClipFiles() override {
        clearClipCache();
        fs::remove_all(dir);
    }
    void write(const std::string& rel, const Bytes& bytes) {
        fs::create_directories((dir / rel).parent_path());
        // Binary mode and an explicit length, because sound data contains zero bytes and line-end
        // values that must reach the disk unchanged.
        std::ofstream(dir / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void writeText(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
    bool logged(const std::string& part) const {
        for (auto& l : logHistory())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ClipFiles, AClipPathNamesAWavUnderAudioAndLoadsOnceWhileInUse) {
    // 4000 frames at 8000 Hz, which gives the 0.5 seconds checked below.
    write("audio/voices/words/APPLE/name.wav",
          wavFile({1, 1, 8000, 16}, std::vector<double>(4000, 0.1)));
    AudioClip a = loadClip("voices/words/APPLE/name");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.path(), "voices/words/APPLE/name");
    EXPECT_DOUBLE_EQ(a.length(), 0.5);
    EXPECT_EQ(a.data()->file, (dir / "audio/voices/words/APPLE/name.wav").string());
    // `a` is still alive here, so the second load can share its data.
    AudioClip b = loadClip("voices\\words\\APPLE\\name");
    EXPECT_EQ(a, b) << "both separators name one clip, decoded once";
    EXPECT_TRUE(logHistory().empty());
}

TEST_F(ClipFiles, AnUnreadableClipIsLoggedWithItsPathAndFileAndGivesNoClip) {
    writeText("audio/sfx/Broken.wav", "this is not a sound");
    EXPECT_FALSE(loadClip("sfx/Broken"));
    EXPECT_TRUE(logged("sound clip \"sfx/Broken\" cannot be loaded: " +
                       (dir / "audio/sfx/Broken.wav").string() + ": not a RIFF/WAVE file"));
    EXPECT_FALSE(loadClip("sfx/Missing"));
    // With neither file present the message names both candidates, the .ogg first and the .wav
    // after it.
    EXPECT_TRUE(logged(
        "sound clip \"sfx/Missing\" cannot be loaded: " + (dir / "audio/sfx/Missing.ogg").string() +
        ": no such file (nor " + (dir / "audio/sfx/Missing.wav").string() + ")"));
    EXPECT_FALSE(loadClip("../secrets"));
    // Unlike the cases above, the message names no file, only the path as it was given.
    EXPECT_TRUE(logged("sound clip \"../secrets\" cannot be loaded: the path is refused"));
}

TEST_F(ClipFiles, ContentNamesClipsByPathAndAMissingOneIsALoadError) {
    write("audio/sfx/Pop.wav", wavFile({1, 1, 8000, 16}, std::vector<double>(800, 0.1)));
    writeText("scenes/Room.json", R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "sfx/Pop", "volume": 0.5,
                                           "loop": true, "playOnAwake": false}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": null}]},
        {"name": "Lost", "components": [{"type": "AudioSource", "clip": "sfx/Nowhere"}]}]})");
    // The fixture does not do this itself; "Room" could not be found by name among the content
    // files without it.
    assets::useContentScenes(world);
    world.scenes().loadSceneAsync("Room", LoadMode::Single);
    world.step(1.0 / 60);

    auto* s = world.find("Speaker")->getComponent<AudioSource>();
    EXPECT_EQ(s->clip.path(), "sfx/Pop");
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_TRUE(s->loop);
    EXPECT_FALSE(s->isPlaying()) << "playOnAwake was off";
    EXPECT_FALSE(world.find("Quiet")->getComponent<AudioSource>()->clip);
    // A null clip and a missing one leave the field equally empty; for the missing one the log
    // must also name the object, the field and the path.
    EXPECT_FALSE(world.find("Lost")->getComponent<AudioSource>()->clip);
    EXPECT_TRUE(logged((dir / "scenes/Room.json").string() +
                       ": object 'Lost': field 'clip': no sound clip 'sfx/Nowhere'"));
}

}  // namespace
