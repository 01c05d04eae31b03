// The file-name rules of a run, the crop table and the code checks.
#include <gtest/gtest.h>

#include "input/codes.hpp"
#include "input/input.hpp"
#include "input/ipexp.hpp"
#include "testdir.hpp"

using namespace input;
using inputtest::DataDirTest;

// Each row fixes the four names for one crop and model: crop code, model as given (its case is
// kept) and extension. An empty string means the family has no such file.
TEST(IpNames, GenotypeAndPestFiles) {
    struct Case {
        const char* crop;
        const char* model;
        char runMode;
        const char* species;
        const char* cultivar;
        const char* ecotype;
        const char* pest;
    };
    const Case cases[] = {
        {"SB", "LGM980", 'I', "SBLGM980.SPE", "SBLGM980.CUL", "SBLGM980.ECO", "SBLGM980.PST"},
        // The coefficient calculator's runs read its work copy of the cultivars.
        {"SB", "LGM980", 'G', "SBLGM980.SPE", "SBLGM981.CUL", "SBLGM980.ECO", "SBLGM980.PST"},
        {"PN", "lgm980", 'A', "PNlgm980.SPE", "PNlgm980.CUL", "PNlgm980.ECO", "PNlgm980.PST"},
        // Families with a species file but no ecotype file, and the reverse.
        {"MZ", "QEN980", 'N', "MZQEN980.SPE", "MZQEN980.CUL", "", "MZQEN980.PST"},
        {"PT", "DVT980", 'Q', "PTDVT980.SPE", "PTDVT980.CUL", "", "PTDVT980.PST"},
        {"SU", "SVK980", 'I', "", "SUSVK980.CUL", "SUSVK980.ECO", "SUSVK980.PST"},
        // Only whole family codes count: "GMl" is not one of "LGMlgm".
        {"SB", "GMl980", 'I', "", "SBGMl980.CUL", "", "SBGMl980.PST"},
        {"WH", "VRC980", 'I', "", "WHVRC980.CUL", "", "WHVRC980.PST"},
    };
    for (const Case& c : cases) {
        // Labels a failure with its row, since the rows share the same expectation lines.
        SCOPED_TRACE(std::string(c.crop) + c.model + c.runMode);
        EXPECT_EQ(speciesFileName(c.crop, c.model), c.species);
        // Only the cultivar name depends on the run mode: with 'G', SBLGM980 becomes SBLGM981,
        // while the other three names keep 980.
        EXPECT_EQ(cultivarFileName(c.crop, c.model, c.runMode), c.cultivar);
        EXPECT_EQ(ecotypeFileName(c.crop, c.model), c.ecotype);
        EXPECT_EQ(pestFileName(c.crop, c.model), c.pest);
    }
}

// The method picks both extension and profile key. For M and G a full eight-character station is
// used whole; otherwise its first four characters, the two-digit year and "01" make the name.
TEST(IpNames, WeatherFiles) {
    struct Case {
        char method;
        const char* wsta;
        int32_t year;
        const char* name;  // "" when the method is refused
        const char* key;
    };
    // Years are taken modulo 100 and padded, so 5 and 105 both give "05". A complete station keeps
    // its own digits: QXSW9203 stays 9203 in year 91. The climate names of S and W drop everything
    // after the fourth character.
    const Case cases[] = {
        {'M', "QXSW", 85, "QXSW8501.WTH", "WED"},
        {'M', "QXSW", 5, "QXSW0501.WTH", "WED"},  // a later season of year 5
        {'M', "QXSW", 105, "QXSW0501.WTH", "WED"},
        {'M', "QXSW8502", 85, "QXSW8502.WTH", "WED"},
        {'M', "QXSW850", 85, "QXSW8501.WTH", "WED"},  // characters 5-8 count only when complete
        {'G', "QXSW", 91, "QXSW9101.WTG", "WGD"},
        {'G', "QXSW9203", 91, "QXSW9203.WTG", "WGD"},
        {'S', "QXSW8502", 85, "QXSW.CLI", "CLD"},
        {'W', "QXSW", 85, "QXSW.CLI", "CLD"},
        {'X', "QXSW", 85, "", ""},
        {'m', "QXSW", 85, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.method) + c.wsta + std::to_string(c.year));
        const auto w = weatherFileName(c.method, c.wsta, c.year);
        // A refused method returns an empty optional, so the row ends here, before anything reads
        // through it.
        if (*c.name == '\0') {
            EXPECT_FALSE(w.has_value());
            continue;
        }
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->name, c.name);
        EXPECT_EQ(w->key, c.key);
    }
}

TEST(IpNames, OutputFiles) {
    // With 'Y' a name is the experiment code, a dot, the crop code and one letter for the kind of
    // output.
    const auto named = outputFileNames('Y', "QXSW8501", "SB");
    const std::array<std::string, kOutputFiles> expNamed = {
        "QXSW8501.SBO", "QXSW8501.SBG", "QXSW8501.SBW", "QXSW8501.SBN", "QXSW8501.SBC",
        "QXSW8501.SBD", "QXSW8501.SBP", "QXSW8501.SBF", "QXSW8501.SBH", "QXSW8501.SBR"};
    EXPECT_EQ(named, expNamed);
    // Ties the index constant to its place in the array; the order of the names is part of the
    // contract.
    EXPECT_EQ(named[kOutGrowth], "QXSW8501.SBG");

    const std::array<std::string, kOutputFiles> fixed = {
        "OVERVIEW.OUT", "GROWTH.OUT",   "WATER.OUT", "NITROGEN.OUT", "CARBON.OUT",
        "PEST.OUT",     "PHOSPHOR.OUT", "FLOOD.OUT", "CHEMICAL.OUT", "OPERAT.OUT"};
    EXPECT_EQ(outputFileNames('N', "QXSW8501", "SB"), fixed);
    EXPECT_EQ(outputFileNames('y', "QXSW8501", "SB"), fixed);  // only "Y" names them
}

TEST(IpNames, DefaultLayersAndCropTable) {
    // The values checked from index 4 on fit steps of 30: 60, 90, then 90 + 13 * 30 = 480 at index
    // 18 and 510 at index 19. Whole numbers of this size are exact in a float, so plain equality
    // is enough.
    const LayerArray bottoms = defaultLayerBottoms();
    EXPECT_EQ(bottoms[0], 5.0f);
    EXPECT_EQ(bottoms[4], 60.0f);
    EXPECT_EQ(bottoms[5], 90.0f);
    EXPECT_EQ(bottoms[18], 480.0f);
    EXPECT_EQ(bottoms[19], 510.0f);

    struct Crop {
        const char* code;
        int32_t number;
        const char* name;
    };
    for (const Crop& c :
         {Crop{"BN", 1, "DRY BEAN"}, Crop{"SB", 3, "SOYBEAN"}, Crop{"FA", 10, "FALLOW"},
          Crop{"SC", 31, "SUGARCANE"}, Crop{"SU", 33, "SUNFLOWER"}, Crop{"VB", 38, "VELVETBEAN"}}) {
        const auto e = cropEntry(c.code);
        // Stops the test on a missing entry, because the next lines dereference the optional.
        ASSERT_TRUE(e.has_value()) << c.code;
        EXPECT_EQ(e->number, c.number);
        EXPECT_EQ(e->name, c.name);
    }
    EXPECT_FALSE(cropEntry("XX").has_value());
    EXPECT_FALSE(cropEntry("").has_value());
}

TEST(IpNames, CodeChecks) {
    // A list is whole codes run together, and a match must start on a code boundary. "BP" does
    // occur in "SBPNBN", at offset 1, and an empty code is found in any string, so a plain
    // substring search would wrongly accept both.
    EXPECT_TRUE(inCodeList("SBPNBN", "PN"));
    EXPECT_FALSE(inCodeList("SBPNBN", "BP"));
    EXPECT_FALSE(inCodeList("SBPNBN", ""));
    EXPECT_TRUE(inCodeList("LGMlgmDVTdvt", "dvt"));

    // Blanks, a minus sign and even an empty code pass, so a true result doesn't mean that a code
    // is present.
    for (const char* ok : {"VRKL9101", "SB", "QXSW8502", "-99", "UF 78 01", ""}) {
        EXPECT_TRUE(isPlainCode(ok)) << ok;
    }
    for (const char* bad :
         {"../VR9101", "VR/K9101", "VR\\K9101", "C:VR9101", "VRKL.101", "VR\tK"}) {
        EXPECT_FALSE(isPlainCode(bad)) << bad;
    }

    // Eight unbroken characters are needed, and what follows them counts too: ".EXE" passes, "/.."
    // does not. The family isn't looked up, as "FAxxx000" shows.
    for (const char* ok : {"SBLGM980", "SBLGM980.EXE", "sblgm980", "MZVRC980.EXE", "FAxxx000"}) {
        EXPECT_TRUE(hasModelCode(ok)) << ok;
    }
    // "C:\VORTA35\S" is what parseArgs leaves of a full path after cutting it to 12 characters, so
    // such a command line is refused here.
    for (const char* bad : {"", "SBLGM98", "SB.GM980", "SBLGM 80", "C:\\VORTA35\\S", "SB/GM980",
                            "../LGM980", "SBLGM980/.."}) {
        EXPECT_FALSE(hasModelCode(bad)) << bad;
    }
}

TEST(IpNames, CommandLine) {
    struct Case {
        std::vector<std::string> argv;
        char mode, runMode;
        const char* model;
        const char* fileio;
        const char* exp;
    };
    // Letters are raised to upper case, and a missing or unknown mode falls back to 'I'. The
    // experiment argument is always three characters, padded with blanks or cut: "2" gives "2  ",
    // "1234" gives "123".
    const Case cases[] = {
        {{"modinput", "SBLGM980.EXE", "TRELON35.INP", "x", "a", "2", "3"},
         'X',
         'A',
         "SBLGM980.EXE",
         "TRELON35.INP",
         "2  "},
        {{"modinput", "SBLGM980", "TRELON35.INP", "Q", "z"},
         'I',
         'I',
         "SBLGM980",
         "TRELON35.INP",
         "   "},
        {{"modinput", "SBLGM980", "TRELON35.INP", "I", "g", "12"},
         'I',
         'G',
         "SBLGM980",
         "TRELON35.INP",
         "12 "},
        {{"modinput"}, 'I', 'I', "", "", "   "},
        // Arguments are cut to their widths.
        {{"modinput", "C:\\VORTA35\\SBLGM980.EXE", "TRELON35.INPUT", "XX", "NQ", "1234"},
         'X',
         'N',
         "C:\\VORTA35\\S",
         "TRELON35.INP",
         "123"},
    };
    for (const Case& c : cases) {
        const Args a = parseArgs(c.argv);
        EXPECT_EQ(a.MODE, c.mode);
        EXPECT_EQ(a.RNMODE, c.runMode);
        EXPECT_EQ(a.MODELFILE, c.model);
        EXPECT_EQ(a.FILEIO, c.fileio);
        EXPECT_EQ(a.expArg, c.exp);
    }
}

using IpNamesDir = DataDirTest;

// A file found in the data directory needs no directory; any other one is
// looked for in the profile's directory of its key.
TEST_F(IpNamesDir, LocateAndSoilFile) {
    // The steps below share one directory and each adds files to it, so their order matters: a
    // soil file written earlier would win the later lookups.
    write("VORTAPRO.FLE",
          "CRD C: \\VORTA35\\GENOTYPE 0 0 0 0\n"
          "SLD C: \\VORTA35\\SOIL 0 0 0 0\n");
    write("SBLGM980.CUL", "*CULTIVARS\n");
    EXPECT_EQ(locate("SBLGM980.CUL", "CRD", "VORTAPRO.FLE"), (FileRef{"SBLGM980.CUL", ""}));
    EXPECT_EQ(locate("sblgm980.cul", "CRD", "VORTAPRO.FLE").path, "");  // case-blind
    // The directory is the profile's drive and path joined, with a closing backslash added.
    EXPECT_EQ(locate("SBLGM980.ECO", "CRD", "VORTAPRO.FLE"),
              (FileRef{"SBLGM980.ECO", "C:\\VORTA35\\GENOTYPE\\"}));
    // A key the profile lacks: no directory.
    EXPECT_EQ(locate("SBLGM980.PST", "PSD", "VORTAPRO.FLE"), (FileRef{"SBLGM980.PST", ""}));
    // An empty name stays empty and gets no directory, although the profile has one for this key.
    EXPECT_EQ(locate("", "CRD", "VORTAPRO.FLE"), (FileRef{"", ""}));

    // Soil: nothing here, nothing in the soil directory: the institute's
    // file in the soil directory.
    EXPECT_EQ(soilFileOf("VRKL910001", "VORTAPRO.FLE"), (FileRef{"VR.SOL", "C:\\VORTA35\\SOIL\\"}));
    // A code that cannot name a file never becomes one.
    EXPECT_EQ(soilFileOf("../KL0001", "VORTAPRO.FLE"),
              (FileRef{"SOIL.SOL", "C:\\VORTA35\\SOIL\\"}));
    // An empty soil code has no institute to name a file after, so it ends at SOIL.SOL too.
    EXPECT_EQ(soilFileOf("", "VORTAPRO.FLE"), (FileRef{"SOIL.SOL", "C:\\VORTA35\\SOIL\\"}));
    // SOIL.SOL of the soil directory comes before the institute's file there.
    const auto soilDir = dir_ / "VORTA35" / "SOIL";
    std::filesystem::create_directories(soilDir);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next lookup.
    std::ofstream(soilDir / "SOIL.SOL") << "*SOILS\n";
    // Maps drive C: to the test directory, which makes the file just written visible as
    // C:\VORTA35\SOIL\SOIL.SOL. The result still carries the DOS path, not the mapped one.
    setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    EXPECT_EQ(soilFileOf("VRKL910001", "VORTAPRO.FLE"),
              (FileRef{"SOIL.SOL", "C:\\VORTA35\\SOIL\\"}));
    // The institute's file here, then SOIL.SOL here.
    write("VR.SOL", "*SOILS\n");
    // The soil directory's SOIL.SOL still exists, so this shows that either file here beats both
    // there.
    EXPECT_EQ(soilFileOf("VRKL910001", "VORTAPRO.FLE"), (FileRef{"VR.SOL", ""}));
    write("SOIL.SOL", "*SOILS\n");
    EXPECT_EQ(soilFileOf("VRKL910001", "VORTAPRO.FLE"), (FileRef{"SOIL.SOL", ""}));
    // The variable belongs to the whole process and would otherwise redirect drive C: for later
    // tests.
    unsetenv("VORTA_DRIVE_C");
}
