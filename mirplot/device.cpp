#include "device.hpp"

#include <cstdio>
#include <filesystem>

#include "dos/dos.hpp"

namespace mirplot {

namespace fs = std::filesystem;

namespace {

// The current directory as a DOS name ending in its separator.
std::string currentDirectory() {
    std::string dir = dos::toDos(fs::current_path());
    // A directory outside every drive keeps its host form.
    const char sep = dir.find('\\') != std::string::npos || dir.find('/') == std::string::npos ? '\\' : '/';
    if (dir.empty() || dir.back() != sep) dir += sep;
    return dir;
}

// The name as a full path: with a drive and a root it stands; a root
// without a drive takes the current drive; anything else is below the
// current directory.
std::string fullName(const std::string& name) {
    if (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) return name;
    if (!name.empty() && name[0] == '/') return name;  // a host path
    const std::string cwd = currentDirectory();
    if (!name.empty() && name[0] == '\\') {
        if (cwd.size() >= 2 && cwd[1] == ':') return cwd.substr(0, 2) + name;
        return name;
    }
    if (name.size() >= 2 && name[1] == ':') return name;  // a drive's current directory: kept
    return cwd + name;
}

}  // namespace

std::string MakeGraphFileName(const std::string& name) {
    const std::string full = fullName(name);
    const size_t slash = full.find_last_of("\\/:");
    const std::string dir = slash == std::string::npos ? "" : full.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? full : full.substr(slash + 1);
    std::string ext;
    if (const size_t dot = base.find('.'); dot != std::string::npos) {
        ext = base.substr(dot);
        base.resize(dot);
    }
    if (ext.empty() || ext == ".") ext = ".GRA";
    if (base.size() > 6) base.resize(6);
    for (int n = 0; n < 100; ++n) {
        char number[3];
        std::snprintf(number, sizeof number, "%02d", n);
        const std::string candidate = dir + base + number + ext;
        if (!dos::fileExists(candidate)) return candidate;
    }
    return dir + base + "00" + ext;
}

}  // namespace mirplot
