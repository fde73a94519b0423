#include "modellang/parser/position_tracker.h"

#include "modellang/parser/parser_builder.h"

namespace KESTO {

namespace {

struct Tracker {
    uint32_t position = 0;  // absolute, over everything read; wraps after 4 GiB
    uint32_t offset = 0;    // within the current piece
    uint32_t line = 1;      // within the current piece
    std::string path;       // element path of the current piece
};

Tracker& tracker() {
    static Tracker instance;
    return instance;
}

}  // namespace

void beginText(ParserBuilder* builder, const std::string& path) {
    Tracker& t = tracker();
    t.position += 1;
    t.line = 1;
    t.offset = 0;
    t.path = path;
    builder->addPosition(t.position, 0, 1, t.path);
}

uint32_t advancePosition(ParserBuilder* builder, uint32_t length) {
    Tracker& t = tracker();
    uint32_t before = t.position;
    builder->setPosition(before, before + length);
    t.offset += length;
    t.position += length;
    return before;
}

void addLines(ParserBuilder* builder, uint32_t count) {
    Tracker& t = tracker();
    t.line += count;
    builder->addPosition(t.position, t.offset, t.line, t.path);
}

}  // namespace KESTO
