#include "modellang/parser/xml_error_capture.h"

#include <libxml/parser.h>

#include <algorithm>

namespace KESTO {

namespace {

bool isXmlBlank(xmlChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The input ran out inside the document. The library then reports "extra
// content at the end of the document", as it does for text behind the root
// element; only in that second case is anything but blanks left unread.
bool endsEarly(const xmlError& error) {
    if (error.code != XML_ERR_DOCUMENT_END || error.ctxt == nullptr) return false;
    const xmlParserInput* input = static_cast<const xmlParserCtxt*>(error.ctxt)->input;
    return input == nullptr || std::all_of(input->cur, input->end, isXmlBlank);
}

// The library's text may span lines (a second one names the bytes of bad
// UTF-8): the message holds it on one.
std::string describe(const xmlError& error) {
    std::string text = error.message == nullptr ? "" : error.message;
    while (!text.empty() && isXmlBlank(static_cast<xmlChar>(text.back()))) text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    if (error.line <= 0) return "XML error: " + text;
    return "XML error at line " + std::to_string(error.line) + ", column " +
           std::to_string(error.int2) + ": " + text;
}

// Messages the library writes without a structure have nowhere to go.
void dropMessage(void*, const char*, ...) {}

}  // namespace

template <typename Error>
void XMLErrorCapture::keep(void* capture, Error error) {
    XMLErrorCapture& self = *static_cast<XMLErrorCapture*>(capture);
    if (self.seen || error == nullptr || error->level < XML_ERR_ERROR) return;
    self.seen = true;
    if (!endsEarly(*error)) self.first = describe(*error);
}

XMLErrorCapture::XMLErrorCapture()
    : savedStructured(xmlStructuredError),
      savedStructuredContext(xmlStructuredErrorContext),
      savedGeneric(xmlGenericError),
      savedGenericContext(xmlGenericErrorContext) {
    xmlSetStructuredErrorFunc(this, keep);
    xmlSetGenericErrorFunc(nullptr, dropMessage);
}

XMLErrorCapture::~XMLErrorCapture() {
    xmlSetStructuredErrorFunc(savedStructuredContext, savedStructured);
    xmlSetGenericErrorFunc(savedGenericContext, savedGeneric);
}

}  // namespace KESTO
