/*
 * Makes the scanner's input for a model part or a property list, selects the start token and
 * syntax mask, and runs the parser with the builder installed. runParser and runPropertyParser
 * read whatever buffer is current. The entry points that make a buffer delete it only when they
 * return, after the parse.
 */
#include "modellang/parser/parser.h"

#include <memory>

#include "modellang/parser/abstract_builder.h"
#include "modellang/parser/grammar.h"
#include "modellang/parser/keywords.h"
#include "modellang/parser/position_tracker.h"
#include "modellang/parser/scanner.h"

namespace KESTO {

namespace {

constexpr int STREAM_BUFFER_SIZE = 16384;

// Deletes the buffer an entry point made, also when the parse throws.
using BufferOwner = std::unique_ptr<yy_buffer_state, decltype(&kesto__delete_buffer)>;

BufferOwner scanText(const char* text) {
    return {kesto__scan_string(text), kesto__delete_buffer};
}

BufferOwner scanStream(FILE* file) {
    BufferOwner buffer(kesto__create_buffer(file, STREAM_BUFFER_SIZE), kesto__delete_buffer);
    // A created buffer is not current until it is switched to, whereas kesto__scan_string needs no
    // such step.
    kesto__switch_to_buffer(buffer.get());
    return buffer;
}

// Runs the parser with the builder installed in the scanner.
int32_t parse(AbstractBuilder* builder, int32_t syntax, const std::string& path,
              std::span<const HiddenLines> hidden = {}) {
    // Calls scannerEnd on every way out, exceptions included, so no builder stays installed.
    struct Uninstall {
        ~Uninstall() { scannerEnd(); }
    } uninstall;
    scannerBegin(builder, syntax);
    beginText(builder, path, hidden);
    // Both failure codes become -1: 1 when recovery gave up and 2 when the stack was exhausted.
    return kesto_parse() == 0 ? 0 : -1;
}

}  // namespace

int32_t parseModelText(const char* text, AbstractBuilder* builder, bool newSyntax) {
    return parseModelPart(text, builder, newSyntax, PART_MODEL, "");
}

int32_t parseModelPart(const char* text, AbstractBuilder* builder, bool newSyntax, int32_t part,
                       const std::string& path, std::span<const HiddenLines> hidden) {
    BufferOwner buffer = scanText(text);
    return runParser(builder, newSyntax, part, path, hidden);
}

int32_t parseModelStream(FILE* file, AbstractBuilder* builder, bool newSyntax) {
    BufferOwner buffer = scanStream(file);
    return runParser(builder, newSyntax, PART_MODEL, "");
}

int32_t runParser(AbstractBuilder* builder, bool newSyntax, int32_t part, const std::string& path,
                  std::span<const HiddenLines> hidden) {
    // This must come before the parse. An unknown part code leaves no start token, and the parse
    // then answers -1.
    setStartToken(part, newSyntax);
    return parse(builder, newSyntax ? SYNTAX_NEW : SYNTAX_OLD, path, hidden);
}

int32_t runPropertyParser(AbstractBuilder* builder) {
    // Properties take the new-syntax start token but the SYNTAX_PROPERTY mask, with an empty path
    // and no hidden lines.
    setStartToken(PART_PROPERTY, true);
    return parse(builder, SYNTAX_PROPERTY, "");
}

int32_t parsePropertyText(const char* text, AbstractBuilder* builder) {
    BufferOwner buffer = scanText(text);
    return runPropertyParser(builder);
}

int32_t parsePropertyStream(FILE* file, AbstractBuilder* builder) {
    BufferOwner buffer = scanStream(file);
    return runPropertyParser(builder);
}

}  // namespace KESTO
