// The app benchmarks' drawn frames: each iteration makes one frame of the real app (`step`) and
// draws it with the software renderer at the screen's size, the pictures and texts decoded once
// before, as in the app. Skipped where no software renderer can be made. textures_MiB and
// scaled_MiB: the most the picture caches held after a frame (all textures, the scaled copies);
// uploads: pictures decoded a frame, once the first frame has decoded what it shows.
#pragma once

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_painter.h"
#include "engine/render/renderer.h"

template <class Step>
void runDrawnFrames(benchmark::State& state, engine::World& world, Step step) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, engine::Screen::width(), engine::Screen::height(), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* target = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!target) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    {
        auto owned = engine::makeSdlRenderer(target, surface);
        engine::render::Renderer& renderer = *owned;
        renderer.drawFrame(world);
        long long textures = 0, scaled = 0, uploads = 0, frames = 0;
        for (auto _ : state) {
            step();
            renderer.drawFrame(world);
            uploads += renderer.lastFrame().pictureUploads;
            ++frames;
            textures = std::max(textures, renderer.lastFrame().textureBytes);
            scaled = std::max(scaled, renderer.lastFrame().scaledBytes);
        }
        state.counters["quads"] = renderer.lastFrame().quads;
        // The most the picture caches held after any frame (all textures; the scaled copies).
        state.counters["textures_MiB"] = double(textures) / (1 << 20);
        state.counters["scaled_MiB"] = double(scaled) / (1 << 20);
        state.counters["uploads"] = frames ? double(uploads) / double(frames) : 0;
    }
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(surface);
}
