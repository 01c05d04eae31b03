// The builder's console on an in-process key list, for the tests of its
// screens: a Session whose window is open, the keys the test queues, and
// the frames taken each time the program waited for a key.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "soilbuild/humuskit.hpp"
#include "vorta/keyscreen.hpp"

namespace soiltest {

struct Console {
    vortatest::KeyScreen ks;
    soilbuild::Tcio io{*ks.screen};
    soilbuild::Session s;
    explicit Console(std::filesystem::path progdir = ".") : s{io, std::move(progdir)} { io.open_window(); }

    bool keysUsed() const { return ks.backend->keys.empty(); }
    // Window row r (1-based, screen row r + 2) of a frame.
    std::string row(size_t frame, int r) const {
        return ks.backend->frames.at(frame).rows.at(static_cast<size_t>(r + 1));
    }
    // Window row 22 (screen row 24), where out_err shows its message, as
    // the program last waited.
    std::string errRow() const { return ks.backend->frames.empty() ? "" : ks.backend->frames.back().rows.at(23); }
    // The number of frames in which some row shows the text.
    int shown(const std::string& text) const {
        int n = 0;
        for (const auto& f : ks.backend->frames) {
            for (const std::string& r : f.rows) {
                if (r.find(text) != std::string::npos) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    }
};

}  // namespace soiltest
