#include "modellang/parser/xml_error_capture.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>

namespace KESTO {

namespace {

bool isXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The library's text may span lines (a second one names the bytes of bad
// UTF-8): the message holds it on one.
std::string describe(const xmlError& error) {
    std::string text = error.message == nullptr ? "" : error.message;
    while (!text.empty() && isXmlBlank(text.back())) text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    if (error.line <= 0) return "XML error: " + text;
    return "XML error at line " + std::to_string(error.line) + ", column " +
           std::to_string(error.int2) + ": " + text;
}

// Messages the library writes without a structure have nowhere to go.
void dropMessage(void*, const char*, ...) {}

template <typename Error>
void dropError(void*, Error) {}

// Whether the text runs out before its root element is closed or begins,
// with no fault before. A push parser that is not told that the input ends
// waits for the rest of an unfinished tag, reference, comment or text rather
// than reporting it, where the versions of the library differ in the codes,
// words and places of their errors for a document cut short.
bool endsEarly(std::string_view text, int options) {
    xmlSAXHandler sax{};
    xmlSAXVersion(&sax, 2);
    sax.serror = dropError;  // this second parse of the text says nothing
    xmlParserCtxtPtr parser = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (parser == nullptr) return false;
    xmlCtxtUseOptions(parser, options);
    xmlParseChunk(parser, text.data(), static_cast<int>(text.size()), 0);
    // A fatal error stops the parser, and so does a limit it runs into; an
    // error it goes on after (an undeclared entity where a DTD could declare
    // it) is no fault of the document's end, and the library's versions differ
    // in which errors those are.
    const bool fault = parser->wellFormed == 0 || parser->disableSAX != 0;
    xmlDocPtr document = parser->myDoc;
    const bool rootOpen =
        parser->node != nullptr || document == nullptr || xmlDocGetRootElement(document) == nullptr;
    xmlFreeDoc(document);
    xmlFreeParserCtxt(parser);
    return !fault && rootOpen;
}

}  // namespace

template <typename Error>
void XMLErrorCapture::keep(void* capture, Error error) {
    XMLErrorCapture& self = *static_cast<XMLErrorCapture*>(capture);
    if (!self.first.empty() || error == nullptr || error->level < XML_ERR_ERROR) return;
    self.first = describe(*error);
}

XMLErrorCapture::XMLErrorCapture(std::string_view text, int options)
    : text(text),
      options(options),
      savedStructured(xmlStructuredError),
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

std::string XMLErrorCapture::failure() const {
    if (first.empty() || endsEarly(text, options)) return "Unexpected end of XML document";
    return first;
}

}  // namespace KESTO
