// A bare SDL program, the yardstick for the program's cold start and for its
// window at rest. Usage: bare_sdl_start [--window SECONDS] FONT...
// By default it starts the same subsystems headless (dummy video and audio, a
// software renderer into a canvas-sized surface, the mixer), opens the same
// fonts, sets one shaped line in each and draws one frame.
// With --window it does the same in a window of the program's size (the
// video driver SDL picks, an accelerated renderer drawing into a canvas
// texture, the mixer on the audio device), presents the frame, then waits for
// events for SECONDS, presenting again only when the window is exposed, and
// prints the CPU time it spent waiting per second of wall time:
// "cpu_s_per_s X".
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool drawTexts(SDL_Renderer* r, char** fonts, int count) {
    const char* samples[] = {"قاعدہ", "हिंदी", "Tiravel"};
    for (int i = 0; i < count; ++i) {
        TTF_Font* f = TTF_OpenFont(fonts[i], 56);
        if (!f) {
            std::fprintf(stderr, "cannot open %s\n", fonts[i]);
            return false;
        }
        TTF_SetFontDirection(f, i % 3 == 0 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, samples[i % 3], SDL_Color{0, 0, 0, 255});
        if (s) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
            SDL_Rect dst{20, 100 * (i + 1), s->w, s->h};
            SDL_RenderCopy(r, t, nullptr, &dst);
            SDL_DestroyTexture(t);
            SDL_FreeSurface(s);
        }
        TTF_CloseFont(f);
    }
    return true;
}

int headless(char** fonts, int count) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0 || TTF_Init() != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(canvas);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    bool ok = drawTexts(r, fonts, count);
    SDL_RenderPresent(r);
    // Said as the program's trace says it, for the benchmark that times both.
    std::printf("first frame drawn\n");
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(canvas);
    Mix_CloseAudio();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}

int window(double seconds, char** fonts, int count) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 1, 256);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!r && w) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    SDL_Texture* canvas = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 750, 1334)
                            : nullptr;
    if (!canvas) {
        std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderTarget(r, canvas);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    bool ok = drawTexts(r, fonts, count);
    SDL_SetRenderTarget(r, nullptr);
    auto present = [&] {
        SDL_RenderClear(r);
        SDL_RenderCopy(r, canvas, nullptr, nullptr);
        SDL_RenderPresent(r);
        // Said as the program's trace says it, for the benchmark that times both.
        std::printf("first frame drawn\n");
        std::fflush(stdout);
    };
    present();
    double cpu0 = cpuSeconds();
    Uint64 freq = SDL_GetPerformanceFrequency(), t0 = SDL_GetPerformanceCounter();
    auto elapsed = [&] { return double(SDL_GetPerformanceCounter() - t0) / double(freq); };
    for (double left = seconds; left > 0; left = seconds - elapsed()) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, int(left * 1000) + 1)) continue;
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) present();
    }
    std::printf("cpu_s_per_s %.5f\n", (cpuSeconds() - cpu0) / elapsed());
    SDL_DestroyTexture(canvas);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    Mix_CloseAudio();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--window") == 0) return window(std::atof(argv[2]), argv + 3, argc - 3);
    return headless(argv + 1, argc - 1);
}
