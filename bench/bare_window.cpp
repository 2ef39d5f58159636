// A bare SDL window for comparison with the app's window: SDL's default renderer for the window,
// cleared and shown 60 times a second until it is closed (or for the seconds given).
// Usage: bench_bare_window WIDTH HEIGHT [SECONDS]
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT [SECONDS]\n", argv[0]);
        return 2;
    }
    int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    double seconds = argc > 3 ? std::atof(argv[3]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    Uint64 start = SDL_GetPerformanceCounter();
    double freq = double(SDL_GetPerformanceFrequency());
    for (bool open = true; open;) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) open = false;
        SDL_SetRenderDrawColor(renderer, 40, 120, 200, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        double spent = double(SDL_GetPerformanceCounter() - frameStart) / freq;
        if (spent < 1.0 / 60) SDL_Delay(Uint32((1.0 / 60 - spent) * 1000));
        if (seconds > 0 && double(SDL_GetPerformanceCounter() - start) / freq >= seconds) break;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
