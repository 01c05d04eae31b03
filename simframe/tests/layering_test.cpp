// The framework is shared by every crop model of the suite and by the input
// module's readers, so none of its sources may lean on a model, on a
// model's run control or on the input module.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

namespace fs = std::filesystem;

namespace {

// The quoted include lines of a source file that name one of `folders`.
std::vector<std::string> includesOf(const fs::path& file, const std::vector<std::string>& folders) {
    std::vector<std::string> found;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line.compare(hash, 1, "#") != 0) continue;
        const auto word = line.find("include", hash);
        const auto quote = line.find('"', hash);
        if (word == std::string::npos || quote == std::string::npos || quote < word) continue;
        for (const auto& f : folders) {
            if (line.compare(quote + 1, f.size(), f) == 0) found.push_back(line);
        }
    }
    return found;
}

class LayeringTest : public vortatest::ScratchDirTest {};

}  // namespace

TEST_F(LayeringTest, NoFrameworkSourceIncludesAModelRunControlOrInputHeader) {
    const std::vector<std::string> forbidden{"legume/", "grelmod/", "input/"};
    const fs::path root = vortatest::sourceRoot() / "simframe";
    int sources = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        ++sources;
        for (const auto& line : includesOf(entry.path(), forbidden)) {
            ADD_FAILURE() << fs::relative(entry.path(), vortatest::sourceRoot()).string() << ": "
                          << line;
        }
    }
    // The walk saw the framework's folders, not an empty directory.
    EXPECT_GT(sources, 40);
}

// The check itself finds such an include, indented or not, and leaves the
// framework's own and the system headers alone.
TEST_F(LayeringTest, TheCheckSeesAForbiddenInclude) {
    const fs::path file = dir_ / "probe.cpp";
    vortatest::writeText(file,
                         "#include <string>\n"
                         "#include \"simframe/core/dates.hpp\"\n"
                         "#include \"legume/plstate.hpp\"\n"
                         "  #  include \"input/menu.hpp\"\n"
                         "// #include \"grelmod/runcontrol.hpp\" in a comment is no include\n"
                         "#include \"grelmod/runcontrol.hpp\"\n");
    const auto found = includesOf(file, {"legume/", "grelmod/", "input/"});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], "#include \"legume/plstate.hpp\"");
    EXPECT_EQ(found[1], "  #  include \"input/menu.hpp\"");
    EXPECT_EQ(found[2], "#include \"grelmod/runcontrol.hpp\"");
}
