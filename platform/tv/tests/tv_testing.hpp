// The framework under test: an application on a screen whose back end
// takes key script lines from the test, and remembers the screen as it was
// each time it handed over an input.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/headless.hpp"
#include "screen/screen.hpp"
#include "tv/tv.hpp"
#include "vorta/testing.hpp"

namespace tvtest {

using Cells = std::array<screen::Cell, screen::kCols * screen::kRows>;

// Thrown when the framework asks for input after the test's keys are all
// taken: a loop that should have ended did not.
struct KeysRanOut : std::runtime_error {
    KeysRanOut() : std::runtime_error("the test's keys ran out") {}
};

class ScriptBackend : public screen::Backend {
  public:
    void add(const std::string& line) {
        const screen::ScriptItem item = screen::parseScriptLine(line, time_);
        time_ += 1;
        for (const auto& in : item.inputs) inputs_.push_back({in, 0});
        if (item.idle) inputs_.push_back({std::nullopt, item.idle});
    }
    std::optional<screen::Input> next(bool wait) override {
        while (!inputs_.empty() && !inputs_.front().input && (wait || inputs_.front().idle == 0)) {
            inputs_.pop_front();
        }
        if (inputs_.empty()) throw KeysRanOut();
        auto& front = inputs_.front();
        if (!front.input) {
            --front.idle;
            return std::nullopt;
        }
        const screen::Input in = *front.input;
        inputs_.pop_front();
        shots.push_back(last_);
        return in;
    }
    void present(const screen::View& v) override {
        last_ = v.cells;
        cursor = {v.cursorCol, v.cursorRow};
        cursorShape = v.cursorShape;
    }
    void handOver(screen::Moment, const screen::View&) override {}
    void bell() override {}
    bool mousePresent() const override { return true; }
    void suspend() override { ++suspends; }
    void resume(const screen::View&) override { ++resumes; }
    bool empty() const { return inputs_.empty(); }

    std::vector<Cells> shots;  // the screen when each input was taken
    tv::TPoint cursor;
    screen::CursorShape cursorShape = screen::CursorShape::Underline;
    int suspends = 0, resumes = 0;

  private:
    struct Pending {
        std::optional<screen::Input> input;
        int idle;
    };
    std::deque<Pending> inputs_;
    Cells last_{};
    double time_ = 0;
};

// The 25 rows of cells as the frame files show them (glyphs in UTF-8, each
// row followed by its attributes).
inline std::string render(const Cells& cells, bool attrs = true) {
    const screen::View v{cells, 0, 0, screen::CursorShape::Hidden, 0, false};
    return screen::renderRows(v, attrs);
}

class TvTest : public testing::Test {
  protected:
    void SetUp() override {
        auto b = std::make_unique<ScriptBackend>();
        backend_ = b.get();
        screen_ = std::make_unique<screen::Screen>(std::move(b));
        tv::TProgram::useScreen(screen_.get());
    }
    void TearDown() override {
        app_.reset();
        tv::TProgram::useScreen(nullptr);
    }
    template <class App = tv::TApplication>
    App& start() {
        app_.reset();
        auto* a = new App();
        app_.reset(a);
        return *a;
    }
    void keys(std::initializer_list<std::string> lines) {
        for (const auto& l : lines) backend_->add(l);
    }
    void keys(const std::vector<std::string>& lines) {
        for (const auto& l : lines) backend_->add(l);
    }
    // The screen now, drawn whole.
    Cells now() {
        tv::TProgram::application->drawScreen();
        Cells c;
        for (int r = 0; r < screen::kRows; ++r) {
            for (int col = 0; col < screen::kCols; ++col) c[static_cast<size_t>(r * screen::kCols + col)] = screen_->get(col, r);
        }
        return c;
    }
    // The characters of a row of a screen, as PC codes.
    static std::string row(const Cells& c, int r, int col = 0, int n = screen::kCols) {
        std::string out;
        for (int i = col; i < col + n; ++i) out += static_cast<char>(c[static_cast<size_t>(r * screen::kCols + i)].ch);
        return out;
    }
    static uint8_t attr(const Cells& c, int col, int r) { return c[static_cast<size_t>(r * screen::kCols + col)].attr; }
    // Compares with a golden file of the tests' folder; VORTA_UPDATE_GOLDEN=1
    // writes it instead.
    void expectGolden(const std::string& name, const std::string& text) {
        const std::filesystem::path p = std::filesystem::path(TV_TESTS_DIR) / "golden" / name;
        if (const char* u = std::getenv("VORTA_UPDATE_GOLDEN"); u && std::string(u) == "1") {
            vortatest::writeText(p, text);
            return;
        }
        ASSERT_TRUE(std::filesystem::exists(p)) << p;
        EXPECT_EQ(vortatest::readText(p), text) << "golden screen " << name;
    }

    ScriptBackend* backend_ = nullptr;
    std::unique_ptr<screen::Screen> screen_;
    std::unique_ptr<tv::TProgram> app_;
};

}  // namespace tvtest
