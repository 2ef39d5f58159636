// Text rasterising for the SDL backend: SDL2_ttf with the fonts the app ships with.
//
// Fonts by name (letter case ignored): "" or "andika" is Andika (fonts-sil-andika), the font made
// for early readers (it writes a and g the way children learn them); "emoji" is Noto Color Emoji
// (fonts-noto-color-emoji), whose colour glyphs are the app's picture glyphs. In an Andika text,
// characters Andika lacks are taken from the emoji font, so a caption may carry a picture glyph.
// Font files are looked for in the content's fonts/ folder first, then in the system's font
// folders.
//
// Text is rendered in its colour's red, green and blue (colour glyphs keep their own colours: they
// are pictures), with coverage in alpha; the renderer applies the colour's alpha when it draws, so
// a fade reuses one raster.
// Noto Color Emoji is a bitmap font with one size (109 px); its glyphs are rendered at that size
// and scaled to the size asked for.
// Meets: the renderer (draws the surfaces), the UI text measurer (sizes for layout).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/text_request.h"

struct SDL_Surface;

namespace engine {

// Opens SDL2_ttf (once). False and a log line when it cannot.
bool initSdlText();

// The font file for a font name, or "" when it is not installed (logged once per name).
std::string fontFile(std::string_view font, bool bold = false, bool italic = false);

// The size the text takes without drawing it.
TextBlockSize measureText(const TextRequest& request);

// The text as an RGBA32 surface of measureText's size. Null for an empty text, or when the
// font is missing (logged once).
std::shared_ptr<SDL_Surface> rasterizeText(const TextRequest& request);

// Installs the UI text measurer (Text::setMeasurer) that measures with these fonts, so layout
// sees the sizes that are drawn. The host installs it headless too: the same content then lays out
// the same way with and without a window.
void installSdlTextMeasurer();

// Closes every opened font (the app's end, or a test that wants fresh state).
void closeSdlText();

}  // namespace engine
