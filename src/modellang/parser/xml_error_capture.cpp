#include "modellang/parser/xml_error_capture.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <span>
#include <string>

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
// a last byte of text and the first four bytes of a document); behind a text
// that simply stops, a blank is at worst a fault at the text's end.
constexpr std::size_t TRAILING_BLANKS = 302;

// Markup that the library takes in one piece. A text that ends inside one is
// misread when the library is told that it ends: as a fault at its start or
// inside it. The openers start the construct that the parser waits for at the
// end, and a declaration of the internal subset, where the fault of a cut one
// is placed at its "<". The delimiters and keywords end or stand inside a
// construct: the library places the fault anywhere in a cut one (behind "ID"
// in "IDRE", which it takes for the keyword "ID").
constexpr std::string_view OPENERS[] = {
    "<!--", "<![CDATA[", "<!DOCTYPE", "<!ELEMENT", "<!ATTLIST", "<!ENTITY", "<!NOTATION",
};
constexpr std::string_view DELIMITERS[] = {
    "/>",       "?>",     "-->",      "]]>",      "version",   "encoding", "standalone",
    "yes",      "no",     "PUBLIC",   "SYSTEM",   "ELEMENT",   "ATTLIST",  "ENTITY",
    "NOTATION", "EMPTY",  "ANY",      "#PCDATA",  "#REQUIRED", "#IMPLIED", "#FIXED",
    "CDATA",    "IDREFS", "ENTITIES", "NMTOKENS", "NDATA",
};

// Whether the bytes begin with a token that they cut short.
bool cutsToken(std::string_view bytes, std::span<const std::string_view> tokens) {
    return !bytes.empty() && std::any_of(tokens.begin(), tokens.end(), [&](std::string_view token) {
        return bytes.size() < token.size() && token.starts_with(bytes);
    });
}

// Whether the text ends inside one of the tokens, begun at or before `at`.
bool endsInToken(std::string_view text, std::size_t at, std::span<const std::string_view> tokens) {
    return std::any_of(tokens.begin(), tokens.end(), [&](std::string_view token) {
        for (std::size_t size = 1; size < token.size() && size <= text.size(); ++size) {
            if (text.size() - size <= at && text.ends_with(token.substr(0, size))) return true;
        }
        return false;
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

// A text read line by line ends with a line end whether or not its last line
// had one: that line end is no part of what ends the text.
std::string_view withoutLastLineEnd(std::string_view text) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    return text;
}

// What the parser keeps of its state in fields and functions that the
// library's later versions deprecate, with nothing in their place for a
// reader of its own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// The parser's place, counted in the bytes it was given, or -1 where it
// cannot tell (it counts back only so far through a text that it decodes).
long bytesRead(xmlParserCtxtPtr parser) {
    return xmlByteConsumed(parser);
}
bool inInternalSubset(const xmlParserCtxt* parser) {
    return parser != nullptr && parser->inSubset == 1;
}
// In an internal subset or a CDATA section, which version 2.9 reads only once
// it finds their ends, even when told that the input ends.
bool waitsForTheEnd(xmlParserCtxtPtr parser) {
    return parser->instate == XML_PARSER_DTD || parser->instate == XML_PARSER_CDATA_SECTION;
}
// The report of a reference to an entity that the document does not declare,
// in an attribute value or default, which the library drops from the value
// (in content, it keeps the reference as a node of its own). The root
// element's attributes, which the reader never takes, are left out. The
// reference stands right before the parser's place: "&name;" for a general
// entity, where a parameter entity's would be "%name;".
bool dropsReference(const xmlError& error) {
    if (error.code != XML_WAR_UNDECLARED_ENTITY || error.domain != XML_FROM_PARSER ||
        error.ctxt == nullptr || error.str1 == nullptr)
        return false;
    const auto* parser = static_cast<const xmlParserCtxt*>(error.ctxt);
    const bool rootTag = parser->inSubset == 0 && parser->nameNr == 0;
    if (parser->input == nullptr || parser->instate == XML_PARSER_CONTENT || rootTag) return false;
    const std::string reference = std::string("&") + error.str1 + ";";
    const xmlParserInput& input = *parser->input;
    const auto before = static_cast<std::size_t>(input.cur - input.base);
    return before >= reference.size() &&
           std::string_view(reinterpret_cast<const char*>(input.cur) - reference.size(),
                            reference.size()) == reference;
}
#pragma GCC diagnostic pop

// The report of an attribute default that its declared type does not allow
// (an entity reference where a name token must stand), which the library
// drops from the declaration.
bool dropsDefault(const xmlError& error) {
    return error.domain == XML_FROM_VALID && error.code == XML_DTD_ATTRIBUTE_DEFAULT;
}

// The element and attribute, named as the declaration writes them, of the
// default that the parser reads at the end of `before`, or has just read: the
// last attribute list declaration there, read from its start. Markup cannot
// stand inside a default, so that declaration holds the place, unless the
// parser let go of its start: then, as where the text is no such
// declaration, nothing.
std::optional<XMLErrorCapture::DeclaredAttribute> defaultAt(std::string_view before) {
    const std::string_view opener = "<!ATTLIST";
    const std::size_t start = before.rfind(opener);
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view rest = before.substr(start + opener.size());
    const auto skipBlanks = [&] {
        rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t\r\n")));
    };
    const auto name = [&] {
        const std::string_view word = rest.substr(0, rest.find_first_of(" \t\r\n()|\"'>%"));
        rest.remove_prefix(word.size());
        return std::string(word);
    };
    // Up to the closing bracket; false when the text ends first.
    const auto skipGroup = [&] {
        const std::size_t close = rest.find(')');
        rest.remove_prefix(std::min(rest.size(), close + 1));
        return close != std::string_view::npos;
    };
    skipBlanks();
    const std::string element = name();
    if (element.empty()) return std::nullopt;
    std::optional<XMLErrorCapture::DeclaredAttribute> last;
    for (;;) {
        skipBlanks();
        if (rest.empty()) return last;
        const std::string attribute = name();
        if (attribute.empty()) return std::nullopt;  // the declaration ended
        skipBlanks();
        if (rest.starts_with('(')) {
            if (!skipGroup()) return std::nullopt;
        } else if (name() == "NOTATION") {
            skipBlanks();
            if (!rest.starts_with('(') || !skipGroup()) return std::nullopt;
        }
        skipBlanks();
        last.reset();
        if (rest.starts_with('#') && name() != "#FIXED") continue;
        skipBlanks();
        if (rest.empty() || (rest[0] != '"' && rest[0] != '\'')) return std::nullopt;
        last.emplace(element, attribute);
        const std::size_t close = rest.find(rest[0], 1);
        if (close == std::string_view::npos) return last;
        rest.remove_prefix(close + 1);
    }
}

// Whether the DTD declares the attribute already, as the library names it:
// its first declaration holds, and later ones are dropped.
bool declaredBefore(const xmlParserCtxt& parser, const XMLErrorCapture::DeclaredAttribute& at) {
    if (parser.myDoc == nullptr || parser.myDoc->intSubset == nullptr) return false;
    const auto& [element, attribute] = at;
    const std::size_t colon = attribute.find(':');
    const std::string prefix = colon == std::string::npos ? "" : attribute.substr(0, colon);
    const std::string local = colon == std::string::npos ? attribute : attribute.substr(colon + 1);
    const auto name = [](const std::string& text) {
        return reinterpret_cast<const xmlChar*>(text.c_str());
    };
    return xmlGetDtdQAttrDesc(parser.myDoc->intSubset, name(element), name(local),
                              prefix.empty() ? nullptr : name(prefix)) != nullptr;
}

// A read of the text by a parser of its own, which builds nothing but a
// document that holds the entities the text declares, where the parser finds
// them: it must find every entity that the read finds, or it takes a
// reference to one for a fault. The parser is its callbacks' user data, as it
// is where the library builds a tree.
class EndRead {
public:
    EndRead(const EndRead&) = delete;
    EndRead& operator=(const EndRead&) = delete;

protected:
    // Takes the parser over; judged: the text without the blanks behind it.
    EndRead(std::string_view judged, xmlParserCtxtPtr parser, int options)
        : judged(judged), parser(parser) {
        if (parser == nullptr) return;
        xmlSAXHandler sax{};
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = opened;
        sax.endElementNs = closed;
        sax.serror = failed;  // its errors are its own, never the read's
        sax.entityDecl = declared;
        sax.getParameterEntity = xmlSAX2GetParameterEntity;
        *parser->sax = sax;
        parser->_private = this;
        xmlCtxtUseOptions(parser, options);
    }
    ~EndRead() {
        if (parser == nullptr) return;
        // Where the document declares entities, the library keeps them in a
        // document of its own making.
        xmlFreeDoc(parser->myDoc);
        xmlFreeParserCtxt(parser);
    }

    // Where the parser stands in the text, counted in the text's own bytes:
    // where the library could not decode a byte, its input ends there but the
    // text does not.
    std::optional<std::size_t> place() const {
        const long at = bytesRead(parser);
        if (at < 0) return std::nullopt;
        return std::min(static_cast<std::size_t>(at), judged.size());
    }

    // The text from the parser's place on, blanks before it left out: the
    // construct that a parser not told that the input ends waits to complete.
    std::string_view waiting() const {
        const std::string_view rest = judged.substr(place().value_or(judged.size()));
        return rest.substr(std::min(rest.size(), rest.find_first_not_of(" \t\r\n")));
    }

    // Whether the fault at the parser's place is the text's end: what is left
    // of the text from there on is blanks only, a character of UTF-8 that it
    // cuts short, or the part of a token that it cuts short (the library
    // places the fault of a declaration in the internal subset at its "<",
    // of a delimiter or keyword anywhere in it).
    bool faultAtEnd() const {
        const std::optional<std::size_t> at = place();
        if (rootClosed || !at) return false;
        const std::string_view rest = judged.substr(*at);
        const bool utf8 = parser->input->buf == nullptr || parser->input->buf->encoder == nullptr;
        return std::all_of(rest.begin(), rest.end(), isXmlBlank) ||
               (inInternalSubset(parser) && cutsToken(rest, OPENERS)) ||
               endsInToken(judged, *at, DELIMITERS) || (utf8 && cutsCharacter(rest));
    }

    virtual void fatal(const xmlError& first) = 0;

    const std::string_view judged;
    const xmlParserCtxtPtr parser;
    bool rootClosed = false;

private:
    static EndRead& of(void* parser) {
        return *static_cast<EndRead*>(static_cast<xmlParserCtxtPtr>(parser)->_private);
    }
    static void opened(void* parser, const xmlChar*, const xmlChar*, const xmlChar*, int,
                       const xmlChar**, int, int, const xmlChar**) {
        ++of(parser).depth;
    }
    static void closed(void* parser, const xmlChar*, const xmlChar*, const xmlChar*) {
        EndRead& self = of(parser);
        if (--self.depth == 0) self.rootClosed = true;
    }
    // Declares the entity in the parser's document, made at the first one.
    // The library would keep only general entities where it builds no
    // document, and declares none of its own once it finds this one.
    static void declared(void* parser, const xmlChar* name, int type, const xmlChar* publicId,
                         const xmlChar* systemId, xmlChar* content) {
        auto* context = static_cast<xmlParserCtxtPtr>(parser);
        if (context->myDoc == nullptr) context->myDoc = xmlNewDoc(nullptr);
        if (context->myDoc == nullptr) return;
        if (context->myDoc->intSubset == nullptr) {
            xmlCreateIntSubset(context->myDoc, context->intSubName, nullptr, nullptr);
        }
        xmlSAX2EntityDecl(parser, name, type, publicId, systemId, content);
    }
    template <typename Error>
    static void failed(void* parser, Error error) {
        EndRead& self = of(parser);
        if (error->level != XML_ERR_FATAL || self.fatalSeen) return;
        self.fatalSeen = true;
        self.fatal(*error);
    }

    int depth = 0;
    bool fatalSeen = false;
};

// The text read straight through, behind blanks, by a parser that reads
// every construct as it comes: the text ends early when its first fatal error
// is its end; otherwise that error is the fault, with its place.
class StraightRead final : EndRead {
public:
    StraightRead(std::string_view judged, const std::string& input, int options)
        : EndRead(judged,
                  input.size() > INT_MAX
                      ? nullptr
                      : xmlCreateMemoryParserCtxt(input.data(), static_cast<int>(input.size())),
                  options) {
        if (parser != nullptr) xmlParseDocument(parser);
    }

    bool endsEarly() const { return early; }
    const std::string& fault() const { return message; }

private:
    void fatal(const xmlError& first) override {
        early = faultAtEnd();
        message = describe(first);
    }

    bool early = false;
    std::string message;
};

// The text read as the text reader reads it: fed in the reader's blocks, so
// that it meets no limit that the read does not meet (a text fed at once would
// be looked through whole for the end of its last construct).
class EndCheck final : EndRead {
public:
    EndCheck(std::string_view text, int options)
        : EndRead(withoutLastLineEnd(text),
                  xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr), options),
          options(options) {
        for (std::size_t at = 0; parser != nullptr && at < judged.size() && !stopped();
             at += READER_BLOCK) {
            const std::size_t size = std::min(READER_BLOCK, judged.size() - at);
            xmlParseChunk(parser, judged.data() + at, static_cast<int>(size), 0);
        }
    }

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
        if (cutsToken(waiting(), OPENERS)) return true;
        pastText = true;
        const std::string blanks(TRAILING_BLANKS, ' ');
        xmlParseChunk(parser, blanks.data(), static_cast<int>(blanks.size()), 0);
        xmlParseChunk(parser, nullptr, 0, 1);
        // Version 2.9 then reports that the document ended where it left the
        // rest of the text unread: a fault that hides the end of an internal
        // subset or a CDATA section is found by a parser that reads on.
        if (!leftUnread) return early;
        const StraightRead straight(judged, std::string(judged) + blanks, options);
        if (!straight.endsEarly()) fault = straight.fault();
        return straight.endsEarly();
    }

    // The fault, with its place, where the read had left it unread: the
    // read's own error then stands where the read stopped.
    const std::optional<std::string>& foundFault() const { return fault; }

private:
    // A fatal error stops the parser, and so does a limit it runs into; an
    // error it goes on after (an undeclared entity where a DTD could declare
    // it) is no fault of the document's end.
    bool stopped() const { return parser->disableSAX != 0; }

    void fatal(const xmlError& first) override {
        if (!pastText) return;
        leftUnread = first.code == XML_ERR_DOCUMENT_END && waitsForTheEnd(parser);
        early = faultAtEnd();
    }

    const int options;
    bool pastText = false;
    bool early = false;
    bool leftUnread = false;
    std::optional<std::string> fault;
};

}  // namespace

template <typename Error>
void XMLErrorCapture::keep(void* capture, Error error) {
    XMLErrorCapture& self = *static_cast<XMLErrorCapture*>(capture);
    if (error == nullptr) return;
    const bool dropped = dropsReference(*error);
    const bool droppedDefault =
        dropped ? inInternalSubset(static_cast<const xmlParserCtxt*>(error->ctxt))
                : dropsDefault(*error);
    // A default matters only where the reader takes it, and the read goes on.
    if (droppedDefault && self.keepDroppedDefault(*error)) return;
    // The library does not validate the document: what it reports on the
    // declarations of the DTD ends no read, and is no fault of one.
    if (error->domain == XML_FROM_VALID && !droppedDefault) return;
    if (error->level < XML_ERR_ERROR && !dropped) return;
    if (self.first.empty()) self.first = describe(*error);
    if (error->line > 0) self.stop = std::pair(error->line, error->int2);
    // A drop that cannot be told apart ends the read.
    if ((dropped || droppedDefault) && !self.refusal) self.refusal = describe(*error);
}

bool XMLErrorCapture::keepDroppedDefault(const xmlError& error) {
    const auto* parser = static_cast<const xmlParserCtxt*>(error.ctxt);
    if (parser == nullptr || parser->input == nullptr || parser->input->base == nullptr)
        return false;
    const xmlParserInput& input = *parser->input;
    const std::optional<DeclaredAttribute> at =
        defaultAt(std::string_view(reinterpret_cast<const char*>(input.base),
                                   static_cast<std::size_t>(input.cur - input.base)));
    if (!at) return false;
    if (!declaredBefore(*parser, *at)) droppedDefaults.try_emplace(*at, describe(error));
    return true;
}

const std::string* XMLErrorCapture::droppedDefault(const xmlNode& element,
                                                   const char* attribute) const {
    if (droppedDefaults.empty()) return nullptr;
    // The element's name as a declaration writes it.
    std::string name = reinterpret_cast<const char*>(element.name);
    if (element.ns != nullptr && element.ns->prefix != nullptr) {
        name = reinterpret_cast<const char*>(element.ns->prefix) + (":" + name);
    }
    const auto found = droppedDefaults.find({name, attribute});
    return found == droppedDefaults.end() ? nullptr : &found->second;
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
    const std::string early = "Unexpected end of XML document";
    if (refusal) return *refusal;
    if (first.empty()) return early;
    EndCheck check(text, options);
    if (check.endsEarly(stop)) return early;
    return check.foundFault().value_or(first);
}

}  // namespace KESTO
