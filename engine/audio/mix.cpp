/*
 * Adds each audible voice into a cleared stereo buffer by stepping a fractional cursor through its
 * clip, then stores the cursor back in the voice so that the next call carries on from there.
 */
#include "engine/audio/mix.h"

#include <algorithm>
#include <cmath>

namespace engine {

void renderMix(std::span<MixVoice> voices, std::span<float> out, int outputRate) {
    std::fill(out.begin(), out.end(), 0.0f);
    std::size_t outFrames = out.size() / 2;
    if (outputRate < 1) return;
    constexpr float kScale = 1.0f / 32768.0f;
    for (MixVoice& v : voices) {
        if (v.paused || v.finished || !v.clip) continue;
        std::size_t n = v.clip.frames();
        if (n == 0) {
            // An empty clip has no length to wrap by, so it is skipped before the fmod calls; a
            // looping one stays unfinished.
            v.finished = !v.loop;
            continue;
        }
        const std::int16_t* s = v.clip.samples().data();
        int ch = v.clip.channels();
        // A 22050 Hz clip at pitch 1 into 44100 Hz output advances 0.5 clip frames per output
        // frame.
        double step = std::max(0.0f, v.pitch) * double(v.clip.sampleRate()) / outputRate;
        double len = double(n);
        double pos = std::max(v.position, 0.0);
        if (v.loop) pos = std::fmod(pos, len);
        float vol = v.volume;
        for (std::size_t f = 0; f < outFrames; ++f) {
            if (pos >= len) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                // fmod rather than one subtraction, since a large step can pass a very short
                // clip's end several times over.
                pos = std::fmod(pos, len);
            }
            std::size_t i = static_cast<std::size_t>(pos);
            float t = static_cast<float>(pos - double(i));
            // The sample after the last one is the first again for a loop; otherwise the last
            // holds.
            std::size_t j = i + 1 < n ? i + 1 : (v.loop ? 0 : i);
            for (int c = 0; c < 2; ++c) {
                int sc = ch == 2 ? c : 0;
                float a = s[i * ch + sc] * kScale;
                float b = s[j * ch + sc] * kScale;
                out[2 * f + c] += (a + (b - a) * t) * vol;
            }
            pos += step;
        }
        // Catches a cursor that reaches the end exactly as the buffer fills, so the voice is
        // finished now rather than one call later.
        if (!v.finished && !v.loop && pos >= len) v.finished = true;
        v.position = pos;
    }
    for (float& x : out) x = std::clamp(x, -1.0f, 1.0f);
}

}  // namespace engine
