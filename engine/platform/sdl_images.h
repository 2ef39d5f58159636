// The picture decoder of the SDL backend: SVG and PNG files through SDL2_image.
//
// Loading a picture only measures it (engine/assets/picture.h): its nominal size (an SVG's width
// and height, else its viewBox; a PNG's pixel size) is PictureData::width/height, so layout never
// depends on how finely it is rasterised, and its raster size is PictureData::rasterWidth/Height.
// SVGs are rasterised at kSvgRasterScale times their nominal size, the longer side capped at
// kSvgMaxSide pixels: twice the nominal size keeps pictures crisp when a tablet shows them larger
// than designed, and the cap bounds memory (one 1024 x 1024 picture is 4 MB). PNGs are used as
// they are. The pixels are made only when the renderer asks for them (decodePicturePixels).
//
// Decoding ahead (where something draws every frame: the window) decodes, on worker threads, the
// pictures a scene just built shows (engine/assets/picture.h, PicturesAheadListener), so that the
// first frame that draws them finds their pixels made: the renderer takes them as it would have
// decoded them, or waits for one a worker is still making, or decodes itself one no worker has
// started. The pixels are the same either way. Pixels made ahead are held within
// kDecodeAheadBudget bytes and let go when nothing takes them within kDecodeAheadSeconds; a picture
// whose pixels were handed out within kHeldSeconds (the renderer's textures live about as long
// unused) is not made again. The
// workers never log: a picture they could not decode is decoded again when it is drawn, and that
// says why. Meets: engine/assets/picture.h (the decoder hook), the renderer (decodes what it
// draws).
#pragma once

#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

struct PictureData;

inline constexpr float kSvgRasterScale = 2.0f;
inline constexpr int kSvgMaxSide = 1024;

// Installs measurePictureFile as the picture decoder (this clears the picture cache).
void installSdlPictureDecoder();

// Measures one .svg or .png file. Null and a log line naming the file when it cannot be read.
std::shared_ptr<PictureData> measurePictureFile(const std::string& file);

struct SurfaceFree {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The pixels of a measured picture: an RGBA32 surface of its raster size. Null and a log line
// naming the file when the file cannot be decoded (or no longer matches what was measured).
SurfacePtr decodePicturePixels(const PictureData& picture);

inline constexpr long long kDecodeAheadBudget = 12ll << 20;
inline constexpr double kDecodeAheadSeconds = 1.0;
inline constexpr double kHeldSeconds = 10.0;

// Turns decoding ahead on (workers started, listening for the pictures of new scenes) or off (the
// workers stopped, everything made ahead let go). Off by default, and always in the browser build,
// which has no threads for it.
void setDecodeAhead(bool on);
// Bytes of pixels made ahead and not yet taken, those being made included (tests, benchmarks).
long long decodedAheadBytes();

}  // namespace engine
