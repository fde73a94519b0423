#include "modellang/parser/xml_error_capture.h"

#include <libxml/parser.h>

#include <algorithm>
#include <optional>
#include <span>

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

// The block size in which the text reader feeds its parser, in every version
// of the library.
constexpr std::size_t READER_BLOCK = 512;

// Blanks that follow the text when the library is told that it ends. Without
// them, the versions differ in what they leave unread at the end (2.9 leaves
// a last byte of text and the first four bytes of a document, and reads an
// unfinished CDATA section only in 300-byte blocks, each once 302 bytes are
// there); behind a text that simply stops, a blank is at worst a fault at the
// text's end.
constexpr std::size_t TRAILING_BLANKS = 302;

// Markup that the library takes in one piece. A text that ends inside one is
// misread when the library is told that it ends: as a fault at its start. The
// openers start the construct that the parser waits for at the end; the
// others stand where the fault is placed. Internal DTD subsets have their own
// keywords, left out here: 2.9 never reads an unfinished one.
constexpr std::string_view OPENERS[] = {"<!--", "<![CDATA[", "<!DOCTYPE"};
constexpr std::string_view DELIMITERS[] = {
    "/>", "?>", "-->", "]]>", "version", "encoding", "standalone", "yes", "no", "PUBLIC", "SYSTEM"};

bool cutsToken(std::string_view bytes, std::span<const std::string_view> tokens) {
    return !bytes.empty() && std::any_of(tokens.begin(), tokens.end(), [&](std::string_view token) {
        return bytes.size() < token.size() && token.starts_with(bytes);
    });
}

// Whether the bytes begin a UTF-8 character that they do not complete.
bool cutsCharacter(std::string_view bytes) {
    if (bytes.empty()) return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (bytes.size() >= length) return false;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        if ((byte(i) & 0xC0) != 0x80) return false;
    }
    // Second bytes that make an overlong form, a surrogate or a code point
    // past the last one.
    if (bytes.size() > 1) {
        const unsigned char second = byte(1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return false;
    }
    return true;
}

// A read of the text by a parser of its own, which builds nothing: it tells
// whether the text runs out inside a document that has no fault before that.
class EndCheck {
public:
    EndCheck(std::string_view text, int options) {
        xmlSAXHandler sax{};
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = opened;
        sax.endElementNs = closed;
        sax.serror = failed;  // its errors are its own, never the read's
        // The parser is its callbacks' user data, as it is where the library
        // builds a tree: then it finds the entities the document declares.
        parser = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
        if (parser == nullptr) return;
        parser->_private = this;
        xmlCtxtUseOptions(parser, options);
        // Fed like the text reader feeds its parser, it meets no limit that
        // the read does not meet (a text fed at once would be looked through
        // whole for the end of its last construct).
        for (std::size_t at = 0; at < text.size() && !stopped(); at += READER_BLOCK) {
            const std::size_t size = std::min(READER_BLOCK, text.size() - at);
            xmlParseChunk(parser, text.data() + at, static_cast<int>(size), 0);
        }
    }
    ~EndCheck() {
        if (parser == nullptr) return;
        // Where the document declares entities, the library keeps them in a
        // document of its own making.
        xmlFreeDoc(parser->myDoc);
        xmlFreeParserCtxt(parser);
    }
    EndCheck(const EndCheck&) = delete;
    EndCheck& operator=(const EndCheck&) = delete;

    // A parser that is not told that the input ends reads every construct
    // that the text completes and waits for the rest of the last one: a fault
    // in the constructs before stops it. The last one is read when the
    // parser is told that the input ends, behind blanks: its first fault must
    // be the end, where the versions of the library differ in the codes, words
    // and places of their errors. The read (readStop: the line and column of
    // its last error) must not have stopped before that last construct either,
    // where building its nodes meets a limit (a text node's length).
    bool endsEarly(std::optional<std::pair<int, int>> readStop) {
        if (parser == nullptr || stopped() || rootClosed) return false;
        if (readStop && *readStop < std::pair(parser->input->line, parser->input->col))
            return false;
        if (cutsToken(unread(), OPENERS)) return true;
        pastText = true;
        const std::string blanks(TRAILING_BLANKS, ' ');
        xmlParseChunk(parser, blanks.data(), static_cast<int>(blanks.size()), 0);
        xmlParseChunk(parser, nullptr, 0, 1);
        return faultAtEnd.value_or(false);
    }

private:
    // A fatal error stops the parser, and so does a limit it runs into; an
    // error it goes on after (an undeclared entity where a DTD could declare
    // it) is no fault of the document's end.
    bool stopped() const { return parser->disableSAX != 0; }

    std::string_view unread() const {
        const xmlParserInput& input = *parser->input;
        return {reinterpret_cast<const char*>(input.cur),
                static_cast<std::size_t>(input.end - input.cur)};
    }

    static EndCheck& of(void* parser) {
        return *static_cast<EndCheck*>(static_cast<xmlParserCtxtPtr>(parser)->_private);
    }

    static void opened(void* parser, const xmlChar*, const xmlChar*, const xmlChar*, int,
                       const xmlChar**, int, int, const xmlChar**) {
        ++of(parser).depth;
    }
    static void closed(void* parser, const xmlChar*, const xmlChar*, const xmlChar*) {
        EndCheck& self = of(parser);
        if (--self.depth == 0) self.rootClosed = true;
    }

    // The first fatal error behind the text is its end when only blanks are
    // left from its place on, when it stands in a token that the text cuts
    // short, or when it is the library's report that the document ended
    // where it left the rest unread (2.9's, for an unfinished internal DTD
    // subset or the last block of an unfinished CDATA section).
    template <typename Error>
    static void failed(void* parser, Error error) {
        EndCheck& self = of(parser);
        if (!self.pastText || self.faultAtEnd || error->level != XML_ERR_FATAL) return;
        std::string_view rest = self.unread();
        rest.remove_suffix(std::min(rest.size(), TRAILING_BLANKS));
        self.faultAtEnd = error->code == XML_ERR_DOCUMENT_END ||
                          std::all_of(rest.begin(), rest.end(), isXmlBlank) ||
                          cutsToken(rest, DELIMITERS) || cutsCharacter(rest);
    }

    xmlParserCtxtPtr parser = nullptr;
    int depth = 0;
    bool rootClosed = false;
    bool pastText = false;
    std::optional<bool> faultAtEnd;
};

}  // namespace

template <typename Error>
void XMLErrorCapture::keep(void* capture, Error error) {
    XMLErrorCapture& self = *static_cast<XMLErrorCapture*>(capture);
    if (error == nullptr || error->level < XML_ERR_ERROR) return;
    if (self.first.empty()) self.first = describe(*error);
    if (error->line > 0) self.stop = std::pair(error->line, error->int2);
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
    if (first.empty() || EndCheck(text, options).endsEarly(stop))
        return "Unexpected end of XML document";
    return first;
}

}  // namespace KESTO
