// The profile table and its file: the line reader, reading records, writing
// the table back with the lines of other programs, the backup, and writes
// that fail.
#include "shell/profile.hpp"

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "failing_write.hpp"
#include "vorta/testing.hpp"

namespace {

namespace fs = std::filesystem;
using shell::Profile;
using shell::profile_rec;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

// Tests name their files without a directory while files() lists dir_, so both rely on dir_ being
// the current directory during a test.
class ProfileTest : public vortatest::ScratchDirTest {
  protected:
    // The record of a key.
    static const profile_rec& rec(const Profile& p, const char* key) {
        // profile_index gives -1 for an unknown key. The cast turns that into a huge index, so
        // at() throws instead of reading outside the table.
        return p.table.at(static_cast<size_t>(shell::profile_index(key)));
    }
    // The files of the scratch directory, with their contents.
    std::map<std::string, std::string> files() const {
        // The map sorts by name, so two snapshots compare equal whatever order the directory is
        // listed in. A stray temporary file shows up as an extra entry.
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.is_regular_file()) out[e.path().filename().string()] = readText(e.path());
        }
        return out;
    }
};

TEST(ProfileFields, TrimBackupNameAndCause) {
    const std::vector<std::pair<std::string, std::string>> trims{
        {"  \\DATA  ", "\\DATA"}, {"   ", ""}, {"", ""}, {"A B", "A B"}};
    // Each pair is taken by value because trim_field edits its argument in place and the list is
    // const.
    for (auto [in, out] : trims) {
        shell::trim_field(in);
        EXPECT_EQ(in, out);
    }
    // The extension is looked for after the last backslash: C:\V.FLE\PROFILE gets .BAK added,
    // since its dot belongs to the directory. An extension is replaced whole, so MY.FLEX becomes
    // MY.BAK, and the case of the rest of the name is kept.
    const std::vector<std::pair<const char*, const char*>> backups{
        {"C:\\VORTA35\\VORTAPRO.FLE", "C:\\VORTA35\\VORTAPRO.BAK"},
        {"C:\\VORTA35\\MY.FLEX", "C:\\VORTA35\\MY.BAK"},
        {"C:\\VORTA35\\MY.PRO", "C:\\VORTA35\\MY.BAK"},
        {"C:\\VORTA35\\vortapro.fle", "C:\\VORTA35\\vortapro.BAK"},
        {"C:\\V.FLE\\PROFILE", "C:\\V.FLE\\PROFILE.BAK"},
        {"C:\\V.1\\PROFILE", "C:\\V.1\\PROFILE.BAK"},
        {"PROFILE", "PROFILE.BAK"},
    };
    for (const auto& [name, backup] : backups) EXPECT_EQ(shell::backup_name(name), backup) << name;
    EXPECT_EQ(shell::save_error_cause(EACCES, 5), "Error: File is read-only or locked against writing.");
    // The second argument is the file handle; among these causes it appears in the EBADF text
    // alone.
    EXPECT_EQ(shell::save_error_cause(EBADF, 7), "Error: Invalid file handle( 7 ) . Internal program error.");
    EXPECT_EQ(shell::save_error_cause(ENOSPC, 5), "Error: Not enough space left on drive.");
    EXPECT_EQ(shell::save_error_cause(EIO, 5), "Error: Unknown error while writing to disk.");
}

TEST(ProfileTable, KeysInOrderAndBuiltInContents) {
    const shell::profile_table t = shell::builtin_profile();
    // Record 0 is the header line of the file held in record form, with its text in the path
    // field. The loop over the real keys therefore starts at 1.
    EXPECT_EQ(t[0], (profile_rec{"***", "* ", "VORTA PROFILE * ***", "", "  ", "  ", " "}));
    for (size_t i = 1; i < t.size(); ++i) {
        EXPECT_EQ(t[i], (profile_rec{t[i].key, "A:", "\\", "", "  ", "  ", " "})) << i;
        // A key's index is its position in the table. This also proves the keys distinct, because
        // a repeated key would get the same index at both positions.
        EXPECT_EQ(shell::profile_index(t[i].key), static_cast<int>(i));
    }
    EXPECT_EQ(t[1].key, "DDB");
    EXPECT_EQ(t[34].key, "MFA");
    EXPECT_EQ(t[90].key, "ECD");
    // A key must match whole and in upper case; a longer word that begins with a key is not that
    // key.
    EXPECT_EQ(shell::profile_index("DDBX"), -1);
    EXPECT_EQ(shell::profile_index("ddb"), -1);
    Profile p;
    EXPECT_EQ(p.find_key("SBD"), 76);
    EXPECT_EQ(p.find_key("AMP"), -1);
}

// The built-in table as SAVE writes it, against the layout written out by
// hand: the header, five blanks after every empty record, three "0" of a
// crop model.
TEST_F(ProfileTest, BuiltInTableWrittenOut) {
    // The built-in modules are blanks, not empty strings. trim_fields empties them first, so that
    // the line widths below come out as expected.
    Profile p;
    p.trim_fields();
    ASSERT_EQ(p.write_profile("VORTAPRO.FLE"), 1);
    const std::string text = readText("VORTAPRO.FLE");
    EXPECT_EQ(text, readText(vortatest::sourceRoot() / "shell/tests/golden/builtin-profile.fle"));
    const auto l = lines(text);
    ASSERT_EQ(l.size(), 91u);
    EXPECT_EQ(l[0], "*** *  VORTA PROFILE * ***     ");
    EXPECT_EQ(l[1], "DDB A: \\     ");
    EXPECT_EQ(l[22], "MMZ A: \\ 0 0 0  ");
    // The crop models' empty fields become "0" in the table too; MFA is none of them.
    EXPECT_EQ(rec(p, "MMZ").program, "0");
    EXPECT_EQ(rec(p, "MFA").program, "");
    // There was no earlier file to keep, so the write makes no backup.
    EXPECT_EQ(files().count("VORTAPRO.BAK"), 0u);
}

TEST_F(ProfileTest, ReadsRecordsAndKeepsOtherLinesOnSave) {
    // The part before the x's has 25 characters, so this line has 95. It must come back uncut,
    // unlike a record line such as DTE, whose text from character 75 on is ignored.
    const std::string other = "AMP C: \\TOOLS MAPPER.EXE " + std::string(70, 'x');  // longer than 74
    const std::string original =
              "*** *  VORTA PROFILE * ***     \r\n"
              "MMZ C: \\VORTA35 0 0 0 I\r\n"
              "DDB D: \\DATA\r\n"
              "; a comment line\r\n"
              "DDBX C: \\X PROG.EXE\r\n" +
                  other +
                  "\r\n"
                  "\r\n"
                  "DTB c: \\" + std::string(59, 'P') + "\r\n"
                  "DTE C: \\A LISTER.EXE " + std::string(53, ' ') + "CUT-HERE.EXE\r\n"
                  "DIS * \\X GRAPH.EXE\r\n"
                  "MSB C: \\OLD RUN.EXE\r\n"
                  "DPM C: \\PEST PEST.EXE  \r\n"
                  "TOE C: \\EDIT EDIT.EXE A B CD\r\n"
                  "MSB E: \\SOY RUNMODEL.EXE MODINPUT.EXE SBLGM980.EXE Q\r\n"
                  "MBA C: \\BAR RUNMODEL.EXE MODINPUT.EXE BASRV980.EXE";
    writeText("VORTAPRO.FLE", original);
    Profile p;
    // DDB's line in the file stops after the path. These values show that fields missing from a
    // line keep what the table held before the read.
    p.table[1].program = "KEPT.EXE";
    p.table[1].input_mod = "KI";
    // The name is given in lower case, so the file must be found without regard to case.
    ASSERT_EQ(p.read_profile("vortapro.fle"), 1);
    EXPECT_TRUE(p.profile_loaded);

    // What reading does to a record: "0" as program or module becomes empty, a drive is put in
    // upper case, and "*" as drive gives A:. A path is cut to 53 characters, the backslash and 52
    // P's for DTB, and a file type to one, so CD gives C. Of two MSB lines the later one counts.
    // DTO has no line and keeps its built-in contents, and MBA is read although its line has no
    // line end.
    const std::vector<std::pair<const char*, profile_rec>> expected{
        {"***", {"***", "*", "VORTA", "PROFILE", "*", "***", " "}},
        {"MMZ", {"MMZ", "C:", "\\VORTA35", "", "", "", "I"}},
        {"DDB", {"DDB", "D:", "\\DATA", "KEPT.EXE", "KI", "  ", " "}},
        {"DTB", {"DTB", "C:", "\\" + std::string(52, 'P'), "", "  ", "  ", " "}},
        {"DTE", {"DTE", "C:", "\\A", "LISTER.EXE", "  ", "  ", " "}},
        {"DIS", {"DIS", "A:", "\\X", "GRAPH.EXE", "  ", "  ", " "}},
        {"DPM", {"DPM", "C:", "\\PEST", "PEST.EXE", "  ", "  ", " "}},
        {"TOE", {"TOE", "C:", "\\EDIT", "EDIT.EXE", "A", "B", "C"}},
        {"MSB", {"MSB", "E:", "\\SOY", "RUNMODEL.EXE", "MODINPUT.EXE", "SBLGM980.EXE", "Q"}},
        {"MBA", {"MBA", "C:", "\\BAR", "RUNMODEL.EXE", "MODINPUT.EXE", "BASRV980.EXE", " "}},
        {"DTO", {"DTO", "A:", "\\", "", "  ", "  ", " "}},
    };
    for (const auto& [key, r] : expected) EXPECT_EQ(rec(p, key), r) << key;

    p.trim_fields();
    ASSERT_EQ(p.write_profile("VORTAPRO.FLE"), 1);
    // A CR LF file stays CR LF, every line of it.
    std::string saved = readText("VORTAPRO.FLE");
    // The counts are equal just when each LF has a CR before it. The test on at keeps a file
    // starting with LF from reading before the string.
    size_t lf = 0, crlf = 0;
    for (size_t at = 0; (at = saved.find('\n', at)) != std::string::npos; ++at) {
        ++lf;
        crlf += at > 0 && saved[at - 1] == '\r';
    }
    EXPECT_EQ(crlf, lf);
    // Erasing one character at the match removes the CR and leaves the LF, so the lines below
    // compare without line ends.
    for (size_t at; (at = saved.find("\r\n")) != std::string::npos;) saved.erase(at, 1);
    const auto l = lines(saved);
    ASSERT_EQ(l.size(), 91u + 3u);
    EXPECT_EQ(l[0], "*** * VORTA PROFILE * ***  ");
    EXPECT_EQ(l[1], "DDB D: \\DATA KEPT.EXE KI   ");
    EXPECT_EQ(l[22], "MMZ C: \\VORTA35 0 0 0 I");
    EXPECT_EQ(l[28], "MSB E: \\SOY RUNMODEL.EXE MODINPUT.EXE SBLGM980.EXE Q");
    // The lines of no key follow the table, whole and in their order; DDBX is dropped.
    EXPECT_EQ(std::vector<std::string>(l.begin() + 91, l.end()),
              (std::vector<std::string>{"; a comment line", other, ""}));
    // The old file is the backup now, byte for byte.
    EXPECT_EQ(readText("VORTAPRO.BAK"), original);
}

// Empty programs and modules before a field that is set are written as "0",
// so that the record reads back as it was.
TEST_F(ProfileTest, EmptyFieldsBeforeSetOnesReadBack) {
    Profile p;
    // Fields are split at blanks, so an empty one before a set one would let the later value slip
    // forward. In DTO, IN would be read as the program without the "0" before it. Empty fields
    // after the last set one need no "0", as DAT shows.
    p.table[3] = {"DTE", "C:", "\\D", "", "", "", "0"};
    p.table[4] = {"DTO", "C:", "\\D", "", "IN", "", " "};
    p.table[5] = {"DAT", "C:", "\\D", "P.EXE", "", "", " "};
    ASSERT_EQ(p.write_profile("VORTAPRO.FLE"), 1);
    const auto l = lines(readText("VORTAPRO.FLE"));
    EXPECT_EQ(l[3], "DTE C: \\D 0 0 0 0");
    EXPECT_EQ(l[4], "DTO C: \\D 0 IN   ");
    EXPECT_EQ(l[5], "DAT C: \\D P.EXE    ");
    Profile back;
    ASSERT_EQ(back.read_profile("VORTAPRO.FLE"), 1);
    EXPECT_EQ(back.table[3], p.table[3]);
    // DTO is checked by field, not as a whole: its empty last module is missing from the line, so
    // the new table keeps its two built-in blanks there, while p holds an empty string.
    EXPECT_EQ(back.table[4].program, "");
    EXPECT_EQ(back.table[4].input_mod, "IN");
}

TEST_F(ProfileTest, MissingFileKeepsBuiltInContents) {
    Profile p;
    // The flag is set beforehand so that the check proves a failed read clears it, not merely that
    // it started out false.
    p.profile_loaded = true;
    EXPECT_EQ(p.read_profile("C:\\NOWHERE\\VORTAPRO.FLE"), -1);
    EXPECT_FALSE(p.profile_loaded);
    // The name is kept even when the read fails; SAVE later offers it as the file to write.
    EXPECT_EQ(p.profile_path, "C:\\NOWHERE\\VORTAPRO.FLE");
    // On Linux a directory can be opened for reading and fails at the first read, so this takes a
    // different path from a missing file.
    fs::create_directory("VORTAPRO.FLE");
    p.profile_loaded = true;
    EXPECT_EQ(p.read_profile("VORTAPRO.FLE"), -1) << "a directory";
    EXPECT_FALSE(p.profile_loaded);
    // Neither failed read may have touched the table.
    EXPECT_EQ(p.table, shell::builtin_profile());
}

TEST_F(ProfileTest, BackupReplacedAtEachWrite) {
    writeText("VORTAPRO.FLE", "DDB C: \\FIRST\nAMP C: \\M\n");
    writeText("VORTAPRO.BAK", "an old backup\n");
    Profile p;
    ASSERT_EQ(p.read_profile("VORTAPRO.FLE"), 1);
    ASSERT_EQ(p.write_profile("VORTAPRO.FLE"), 1);
    EXPECT_EQ(readText("VORTAPRO.BAK"), "DDB C: \\FIRST\nAMP C: \\M\n");
    const std::string first = readText("VORTAPRO.FLE");
    // Changing a record makes the second file differ from the first, so the backup check can tell
    // which of the two was kept.
    p.table[1].path = "\\SECOND";
    ASSERT_EQ(p.write_profile("VORTAPRO.FLE"), 1);
    EXPECT_EQ(readText("VORTAPRO.BAK"), first);
    // Index 91 is the first line after the table; the AMP line has come through two writes from
    // one read.
    EXPECT_EQ(lines(readText("VORTAPRO.FLE"))[91], "AMP C: \\M");
    EXPECT_EQ(files().size(), 2u) << "a temporary file was left";
}

TEST_F(ProfileTest, CreateFailureChangesNothing) {
    // NOTADIR is a plain file, so nothing can be created beneath it and the write fails before any
    // data is written.
    writeText("NOTADIR", "a file\n");
    Profile p;
    EXPECT_EQ(p.write_profile("NOTADIR\\VORTAPRO.FLE"), -1);
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"NOTADIR", "a file\n"}}));
}

// A write that fails part-way, at every place of the file: the old file and
// its backup stay as they were and no temporary file is left.
TEST_F(ProfileTest, FailedWriteKeepsOldFileAndBackup) {
    using failingWrite::budget;
    const std::string old = "DDB C: \\OLD\r\n; note\r\n";
    writeText("VORTAPRO.FLE", old);
    writeText("VORTAPRO.BAK", "backup\n");
    Profile p;
    ASSERT_EQ(p.read_profile("VORTAPRO.FLE"), 1);
    // Writes of the profile now go through the test's function, which fails with the set error
    // once budget bytes are written.
    p.write_call = failingWrite::call;
    // The size of the whole file, from a write that goes through.
    writeText("X.FLE", old);
    // X.FLE starts with the same text, so the file written here has the size the later writes of
    // VORTAPRO.FLE would have. Both X files are removed before the snapshot is taken.
    budget = 1'000'000;
    ASSERT_EQ(p.write_profile("X.FLE"), 1);
    const size_t size = fs::file_size("X.FLE");
    fs::remove("X.FLE");
    fs::remove("X.BAK");
    const auto before = files();
    // The failures fall on the first byte, inside the early records and three bytes before the
    // end, when nearly all is written.
    for (const size_t at : {size_t{0}, size_t{40}, size - 3}) {
        for (const int e : {ENOSPC, EIO}) {
            budget = at;
            failingWrite::error = e;
            EXPECT_EQ(p.write_profile("VORTAPRO.FLE"), -1) << at;
            EXPECT_EQ(files(), before) << at;
        }
    }
    // The same Profile must still save after six failures, and the backup is then the old file,
    // not a partial one.
    budget = 1'000'000;
    EXPECT_EQ(p.write_profile("VORTAPRO.FLE"), 1);
    EXPECT_EQ(readText("VORTAPRO.BAK"), old);
}

// The sample tree's profile, read, saved and read again, gives the same
// table (as SAVE trims it).
TEST_F(ProfileTest, SampleProfileRoundTrip) {
    fs::copy_file(vortatest::sourceRoot() / "data/VORTA35/VORTAPRO.FLE", dir_ / "VORTAPRO.FLE");
    Profile p;
    ASSERT_EQ(p.read_profile("VORTAPRO.FLE"), 1);
    // Without this the round trip could pass on a read that changed nothing.
    EXPECT_NE(p.table, shell::builtin_profile());
    // The copy is taken before the write, so the comparison does not depend on anything
    // write_profile changes in p.
    Profile read = p;
    read.trim_fields();
    p.trim_fields();
    ASSERT_EQ(p.write_profile("VORTAPRO.FLE"), 1);
    Profile again;
    ASSERT_EQ(again.read_profile("VORTAPRO.FLE"), 1);
    // Fields missing from a line keep their built-in blanks on reading, so this table must be
    // trimmed like the other before they can be equal.
    again.trim_fields();
    EXPECT_EQ(again.table, read.table);
}

TEST_F(ProfileTest, ProfilePathIsTheDosNameFoundCaseBlind) {
    ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    fs::create_directories(dir_ / "VORTA35");
    // With no file there yet the standard upper-case name is given; once one exists, its name is
    // given in the case it has on disk.
    EXPECT_EQ(shell::profile_path(dir_ / "VORTA35"), "C:\\VORTA35\\VORTAPRO.FLE");
    writeText(dir_ / "VORTA35/VortaPro.fle", "DDB C: \\X\n");
    EXPECT_EQ(shell::profile_path(dir_ / "VORTA35"), "C:\\VORTA35\\VortaPro.fle");
    Profile p;
    // Directory and file name both differ in case from those on disk, so each part of the path
    // must be matched case-blind.
    EXPECT_EQ(p.read_profile("C:\\vorta35\\VORTAPRO.FLE"), 1);
    EXPECT_EQ(p.table[1].path, "\\X");
    ::unsetenv("VORTA_DRIVE_C");
}

}  // namespace
