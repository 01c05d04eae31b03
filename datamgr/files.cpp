// The DOS file routines with their error record, the current directory of
// a drive, and the printer-ready test.
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "datamgr/datamgr.hpp"
#include "datamgr/functions.hpp"
#include "dos/dos.hpp"

namespace datamgr {

namespace fs = std::filesystem;

namespace {

// The DOS major version the error record takes at its first failure: this
// layer answers as DOS 5, so the extended error code is the one recorded.
constexpr int kDosMajor = 5;

// DOS error codes.
constexpr int kFileNotFound = 2, kPathNotFound = 3, kTooManyOpen = 4, kAccessDenied = 5,
              kInvalidHandle = 6, kInvalidDrive = 15, kGeneralFailure = 31;

void fail(Library& lib, int code) {
    if (lib.dosMajor == 0) lib.dosMajor = kDosMajor;
    lib.error = code;
}

class HostPrinters : public PrinterPorts {
  public:
    std::optional<uint8_t> rawStatus(int port) override {
        const std::string dev = "/dev/lp" + std::to_string(port);
        const int fd = ::open(dev.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        int status = 0;
        const int rc = ::ioctl(fd, LPGETSTATUS, &status);
        ::close(fd);
        if (rc < 0) return std::nullopt;
        return static_cast<uint8_t>(status);
    }
};

// The drive letter of a DOS name ("C:\DATA"), 0 when it has none.
char driveOf(const std::string& dosName) {
    if (dosName.size() >= 2 && dosName[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(dosName[0]))) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(dosName[0])));
    }
    return 0;
}

// The handle of parameter 1 when FCREATE gave it out; otherwise the error
// record takes "invalid handle" and the answer is -1.
int openHandle(Library& lib, const Call& c) {
    const int handle = c.integer(1);
    if (lib.handles.count(handle) != 0) return handle;
    fail(lib, kInvalidHandle);
    return -1;
}

}  // namespace

std::unique_ptr<PrinterPorts> hostPrinters() {
    return std::make_unique<HostPrinters>();
}

uint8_t biosPrinterStatus(uint8_t raw) {
    return static_cast<uint8_t>((raw & 0xF8) ^ 0x48);
}

int dosErrorCode(int err, const std::string& path) {
    switch (err) {
        case ENOENT: {
            fs::path dir = fs::path(path).parent_path();
            if (dir.empty()) dir = ".";
            std::error_code ec;
            return fs::is_directory(dir, ec) ? kFileNotFound : kPathNotFound;
        }
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return kPathNotFound;
        case EMFILE:
        case ENFILE: return kTooManyOpen;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST:
        case ETXTBSY: return kAccessDenied;
        case EBADF: return kInvalidHandle;
        default: return kGeneralFailure;
    }
}

namespace fn {

Result curDir(Library& lib, const Call& c) {
    lib.error = 0;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    const std::string here = ec ? std::string() : dos::toDos(cwd);
    const char current = driveOf(here) ? driveOf(here) : 'C';

    char drive = current;
    const std::string param = c.text(1);
    const size_t first = param.find_first_not_of(' ');
    if (first != std::string::npos && std::isalpha(static_cast<unsigned char>(param[first]))) {
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(param[first])));
    }
    if (drive == current && driveOf(here)) return here;
    // Another drive (or a current directory outside every drive) stands at
    // its root; a drive whose host directory is missing is invalid.
    if (!fs::is_directory(dos::driveRoot(drive), ec)) {
        fail(lib, kInvalidDrive);
        return std::string();
    }
    return std::string{drive, ':', '\\'};
}

Result fCreate(Library& lib, const Call& c) {
    lib.error = 0;
    const std::string name = c.text(1);
    const fs::path host = dos::resolveForWrite(name);
    // Attribute bit 0 is read-only: the file is made without write
    // permission, while the handle still writes.
    const mode_t mode = (c.integer(2) & 1) ? 0444 : 0666;
    const int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        fail(lib, dosErrorCode(errno, host.string()));
        return int32_t{-1};
    }
    lib.handles.insert(fd);
    return int32_t{fd};
}

Result fClose(Library& lib, const Call& c) {
    lib.error = 0;
    const int handle = openHandle(lib, c);
    if (handle < 0) return false;
    lib.handles.erase(handle);
    if (::close(handle) != 0) {
        fail(lib, dosErrorCode(errno));
        return false;
    }
    return true;
}

Result fErase(Library& lib, const Call& c) {
    lib.error = 0;
    const std::string name = c.text(1);
    const fs::path host = dos::findExisting(name).value_or(dos::resolveForWrite(name));
    struct stat st {};
    if (::lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        fail(lib, kAccessDenied);  // DOS erases files only
        return false;
    }
    if (::unlink(host.c_str()) != 0) {
        fail(lib, dosErrorCode(errno, host.string()));
        return false;
    }
    return true;
}

Result fWriteLine(Library& lib, const Call& c) {
    lib.error = 0;
    const int handle = openHandle(lib, c);
    if (handle < 0) return false;
    const std::string line = c.text(2) + "\r\n";
    const ssize_t n = ::write(handle, line.data(), line.size());
    // A disk (or a file size limit) that takes nothing more is what DOS
    // reports as a short count: no error code.
    if (n < 0 && (errno == ENOSPC || errno == EFBIG)) return false;
    if (n < 0) {
        fail(lib, dosErrorCode(errno));
        return false;
    }
    return static_cast<size_t>(n) == line.size();  // short: a full disk, no code
}

Result isPrinter(Library& lib, const Call& c) {
    const int port = c.count() >= 1 ? c.integer(1) : 1;
    if (port <= 0 || !lib.printers) return false;
    const auto raw = lib.printers->rawStatus(port - 1);
    return raw && biosPrinterStatus(*raw) == 0x90;
}

Result fError(Library& lib, const Call&) {
    return int32_t{lib.error};
}

}  // namespace fn

}  // namespace datamgr
