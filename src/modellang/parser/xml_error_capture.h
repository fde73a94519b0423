// XMLErrorCapture: while one lives, the XML library's diagnostics go to it
// instead of standard error, which the client of a server never sees; the
// handlers it replaces are back once it is gone.
//
// It keeps the library's first error as the message that a reader of the
// document answers: "XML error at line L, column C: " ("XML error: " for an
// error without a place) and the library's text on one line. An error that
// only says that the input ended inside the document is kept as no message,
// so that the reader answers its own for a document that ends early.
// Warnings are dropped.
#pragma once

#include <libxml/xmlerror.h>

#include <string>

namespace KESTO {

class XMLErrorCapture {
public:
    XMLErrorCapture();
    ~XMLErrorCapture();
    XMLErrorCapture(const XMLErrorCapture&) = delete;
    XMLErrorCapture& operator=(const XMLErrorCapture&) = delete;

    // The message of the first error; empty while there is none.
    const std::string& message() const { return first; }

private:
    // Called by the library; error is const in its later versions.
    template <typename Error>
    static void keep(void* capture, Error error);

    std::string first;
    bool seen = false;
    xmlStructuredErrorFunc savedStructured;
    void* savedStructuredContext;
    xmlGenericErrorFunc savedGeneric;
    void* savedGenericContext;
};

}  // namespace KESTO
