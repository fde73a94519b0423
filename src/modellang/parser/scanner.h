// The scanner of model text and property text, and its input buffers.
//
// kesto_lex cuts the current buffer into tokens under the syntax mask and for
// the builder that scannerBegin installed: it moves the position tracker over
// every matched piece of text, sets the token's value and location where the
// parser reads them (kesto_lval, kesto_lloc), asks the builder whether a name
// denotes a type, and reports lexical errors through reportParseError. Names in
// token values stay valid until the next scannerBegin or scannerEnd.
//
// Buffers: a buffer over a copy of a text, or over a stream read in blocks,
// becomes current with kesto__scan_string or kesto__switch_to_buffer; the
// caller deletes it. Scanner failures (unreadable stream, no memory) throw
// TypeException. All of it is module-wide state: one parse at a time.
#pragma once

#include <cstdint>
#include <cstdio>

struct yy_buffer_state;
typedef struct yy_buffer_state* YY_BUFFER_STATE;

namespace KESTO {

class AbstractBuilder;

// Installs the builder and syntax mask (SYNTAX_*) for the next parse and puts
// the scanner in its normal condition.
void scannerBegin(AbstractBuilder* builder, int32_t syntax);
// Uninstalls the builder and releases the names of the parse.
void scannerEnd();
// The installed builder, or null.
AbstractBuilder* scannerBuilder();

}  // namespace KESTO

int kesto_lex();

YY_BUFFER_STATE kesto__scan_string(const char* text);
YY_BUFFER_STATE kesto__create_buffer(FILE* file, int size);
void kesto__switch_to_buffer(YY_BUFFER_STATE buffer);
void kesto__delete_buffer(YY_BUFFER_STATE buffer);

// Deletes every buffer and resets the scanner to its state before the first
// scan; answers 0.
int kesto_lex_cleanup();

// The end-of-input hook: there is never more input after a buffer's end.
extern "C" int kesto_wrap();
