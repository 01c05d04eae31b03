/*
 * Fills a temporary file made by mkstemp in the target's directory and renames it into place, with
 * `ok` carrying a failure down to one clean-up at the end.
 */
#include "expedit/core/files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

namespace expedit {

namespace fs = std::filesystem;

bool replaceFile(const fs::path& target, std::string_view content) {
    std::string pattern = target.string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < content.size();) {
        // write may take fewer bytes than offered, so the loop goes on from `done`.
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    // The new file gets the usual permissions of a file the user creates.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkstemp creates the file with mode 0600; a umask of 022 makes it 0644 here.
    if (ok && ::fchmod(fd, 0666 & ~mask) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    std::error_code ec;
    if (ok) fs::rename(name.data(), target, ec);
    if (!ok || ec) {
        fs::remove(name.data(), ec);
        return false;
    }
    return true;
}

}  // namespace expedit
