// XMLErrorCapture: while one lives, the XML library's diagnostics go to it
// instead of standard error, which the client of a server never sees; the
// handlers it replaces are back once it is gone. Warnings are dropped.
//
// It serves one document, the text and parser options that the reader was
// opened with, and tells why a read of it ended (failure): "Unexpected end of
// XML document" when the library gave no error, or when the text runs out
// inside the document: the library reads all of it, up to trailing blanks,
// without a fault (the read too, which stops at limits of its own, such as
// that of a text node), and its root element is still open (or not begun). A
// fault anywhere before the end, in the last construct too (the tag,
// reference or text that the end cuts short), is no early end: the answer is
// then the library's first error, "XML error at line L, column C: " ("XML
// error: " for an error without a place) and the library's text on one line.
// The library's own words for a document that ends early differ between its
// versions; this answer does not.
//
// Telling the two apart takes a second read of the text, only after a failed
// one, by a parser that builds nothing and is fed like the text reader's, so
// that it meets no limit that the read does not: it costs less than the read.
// A text that ends inside a piece of markup that the library reads at once
// (a "<!--" or a "/>", a keyword of the XML or document type declaration, a
// UTF-8 character) ends early. Version 2.9 of the library never reads an
// unfinished internal DTD subset, and misses a bad character that starts one
// of the 300-byte blocks in which it reads an unfinished CDATA section: such a
// fault ends early there.
#pragma once

#include <libxml/xmlerror.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace KESTO {

class XMLErrorCapture {
public:
    // The text must outlive the capture.
    XMLErrorCapture(std::string_view text, int options);
    ~XMLErrorCapture();
    XMLErrorCapture(const XMLErrorCapture&) = delete;
    XMLErrorCapture& operator=(const XMLErrorCapture&) = delete;

    // The message for a read that the library ended, with an error or at the
    // document's end.
    std::string failure() const;

private:
    // Called by the library; error is const in its later versions.
    template <typename Error>
    static void keep(void* capture, Error error);

    std::string_view text;
    int options;
    std::string first;  // empty while there is no error
    // Line and column of the last error with a place: where the read stopped.
    std::optional<std::pair<int, int>> stop;
    xmlStructuredErrorFunc savedStructured;
    void* savedStructuredContext;
    xmlGenericErrorFunc savedGeneric;
    void* savedGenericContext;
};

}  // namespace KESTO
