// Speed of a picture: a display list of 20,000 primitives (the mix a busy
// graph screen draws: patterned and thick lines, bars with hatches, polygons,
// circles and texts in the three fonts) replayed into a 640x480 picture, in
// memory and as a PNG file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bgi/bgi.hpp"

namespace {

// Turns of the drawing loop, one figure each: the ten-way switch makes them 8,000 lines, 4,000
// bars and 2,000 each of rectangles, polygons, circles and texts.
constexpr int kPrimitives = 20000;

// Coordinates, colours and styles all derive from the loop index, with no random numbers, so both
// benchmarks replay the same drawing calls and their times can be compared.
std::vector<std::string> busyList() {
    bgi::forceDisplay(bgi::Display::Headless);  // only the list is wanted
    int driver = bgi::DETECT, mode = 0;
    bgi::initgraph(&driver, &mode, "");
    const int styles[] = {bgi::SOLID_LINE, bgi::DOTTED_LINE, bgi::CENTER_LINE, bgi::DASHED_LINE};
    const int fonts[] = {bgi::DEFAULT_FONT, bgi::SMALL_FONT, bgi::TRIPLEX_FONT};
    for (int i = 0; i < kPrimitives; ++i) {
        int x = (i * 37) % 600, y = (i * 53) % 440;
        bgi::setcolor(1 + i % 15);
        bgi::setviewport(0, 0, 639, 479, i % 2);
        switch (i % 10) {
            case 0: case 1: case 2: case 3:
                bgi::setlinestyle(styles[i % 4], 0, i % 3 == 0 ? bgi::THICK_WIDTH : bgi::NORM_WIDTH);
                // The far end wraps at the screen size: i = 1 draws from (37, 53) to (134, 84).
                bgi::line(x, y, (x + 97 * i) % 640, (y + 31 * i) % 480);
                break;
            case 4:
                // Replaces the pattern and width left by the lines before it; the polygon and
                // circle later in the same ten keep this setting.
                bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
                bgi::rectangle(x, y, x + 30, y + 20);
                break;
            case 5: case 6:
                bgi::setfillstyle(i % 4, 1 + (i + 3) % 15);
                bgi::bar(x, y, x + 12, y + 25);
                break;
            case 7: {
                const int pts[] = {x, y, x + 8, y, x + 4, y + 8};
                bgi::setfillstyle(bgi::SOLID_FILL, bgi::YELLOW);
                bgi::fillpoly(3, pts);
                break;
            }
            case 8:
                // Here i % 10 is 8, so i % 20 is 8 or 18 and the radius 12 or 22.
                bgi::circle(x + 20, y + 20, 4 + i % 20);
                break;
            default:
                // Font and size both hang on i % 3, so the default font goes with size 1 and the
                // other two with size 4; i = 49 gives the small font, vertical.
                bgi::settextstyle(fonts[i % 3], i % 7 == 0 ? bgi::VERT_DIR : bgi::HORIZ_DIR, i % 3 == 0 ? 1 : 4);
                bgi::outtextxy(x, y, "NO3 12.5");
                break;
        }
    }
    std::vector<std::string> list = bgi::displayList();
    bgi::closegraph();
    return list;
}

void BM_ReplayToPnm(benchmark::State& state) {
    const std::vector<std::string> list = busyList();
    for (auto _ : state) {
        std::optional<std::string> pnm = bgi::renderPnm(list);
        benchmark::DoNotOptimize(pnm);
    }
    // The length of the recorded list, taken from the list itself rather than from kPrimitives.
    state.counters["primitives"] = static_cast<double>(list.size());
}
BENCHMARK(BM_ReplayToPnm)->Unit(benchmark::kMillisecond);

void BM_ReplayToPng(benchmark::State& state) {
    const std::vector<std::string> list = busyList();
    const std::string path = (std::filesystem::temp_directory_path() / "vorta_bgi_bench.png").string();
    for (auto _ : state) {
        bool ok = bgi::writePng(list, path);
        benchmark::DoNotOptimize(ok);
    }
    // Each iteration writes to the same path, so one removal after the loop is enough.
    std::remove(path.c_str());
}
BENCHMARK(BM_ReplayToPng)->Unit(benchmark::kMillisecond);

}  // namespace
