/*
 * Checks how cultivar coefficient files are named and how their fixed-column lines are read, on
 * strings alone, with no file or screen. The same record goes through two readers:
 * readCultivarLine keeps the fields as they stand and cuts out single coefficients, while
 * readAdditionLine tidies the name, keeps the rest of the line as one piece and may refuse the
 * line. The column positions are the contract between the sample lines and both readers, so a
 * shifted field breaks several tests at once.
 */
#include "coeff/cultivar.hpp"

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

namespace {

using namespace coeff;
using vortatest::cols;

TEST(CultivarName, ComesFromTheModelOfTheRecord) {
    struct Case {
        const char* driver;
        const char* input;
        const char* runtime;
        const char* model;
    };
    // The runtime model wins over the input module, and that over the driver; a blank or "0"
    // passes the choice on to the next. If none names a program the answer is "0". The chosen name
    // is trimmed and put in upper case.
    const Case cases[] = {
        {"RUNMODEL.EXE", "MODINPUT.EXE", "SBLGM980.EXE", "SBLGM980.EXE"},
        {"RUNMODEL.EXE", "MODINPUT.EXE", "0", "MODINPUT.EXE"},
        {"RUNMODEL.EXE", "0", "", "RUNMODEL.EXE"},
        {"", "0", "0", "0"},
        {" runmodel", "  0", " mzsrv980", "MZSRV980"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(modelName(c.driver, c.input, c.runtime), c.model);
    }
    // The name is the crop code, characters 3-7 of the model and a last digit: "SB" + "LGM98" +
    // "0". The third argument turns that digit into 1, and the fourth replaces the extension.
    EXPECT_EQ(cultivarFileName("SB", "SBLGM980.EXE"), "SBLGM980.CUL");
    EXPECT_EQ(cultivarFileName("SB", "SBLGM980.EXE", true), "SBLGM981.CUL");
    EXPECT_EQ(cultivarFileName("MZ", "MZSRV980", false, ".BAK"), "MZSRV980.BAK");
    // The model code's eighth character "0" gives a name like the model's.
    EXPECT_EQ(cultivarFileName("WH", "WHSRV980"), "WHSRV980.CUL");
    // "RUNMOD" has only "NMOD" from its third character on, which gives "PN" + "NMOD" + "0".
    EXPECT_EQ(cultivarFileName("PN", "RUNMOD"), "PNNMOD0.CUL");  // a short name gives what it has
    EXPECT_EQ(cultivarFileName("PN", "0"), "PN0.CUL");
}

TEST(CultivarLines, KindsByTheFirstCharacter) {
    struct Case {
        const char* line;
        LineKind kind;
    };
    // A leading blank does not make a record something else: only a line with nothing but blanks
    // is Blank, and what carries no mark is Data.
    const Case cases[] = {
        {"*SOYBEAN CULTIVAR COEFFICIENTS", LineKind::Title},
        {"@VAR#  VAR-NAME........   ECO#  CSDL", LineKind::Header},
        {"! mid-maturity, determinate", LineKind::Comment},
        {"", LineKind::Blank},
        {"    ", LineKind::Blank},
        {"UC0001 EARLY WHITE", LineKind::Data},
        {" UC0001 EARLY WHITE", LineKind::Data},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lineKind(c.line), c.kind);
    }
}

// A soybean data line of the project's own: identifier, name, ecotype and
// five coefficients.
const std::string kLine =
    cols({{1, "UC0012"}, {8, "Sandhill Early"}, {25, "SB0301"}, {31, " 12.85"}, {37, " 0.320"},
          {43, "  19.4"}, {49, "   6.2"}, {55, " 0.145"}});
// From column 31 on, each code stands over a field of kLine six columns wide, so the number of
// codes tells readCultivarLine how many fields to cut.
const std::string kHeader =
    cols({{1, "@VAR#  VAR-NAME........   ECO#"}, {31, "  CSDL"}, {37, " PPSEN"}, {43, " EM-FL"},
          {49, " FL-SH"}, {55, "  SIZE"}});

TEST(CultivarLines, CoefficientCalculatorReading) {
    // The headings for identifier, name and ecotype are left out, so the first code belongs to the
    // first coefficient.
    const auto codes = headerCodes(kHeader);
    EXPECT_EQ(codes, (std::vector<std::string>{"CSDL", "PPSEN", "EM-FL", "FL-SH", "SIZE"}));
    const CultivarLine c = readCultivarLine(kLine, codes.size());
    EXPECT_EQ(c.institute, "UC");
    EXPECT_EQ(c.number, 12);
    // The name has 14 characters in a field of 17, so three blanks stay at its end.
    EXPECT_EQ(c.name, "Sandhill Early   ");  // columns 8-24 as they stand
    EXPECT_FALSE(c.type);
    EXPECT_EQ(c.coefficients, (std::vector<std::string>{" 12.85", " 0.320", "  19.4", "   6.2", " 0.145"}));
    // More codes than the line has fields: the missing ones are empty.
    EXPECT_EQ(readCultivarLine(kLine, 7).coefficients.back(), "");
}

TEST(CultivarLines, NumbersAndInstitutes) {
    struct Case {
        std::string line;
        const char* institute;
        int number;
        bool type;
    };
    // Institute "99" marks a type instead of a cultivar. Blanks before the digits are skipped, so
    // "  42" is 42, and a line that ends after the institute gives 0. The checks after the loop
    // use the second and third entries by index, so keep their places.
    const Case cases[] = {
        {cols({{1, "UC00A1"}, {8, "LETTER"}}), "UC", 0, false},  // a letter ends the number
        {cols({{1, "uc0100"}, {8, "LOWER"}}), "UC", 100, false},  // institutes in upper case
        {cols({{1, "TL0100"}, {8, "OTHER"}}), "TL", 100, false},
        {cols({{1, "9900A2"}, {8, "MATURITY GROUP 2"}}), "99", 0, true},
        {cols({{1, "IB  42"}, {8, "BLANKS"}}), "IB", 42, false},
        {"UC", "UC", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A count of 0 asks for no coefficients; only the identifier matters here.
        const CultivarLine l = readCultivarLine(c.line, 0);
        EXPECT_EQ(l.institute, c.institute);
        EXPECT_EQ(l.number, c.number);
        EXPECT_EQ(l.type, c.type);
    }
    // Two institutes with one number are two cultivars.
    EXPECT_FALSE(readCultivarLine(cases[1].line, 0).sameCultivar(readCultivarLine(cases[2].line, 0)));
    // Identity is institute and number: "uc0100" and "UC0100" match although their names differ.
    EXPECT_TRUE(readCultivarLine(cases[1].line, 0)
                    .sameCultivar(readCultivarLine(cols({{1, "UC0100"}, {8, "AGAIN"}}), 0)));
}

TEST(CultivarLines, CultivarAdditionReading) {
    // Blanks before the record are dropped before columns are counted, otherwise the institute
    // would be read as two blanks.
    const auto a = readAdditionLine("  " + kLine);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->institute, "UC");
    EXPECT_EQ(a->number, 12);
    // Unlike readCultivarLine, this reader trims the name and puts it in upper case, so it can be
    // compared with a typed name.
    EXPECT_EQ(a->name, "SANDHILL EARLY");
    // The template is the text from column 25 on, ecotype and coefficients together with their
    // spacing.
    EXPECT_EQ(a->templ, kLine.substr(24));
    EXPECT_FALSE(a->type);

    // Columns 3-7: a name of 17 characters touches column 24 but not the
    // number; a long header line passes and matches nothing.
    const auto type = readAdditionLine(cols({{1, "990003"}, {8, "LATE INDETERMIN."}, {25, "SB0401"}, {31, " 13.40 0.300  21.0   7.0 0.160"}}));
    ASSERT_TRUE(type);
    EXPECT_TRUE(type->type);
    EXPECT_EQ(type->number, 3);
    EXPECT_EQ(type->name, "LATE INDETERMIN.");
    EXPECT_EQ(type->templ.substr(0, 6), "SB0401");
    EXPECT_TRUE(readAdditionLine(kHeader));

    // The comment is refused although it has 62 characters. The record cut to 50 is too short, and
    // three blanks in front do not make up for it, whereas the full 60 columns passed above.
    for (const std::string& refused : {std::string("! ") + std::string(60, 'x'), kLine.substr(0, 50),
                                       std::string("   ") + kLine.substr(0, 50)}) {
        EXPECT_FALSE(readAdditionLine(refused)) << refused;
    }
}

TEST(CultivarLines, PickListEntries) {
    // An entry is the first 23 columns: six of identifier, a blank and 16 of the name, here with
    // two blanks of padding.
    EXPECT_EQ(pickListEntry(kLine), "UC0012 Sandhill Early  ");
    EXPECT_EQ(pickListEntry(std::string(140, 'A'))->size(), 23u);
    // Only data lines can be picked; blank lines, comments, titles and headers give no entry.
    for (const char* refused : {"", "   ", "! note", "*TITLE", "@VAR#"}) {
        EXPECT_FALSE(pickListEntry(refused)) << refused;
    }
}

}  // namespace
