// Every keyed error the programs can raise has its message in MODEL.ERR, and
// the message file stands beside the built programs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error, so a caller has to check that
// it found something.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path sourceRoot() {
    return vortatest::sourceRoot();
}

// (key, number) of every block header in the message file.
std::set<std::pair<std::string, int>> messageBlocks(const fs::path& file) {
    std::set<std::pair<std::string, int>> blocks;
    std::istringstream in(readAll(file));
    std::string line;
    const std::regex header(R"(^([A-Z0-9]{2,6}) *(-?[0-9]+)\s*$)");
    while (std::getline(in, line)) {
        std::smatch m;
        // The pattern alone would accept "MISC 5", whose number columns 7 to 11 are empty and
        // would make std::stoi throw. In a full line, "MISC" with five blanks and "29", the fixed
        // columns give the pair (MISC, 29).
        if (line.size() >= 11 && std::regex_match(line, m, header)) {
            const std::string key = line.substr(0, 6);
            blocks.insert(
                {key.substr(0, key.find_last_not_of(' ') + 1), std::stoi(line.substr(6, 5))});
        }
    }
    return blocks;
}

}  // namespace

// The check runs one way: a block that no call raises passes unnoticed.
TEST(ModelErr, EveryRaisedKeyHasABlock) {
    const fs::path root = sourceRoot();
    const auto blocks = messageBlocks(root / "simframe" / "MODEL.ERR");
    ASSERT_FALSE(blocks.empty());

    // Named numbers of the input/output failures.
    std::map<std::string, int> constants;
    const std::regex constant(R"(constexpr int32_t (k\w+) = (-?[0-9]+);)");
    const std::string errstp = readAll(root / "simframe" / "core" / "errstp.hpp");
    for (std::sregex_iterator it(errstp.begin(), errstp.end(), constant), end; it != end; ++it) {
        // Stored with the ioerr:: prefix so that a number as a call spells it can be looked up
        // directly.
        constants["ioerr::" + (*it)[1].str()] = std::stoi((*it)[2]);
    }

    // Every named failure has its message, whichever routine raises it.
    for (const auto& [name, number] : constants) {
        EXPECT_TRUE(blocks.count({"MISC", number}))
            << name << ": no MODEL.ERR block MISC " << number;
    }

    // ERRSTP("KEY", number, ...) or fieldError("KEY", number, ...) with a
    // literal or named number.
    const std::regex call(
        R"re((?:ERRSTP|fieldError)\(\s*"([A-Z0-9 ]{1,6})"\s*,\s*([A-Za-z_:0-9-]+)\s*,)re");
    int calls = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path p = entry.path();
        const std::string rel = fs::relative(p, root).string();
        // Paths are relative to the root, so only top-level names starting with "build" or a dot
        // are skipped, while a tests folder is skipped below any other folder.
        if (rel.starts_with("build") || rel.starts_with(".") ||
            rel.find("/tests/") != std::string::npos)
            continue;
        if (p.extension() != ".cpp" && p.extension() != ".hpp") continue;
        const std::string text = readAll(p);
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            ++calls;
            std::string key = (*it)[1];
            key = key.substr(0, key.find_last_not_of(' ') + 1);
            const std::string num = (*it)[2];
            int number = 0;
            // A number takes one of three forms: a name spelled ioerr::k..., the same name behind
            // a further qualifier, which is cut off in front of "ioerr::" (seven characters), or a
            // literal.
            if (auto c = constants.find(num); c != constants.end()) {
                number = c->second;
            } else if (auto s = num.find("ioerr::");
                       s != std::string::npos && constants.count("ioerr::" + num.substr(s + 7))) {
                number = constants["ioerr::" + num.substr(s + 7)];
            } else {
                // Checked before std::stoi, which would throw on a name. A failure here ends the
                // whole test, so later calls go unchecked.
                ASSERT_TRUE(std::regex_match(num, std::regex("-?[0-9]+")))
                    << rel << ": ERRSTP number '" << num
                    << "' is neither a literal nor an ioerr:: constant";
                number = std::stoi(num);
            }
            // Numbers above 6000 and negative ones are filed under MISC whichever key raises them:
            // IPRUN with -1 looks for MISC -1, while PATH with 501 needs a PATH block of its own.
            const std::string searchKey = (number > 6000 || number < 0) ? "MISC" : key;
            EXPECT_TRUE(blocks.count({searchKey, number}))
                << rel << ": no MODEL.ERR block for " << searchKey << " " << number;
        }
    }
    // Guards against a pattern that no longer matches the way calls are written, which would let
    // the test pass without checking one.
    EXPECT_GT(calls, 0);
}

TEST(ModelErr, InstalledBesideThePrograms) {
    EXPECT_TRUE(fs::exists(vortatest::binDir() / "MODEL.ERR"));
}
