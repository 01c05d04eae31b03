// The data managers as whole programs under key scripts: a copy of sample
// folders under drive C:, the manager (and the programs a test names)
// beside a profile of the test's own, whose TOE names a stand-in editor
// that logs its arguments.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "vorta/scripted.hpp"

namespace managertest {

namespace fs = std::filesystem;

class ManagerProgramTest : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        suite_ = dir_ / "VORTA35";
        fs::create_directories(suite_);
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
        ::setenv("LAUNCH_LOG", (dir_ / "editor.log").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ::unsetenv("LAUNCH_LOG");
        ScriptedProgramTest::TearDown();
    }
    // Sample folders, the programs, and the profile: the sample's records
    // with TOE naming the stand-in.
    void install(std::initializer_list<const char*> folders, std::initializer_list<const char*> programs) {
        for (const char* f : folders) {
            fs::copy(vortatest::sourceRoot() / "data" / "VORTA35" / f, suite_ / f, fs::copy_options::recursive);
        }
        for (const char* p : programs) fs::copy_file(vortatest::binDir() / p, suite_ / p);
        fs::copy_file(EDITOR_STANDIN, suite_ / "EDITOR");
        std::string profile;
        for (const std::string& l : vortatest::lines(vortatest::readText(vortatest::sourceRoot() / "data" / "VORTA35" / "VORTAPRO.FLE"))) {
            if (l.rfind("TOE", 0) != 0) profile += l + "\n";
        }
        vortatest::writeText(suite_ / "VORTAPRO.FLE", profile + "TOE C: \\VORTA35 EDITOR.EXE 0 0 0\n");
    }
    // Runs a manager of the suite in a directory under a key script.
    Result manager(const char* program, const fs::path& where, const std::string& keys) {
        const fs::path back = fs::current_path();
        fs::current_path(where);
        const Result r = run(suite_ / program, {}, keys);
        fs::current_path(back);
        return r;
    }
    // The lines the stand-in editor logged: program|directory|arguments.
    std::vector<std::string> editorLog() const { return vortatest::lines(vortatest::readText(dir_ / "editor.log")); }
    // Whether a frame shows `text` anywhere.
    static bool shows(const Frame& f, const std::string& text) {
        for (const auto& row : f.rows) {
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The rows of a query on a database file, columns joined by '|'.
    static std::vector<std::string> sql(const fs::path& db, const std::string& query) {
        std::vector<std::string> out;
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(h);
            return out;
        }
        sqlite3_exec(
            h, query.c_str(),
            [](void* data, int n, char** values, char**) {
                std::string row;
                for (int i = 0; i < n; ++i) row += (i ? "|" : "") + std::string(values[i] ? values[i] : "");
                static_cast<std::vector<std::string>*>(data)->push_back(row);
                return 0;
            },
            &out, nullptr);
        sqlite3_close(h);
        return out;
    }
    fs::path suite_;
};

}  // namespace managertest
