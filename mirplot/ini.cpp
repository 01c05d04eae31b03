#include "ini.hpp"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

#include "dos/dos.hpp"
#include "screen/screen.hpp"

namespace mirplot {

namespace fs = std::filesystem;

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `text` holds `word` at `at`, case-blind.
bool matchesAt(const std::string& text, size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (lower(text[at + i]) != lower(word[i])) return false;
    }
    return true;
}

// The start of the line after the one holding `at` (the text's size when
// it is the last line).
size_t nextLine(const std::string& text, size_t at) {
    const size_t nl = text.find('\n', at);
    return nl == std::string::npos ? text.size() : nl + 1;
}

size_t skipBlanks(const std::string& text, size_t at, size_t end) {
    while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

bool blankLine(const std::string& text, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return false;
    }
    return true;
}

std::string bracketed(std::string_view name) {
    std::string s(name);
    if (s.empty() || s.front() != '[') s.insert(s.begin(), '[');
    if (s.back() != ']') s.push_back(']');
    return s;
}

std::string withEquals(std::string_view key) {
    std::string k(key);
    if (k.empty() || k.back() != '=') k.push_back('=');
    return k;
}

screen::Screen* beepScreen = nullptr;

}  // namespace

std::unique_ptr<IniFile> IniFile::Init(const fs::path& fileName, std::string_view section) {
    std::string name = fileName.string();
    const size_t slash = name.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.find('.') == std::string::npos) name += ".INI";

    std::unique_ptr<IniFile> ini(new IniFile());
    const dos::Located where = dos::locate(name);
    ini->path_ = where.path;
    std::error_code ec;
    if (fs::is_directory(where.path, ec)) return nullptr;
    std::ifstream in(where.path, std::ios::binary);
    if (in) {
        std::stringstream s;
        s << in.rdbuf();
        ini->text_ = s.str();
        // The text ends at its first zero character, and a DOS end mark is
        // no text.
        if (const size_t zero = ini->text_.find('\0'); zero != std::string::npos) ini->text_.resize(zero);
        if (!ini->text_.empty() && ini->text_.back() == '\x1A') ini->text_.pop_back();
    } else {
        std::ofstream out(where.path, std::ios::binary);
        if (!out) return nullptr;
    }
    if (!ini->FindSection(section)) ini->AddSection(section);
    ini->modified_ = false;
    return ini;
}

IniFile::~IniFile() {
    Done();
}

bool IniFile::Done() {
    if (done_) return true;
    done_ = true;
    if (!modified_) return true;
    // Each line keeps its own line end: the CR of a CR LF line stays in it.
    std::vector<std::string> lines;
    for (size_t at = 0; at < text_.size();) {
        const size_t nl = text_.find('\n', at);
        if (nl == std::string::npos) {
            lines.push_back(text_.substr(at));
            break;
        }
        lines.push_back(text_.substr(at, nl - at));
        at = nl + 1;
    }
    return dos::writeTextLines(path_, lines);
}

std::string IniFile::lineEnd() const {
    const size_t nl = text_.find('\n');
    if (nl == std::string::npos) return "\r\n";
    return nl > 0 && text_[nl - 1] == '\r' ? "\r\n" : "\n";
}

bool IniFile::FindSection(std::string_view name) {
    if (name.empty()) {
        section_.clear();
        sectionStart_ = 0;
        sectionLength_ = text_.size();
        return true;
    }
    const std::string header = bracketed(name);
    // A header counts at the start of a line; the section runs to the next
    // line that starts with "[".
    for (size_t at = 0; at < text_.size(); at = nextLine(text_, at)) {
        if (!matchesAt(text_, at, header)) continue;
        size_t end = nextLine(text_, at);
        while (end < text_.size() && text_[end] != '[') end = nextLine(text_, end);
        section_ = header;
        sectionStart_ = at;
        sectionLength_ = end - at;
        return true;
    }
    return false;
}

void IniFile::AddSection(std::string_view name) {
    const std::string header = bracketed(name);
    const std::string eol = lineEnd();
    // A last line without a line end is ended first, so that the header
    // stands on a line of its own.
    if (!text_.empty() && text_.back() != '\n') text_ += eol;
    sectionStart_ = text_.size();
    text_ += header + eol;
    sectionLength_ = text_.size() - sectionStart_;
    section_ = header;
    modified_ = true;
}

size_t IniFile::findKey(const std::string& key) const {
    const size_t end = sectionStart_ + sectionLength_;
    for (size_t at = sectionStart_; at < end; at = nextLine(text_, at)) {
        const size_t k = skipBlanks(text_, at, end);
        if (matchesAt(text_, k, key) && k + key.size() <= end) return at;
    }
    return std::string::npos;
}

std::string IniFile::ReadString(std::string_view key, std::string_view deflt) const {
    const std::string k = withEquals(key);
    const size_t line = findKey(k);
    if (line == std::string::npos) return std::string(deflt);
    const size_t from = skipBlanks(text_, line, text_.size()) + k.size();
    size_t to = text_.find_first_of("\r\n", from);
    if (to == std::string::npos) to = text_.size();
    if (to == from) return std::string(deflt);
    return text_.substr(from, to - from);
}

void IniFile::WriteString(std::string_view key, std::string_view value) {
    const std::string k = withEquals(key);
    if (const size_t line = findKey(k); line != std::string::npos) {
        text_.erase(line, nextLine(text_, line) - line);
        FindSection(section_);
    }
    if (!value.empty()) {
        const std::string eol = lineEnd();
        // The new line goes behind the section's last line that is not
        // blank, before the blank lines that part it from the next one.
        size_t at = sectionStart_ + sectionLength_;
        size_t lastFilled = sectionStart_;
        for (size_t l = sectionStart_; l < at; l = nextLine(text_, l)) {
            if (!blankLine(text_, l, nextLine(text_, l))) lastFilled = l;
        }
        at = std::min(at, nextLine(text_, lastFilled));
        std::string insert;
        if (at > 0 && text_[at - 1] != '\n') insert = eol;
        insert += k + std::string(value) + eol;
        text_.insert(at, insert);
    }
    FindSection(section_);
    modified_ = true;
}

int16_t IniFile::ReadInteger(std::string_view key, int16_t deflt) const {
    const std::string s = ReadString(key, "");
    size_t from = 0, to = s.size();
    while (from < to && (s[from] == ' ' || s[from] == '\t')) ++from;
    while (to > from && (s[to - 1] == ' ' || s[to - 1] == '\t')) --to;
    if (from == to) return deflt;
    if (s[from] == '+') ++from;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data() + from, s.data() + to, value);
    if (ec != std::errc() || end != s.data() + to || value < -32768 || value > 32767) return deflt;
    return static_cast<int16_t>(value);
}

void IniFile::WriteInteger(std::string_view key, int value) {
    WriteString(key, std::to_string(value));
}

// ---- beeps

void useBeepScreen(screen::Screen* s) {
    beepScreen = s;
}

void Tone(int frequency, int duration, screen::Screen& s) {
    (void)duration;  // the terminal's bell has no length
    if (frequency != 0) s.beep();
}

void Tone(int frequency, int duration) {
    Tone(frequency, duration, beepScreen ? *beepScreen : screen::console());
}

void Click() {
    Tone(4000, 15);
}

// The three tones of a signal are one ring of the bell.
void AlertBeep() {
    Tone(2000, 240);
}

void ErrorBeep() {
    Tone(1000, 240);
}

}  // namespace mirplot
