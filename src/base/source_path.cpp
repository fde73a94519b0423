/*
 * Steps back from the last slash with nameStart to find where the last directory name begins, and
 * steps back one more name when that directory starts with prefix.
 */
#include "base/source_path.h"

namespace base {

namespace {

// Where the name that ends just before end begins.
std::size_t nameStart(std::string_view path, std::size_t end) {
    if (end == 0) return 0;
    const std::size_t slash = path.rfind('/', end - 1);
    return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string_view shortenSourcePath(std::string_view path, std::string_view prefix) {
    const std::size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string_view::npos) return path;
    std::size_t start = nameStart(path, lastSlash);
    // For "src/dbm/x.cpp" with prefix "dbm": start is 4 and "dbm/x.cpp" matches, so start moves to
    // the name before, which begins at 0, and the whole path is returned.
    if (start > 0 && path.substr(start).starts_with(prefix)) start = nameStart(path, start - 1);
    return path.substr(start);
}

}  // namespace base
