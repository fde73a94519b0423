#pragma once
// The product's name and the version of this build. The zone library's fatal
// messages and the server's version answer print them.

namespace base {

inline constexpr const char* productName = "TEMPRA";
// The version number with its revision.
inline constexpr const char* versionText = "0.1.0";
inline constexpr const char* edition = "Development";
// Month and year of the release.
inline constexpr const char* releaseDate = "December 2026";

}  // namespace base
