#pragma once
// The product's name and the version text of this build. The zone library's
// fatal messages and the server's version answer both print them.

namespace base {

inline constexpr const char* productName = "TEMPRA";
inline constexpr const char* versionText = "0.1.0";

}  // namespace base
