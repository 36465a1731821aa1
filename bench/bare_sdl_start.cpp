// A bare SDL program, the yardstick for the program's cold start: it starts
// the same subsystems headless (dummy video and audio, a software renderer
// into a canvas-sized surface, the mixer), opens the same fonts, sets one
// shaped line in each and draws one frame. Usage: bare_sdl_start FONT...
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>

int main(int argc, char** argv) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0 || TTF_Init() != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(canvas);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    const char* samples[] = {"قاعدہ", "हिंदी", "Tiravel"};
    for (int i = 1; i < argc; ++i) {
        TTF_Font* f = TTF_OpenFont(argv[i], 56);
        if (!f) {
            std::fprintf(stderr, "cannot open %s\n", argv[i]);
            return 1;
        }
        const char* text = samples[(i - 1) % 3];
        TTF_SetFontDirection(f, i % 3 == 1 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text, SDL_Color{0, 0, 0, 255});
        if (s) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
            SDL_Rect dst{20, 100 * i, s->w, s->h};
            SDL_RenderCopy(r, t, nullptr, &dst);
            SDL_DestroyTexture(t);
            SDL_FreeSurface(s);
        }
        TTF_CloseFont(f);
    }
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(canvas);
    Mix_CloseAudio();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
