// What a text raster is made from: the text, its font, size, wrapping, alignment and colour, and
// the size a block of text takes. The renderer asks its backend for rasters of these.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextRequest {
    std::string text;  // UTF-8; "\n" breaks lines
    std::string font;  // "", "andika" or "emoji"
    int pixelSize = 32;
    bool bold = false;
    bool italic = false;
    int wrapWidth = 0;  // pixels; lines break between words to fit it (0: only at "\n")
    TextAlign align = TextAlign::Center;  // of each line within the block
    float lineSpacing = 1;                // times the font's line height
    Color color = Color::white();         // red, green, blue of the letters (alpha is ignored)
};

struct TextBlockSize {
    int width = 0;   // the widest line, pixels
    int height = 0;  // all lines, pixels
    int lines = 0;
};

}  // namespace engine
