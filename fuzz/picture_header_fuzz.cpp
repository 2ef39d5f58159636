// The picture reader without a decoder: the size from a PNG header or an SVG's attributes. The
// first byte picks the kind; the rest is the file.
#include "engine/assets/picture.h"
#include "engine/core/paths.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    if (size == 0) return 0;
    static bool rooted = [] {
        engine::setContentRoot(fuzz::scratch().string());
        return true;
    }();
    (void)rooted;
    const bool svg = data[0] & 1;
    const auto folder = fuzz::scratch() / "pictures";
    std::filesystem::remove(folder / "p.svg");
    std::filesystem::remove(folder / "p.png");
    fuzz::writeFile(folder / (svg ? "p.svg" : "p.png"), data + 1, size - 1);
    engine::clearPictureCache();
    engine::Picture p = engine::loadPicture("p");
    (void)p.size();
    engine::clearPictureCache();
    fuzz::endRun();
    return 0;
}
