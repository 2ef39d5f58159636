// The app benchmarks' drawn frames: each iteration makes one frame of the real app (`step`) and
// draws it with the software renderer at the screen's size, the pictures and texts decoded once
// before, as in the app. Skipped where no software renderer can be made.
#pragma once

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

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
        for (auto _ : state) {
            step();
            renderer.drawFrame(world);
        }
        state.counters["quads"] = renderer.lastFrame().quads;
    }
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(surface);
}
