// vshell on an installed copy of the sample tree: the soybean model's
// Simulate item runs the driver, the input module and the model in the
// SOYBEAN directory, and the shell comes back to the same menu.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dos/dos.hpp"
#include "vorta/scripted.hpp"

namespace {

using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;

class VshellSampleTest : public vortatest::ScriptedProgramTest {
  protected:
    // The sample tree with the shell and the programs it starts, as
    // installed, at dir_/VORTA35; drive C is the default (its parent).
    fs::path install() {
        const fs::path suite = dir_ / "VORTA35";
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", suite, fs::copy_options::recursive);
        for (const char* file : {"vshell", "runbatch", "runmodel", "modinput", "grelmod", "kebplot", "MODEL.ERR"}) {
            fs::copy_file(vortatest::binDir() / file, suite / file);
        }
        fs::create_symlink("grelmod", suite / "SBLGM980");
        ::unsetenv("VORTA_DRIVE_C");
        return suite;
    }
};

// Comments with UTF-8 letters and PC characters whose low seven bits are a
// line end or Ctrl-Z ("Ú" is C3 9A) are text: every record after them is
// read, and SAVE keeps them byte for byte, twice over.
TEST_F(VshellSampleTest, ProfileCommentsOfAnyBytesSurviveSave) {
    const fs::path suite = install();
    const fs::path profile = suite / "VORTAPRO.FLE";
    const std::vector<std::string> sample = lines(readText(profile));
    const std::vector<std::string> others{"! Field station \xc3\x9apice, \xc4\x8c" "esk\xc3\xa1 republika",
                                          "! PC byte \x8a here", "", "AMP C: \\VORTA35\\AMP AMP.EXE 0 0 0"};
    std::string text = sample.at(0) + "\n" + others[0] + "\n" + others[1] + "\n";
    for (size_t i = 1; i < sample.size(); ++i) text += sample[i] + "\n";
    text += others[2] + "\n" + others[3] + "\n";
    writeText(profile, text);

    // SETUP/QUIT (S opens its menu) > SAVE (a profile read at start-up is saved without a
    // question), then out through the menus; twice, so that the second run
    // reads what the first one saved.
    const std::string keys = "Right\nRight\nRight\nRight\nS\nS\nEsc\nEsc\nEsc\nEsc\n";
    Result r = run(suite / "vshell", {}, keys);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string first = readText(profile);
    EXPECT_EQ(readText(suite / "VORTAPRO.BAK"), text);
    r = run(suite / "vshell", {}, keys);
    EXPECT_EQ(r.code, 0) << r.err;

    const std::vector<std::string> saved = lines(readText(profile));
    // The records of the sample come back with their values (none fell
    // back to the built-in "A:"), and after the records the other lines
    // follow in their order, byte for byte.
    std::vector<std::string> after;
    for (const std::string& l : saved) {
        if (l.rfind("! ", 0) == 0 || l.empty() || l.rfind("AMP ", 0) == 0) after.push_back(l);
    }
    EXPECT_EQ(after, others);
    for (size_t i = 1; i < sample.size(); ++i) {
        // Key, drive and directory of each sample record, as read.
        const std::string& record = sample[i];
        const std::string head = record.substr(0, record.find(' ', 7));
        bool found = false;
        for (const std::string& l : saved) found = found || l.rfind(head + " ", 0) == 0;
        EXPECT_TRUE(found) << record;
    }
    // The second SAVE wrote what the first did.
    EXPECT_EQ(readText(profile), first);
}

TEST_F(VshellSampleTest, SimulateRunsTheSoybeanModelOnceAndComesBack) {
    const fs::path suite = install();
    withAttributes();
    writeText(dir_ / "keys.txt", "Right\nL\nS\nS\nEsc\nEsc\nEsc\nEsc\n");

    // The driver's answers for one run, on standard input: ENTER at the
    // introduction, experiment 1, treatment 1, run it, the pauses, then N.
    const std::string answers = "\n1\n1\n0\n\n\n\nn\n";
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    ::close(ends[1]);
    const int keys = ::dup(0);
    ::dup2(ends[0], 0);
    const Result r = runAsIs(suite / "vshell", {});
    ::dup2(keys, 0);
    ::close(keys);
    ::close(ends[0]);
    EXPECT_EQ(r.code, 0) << r.err;

    // Every output file of the model in SOYBEAN holds one run.
    int outputs = 0;
    for (const auto& e : fs::directory_iterator(suite / "SOYBEAN")) {
        const std::string name = e.path().filename().string();
        if (name.size() < 4 || name.substr(name.size() - 4) != ".OUT") continue;
        int runs = 0;
        for (const std::string& l : lines(readText(e.path()))) runs += l.rfind("*RUN", 0) == 0;
        if (runs == 0) continue;
        ++outputs;
        EXPECT_EQ(runs, 1) << name;
    }
    EXPECT_GT(outputs, 0) << r.out;

    // The season summary holds the run: one data line, a seed yield a
    // soybean on the sample's loam can give.  The sample's experiment names
    // its output files after itself (VRKL9101.SBS for the summary).
    fs::path summary = suite / "SOYBEAN" / "SUMMARY.OUT";
    if (!fs::exists(summary)) summary = suite / "SOYBEAN" / "VRKL9101.SBS";
    ASSERT_TRUE(fs::exists(summary));
    std::string header;
    std::vector<std::string> rows;
    for (const std::string& l : lines(readText(summary))) {
        if (l.rfind("@", 0) == 0 && l.find(" HWAM ") != std::string::npos) header = l;
        if (!header.empty() && !l.empty() && l.find_first_not_of(' ') != std::string::npos && l[0] != '*' &&
            l[0] != '@' && l[0] != '!') {
            rows.push_back(l);
        }
    }
    ASSERT_EQ(rows.size(), 1u) << readText(summary);
    // The yield field ends under the last letter of its name.
    const size_t end = header.find(" HWAM ") + 5;
    ASSERT_GE(rows[0].size(), end);
    const size_t start = rows[0].find_last_of(' ', end - 1) + 1;
    const int hwam = std::atoi(rows[0].substr(start, end - start).c_str());
    EXPECT_GE(hwam, 1500) << rows[0];
    EXPECT_LE(hwam, 5000) << rows[0];

    // The frame of the first ESC: the Model crop menu, Simulate current.
    std::vector<Frame> shell;
    for (const Frame& f : frames()) {
        if (f.header.find("vshell") != std::string::npos) shell.push_back(f);
    }
    ASSERT_GE(shell.size(), 5u);
    const Frame& back = shell[4];
    EXPECT_NE(back.rows[21].find("Choose experiments, change inputs if required, and then simulate."),
              std::string::npos);
    const std::string simulate = back.rows[12];
    EXPECT_NE(simulate.find("S Simulate"), std::string::npos) << simulate;
    // Highlighted: yellow on blue at the hot key (column 25 of row 12: the window stands at column 23, row 9).
    EXPECT_EQ(back.attrs[12].substr(2 * 25, 2), "1E");
}

// TOOLS > Op.system in a real terminal (a tmux pane): the user's shell, a
// stand-in that records the pane it finds, starts on a clear screen, not
// over what the terminal showed before, and the menus come back after it.
TEST_F(VshellSampleTest, OpSystemStartsTheShellOnAClearScreen) {
    const std::optional<fs::path> tmux = dos::findCommand("tmux");
    if (!tmux) GTEST_SKIP() << "no tmux to stand for a terminal";
    const fs::path suite = install();
    const fs::path seen = dir_ / "seen.txt";
    writeText(dir_ / "standin.sh", "#!/bin/sh\nsleep 1\ntmux capture-pane -p -t \"$TMUX_PANE\" > '" +
                                       seen.string() + "'\n");
    fs::permissions(dir_ / "standin.sh", fs::perms::owner_all);
    const std::string socket = "vshell-test-" + std::to_string(::getpid());
    const auto tmuxDo = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"-L", socket});
        dos::RunOptions quiet;
        quiet.input = quiet.output = quiet.error = dos::kNullDevice;
        return dos::run(*tmux, args, quiet).code;
    };
    const std::string command = "echo LAST-CHILD-OUTPUT; SHELL='" + (dir_ / "standin.sh").string() + "' '" +
                                (suite / "vshell").string() + "'; sleep 30";
    ::unsetenv("VORTA_KEYS");
    ::unsetenv("VORTA_SCREEN");
    ASSERT_EQ(tmuxDo({"new-session", "-d", "-x", "100", "-y", "30", "sh", "-c", command}), 0);
    const auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return done();
    };
    const fs::path pane = dir_ / "pane.txt";
    const auto paneShows = [&](const std::string& text) {
        const std::string out = "capture-pane -p > '" + pane.string() + "'";
        dos::run("/bin/sh", {"-c", "tmux -L " + socket + " " + out});
        return readText(pane).find(text) != std::string::npos;
    };
    EXPECT_TRUE(waitFor([&] { return paneShows("Menu Shell"); }));
    tmuxDo({"send-keys", "Right", "Right", "Right"});
    EXPECT_TRUE(waitFor([&] { return paneShows("Op.system"); }));
    tmuxDo({"send-keys", "O"});
    EXPECT_TRUE(waitFor([&] { return fs::exists(seen) && !readText(seen).empty(); }));
    EXPECT_TRUE(waitFor([&] { return paneShows("Op.system"); })) << "the menus are back";
    tmuxDo({"kill-server"});
    const std::string found = readText(seen);
    EXPECT_EQ(found.find("LAST-CHILD-OUTPUT"), std::string::npos) << found;
    EXPECT_EQ(found.find("Menu Shell"), std::string::npos) << found;
}

// DATA > Experiment > Legumes > Soybean > Perform. > Graph starts the series
// graph program of the profile's DIS record in the soybean data directory;
// leaving it brings the shell's menu back.
TEST_F(VshellSampleTest, TheSeriesGraphStartsFromTheDataMenu) {
    const fs::path suite = install();
    writeText(dir_ / "keys.txt", "X\nL\nS\nP\nG\nEsc\ny\nEsc\nEsc\nEsc\nEsc\nEsc\nEsc\n");
    const Result r = runAsIs(suite / "vshell", {});
    EXPECT_EQ(r.code, 0) << r.err;
    int graph = -1, after = -1;
    const std::vector<Frame> f = frames();
    for (size_t i = 0; i < f.size(); ++i) {
        const bool kebplot = f[i].header.find("kebplot") != std::string::npos;
        for (const std::string& row : f[i].rows) {
            if (kebplot && graph < 0 && row.find("C:\\VORTA35\\SOYBEAN\\") != std::string::npos) {
                graph = static_cast<int>(i);
            }
            if (!kebplot && graph >= 0 && after < 0 && row.find("Graph performance data (files A/T).") != std::string::npos) {
                after = static_cast<int>(i);
            }
        }
    }
    EXPECT_GE(graph, 0) << "kebplot showed no soybean file screen";
    EXPECT_GT(after, graph) << "the shell's Perform. menu did not come back";
}

}  // namespace
