// Settings files of the windowed programs, and the beeps they sound before
// their messages.
//
// A settings file is plain text: sections headed by their name in square
// brackets, lines of key, "=" and value.  The object reads the whole file
// into memory, finds keys without regard to case and writes the file back
// (whole, through a temporary file) only when a key was written.  The graph
// program keeps GRAPH.INI with it, the observed-data editor TA.INI.
//
//   auto ini = mirplot::IniFile::Init(dir / "GRAPH", "Mirplot");   // GRAPH.INI
//   if (ini) { int c = ini->ReadInteger("color0", 1); ini->WriteString("plot", "D"); ini->Done(); }
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace screen {
class Screen;
}

namespace mirplot {

class IniFile {
  public:
    // Opens the file (or creates it empty) and makes `section` current,
    // adding it when it is missing; the file is not written unless a key
    // is.  A name whose last component has no "." gets ".INI".  nullptr
    // when the file can neither be read nor created.
    static std::unique_ptr<IniFile> Init(const std::filesystem::path& fileName, std::string_view section);
    // Writes the text back when it was changed (Done does it once).
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Writes the text back when it was changed; false when that failed
    // (the file on disk is then as it was).
    bool Done();

    // Makes the section current: true when it was found.  An empty name
    // makes the whole text the current section.
    bool FindSection(std::string_view name);
    // Appends a section header at the end of the text and makes it current.
    void AddSection(std::string_view name);

    // The value of a key of the current section; the default when the key
    // is missing or its value empty.  A key matches only as the whole key
    // at the start of a line, case-blind.
    std::string ReadString(std::string_view key, std::string_view deflt) const;
    // Replaces the key's line (at the end of the current section); an
    // empty value only removes it.
    void WriteString(std::string_view key, std::string_view value);
    // A value that is a whole 16-bit number, else the default.
    int16_t ReadInteger(std::string_view key, int16_t deflt) const;
    void WriteInteger(std::string_view key, int value);

    bool modified() const { return modified_; }
    const std::string& text() const { return text_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    IniFile() = default;
    // Where the key's line starts in the current section, npos when absent.
    size_t findKey(const std::string& key) const;
    // CR LF or LF: how the file's first line ends (CR LF for a new file).
    std::string lineEnd() const;

    std::filesystem::path path_;
    std::string text_;
    size_t sectionStart_ = 0, sectionLength_ = 0;
    std::string section_;
    bool modified_ = false;
    bool done_ = false;
};

// The speaker: a tone of a frequency (Hz) for a time (ms); frequency 0 is
// silence.  On this system every tone is the screen's bell, once.
void Tone(int frequency, int duration, screen::Screen& s);
void Tone(int frequency, int duration);
// 4000 Hz for 15 ms.
void Click();
// 2000, 1000, 2000 Hz, 80 ms each: before a file-not-found message.
void AlertBeep();
// 1000, 500, 1000 Hz, 80 ms each: before a warning.
void ErrorBeep();
// The screen the beeps ring (the program's console unless a test gives
// another).
void useBeepScreen(screen::Screen* s);

}  // namespace mirplot
