// Drawing one frame of a page with 40 Arabic items (vowelled words in Amiri
// Quran on buttons), through the headless software renderer, with the text
// cache warm (a frame where nothing changed), the same frame drawn whole (the
// canvas forgotten first, its art still in textures), and for comparison with
// the text cache cold (every text shaped again).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "core/DisplayObject.h"
#include "sdl/Renderer.h"
#include "sdl/TextEngine.h"

using namespace rt;

namespace {

const char* kWords[] = {"بِسْمِ", "اللَّهِ", "الرَّحْمَٰنِ", "الرَّحِيمِ", "الْحَمْدُ", "لِلَّهِ", "رَبِّ", "الْعَالَمِينَ", "مَالِكِ", "يَوْمِ"};

struct Page {
    Pack pack;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::TextEngine> text;
    std::unique_ptr<sdl::Renderer> draw;

    Page() {
        pack.fonts["arabic"] = "/usr/share/fonts/opentype/fonts-hosny-amiri/AmiriQuran.ttf";
        surface = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        text = std::make_unique<sdl::TextEngine>(renderer, pack);
        draw = std::make_unique<sdl::Renderer>(renderer, pack, *text);
        // 4 columns by 10 rows of buttons, each a rounded plate with a word.
        for (int i = 0; i < 40; ++i) {
            auto item = std::make_shared<SimpleButton>();
            item->x = 20 + (i % 4) * 180;
            item->y = 40 + (i / 4) * 125;
            auto plate = std::make_shared<Shape>();
            ShapeItem r;
            r.w = 170;
            r.h = 115;
            r.radius = 20;
            r.fill = 0xFFF4EBD0;
            r.stroke = 0xFF1E5E3A;
            r.strokeWidth = 3;
            plate->items.push_back(r);
            auto t = std::make_shared<TextField>();
            t->def.text = kWords[i % 10];
            t->def.font = "arabic";
            t->def.size = 52;
            t->def.color = 0xFF000000;
            t->def.align = TextAlign::Center;
            t->def.width = 170;
            t->def.direction = TextDirection::RightToLeft;
            item->addChild(plate);
            item->addChild(t);
            stage->addChild(item);
        }
    }
    ~Page() {
        draw.reset();
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_DrawPage40ArabicItems_WarmCache(benchmark::State& state) {
    Page p;
    p.draw->drawStage(*p.stage, 0xFFFFFFFF);  // warms the cache
    for (auto _ : state) {
        p.draw->drawStage(*p.stage, 0xFFFFFFFF);
        p.draw->endFrame();
    }
    state.counters["texts_shaped"] = double(p.text->misses());
}

void BM_DrawPage40ArabicItems_DrawnWhole(benchmark::State& state) {
    Page p;
    for (int i = 0; i < 3; ++i) {  // warms the caches: texts set, art in textures
        p.draw->invalidate();
        p.draw->drawStage(*p.stage, 0xFFFFFFFF);
        p.draw->endFrame();
    }
    for (auto _ : state) {
        p.draw->invalidate();
        p.draw->drawStage(*p.stage, 0xFFFFFFFF);
        p.draw->endFrame();
    }
}

void BM_DrawPage40ArabicItems_ColdCache(benchmark::State& state) {
    Page p;
    for (auto _ : state) {
        p.text->clearCache();
        p.draw->invalidate();
        p.draw->drawStage(*p.stage, 0xFFFFFFFF);
        p.draw->endFrame();
    }
}

}  // namespace

BENCHMARK(BM_DrawPage40ArabicItems_WarmCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPage40ArabicItems_DrawnWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPage40ArabicItems_ColdCache)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
