/*
 * Tests the rules for adding a cultivar to a cultivar file, without screens or files on disk: the
 * lines are built in memory. They follow the path of an addition: the typed answers are checked,
 * the file's lines are scanned for a duplicate name, used numbers, types and a template, and from
 * these the new identifier and line are formed. The last test covers the screen cells in which the
 * types are listed.
 */
#include "coeff/addition.hpp"

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

namespace {

using namespace coeff::addition;
using vortatest::cols;

// A data line of the project's own: identifier, name and an ecotype with
// three coefficients, long enough (over 50 characters) to be scanned.
std::string cultivar(const std::string& id, const std::string& name, const std::string& eco = "SB0602") {
    // The line comes to 66 characters: six values of 6 columns follow column 30. A test that needs
    // a line at the limit cuts it to 50.
    return cols({{1, id}, {8, name}, {25, eco}, {31, " 12.83 0.249  19.0   7.0  15.5 32.00"}});
}

// The first two characters, in upper case, are the crop and the rest is ignored; a blank in second
// place gives no crop, as "S " shows.
TEST(AdditionAnswers, CropCodeFromTheCommandTail) {
    const std::pair<const char*, const char*> cases[] = {
        {"SB", "SB"}, {"sb", "SB"}, {"SBX", "SB"}, {"MZ 1", "MZ"},
        {"S", nullptr}, {"S ", nullptr}, {"", nullptr},
    };
    for (const auto& [tail, crop] : cases) {
        SCOPED_TRACE(tail);
        const auto got = cropFromTail(tail);
        if (crop) {
            ASSERT_TRUE(got);
            EXPECT_EQ(*got, crop);
        } else {
            EXPECT_FALSE(got);
        }
    }
    EXPECT_EQ(cropName("SB"), "Soybean");
    EXPECT_EQ(cropName("WH"), "Wheat, Rye, or Triticale");
    EXPECT_EQ(cropName("XY"), "XY");  // not in the table: shown as its code
    // An unknown key gives a null pointer, so the test must stop here before the code is read
    // through it.
    ASSERT_NE(cropOfKey('Y'), nullptr);
    EXPECT_EQ(cropOfKey('Y')->code, "SB");
    EXPECT_EQ(cropOfKey('Q'), nullptr);
}

// A name is trimmed, put in upper case and needs three characters: " ab " has only two left and is
// refused.
TEST(AdditionAnswers, NameInstituteAndTypeAreCheckedAsTyped) {
    EXPECT_EQ(cultivarName("  kella new "), "KELLA NEW");
    EXPECT_EQ(cultivarName(" ab "), std::nullopt);
    EXPECT_EQ(cultivarName("abc"), "ABC");
    const std::pair<const char*, const char*> institutes[] = {
        {"TL", "TL"}, {" tl", "TL"}, {"uc", "UC"}, {"T", nullptr}, {"TLX", nullptr},
        {"TL ", nullptr}, {"", nullptr},
    };
    // Leading blanks are dropped but a trailing one counts as a character, so " tl" passes and "TL
    // " does not.
    for (const auto& [typed, code] : institutes) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(instituteCode(typed), code ? std::optional<std::string>(code) : std::nullopt);
    }
    struct TypeCase {
        const char* typed;
        int count;
        std::optional<int> chosen;
    };
    // The answer must be a number from 1 to the count of types found: with 3 types "3" is taken,
    // while "0" and "4" are refused.
    const TypeCase types[] = {
        {"1", 3, 1}, {" 3", 3, 3}, {"22", 22, 22}, {"4", 3, std::nullopt},  // above the types found
        {"0", 3, std::nullopt}, {"x", 3, std::nullopt}, {"100", 30, std::nullopt}, {"", 3, std::nullopt},
    };
    for (const auto& t : types) {
        SCOPED_TRACE(t.typed);
        EXPECT_EQ(typeChoice(t.typed, t.count), t.chosen);
    }
    // Blanks and case do not matter, but the whole answer must be the one letter.
    for (const char* q : {"q", "Q", " q "}) EXPECT_TRUE(isQuit(q)) << q;
    EXPECT_FALSE(isQuit("QQ"));
}

TEST(CultivarScan, FindsTheNameComparedInUpperCaseAndTrimmed) {
    const std::vector<std::string> file{
        "*SOYBEAN CULTIVARS OF THE PROJECT, A TITLE LINE LONGER THAN FIFTY",
        cultivar("VR0001", "KELLA MID"),
        cultivar("VR0002", "kella late"),
    };
    // A lower-case name with a trailing blank, as typed, and a name stored
    // in lower case, both match.
    for (const char* typed : {"kella mid ", "KELLA LATE"}) {
        SCOPED_TRACE(typed);
        // The typed name goes through cultivarName first, as the scan is given a name already
        // trimmed and in upper case; the stored name is left as it is in the file.
        const Scan s = scanCultivarFile(file, *cultivarName(typed), "VR");
        ASSERT_TRUE(s.duplicateOf);
        EXPECT_EQ(*s.duplicateOf, std::string(typed) == "KELLA LATE" ? "VR0002" : "VR0001");
    }
    // Names must be equal as a whole; the beginning of a stored name is no duplicate.
    EXPECT_FALSE(scanCultivarFile(file, "KELLA", "VR").duplicateOf);
    // The whole name typed is compared, not the 17 columns written.
    const std::string longName = "KELLA VERY LATE WHITE";  // 21 characters
    // The file holds "KELLA VERY LATE W", the first 17 characters. The 21-character name differs
    // from it and is no duplicate, while the cut name is one.
    const std::vector<std::string> withCut{cultivar("VR0003", longName.substr(0, 17))};
    EXPECT_FALSE(scanCultivarFile(withCut, longName, "VR").duplicateOf);
    EXPECT_TRUE(scanCultivarFile(withCut, longName.substr(0, 17), "VR").duplicateOf);
}

TEST(CultivarScan, GivesTheFirstFreeNumberOfTheInstitute) {
    struct Case {
        const char* what;
        std::vector<std::string> file;
        std::string institute;
        std::string id;
    };
    // Where the file is a single line with number 1, an expected 0002 means that the line was
    // counted and 0001 that it was passed over. In the case of columns 3-7, reading only four
    // digits would take "0001" as 1 and, with 2 used as well, give TL0003.
    const Case cases[] = {
        {"first gap",
         {cultivar("TL0001", "ALPHA"), cultivar("TL0002", "BETA"), cultivar("TL0004", "DELTA")},
         "TL", "TL0003"},
        {"per institute",
         {cultivar("TL0001", "ALPHA"), cultivar("UC0002", "BETA")}, "UC", "UC0001"},
        {"institute in lower case in the file", {cultivar("tl0001", "ALPHA")}, "TL", "TL0002"},
        {"columns 3-7 give the number", {cultivar("TL0002", "ALPHA"), cultivar("TL00010", "BETA")},
         "TL", "TL0001"},  // "00010" is 10, not 1
        {"a data line of exactly 50 characters is no data line",
         {cultivar("TL0001", "ALPHA").substr(0, 50)}, "TL", "TL0001"},
        {"leading blanks are removed first", {"   " + cultivar("TL0001", "ALPHA")}, "TL", "TL0002"},
        {"comment lines do not count", {"! " + cultivar("TL0001", "ALPHA")}, "TL", "TL0001"},
        {"type lines count for institute 99", {cultivar("990001", "DETERMINATE")}, "99", "990002"},
        {"numbers above 10000 are not marked", {cultivar("TL20001", "ALPHA")}, "TL", "TL0001"},
        {"empty file", {}, "TL", "TL0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scan s = scanCultivarFile(c.file, "NEW ONE", c.institute);
        EXPECT_FALSE(s.duplicateOf);
        EXPECT_EQ(identifier(c.institute, firstFreeNumber(s)), c.id);
    }
    // All of 1 to 1000 used: 1001.
    std::vector<std::string> full;
    // With no gap left the search must go on past 1000, and the identifier still has four digits.
    for (int n = 1; n <= 1000; ++n) full.push_back(cultivar(identifier("TL", n), "C" + std::to_string(n)));
    EXPECT_EQ(identifier("TL", firstFreeNumber(scanCultivarFile(full, "NEW ONE", "TL"))), "TL1001");
}

TEST(CultivarScan, TypesAndTheLastTemplate) {
    // Exactly 50 characters, one too few for a data line. It stands last so that a scan which
    // wrongly took it would show in lastTemplate.
    const std::string fifty = cultivar("VR0005", "SHORT LINE").substr(0, 50);
    const std::vector<std::string> file{
        cultivar("990001", "DETERMINATE", "SB0301"),
        cultivar("VR0001", "KELLA MID", "SB0602"),
        cultivar("990002", "INDETERMINATE", "SB0603"),
        fifty,  // ignored: not the last template
    };
    const Scan s = scanCultivarFile(file, "NEW ONE", "VR");
    ASSERT_EQ(s.types.size(), 2u);
    // The 11 letters keep their 6 blanks, since the name is the whole 17-column field and is not
    // trimmed.
    EXPECT_EQ(s.types[0].name, "DETERMINATE      ");  // columns 8-24 as they are
    EXPECT_EQ(s.types[1].templ, file[2].substr(24));
    // The template is the text from column 25 of the last data line, here a type line, so type
    // lines serve as templates too.
    EXPECT_EQ(s.lastTemplate, file[2].substr(24));
    // A type name is a cultivar name for the duplicate test.
    EXPECT_EQ(scanCultivarFile(file, "INDETERMINATE", "VR").duplicateOf, "990002");
    // The type table holds 30; later type lines are still data lines.
    std::vector<std::string> many;
    for (int n = 1; n <= 32; ++n) many.push_back(cultivar(identifier("99", n), "TYPE " + std::to_string(n)));
    const Scan m = scanCultivarFile(many, "NEW ONE", "99");
    EXPECT_EQ(m.types.size(), kMaxTypes);
    EXPECT_EQ(m.lastTemplate, many.back().substr(24));
    EXPECT_EQ(identifier("99", firstFreeNumber(m)), "990033");
}

TEST(CultivarLine, NameFieldOf17Columns) {
    const std::string templ = "SB0602 12.45 0.290";
    struct Case {
        const char* name;
        std::string line;
    };
    // The identifier and a blank take columns 1-7 and the name 8-24. "KELLA NEW" gets 8 blanks
    // after its 9 characters, and a longer name is cut so that the template does not move.
    const Case cases[] = {
        {"KELLA NEW", "VR0002 KELLA NEW        SB0602 12.45 0.290"},
        {"ABCDEFGHIJKLMNOPQ", "VR0002 ABCDEFGHIJKLMNOPQSB0602 12.45 0.290"},   // 17 fill column 24
        {"ABCDEFGHIJKLMNOPQR", "VR0002 ABCDEFGHIJKLMNOPQSB0602 12.45 0.290"},  // 18 cut to 17
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = cultivarLine("VR0002", c.name, templ);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.substr(24, 6), "SB0602");  // the ecotype still at column 25
    }
    // Without a template the line ends at column 24, with the name field still padded.
    EXPECT_EQ(cultivarLine("VR0001", "KELLA NEW", ""), "VR0001 KELLA NEW        ");
}

TEST(TypeList, ThreeColumnsOfSeven) {
    struct Case {
        int n, row, column;
        const char* label;
    };
    // The list runs down rows 13 to 19 and then starts again 25 columns to the right. Type 10 is
    // the third of the second column: row 15, column 30. The labels are compared with their
    // blanks, which vary: that of type 8 has six characters, that of type 9 five.
    const Case cases[] = {
        {1, 13, 5, "   1  "},  {7, 19, 5, "   7  "},  {8, 13, 30, "  8   "}, {9, 14, 30, "  9  "},
        {10, 15, 30, " 10  "}, {14, 19, 30, " 14  "}, {15, 13, 55, " 15  "}, {21, 19, 55, " 21  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const TypeCell cell = typeCell(c.n);
        EXPECT_EQ(cell.row, c.row);
        EXPECT_EQ(cell.column, c.column);
        EXPECT_EQ(cell.label, c.label);
    }
}

}  // namespace
