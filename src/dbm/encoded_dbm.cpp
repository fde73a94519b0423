/*
 * Reports a corrupt encoding and ends the process, and reads an encoding's header and count word
 * to give its size in words and a kind number.
 */
#include "dbm/encoded_dbm.h"

#include <cstdio>
#include <cstdlib>

#include "base/version.h"
#include "dbm/detail/encoded_body.h"

namespace dbm {

namespace encoded {

// The message goes to stderr with the product name and version, and exit status 2 ends the
// process, so no caller returns after reading an invalid format.
void failCorrupt(const char* purpose) {
    std::fprintf(stderr, "%s %s fatal error: invalid encoded DBM to %s\n", base::productName,
                 base::versionText, purpose);
    std::exit(2);
}

}  // namespace encoded

namespace matrix {

using namespace encoded;

uint32_t encodedWords(const encoded_dbm_t* e) {
    const uint32_t header = e[0];
    const uint32_t n = dimension(header);
    const bool sixteenBit = has16BitBounds(header);
    if (!isMinimalGraph(header)) return fullCopyWords(n, sixteenBit);
    const uint32_t count = constraintCount(e);
    const uint32_t indexWords =
        hasCouples(header) ? coupleWords(count, widthCode(header)) : minimalGraphWords(n);
    // The distance from the header to the stored bounds covers the header and any count word; the
    // bounds and then the indices follow.
    return static_cast<uint32_t>(storedBounds(e) - e) + boundWords(count, sixteenBit) + indexWords;
}

uint32_t encodedKind(const encoded_dbm_t* e) {
    // Indexed by format: 32-bit full copy, bit matrix and couples give 1, 2 and 3, and their
    // 16-bit forms give 3 more (format 5 gives 5). The invalid formats 2 and 3 give 7.
    static constexpr uint32_t kindOfFormat[8] = {1, 4, 7, 7, 2, 5, 3, 6};
    return e[0] == 1 ? 0 : kindOfFormat[format(e[0])];
}

}  // namespace matrix
}  // namespace dbm
