/*
 * Keeps the catalogue path in one key of TA.INI; each call opens the file and closes it with
 * Done(), so nothing is held between calls.
 */
#include "editors/tasettings.hpp"

#include "ini.hpp"

namespace editors {

std::string ReadDataCodePath(const std::filesystem::path& dir) {
    auto ini = mirplot::IniFile::Init(dir / "TA", "TA");
    if (!ini) return kDefaultDataCodePath;
    std::string path = ini->ReadString("codes", kDefaultDataCodePath);
    if (path.size() > 79) path.resize(79);
    ini->Done();
    return path;
}

bool WriteDataCodePath(const std::string& path, const std::filesystem::path& dir) {
    auto ini = mirplot::IniFile::Init(dir / "TA", "TA");
    if (!ini) return false;
    ini->WriteString("codes", path);
    return ini->Done();
}

}  // namespace editors
