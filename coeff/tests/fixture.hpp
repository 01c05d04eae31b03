// Tests of the shared tool module: a scratch directory, a headless screen
// on a key script there, and the screen's rows read back.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coeff/console.hpp"
#include "screen/headless.hpp"
#include "vorta/testing.hpp"

namespace coefftest {

namespace fs = std::filesystem;

class ToolTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        vortatest::ScratchDirTest::SetUp();
        if (const char* v = std::getenv("VORTA3")) vorta3_ = v;
    }
    void TearDown() override {
        con_.reset();
        screen_.reset();
        for (const int fd : fds_) ::close(fd);
        if (vorta3_) {
            ::setenv("VORTA3", vorta3_->c_str(), 1);
        } else {
            ::unsetenv("VORTA3");
        }
        vortatest::ScratchDirTest::TearDown();
    }
    // A console of `tool` on a headless screen whose keys are `script`.
    coeff::Console& console(coeff::Tool tool, const std::string& script = "") {
        const std::string name = "keys" + std::to_string(fds_.size()) + ".txt";
        vortatest::writeText(dir_ / name, script);
        const int fd = ::open((dir_ / name).c_str(), O_RDONLY);
        fds_.push_back(fd);
        con_.reset();
        screen_ = std::make_unique<screen::Screen>(
            std::make_unique<screen::Headless>(fd, name, 1, "", false, "test"));
        con_ = std::make_unique<coeff::Console>(*screen_, tool, "TEST TOOL");
        return *con_;
    }
    // Row `row` (1-based) of the screen, right-trimmed.
    std::string row(int row) const {
        std::string out;
        for (int c = 0; c < screen::kCols; ++c) out += static_cast<char>(screen_->get(c, row - 1).ch);
        return out.substr(0, out.find_last_not_of(' ') + 1);
    }
    void profile(const std::vector<std::string>& lines, const fs::path& file = "VORTAPRO.FLE") {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        vortatest::writeText(dir_ / file, text);
    }
    std::unique_ptr<screen::Screen> screen_;
    std::unique_ptr<coeff::Console> con_;
    std::vector<int> fds_;
    std::optional<std::string> vorta3_;
};

}  // namespace coefftest
