// XMLErrorCapture: while one lives, the XML library's diagnostics go to it
// instead of standard error, which the client of a server never sees; the
// handlers it replaces are back once it is gone. Warnings are dropped.
//
// It serves one document, the text and parser options that the reader was
// opened with, and tells why a read of it ended (failure): "Unexpected end of
// XML document" when the library gave no error, or when the text runs out
// before its root element is closed (or before it begins) with no fault
// before that; otherwise the library's first error, "XML error at line L,
// column C: " ("XML error: " for an error without a place) and the library's
// text on one line. The library's own words for a document that ends early
// differ between its versions; this answer does not.
#pragma once

#include <libxml/xmlerror.h>

#include <string>
#include <string_view>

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
    xmlStructuredErrorFunc savedStructured;
    void* savedStructuredContext;
    xmlGenericErrorFunc savedGeneric;
    void* savedGenericContext;
};

}  // namespace KESTO
