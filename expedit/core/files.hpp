// Writing a file whole without ever leaving it half written.
#pragma once

#include <filesystem>
#include <string_view>

namespace expedit {

// Writes `content` to a new file beside `target` and renames it over the
// target, so that the target holds either its old text or the new one
// whole.  A target that exists keeps its name (the caller finds it
// case-blind).  False when the new file cannot be written or renamed; the
// target is then untouched and no new file is left behind.
bool replaceFile(const std::filesystem::path& target, std::string_view content);

}  // namespace expedit
