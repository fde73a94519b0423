#pragma once
// Shortens a source file path for messages, with "/" as the only separator:
// a path without "/" stays whole; otherwise the result starts at the last
// directory name ("a/b/c" gives "b/c"), or one directory earlier when that
// name begins with prefix and is not at the start of the path ("a/b/c" with
// prefix "b" gives "a/b/c"). The result is a suffix of path.

#include <string_view>

namespace base {

std::string_view shortenSourcePath(std::string_view path, std::string_view prefix);

}  // namespace base
