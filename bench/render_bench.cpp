// Rendering: one software-rendered frame of a busy screen, and the app's cold start to its first
// drawn frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/app_host.h"
#include "app/options.h"
#include "bench_world.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_images.h"
#include "engine/platform/sdl_text.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

const char* kPictures[] = {"items/apple", "items/banana", "items/cat", "items/dog",   "items/lion",
                           "ui/wagon",    "ui/wheel",     "ui/cloud",  "shapes/star", "colors/red"};

// 300 pictures and 100 texts on an overlay canvas, drawn offscreen at 1920x1080.
void BM_RenderFrame300Pictures100Texts(benchmark::State& state) {
    setLogQuiet(true);
    setContentRoot(WAGON_SOURCE_DIR "/content");
    installSdlPictureDecoder();
    installSdlTextMeasurer();
    Screen::set(1920, 1080, 160);
    World world;
    startEmptyScene(world);
    Object* canvas = Object::create("Canvas");
    canvas->rect();
    canvas->addComponent<Canvas>();
    for (int i = 0; i < 300; ++i) {
        Object* o = Object::create("Picture", canvas);
        RectData& r = o->rect();
        r.anchorMin = r.anchorMax = {0, 0};
        r.sizeDelta = {96, 96};
        r.anchoredPosition = {48.0f + float(i % 20) * 95, 48.0f + float(i / 20) * 70};
        o->addComponent<Image>()->sprite = loadPicture(kPictures[i % std::size(kPictures)]);
    }
    for (int i = 0; i < 100; ++i) {
        Object* o = Object::create("Label", canvas);
        RectData& r = o->rect();
        r.anchorMin = r.anchorMax = {0, 0};
        r.sizeDelta = {180, 40};
        r.anchoredPosition = {100.0f + float(i % 10) * 190, 80.0f + float(i / 10) * 100};
        auto* t = o->addComponent<Text>();
        t->text = "Label " + std::to_string(i);
        t->fontSize = 28;
    }
    world.step(1.0 / 60);
    render::FrameImage image;
    render::captureFrame(image);  // the first frame decodes and rasterises; later ones reuse
    for (auto _ : state) {
        world.step(1.0 / 60);
        render::captureFrame(image);
    }
}
BENCHMARK(BM_RenderFrame300Pictures100Texts)->Unit(benchmark::kMillisecond);

// From nothing to the first frame of the splash screen drawn: host, platform, content, scene build.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
    setLogQuiet(true);
    for (auto _ : state) {
        app::Options options;
        options.headless = true;
        options.contentDir = std::filesystem::path(WAGON_SOURCE_DIR "/content");
        std::string error;
        auto host = app::AppHost::create(options, &error);
        host->start();
        host->step();
        render::FrameImage image;
        render::captureFrame(image);
        benchmark::DoNotOptimize(image.rgba.data());
    }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
