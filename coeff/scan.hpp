// The coefficient calculator's scan of a crop's experiments: the rows of the
// experiment list it takes, the genotype key of a cultivar identifier, the
// treatment lines of F8PATH.CTR built from an experiment details (X) file,
// the genotype groups of GENO2.DIR and the match of each genotype with its
// line in the sorted cultivar file gen.tmp.  Pure routines on lines; the
// program reads and writes the files.
//
// F8PATH.CTR and GENO.DIR (its lines sorted from column 15), one line a
// treatment:
//   1-8   experiment name (8 characters)
//   11-12 treatment number as the X file writes it
//   15-20 genotype key: the number of the cultivar identifier right-aligned
//         in 4 characters, then its institute code (blank for a treatment
//         whose cultivar level is not defined)
// GENO2.DIR, one line a genotype: the number (4) and the institute in upper
// case (2), two blanks, the count of distinct experiments, two blanks, the
// count of treatments, both counts in free format (" 3 ").
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coeff::scan {

// One experiment of the list: an EXP.LST row numbered in columns 1-2.
struct ListedExperiment {
    std::string name;   // columns 4-11, 8 characters
    std::string crop;   // columns 13-14
    std::string xFile;  // the file name of columns 4-11 + "." + crop + "X"
};
// The row as an experiment, or nullopt for a row the calculator passes
// over: the first 12 characters blank, "*" or "@" first, or no positive
// number in columns 1-2.
std::optional<ListedExperiment> listedExperiment(std::string_view row);

// A file name of the list that stays in the data directory: no path
// separator, drive colon, point or control character.
bool plainName(std::string_view name);

// The genotype key of a cultivar identifier (institute in characters 1-2,
// number in 3-6): the value of the number (its leading digits: "00A1" is
// 0) right-aligned in 4 characters, then the institute as written.
std::string genotypeKey(std::string_view identifier);

// The treatment lines of one X file for F8PATH.CTR, in file order.  The
// cultivar keys come from the *CULTIVARS section (levels in columns 1-2,
// identifiers in 7-12), the treatments from *TREATMENTS (number in 1-2,
// cultivar level in 36-38), whichever comes first.  In both sections
// lines beginning with "@" or "!" are passed over and the first line
// without a positive number in columns 1-2 ends the section.
std::vector<std::string> treatmentLines(const std::vector<std::string>& xFile,
                                        std::string_view experimentName);

// A count in free format: a blank, the digits, a blank.
std::string freeCount(int n);

// One genotype of GENO.DIR.
struct Group {
    std::string number;     // GENO.DIR columns 15-18 of its first line
    std::string institute;  // columns 19-20, upper case
    int experiments = 0;
    int treatments = 0;
    std::string line() const;  // its GENO2.DIR line
};
// The genotypes of the GENO.DIR lines, in their order: consecutive lines
// whose number (as a number) and institute (upper case) agree are one
// genotype; a change of columns 1-8 within it counts one more experiment.
std::vector<Group> groups(const std::vector<std::string>& genoDir);

// The GENO.DIR lines of one genotype (GENO3.DIR): number in columns 15-18
// equal as a number, institute in 19-20 equal in upper case.
std::vector<std::string> linesOfGenotype(const std::vector<std::string>& genoDir,
                                         std::string_view geno2Line);

// A genotype matched with its cultivar line.
struct Genotype {
    std::string name;       // characters 8-24 of the cultivar line
    std::string geno2Line;  // its GENO2.DIR line
    std::string cultivarLine;
};
// The search in gen.tmp for a GENO2.DIR line: past the "!" lines at the
// top, the first line whose characters 3-6 (as a number) equal the
// genotype's number (characters 1-4) and whose characters 1-2 (upper case)
// equal its institute (characters 5-6).  A blank line matches nothing.
std::optional<std::string> cultivarLineOf(const std::vector<std::string>& genTmp,
                                          std::string_view geno2Line);
// The coefficient header of gen.tmp: its last line beginning "@NGENO" or
// "@VAR#" (empty when none).
std::string coefficientHeader(const std::vector<std::string>& genTmp);

// The run number of an individual values file line (characters 18-20).
int runNumberOf(std::string_view line);

}  // namespace coeff::scan
