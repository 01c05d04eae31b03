// The observed time-course file as the graph program and the crop models
// read it: blocks, the column table and a treatment's series.
#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "simframe/output/filet.hpp"

namespace {

using namespace simframe;

constexpr const char* kTwoBlocks =
    "*EXP. DATA (T): VRKL9101SB TEST\n"
    "! a comment with TRNO in it is still a comment\n"
    "@TRNO  DATE  LAID  CWAD\n"
    "     1 91170   1.2   150\n"
    "     1 91180   2.5    x\n"
    "     2 91170   1.0   -99\n"
    "- a filler line\n"
    "\n"
    "@TRNO  DATE  LAID  CWAD\n"
    "     1 91190   3.5   400\n"
    "@TRNO  DATE  CDAY  PODN  LAID\n"
    "     2 91 200    54   300   4.0\n"
    "     1 91210    64   420   4.4\n"
    "     1 91220    74   480";

TEST(Filet, BlocksAndColumnTable) {
    const filet::File f = filet::parse(kTwoBlocks);
    ASSERT_EQ(f.blocks.size(), 3u);
    // The repeated header adds no columns; its lines use block 1's.
    EXPECT_EQ(f.blocks[1].columnsOf, 1);
    EXPECT_TRUE(f.blocks[1].codes.empty());
    ASSERT_EQ(f.blocks[1].lines.size(), 1u);
    EXPECT_FLOAT_EQ(f.blocks[1].lines[0].values[1], 400.0f);
    const std::vector<filet::Column> want = {
        {"LAID", 101}, {"CWAD", 102}, {"PODN", 301}, {"LAID", 302}};
    EXPECT_EQ(f.columns(), want);
    // The last block that has a code wins; a code in no header is 0.
    EXPECT_EQ(f.position("LAID"), 302);
    EXPECT_EQ(f.position("CWAD"), 102);
    EXPECT_EQ(f.position("HWAM"), 0);
    EXPECT_EQ(f.blocks[0].lineNo, 3);
    EXPECT_EQ(f.blocks[2].lines[0].lineNo, 12);
}

TEST(Filet, APositionForATreatmentTakesTheLastBlockWithItsLines) {
    const filet::File f = filet::parse(kTwoBlocks);
    // Both treatments have lines in block 3, which has LAID.
    EXPECT_EQ(f.position("LAID", 1), 302);
    EXPECT_EQ(f.position("LAID", 2), 302);
    const filet::File g = filet::parse("@TRNO  DATE  LAID\n 1 91170 1.2\n 2 91170 1.0\n@TRNO  DATE  LAID  CWAD\n 2 91200 3.0 100\n");
    // Block 2 holds treatment 2 alone: treatment 1's points are in block 1.
    EXPECT_EQ(g.position("LAID", 1), 101);
    EXPECT_EQ(g.position("LAID", 2), 201);
    EXPECT_EQ(g.position("LAID", 3), 201);  // no block has it: the last column, as before
    EXPECT_EQ(g.position("CWAD", 1), 202);
    EXPECT_EQ(g.position("HWAM", 1), 0);
}

TEST(Filet, SeriesOfATreatment) {
    const filet::File f = filet::parse(kTwoBlocks);
    struct Case {
        const char* what;
        int32_t trno, x, y;
        std::vector<float> xs, ys;
    };
    const Case cases[] = {
        // A word that is no number and -99 are both "not measured".
        {"by date", 1, -99, 102, {91170, 91180}, {150, -99}},
        {"missing -99", 2, -99, 102, {91170}, {-99}},
        // Behind CDAY; a two-digit year and its day give the day alone;
        // the last line of the file counts, though it ends early.
        {"block 3", 2, -99, 301, {200}, {300}},
        {"last line", 1, -99, 302, {91210, 91220}, {4.4f, -99}},
        // X and Y from columns of one block.
        {"x column", 1, 301, 302, {420, 480}, {4.4f, -99}},
        {"treatment absent", 3, -99, 101, {}, {}},
    };
    for (const Case& c : cases) {
        const filet::Series s = filet::series(f, c.trno, c.x, c.y);
        EXPECT_EQ(s.x, c.xs) << c.what;
        EXPECT_EQ(s.y, c.ys) << c.what;
        EXPECT_FALSE(s.truncated) << c.what;
    }
    const filet::Series cut = filet::series(f, 1, -99, 302, 1);
    EXPECT_EQ(cut.x.size(), 1u);
    EXPECT_TRUE(cut.truncated);
}

class FiletFile : public vortatest::ScratchDirTest {};

TEST_F(FiletFile, ReadsCaseBlindAndReportsAMissingFile) {
    vortatest::writeText("vrkl9101.sbt", "@TRNO DATE LAID\r\n 1 91170 1.5\r\n\x1a");
    const auto f = filet::read("VRKL9101.SBT");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(filet::series(*f, 1, -99, 101).y, std::vector<float>{1.5f});
    EXPECT_FALSE(filet::read("NONE.SBT").has_value());
}

}  // namespace
