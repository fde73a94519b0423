/*
 * Flattens a document's errors, then its warnings, into one string each: kind, element path if
 * any, start and end line:column, then the message.
 */
#include "document_items.h"

namespace {

// The column is the offset minus the line's start position plus one, cast to signed so that an
// offset before the start reads as a negative column; for example, offset 14 on a line starting at
// 10 gives column 5.
std::string place(const KESTO::Positions::line_t& line, uint32_t offset) {
    return std::to_string(line.line) + ":" +
           std::to_string(static_cast<int32_t>(offset - line.position) + 1);
}

void render(const char* kind, const std::vector<KESTO::error_t>& list,
            std::vector<std::string>& out) {
    for (const KESTO::error_t& e : list) {
        out.push_back(std::string(kind) + " " + (e.start.path.empty() ? "" : e.start.path + " ") +
                      place(e.start, e.position.start) + "-" + place(e.end, e.position.end) + " " +
                      e.message);
    }
}

}  // namespace

std::vector<std::string> documentItems(KESTO::TimedAutomataSystem& document) {
    std::vector<std::string> out;
    render("error", document.getErrors(), out);
    render("warning", document.getWarnings(), out);
    return out;
}
