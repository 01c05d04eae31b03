// What the drawing tests share: the screen opened afresh, the display list
// written as a PNG file and read back with libpng, and pixel queries on it.
#pragma once

#include "bgi/bgi.hpp"

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

namespace bgitest {

using Pixel = std::pair<int, int>;  // x, y

struct Png {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
    }
    // Every pixel showing the palette colour.
    std::set<Pixel> pixelsOf(int colour) const {
        std::set<Pixel> out;
        std::uint32_t want = bgi::paletteRgb(colour);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) == want) out.insert({x, y});
        return out;
    }
    // Every pixel that is not black.
    std::set<Pixel> drawn() const {
        std::set<Pixel> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) != 0) out.insert({x, y});
        return out;
    }
};

inline Png readPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Png out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "libpng cannot read " << path << ": " << image.message;
        return out;
    }
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << "libpng cannot decode " << path << ": " << image.message;
    }
    return out;
}

// Replays the current display list into a PNG file of the test's scratch
// directory and decodes it.
inline Png picture(const std::string& name = "picture.png") {
    std::string error;
    EXPECT_TRUE(bgi::writePng(bgi::displayList(), name, &error)) << error;
    return readPng(name);
}

inline void openScreen() {
    // The drawing tests look at the pictures themselves: nothing is shown.
    bgi::forceDisplay(bgi::Display::Headless);
    int driver = bgi::DETECT, mode = 0;
    bgi::initgraph(&driver, &mode, "");
    ASSERT_EQ(bgi::graphresult(), bgi::grOk);
}

// The bounding box of a set of pixels: left, top, right, bottom.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool operator==(const Box&) const = default;
};

inline Box boxOf(const std::set<Pixel>& pixels) {
    if (pixels.empty()) return {};
    Box b{pixels.begin()->first, pixels.begin()->second, pixels.begin()->first, pixels.begin()->second};
    for (auto [x, y] : pixels) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
    }
    return b;
}

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

class DrawingTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        openScreen();
    }
    void TearDown() override {
        bgi::closegraph();
        ScratchDirTest::TearDown();
    }
};

}  // namespace bgitest
