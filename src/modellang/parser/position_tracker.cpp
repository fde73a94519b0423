#include "modellang/parser/position_tracker.h"

#include <stdexcept>
#include <vector>

#include "modellang/parser/parser_builder.h"

namespace KESTO {

namespace {

struct Tracker {
    uint32_t position = 0;            // absolute, over everything read
    uint32_t start = 0;               // of the current piece
    uint32_t offset = 0;              // within the current piece
    uint32_t line = 1;                // within the current piece
    std::string path;                 // element path of the current piece
    std::vector<HiddenLines> hidden;  // of the current piece
    size_t nextHidden = 0;            // the first not passed yet
};

Tracker& tracker() {
    static Tracker instance;
    return instance;
}

// The last position is the default range's end, which marks values made
// without a source.
uint32_t stepped(uint32_t position, uint32_t length) {
    if (length >= UINT32_MAX - position) throw std::runtime_error("Text is too long");
    return position + length;
}

}  // namespace

void beginText(ParserBuilder* builder, const std::string& path,
               std::span<const HiddenLines> hidden) {
    Tracker& t = tracker();
    t.position = stepped(t.position, 1);
    t.start = t.position;
    t.line = 1;
    t.offset = 0;
    t.path = path;
    t.hidden.assign(hidden.begin(), hidden.end());
    t.nextHidden = 0;
    builder->addPosition(t.position, 0, 1, t.path);
}

uint32_t advancePosition(ParserBuilder* builder, uint32_t length) {
    Tracker& t = tracker();
    const uint32_t before = t.position;
    t.position = stepped(before, length);
    builder->setPosition(before, t.position);
    // A character behind hidden line ends starts a line of its own, which a
    // token may run into.
    const uint32_t end = t.offset + length;
    for (; t.nextHidden < t.hidden.size() && t.hidden[t.nextHidden].offset < end; ++t.nextHidden) {
        const HiddenLines& lines = t.hidden[t.nextHidden];
        t.line += lines.count;
        builder->addPosition(t.start + lines.offset, lines.offset, t.line, t.path);
    }
    t.offset = end;
    return before;
}

void addLines(ParserBuilder* builder, uint32_t count) {
    Tracker& t = tracker();
    t.line += count;
    builder->addPosition(t.position, t.offset, t.line, t.path);
}

uint32_t currentPosition() {
    return tracker().position;
}

void restartPositions(uint32_t position) {
    Tracker& t = tracker();
    t.position = position;
    t.hidden.clear();
    t.nextHidden = 0;
}

}  // namespace KESTO
