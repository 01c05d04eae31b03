// The series graph program's screens on an in-process screen: keys given
// as key script items ("Enter", "Ctrl-U", "text:abc"), the screen kept each
// time a key is taken.
#pragma once

#include <initializer_list>

#include <gtest/gtest.h>

#include "kebplot_kit.hpp"
#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace kebplottest {

// Queues keys given as key script items.
inline void queueKeys(vortatest::KeyScreen& ks, std::initializer_list<const char*> items) {
    for (const char* i : items)
        for (const auto& in : screen::parseScriptLine(i).inputs)
            ks.backend->keys.push_back(std::get<screen::Key>(in));
}

// Puts the kit on the test's screen in colour mode with no window open and
// no message pending.
inline void useKitScreen(vortatest::KeyScreen& ks) {
    kebplot::UseScreen(ks.screen.get());
    kebplot::gLevel = 0;
    kebplot::gColour = true;
    kebplot::gShadow = true;
    kebplot::TakePendingMessage();
}

// The kit on an in-process screen.
class KitTest : public testing::Test {
  protected:
    void SetUp() override { useKitScreen(ks); }
    void TearDown() override { kebplot::UseScreen(nullptr); }
    void keys(std::initializer_list<const char*> items) { queueKeys(ks, items); }
    const vortatest::KeyListBackend::Frame& frame(size_t n) {
        EXPECT_GT(ks.backend->frames.size(), n);
        return ks.backend->frames.at(n);
    }
    uint8_t attr(int col1, int row1) { return ks.screen->get(col1 - 1, row1 - 1).attr; }
    // The screen text of a 1-based row, whole or from a 1-based column.
    std::string row(int row1, int col1 = 1, int n = 80) { return ks.text(row1 - 1, col1 - 1, n); }
    vortatest::KeyScreen ks;
};

// The same in a scratch directory of its own.
class KitDirTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        useKitScreen(ks);
    }
    void TearDown() override {
        kebplot::UseScreen(nullptr);
        ScratchDirTest::TearDown();
    }
    void keys(std::initializer_list<const char*> items) { queueKeys(ks, items); }
    std::string row(int row1, int col1 = 1, int n = 80) { return ks.text(row1 - 1, col1 - 1, n); }
    // True when some frame showed the text.
    bool shown(std::string_view text) const {
        for (const auto& f : ks.backend->frames)
            for (const auto& r : f.rows)
                if (r.find(text) != std::string::npos) return true;
        return false;
    }
    vortatest::KeyScreen ks;
};

}  // namespace kebplottest
