// The picture decoder of the SDL backend: SVG and PNG files through SDL2_image.
//
// A picture keeps its nominal size (an SVG's width and height, else its viewBox; a PNG's pixel
// size) as PictureData::width/height, so layout never depends on how finely it was rasterised.
// SVGs are rasterised at kSvgRasterScale times their nominal size, the longer side capped at
// kSvgMaxSide pixels: twice the nominal size keeps pictures crisp when a tablet shows them larger
// than designed, and the cap bounds memory (one 1024 x 1024 picture is 4 MB). PNGs are used as
// they are. PictureData::pixels holds an SDL_Surface* in RGBA32 that frees itself.
// Meets: engine/assets/picture.h (the decoder hook), the renderer (reads the surface).
#pragma once

#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

struct PictureData;

inline constexpr float kSvgRasterScale = 2.0f;
inline constexpr int kSvgMaxSide = 1024;

// Installs decodePictureFile as the picture decoder (this clears the picture cache).
void installSdlPictureDecoder();

// Reads one .svg or .png file. Null and a log line naming the file when it cannot be read.
std::shared_ptr<PictureData> decodePictureFile(const std::string& file);

// The surface of a picture decoded here, or null (a picture loaded without pixels).
SDL_Surface* pictureSurface(const PictureData& data);

}  // namespace engine
