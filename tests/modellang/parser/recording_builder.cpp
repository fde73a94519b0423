/*
 * Formats RecordingBuilder's calls: record turns each builder callback into "name(args)", adding a
 * range relative to base() when withPositions is on; log joins the calls, errors filters them, and
 * addPosition collects line entries in the order they arrive.
 */
#include "recording_builder.h"

std::string RecordingBuilder::log() const {
    std::string text;
    // Puts a blank between calls and none before the first; no calls gives "".
    for (const std::string& call : calls) text += (text.empty() ? "" : " ") + call;
    return text;
}

std::vector<std::string> RecordingBuilder::errors() const {
    std::vector<std::string> result;
    for (const std::string& call : calls) {
        // rfind from index 0 is a prefix test, so only calls starting "error(" are kept, and
        // warnings are not.
        if (call.rfind("error(", 0) == 0) result.push_back(call);
    }
    return result;
}

void RecordingBuilder::record(const char* operation, const std::vector<std::string>& args) {
    std::string call = operation;
    call += '(';
    // Commas go only between arguments; no arguments gives "name()".
    for (size_t i = 0; i < args.size(); ++i) call += (i ? "," : "") + args[i];
    call += ')';
    if (withPositions) {
        // An end of all ones marks the default position, so no base is subtracted from it.
        if (position.end == 0xFFFFFFFF) {
            call += "@-";
        } else {
            // Ranges are relative to base(): with base 100 and a range of 104-107 this writes
            // "@4-7".
            call += "@" + str(position.start - base()) + "-" + str(position.end - base());
        }
    }
    calls.push_back(call);
}

void RecordingBuilder::addPosition(uint32_t position, uint32_t offset, uint32_t line,
                                   const std::string& path) {
    // Appended in call order, so the first entry stays the one base() reads.
    lines.push_back({position, offset, line, path});
}
