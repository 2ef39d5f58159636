// Text rasterising with SDL2_ttf (declared in engine/platform/sdl_text.h). Built with the render
// module, which is the one that links SDL2_ttf.
#include "engine/platform/sdl_text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

// Noto Color Emoji carries one bitmap strike; SDL2_ttf opens it only at that size.
constexpr int kEmojiStrike = 109;

// Shared by all text work through state(). The fonts map owns each handle, keyed by file and pixel
// size, and a null entry records an open that failed.
struct TextState {
    bool initialised = false;
    bool failed = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::set<std::string> reported;
    ~TextState() { closeAll(); }
    // Fonts are closed before TTF_Quit, since SDL2_ttf must still be running when a font is
    // released. Clearing both flags lets the next initSdlText start afresh, and clearing the
    // reports lets a message appear again. Any TTF_Font pointer taken from openFont dangles after
    // this.
    void closeAll() {
        for (auto& [key, f] : fonts)
            if (f) TTF_CloseFont(f);
        fonts.clear();
        reported.clear();
        if (initialised) TTF_Quit();
        initialised = false;
        failed = false;
    }
};

TextState& state() {
    static TextState s;
    return s;
}

// The set's insert succeeds just the first time a key is seen, so a text measured on every frame
// does not flood the log. Prefixes such as "open:" and "missing:" keep different messages about
// one font apart.
void reportOnce(const std::string& key, const std::string& line) {
    if (state().reported.insert(key).second) logLine(line);
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because std::tolower is undefined for a negative char, which a
               // non-ASCII byte can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool isEmojiFont(std::string_view font) {
    return sameName(font, "emoji");
}

// The cache keeps ownership, so callers must not close the result. A failure is stored as null
// too, so a bad file is tried once for each size and not again until closeAll.
TTF_Font* openFont(const std::string& file, int size) {
    auto key = std::make_pair(file, size);
    auto& fonts = state().fonts;
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (!f) reportOnce("open:" + file, "font " + file + " cannot be opened: " + TTF_GetError());
    fonts[key] = f;
    return f;
}

// The fonts one request uses: its own font at its size, and the emoji font for the glyphs the
// first lacks. `scale` turns the emoji strike's pixels into the requested size.
struct FontSet {
    // Both pointers are borrowed from the cache in TextState. They are the same font when the
    // request names the emoji font.
    TTF_Font* main = nullptr;
    TTF_Font* emoji = nullptr;
    bool mainIsEmoji = false;
    // For a 32 pixel request this is 32 / 109, about 0.29. Everything measured or drawn with the
    // emoji font must be multiplied by it.
    float emojiScale = 1;
};

bool decodeUtf8(std::string_view s, size_t& i, Uint32& cp);
bool joinsPrevious(Uint32 cp);

// Whether `text` has a character `font` cannot draw (spaces and joiners aside).
bool lacksGlyph(TTF_Font* font, std::string_view text) {
    // The loop has no step of its own: decodeUtf8 moves i forward by at least one byte even on
    // malformed input, which is what ends it.
    for (size_t i = 0; i < text.size();) {
        Uint32 cp = 0;
        decodeUtf8(text, i, cp);
        if (cp > 0x20 && !joinsPrevious(cp) && !TTF_GlyphIsProvided32(font, cp)) return true;
    }
    return false;
}

// False means that there is no main font and nothing can be drawn. A missing emoji font beside a
// working main font is not a failure: fs.emoji stays null and splitRuns gives everything to the
// main font.
bool fontsFor(const TextRequest& r, FontSet& fs) {
    if (!initSdlText()) return false;
    int size = std::max(1, r.pixelSize);
    auto openEmoji = [&] {
        std::string emojiFile = fontFile("emoji");
        if (emojiFile.empty()) return;
        fs.emoji = openFont(emojiFile, kEmojiStrike);
        fs.emojiScale = float(size) / float(kEmojiStrike);
    };
    if (isEmojiFont(r.font)) {
        openEmoji();
        fs.main = fs.emoji;
        fs.mainIsEmoji = true;
        return fs.main != nullptr;
    }
    std::string file = fontFile(r.font, r.bold, r.italic);
    if (file.empty()) return false;
    fs.main = openFont(file, size);
    if (!fs.main) return false;
    // The emoji font is looked for only by a text that needs it: where it is not installed (the
    // browser build leaves its eleven megabytes out), texts that do not use it neither miss it nor
    // say so.
    if (lacksGlyph(fs.main, r.text)) openEmoji();
    return true;
}

// One stretch of a line drawn with one font.
struct Run {
    std::string text;
    bool emoji = false;
};

// Needs i < s.size(). The lead byte gives the length and its low bits, then each further byte adds
// six. For E2 82 AC, n is 3 and cp goes from 2 to 0x82 to 0x20AC.
bool decodeUtf8(std::string_view s, size_t& i, Uint32& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, uses up one byte
    // and reads as U+FFFD, so decoding can pick up again at the next byte.
    if (n == 0 || i + n > s.size()) {
        ++i;
        cp = 0xFFFD;
        return false;
    }
    cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return true;
}

// Characters that join the glyph before them (variation selectors, joiners, skin tones, tags).
bool joinsPrevious(Uint32 cp) {
    return (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x200D || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F) || cp == 0x20E3;
}

// The runs joined in order give the line back unchanged. With both fonts at hand, "Hi", an emoji
// and "!" become three runs, while an empty line gives none.
std::vector<Run> splitRuns(std::string_view line, const FontSet& fs) {
    std::vector<Run> runs;
    if (fs.mainIsEmoji || !fs.emoji) {
        runs.push_back({std::string(line), fs.mainIsEmoji});
        return runs;
    }
    size_t i = 0;
    bool prevEmoji = false;
    while (i < line.size()) {
        size_t start = i;
        Uint32 cp = 0;
        decodeUtf8(line, i, cp);
        bool emoji;
        // A joiner stays with the font of the character before it, because splitting the sequence
        // between two fonts would stop it from forming one glyph. At the start of a line there is
        // nothing to join, so it goes through the glyph tests below.
        if (joinsPrevious(cp) && !runs.empty()) {
            emoji = prevEmoji;
        } else if (cp <= 0x20 || TTF_GlyphIsProvided32(fs.main, cp)) {
            emoji = false;
        } else {
            // A character that neither font has goes to the main font.
            emoji = TTF_GlyphIsProvided32(fs.emoji, cp) != 0;
        }
        if (runs.empty() || runs.back().emoji != emoji) runs.push_back({"", emoji});
        runs.back().text.append(line.substr(start, i - start));
        prevEmoji = emoji;
    }
    return runs;
}

// Emoji are measured at the strike size and then scaled: 200 pixels at 32 / 109 is 58.7, so 59.
// Empty text or a failed measurement counts as 0.
int runWidth(const Run& run, const FontSet& fs) {
    int w = 0, h = 0;
    TTF_Font* f = run.emoji ? fs.emoji : fs.main;
    if (run.text.empty() || TTF_SizeUTF8(f, run.text.c_str(), &w, &h) != 0) return 0;
    return run.emoji ? int(std::lround(w * fs.emojiScale)) : w;
}

int lineWidth(std::string_view line, const FontSet& fs) {
    int w = 0;
    for (const Run& r : splitRuns(line, fs)) w += runWidth(r, fs);
    return w;
}

// Vertical metrics shared by every line of a text, in output pixels.
struct Metrics {
    int ascent = 0, descent = 0, lineStep = 0;
};

Metrics metricsFor(const FontSet& fs, const TextRequest& r) {
    Metrics m;
    auto take = [&](TTF_Font* f, float k) {
        m.ascent = std::max(m.ascent, int(std::lround(TTF_FontAscent(f) * k)));
        // SDL2_ttf gives the descent as a negative number below the baseline, hence the sign
        // change.
        m.descent = std::max(m.descent, int(std::lround(-TTF_FontDescent(f) * k)));
        m.lineStep = std::max(m.lineStep, int(std::lround(TTF_FontLineSkip(f) * k)));
    };
    take(fs.main, fs.mainIsEmoji ? fs.emojiScale : 1.0f);
    // The emoji font's taller boxes count only when the text uses them.
    if (!fs.mainIsEmoji && fs.emoji)
        for (const Run& run : splitRuns(r.text, fs))
            if (run.emoji) {
                take(fs.emoji, fs.emojiScale);
                break;
            }
    // Lines at spacing 1 never overlap, even if the font's own line skip is smaller than its box.
    // With ascent 20, descent 6 and skip 24 the step is 26, and spacing 1.5 makes it 39. Zero or
    // negative spacing ends at a step of 1.
    m.lineStep = std::max(m.lineStep, m.ascent + m.descent);
    m.lineStep = std::max(1, int(std::lround(m.lineStep * std::max(0.0f, r.lineSpacing))));
    return m;
}

std::vector<std::string> layoutLines(const TextRequest& r, const FontSet& fs) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test is <= so that a text ending in a newline still yields its last, empty line: "a\n"
    // gives "a" and "".
    while (start <= r.text.size()) {
        size_t nl = r.text.find('\n', start);
        std::string para =
            r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (r.wrapWidth <= 0) {
            lines.push_back(para);
        } else {
            // Greedy: as many words as fit; a word longer than the width stands alone.
            std::string line;
            size_t p = 0;
            // Here too <= lets an empty paragraph through once, so blank lines survive wrapping.
            while (p <= para.size()) {
                size_t sp = para.find(' ', p);
                std::string word =
                    para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
                std::string candidate = line.empty() ? word : line + " " + word;
                // The whole candidate is measured again, not summed word by word. The test for an
                // empty line keeps an overlong first word from pushing a blank line ahead of
                // itself. The space at a break is dropped.
                if (!line.empty() && lineWidth(candidate, fs) > r.wrapWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                p = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Takes over s: the caller must use and free just the returned surface. If the conversion fails, s
// is freed all the same and null comes back.
SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

// A scaled copy; large reductions go by halves so that the linear filter does not skip pixels.
SDL_Surface* scaled(SDL_Surface* src, int w, int h) {
    SDL_Surface* cur = src;
    // Halving stops before either side would fall below its target. From 200x100 to 58x29 it makes
    // 100x50, then the final stretch does the rest. The width test ends the loop when the target
    // width is 0.
    while (cur->w / 2 >= w && cur->h / 2 >= h && cur->w >= 4) {
        SDL_Surface* half =
            SDL_CreateRGBSurfaceWithFormat(0, cur->w / 2, cur->h / 2, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_SoftStretchLinear(cur, nullptr, half, nullptr);
        // Only the intermediate copies are freed here; src remains the caller's.
        if (cur != src) SDL_FreeSurface(cur);
        cur = half;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    SDL_SoftStretchLinear(cur, nullptr, out, nullptr);
    if (cur != src) SDL_FreeSurface(cur);
    return out;
}

// Straight-alpha "over" of one RGBA32 surface onto another at (x, y). SDL's own blend would mix
// the run's edge pixels with the block's transparent colour.
void composeOver(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        auto* sp = static_cast<Uint8*>(src->pixels) + sy * src->pitch;
        auto* dp = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            const Uint8* s = sp + sx * 4;
            Uint8* d = dp + dx * 4;
            int sa = s[3];
            // Besides saving work, this keeps the division below valid: with sa at least 1, oa is
            // at least 255.
            if (sa == 0) continue;
            int da = d[3];
            // Keeping the factor of 255 avoids rounding twice. Half-opaque ink (128) on an empty
            // pixel gives oa 32640, so the colour is the ink's own and the alpha 128. On an opaque
            // pixel oa is 65025 and the alpha stays 255.
            int oa = sa * 255 + da * (255 - sa);  // out alpha x 255
            for (int c = 0; c < 3; ++c)
                d[c] = Uint8((s[c] * sa * 255 + d[c] * da * (255 - sa) + oa / 2) / oa);
            d[3] = Uint8((oa + 127) / 255);
        }
    }
}

}  // namespace

// A failed start is remembered, so later texts return at once without another attempt or log line
// until closeSdlText resets the state.
bool initSdlText() {
    TextState& s = state();
    if (s.initialised) return true;
    if (s.failed) return false;
    if (TTF_Init() != 0) {
        s.failed = true;
        logLine(std::string("text cannot be drawn: SDL2_ttf did not start: ") + TTF_GetError());
        return false;
    }
    s.initialised = true;
    return true;
}

void closeSdlText() {
    state().closeAll();
}

std::string fontFile(std::string_view font, bool bold, bool italic) {
    std::vector<std::string> names;
    std::vector<std::string> dirs;
    if (isEmojiFont(font)) {
        names = {"NotoColorEmoji.ttf"};
        dirs = {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/noto",
                "/usr/share/fonts/truetype"};
    } else if (font.empty() || sameName(font, "andika")) {
        const char* style = bold && italic ? "BoldItalic"
                            : bold         ? "Bold"
                            : italic       ? "Italic"
                                           : "Regular";
        names = {std::string("Andika-") + style + ".ttf"};
        // The regular face stands in when the styled file is found in none of the folders.
        if (bold || italic) names.push_back("Andika-Regular.ttf");
        dirs = {"/usr/share/fonts/truetype/andika", "/usr/share/fonts/andika",
                "/usr/share/fonts/truetype"};
    } else {
        reportOnce("name:" + std::string(font), "text font \"" + std::string(font) +
                                                    "\" is unknown: use \"andika\" or \"emoji\"");
        // The empty name takes the Andika branch, so this recursion goes one level deep.
        return fontFile("", bold, italic);
    }
    // The content folder comes first, so a font shipped there wins over an installed one of the
    // same name. Names are the outer loop below, however, so a bold file in a system folder still
    // beats a regular one in the content folder.
    dirs.insert(dirs.begin(), contentPath("fonts"));
    for (const auto& name : names)
        for (const auto& dir : dirs) {
            // With an error code, a folder that is missing or unreadable counts as no file instead
            // of throwing.
            std::error_code ec;
            std::string path = dir + "/" + name;
            if (std::filesystem::is_regular_file(path, ec)) return path;
        }
    reportOnce("missing:" + names.front(),
               "font file " + names.front() + " is not installed (" +
                   (isEmojiFont(font) ? "fonts-noto-color-emoji" : "fonts-sil-andika") +
                   "): its texts are not drawn");
    return {};
}

// Uses the same font, metric and line steps as rasterizeText, so the two agree on the block's
// size; change them together.
TextBlockSize measureText(const TextRequest& r) {
    TextBlockSize out;
    FontSet fs;
    if (r.text.empty() || !fontsFor(r, fs)) return out;
    Metrics m = metricsFor(fs, r);
    auto lines = layoutLines(r, fs);
    for (const auto& l : lines) out.width = std::max(out.width, lineWidth(l, fs));
    out.lines = int(lines.size());
    // The step applies between lines only. Three lines with step 39, ascent 20 and descent 6 are 2
    // * 39 + 26 = 104 high.
    out.height = m.lineStep * (out.lines - 1) + m.ascent + m.descent;
    return out;
}

// Null means nothing to show: empty text, no font, a block without width (such as only newlines)
// or no surface. The result has its own pixels and frees itself, so it may outlive the font cache.
std::shared_ptr<SDL_Surface> rasterizeText(const TextRequest& r) {
    FontSet fs;
    if (r.text.empty() || !fontsFor(r, fs)) return nullptr;
    Metrics m = metricsFor(fs, r);
    auto lines = layoutLines(r, fs);
    std::vector<int> widths;
    int blockW = 0;
    for (const auto& l : lines) {
        widths.push_back(lineWidth(l, fs));
        blockW = std::max(blockW, widths.back());
    }
    int blockH = m.lineStep * (int(lines.size()) - 1) + m.ascent + m.descent;
    if (blockW <= 0 || blockH <= 0) return nullptr;
    SDL_Surface* block =
        SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!block) return nullptr;
    auto channel = [](float v) { return Uint8(std::lround(clamp01(v) * 255)); };
    // The ink is opaque: the alpha of r.color is not read, so it has no effect on the block.
    SDL_Color ink{channel(r.color.r), channel(r.color.g), channel(r.color.b), 255};
    SDL_Color white{255, 255, 255, 255};
    // Transparent pixels carry the text's colour, so a filtered edge does not darken.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, ink.r, ink.g, ink.b, 0));
    for (size_t li = 0; li < lines.size(); ++li) {
        int x = r.align == TextAlign::Left    ? 0
                : r.align == TextAlign::Right ? blockW - widths[li]
                                              : (blockW - widths[li]) / 2;
        int baseline = int(li) * m.lineStep + m.ascent;
        for (const Run& run : splitRuns(lines[li], fs)) {
            if (run.text.empty()) continue;
            TTF_Font* f = run.emoji ? fs.emoji : fs.main;
            SDL_Surface* s =
                toRgba(TTF_RenderUTF8_Blended(f, run.text.c_str(), run.emoji ? white : ink));
            if (!s) continue;
            float k = run.emoji ? fs.emojiScale : 1.0f;
            // Each run hangs from the shared baseline by its own font's ascent. With the baseline
            // at 28, text of ascent 20 starts at row 8 and an emoji of scaled ascent 28 at row 0.
            int top = baseline - int(std::lround(TTF_FontAscent(f) * k));
            if (run.emoji) {
                SDL_Surface* small =
                    scaled(s, int(std::lround(s->w * k)), int(std::lround(s->h * k)));
                SDL_FreeSurface(s);
                s = small;
            }
            composeOver(s, block, x, top);
            // The width must be read before the surface is freed; for an emoji it is already the
            // scaled one.
            x += s->w;
            SDL_FreeSurface(s);
        }
    }
    return std::shared_ptr<SDL_Surface>(block, SDL_FreeSurface);
}

}  // namespace engine

namespace engine {

void installSdlTextMeasurer() {
    Text::setMeasurer([](const Text& t) -> Vec2 {
        if (t.text.empty() || t.fontSize <= 0) return {};
        TextRequest r = render::textRequestFor(t, t.fontSize, 0);
        TextBlockSize s = measureText(r);
        // Measuring happens at a whole pixel size, and k carries the result back to the font size
        // asked for. If 30.4 were measured at 32, k would be 0.95 and a width of 200 would become
        // 190.
        float k = t.fontSize / float(r.pixelSize);
        return {s.width * k, s.height * k};
    });
}

}  // namespace engine
