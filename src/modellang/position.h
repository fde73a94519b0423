// Source ranges and the table that turns a character offset into element path,
// line and column.
//
// Offsets are global over all text read, unsigned 32-bit. The default position
// {0, 0xFFFFFFFF} marks values the library made without a source. The table
// grows by add() with non-decreasing positions; find() answers the entry of the
// line holding an offset (the first entry for offsets before it). Entries are
// returned by value: a later add() may move the table's storage.
//
// A document's own text (its model) is followed by text that is read again
// and again (properties): mark() notes where the model's text ends, and
// rewind() drops the entries added since, so that the next text can take the
// same positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace KESTO {

struct position_t {
    uint32_t start = 0;
    uint32_t end = 0xFFFFFFFF;

    position_t() = default;
    position_t(uint32_t start, uint32_t end) : start(start), end(end) {}
};

class Positions {
public:
    struct line_t {
        uint32_t position;  // global offset of the line start
        uint32_t offset;    // the same point within its text piece
        uint32_t line;      // line number within the text piece
        std::string path;   // element path; empty for text outside an element
    };

    // Throws std::logic_error "Positions must be monotonically increasing" when
    // position is below the last entry's; the table is then unchanged.
    void add(uint32_t position, uint32_t offset, uint32_t line, std::string path);

    // The last entry whose position is not above the given one, or the first
    // entry. Throws std::logic_error "No positions have been added" when empty.
    line_t find(uint32_t position) const;

    // One line per entry: position, offset, line and path separated by blanks.
    void dump(std::ostream& out) const;

    // `end`: the position after the text read so far.
    void mark(uint32_t end);
    // Drops the entries added since the mark and answers its end; none when
    // the table was never marked.
    std::optional<uint32_t> rewind();

private:
    struct Mark {
        uint32_t end;
        size_t entries;
    };
    std::vector<line_t> elements;
    std::optional<Mark> marked;
};

}  // namespace KESTO
