/*
 * Cuts fixed columns out of a data line; both number readers go through this blank-padded cut, so
 * missing columns read as blank ones.
 */
#include "input/fields.hpp"

#include "fortio/fortio.hpp"

namespace input {

std::string field(std::string_view line, int col, int width) {
    const size_t at = static_cast<size_t>(col - 1);
    // substr throws for a start beyond the end, so such columns return blanks here.
    if (at >= line.size()) return std::string(static_cast<size_t>(width), ' ');
    return fortio::padTo(line.substr(at), static_cast<size_t>(width));
}

std::optional<int32_t> intField(std::string_view line, int col, int width) {
    return fortio::parseInt(field(line, col, width));
}

std::optional<float> realField(std::string_view line, int col, int width) {
    const auto v = fortio::parseReal(field(line, col, width), 0);
    if (!v) return std::nullopt;
    return static_cast<float>(*v);
}

}  // namespace input
