// Whole screen programs under a key script: a scratch directory with the
// script keys.txt and the frame file screen.txt, a run of the program with
// its standard output and error caught, and the frames taken apart.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "vorta/testing.hpp"

namespace vortatest {

class ScriptedProgramTest : public ScratchDirTest {
  protected:
    struct Result {
        int code = 0;
        std::string out, err;
    };
    // One frame: its header line, its 25 rows and, when the run wrote
    // them, the rows of attributes (two hex digits a cell).
    struct Frame {
        std::string header;
        std::vector<std::string> rows;
        std::vector<std::string> attrs;
    };

    void SetUp() override {
        ScratchDirTest::SetUp();
        ::unsetenv("VORTA_KEYS_FD");
        ::unsetenv("VORTA_SCREEN_ATTRS");
        ::setenv("VORTA_KEYS", (dir_ / "keys.txt").c_str(), 1);
        ::setenv("VORTA_SCREEN", (dir_ / "screen.txt").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORTA_KEYS");
        ::unsetenv("VORTA_SCREEN");
        ::unsetenv("VORTA_SCREEN_ATTRS");
        ScratchDirTest::TearDown();
    }
    // Frames from now on carry the attributes of every row.
    void withAttributes() {
        ::setenv("VORTA_SCREEN_ATTRS", "1", 1);
        attrs_ = true;
    }
    // Runs `program` with `args` under the key script `script`, with a
    // new frame file.
    Result run(const fs::path& program, const std::vector<std::string>& args, const std::string& script) {
        writeText(dir_ / "keys.txt", script);
        fs::remove(dir_ / "screen.txt");
        return runAsIs(program, args);
    }
    // Runs it with the environment and script as they are.
    Result runAsIs(const fs::path& program, const std::vector<std::string>& args) {
        // What the test has printed goes out before standard output is taken over.
        std::cout.flush();
        std::fflush(stdout);
        const int outFd = ::open((dir_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open((dir_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int savedOut = ::dup(1), savedErr = ::dup(2);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        Result r;
        r.code = dos::run(program, args);
        ::dup2(savedOut, 1);
        ::dup2(savedErr, 2);
        for (const int fd : {outFd, errFd, savedOut, savedErr}) ::close(fd);
        r.out = readText(dir_ / "out.txt");
        r.err = readText(dir_ / "err.txt");
        return r;
    }
    std::vector<Frame> frames() const {
        const auto all = lines(readText(dir_ / "screen.txt"));
        const size_t size = attrs_ ? 51 : 26;
        std::vector<Frame> out;
        for (size_t i = 0; i + size <= all.size(); i += size) {
            Frame f{all[i], {}, {}};
            for (size_t r = 0; r < 25; ++r) {
                const size_t at = attrs_ ? i + 1 + 2 * r : i + 1 + r;
                f.rows.push_back(all[at]);
                if (attrs_) f.attrs.push_back(all[at + 1]);
            }
            out.push_back(f);
        }
        EXPECT_EQ(all.size() % size, 0u);
        return out;
    }
    // The cells `col` to `col` + `width` - 1 of a frame's row (the rows are
    // UTF-8, a glyph a cell).
    static std::string cells(const Frame& f, int row, size_t col, size_t width) {
        std::string out;
        size_t glyphs = 0;  // glyphs begun so far: the byte is of glyph glyphs - 1
        for (const char ch : f.rows.at(static_cast<size_t>(row))) {
            if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++glyphs;
            if (glyphs > col && glyphs <= col + width) out += ch;
        }
        return out;
    }
    // The bells rung up to a frame, from its header.
    static int beeps(const Frame& f) {
        const size_t at = f.header.find("beeps=");
        return at == std::string::npos ? -1 : std::atoi(f.header.c_str() + at + 6);
    }
    // Compares a frame (its rows, and its attributes when taken) with a
    // golden file; VORTA_UPDATE_GOLDEN=1 writes the file instead.
    static void golden(const Frame& f, const fs::path& file) {
        std::string text;
        for (size_t r = 0; r < f.rows.size(); ++r) {
            text += f.rows[r] + "\n";
            if (r < f.attrs.size()) text += f.attrs[r] + "\n";
        }
        if (const char* u = std::getenv("VORTA_UPDATE_GOLDEN"); u && std::string(u) == "1") {
            writeText(file, text);
            return;
        }
        EXPECT_EQ(text, readText(file)) << file;
    }
    bool attrs_ = false;
};

}  // namespace vortatest
