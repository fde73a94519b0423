// XMLErrorCapture: while one lives, the XML library's diagnostics go to it
// instead of standard error, which the client of a server never sees; the
// handlers it replaces are back once it is gone. Warnings are dropped, but
// for refused() and droppedDefault().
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
// The library does not validate: its reports on the validity of the DTD's
// declarations are no errors here.
// The library's own words for a document that ends early differ between its
// versions; this answer does not. The text is judged without the line end of
// its last line, which a text read line by line always has, and in its own
// bytes: where the library cannot decode a byte, its input ends there, but the
// text does not.
//
// Telling the two apart takes a second read of the text, only after a failed
// one, by a parser that builds nothing and is fed like the text reader's, so
// that it meets no limit that the read does not: it costs less than the read.
// A text that ends inside a piece of markup that the library reads at once
// (a "<!--" or a "/>", a keyword of the XML or document type declaration or
// of the internal DTD subset, a UTF-8 character) ends early. Where version
// 2.9 of the library leaves an internal DTD subset or a CDATA section unread
// (it reads them only once it finds their ends), a third read, straight
// through, tells; its error is then the answer. The library reads the
// references of an entity value of the internal subset (version 2.14 its
// characters too) only once it finds the value's end: a fault inside a value
// that the text cuts short ends early.
#pragma once

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <map>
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
    // document's end, or that refused() ends.
    std::string failure() const;
    // Whether the document refers to an entity that it does not declare in
    // an attribute value of any element but the root (or in a default whose
    // declaration the parser's text does not show, see droppedDefault). A
    // document with an external DTD or parameter entities may declare it
    // there, so the library only warns, but it drops the reference from the
    // value: the read must end, with that warning as its message, before it
    // takes the value.
    bool refused() const { return refusal.has_value(); }

    // An attribute default, by the names of the element and the attribute as
    // its declaration writes them.
    using DeclaredAttribute = std::pair<std::string, std::string>;
    // The report, with its place, of a default that the document's DTD gives
    // the attribute of the element (named as a declaration names them) and
    // that the library dropped from it, whole (a value that the attribute's
    // declared type does not allow: the element then has no such attribute)
    // or in part (a reference to an entity that the document does not
    // declare, as in refused()); null for any other. A reader that takes
    // the attribute, where the element does not write it, must end with that
    // report; one that does not take it reads on. Neither report is the
    // document's fault when a read fails, and a later declaration of the
    // same attribute, which the library ignores, is none. Where the parser's
    // text does not show whose default it is, refused() ends the read
    // instead.
    const std::string* droppedDefault(const xmlNode& element, const char* attribute) const;

private:
    // Called by the library; error is const in its later versions.
    template <typename Error>
    static void keep(void* capture, Error error);
    // Keeps the report of a dropped default for its attribute; false where
    // the parser's text does not tell which attribute it is.
    bool keepDroppedDefault(const xmlError& error);

    std::string_view text;
    int options;
    std::string first;  // empty while there is no error
    // Line and column of the last error with a place: where the read stopped.
    std::optional<std::pair<int, int>> stop;
    std::optional<std::string> refusal;  // the message of the first dropped reference
    std::map<DeclaredAttribute, std::string> droppedDefaults;
    xmlStructuredErrorFunc savedStructured;
    void* savedStructuredContext;
    xmlGenericErrorFunc savedGeneric;
    void* savedGenericContext;
};

}  // namespace KESTO
