// The field editor under key scripts of the headless screen, as the
// builder's screens use it: the keys as a script names them, the values
// the fields keep, and what the field shows.
#include <string>
#include <vector>

#include "vorta/scripted.hpp"

namespace {

class FieldsProgramTest : public vortatest::ScriptedProgramTest {
  protected:
    const std::filesystem::path prog_ = SOIL_FIELDS_PROG;
};

struct Case {
    const char* what;
    std::vector<std::string> fields;
    std::string script;
    std::string out;
};

TEST_F(FieldsProgramTest, ScriptedEdits) {
    const std::vector<Case> cases{
        {"a 2-cell text typed ABC keeps AC", {"t:2:"}, "text:ABC\nEnter\n", "13 [AC]"},
        {"12, point, 5 gives 12.5", {"r:9999.999:0"}, "text:12.5\nEnter\n", "13 12.5"},
        {"12345 gives 1234.5", {"r:9999.999:0"}, "text:12345\nEnter\n", "13 1234.5"},
        {"an integer left with Enter keeps its preset", {"i:99:-99"}, "Enter\n", "13 -99"},
        {"the up arrow on the first field starts it again", {"i:99:0", "t:5:"},
         "4\nUp\n7\nEnter\ntext:OK\nEnter\n", "13 7 [OK]"},
        {"the up arrow goes back to the previous field", {"i:99:0", "t:5:"},
         "4\nEnter\ntext:AB\nUp\n5\nEnter\nEnter\n", "13 5 [AB]"},
        {"Esc empties a text field and ends the edit", {"t:11:COUNTRY", "i:99:-99"}, "text:XY\nEsc\n",
         "27 [] -99"},
    };
    for (const Case& c : cases) {
        const Result r = run(prog_, c.fields, c.script);
        EXPECT_EQ(r.code, 0) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out, c.out + "\n") << c.what;
    }
}

TEST_F(FieldsProgramTest, TheFieldShowsTheDigitsAroundThePoint) {
    const Result r = run(prog_, {"r:9999.999:-99"}, "text:12.5\nEnter\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 6u);  // five keys and the exit
    // Window row 2 is screen row 4 (0-based 3); the field follows
    // "Field 1 : " at window column 4.
    const std::vector<std::string> shown{"    .   ", "1   .   ", "12  .   ", "  12.   ", "  12.5  ", "  12.5  "};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(f[i].rows[3].substr(13, 8), shown[i]) << "frame " << i + 1;
    }
    EXPECT_NE(f[3].header.find("cursor=18,3"), std::string::npos) << "after the point: " << f[3].header;
}

}  // namespace
