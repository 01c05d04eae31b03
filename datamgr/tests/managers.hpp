// The data managers as whole programs under key scripts: a copy of the
// sample tree under drive C:, the manager (and the programs a test names)
// beside its profile, whose TOE names a stand-in editor that logs its
// arguments.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "vorta/tooltree.hpp"

namespace managertest {

namespace fs = std::filesystem;

class ManagerProgramTest : public vortatest::SampleToolTest {
  protected:
    void SetUp() override {
        SampleToolTest::SetUp();
        ::setenv("LAUNCH_LOG", (dir_ / "editor.log").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("LAUNCH_LOG");
        SampleToolTest::TearDown();
    }
    // The sample tree with the stand-in editor, and the managers (and the
    // programs a test names) beside its profile, where they read it.
    void install(std::initializer_list<const char*> programs) {
        useSampleTree(EDITOR_STANDIN, ".");
        for (const char* p : programs) fs::copy_file(vortatest::binDir() / p, suite_ / p);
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
};

}  // namespace managertest
