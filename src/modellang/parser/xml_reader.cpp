#include "modellang/parser/xml_reader.h"

#include <libxml/xmlreader.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "modellang/parser/abstract_builder.h"
#include "modellang/parser/grammar.h"
#include "modellang/parser/keywords.h"
#include "modellang/parser/parser.h"
#include "modellang/parser/position_tracker.h"
#include "modellang/parser/xml_error_capture.h"
#include "modellang/type_exception.h"

namespace KESTO {

namespace {

// Entities stay unexpanded and no DTD is loaded (neither NOENT nor DTDLOAD);
// CDATA sections arrive as text.
constexpr int MEMORY_OPTIONS = XML_PARSE_NOCDATA | XML_PARSE_NONET;
constexpr int FILE_OPTIONS = MEMORY_OPTIONS | XML_PARSE_NOBLANKS;

// Whether a byte is a letter, digit or white space of the "C" locale.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

const char* skipSpaces(const char* p) {
    while (isSpace(*p)) ++p;
    return p;
}

// Counts the line ends of a comment or instruction cut out of a text at
// `offset`: the text does not show them, but its lines go on after them.
void hideLines(std::vector<HiddenLines>& hidden, uint32_t offset, std::string_view cutOut) {
    const auto count = static_cast<uint32_t>(std::count(cutOut.begin(), cutOut.end(), '\n'));
    if (count == 0) return;
    if (!hidden.empty() && hidden.back().offset == offset) {
        hidden.back().count += count;
    } else {
        hidden.push_back({offset, count});
    }
}

// The part code of a label kind, or -1 for a kind that is not parsed.
int32_t labelPart(const std::string& kind) {
    if (kind == "invariant") return PART_INVARIANT;
    if (kind == "select") return PART_SELECT;
    if (kind == "guard") return PART_GUARD;
    if (kind == "synchronisation") return PART_SYNC;
    if (kind == "assignment") return PART_ASSIGN;
    return -1;
}

// The value of an attribute default as the library keeps it from the type
// declaration: every reference resolved but an ampersand, kept as "&#38;", and
// a reference to an entity, kept as "&name;". The ampersand gives itself; an
// entity's reference sets unexpanded and gives nothing, like a reference
// written in the element.
std::string declaredValue(std::string_view raw, bool& unexpanded) {
    std::string value;
    for (std::size_t amp; (amp = raw.find('&')) != std::string_view::npos;) {
        const std::size_t end = raw.find(';', amp);
        if (end == std::string_view::npos) break;
        value += raw.substr(0, amp);
        if (raw.substr(amp, end + 1 - amp) == "&#38;") {
            value += '&';
        } else {
            unexpanded = true;
        }
        raw.remove_prefix(end + 1);
    }
    return value += raw;
}

// Opens a text reader over the text and walks the document, with the
// library's errors captured from the start. The url names the document in the
// library's own diagnostics only.
int32_t read(std::string_view text, const char* url, int options, AbstractBuilder* builder,
             bool newSyntax) {
    if (text.size() > INT_MAX) return -1;
    const XMLErrorCapture libraryErrors(text, options);
    xmlTextReaderPtr reader =
        xmlReaderForMemory(text.data(), static_cast<int>(text.size()), url, nullptr, options);
    if (reader == nullptr) return -1;
    XMLReader(reader, builder, newSyntax, libraryErrors).readDocument();
    return 0;
}

}  // namespace

int32_t readXMLBuffer(std::string_view text, AbstractBuilder* builder, bool newSyntax) {
    return read(text, nullptr, MEMORY_OPTIONS, builder, newSyntax);
}

// The file is read whole: telling a document that ends early from a malformed
// one takes its text (xml_error_capture.h).
int32_t readXMLFile(const char* fileName, AbstractBuilder* builder, bool newSyntax) {
    std::ifstream file(fileName, std::ios::binary);
    std::string text;
    char chunk[1 << 16];
    // read() turns a failing read (a directory) into badbit, where iterating
    // over the stream buffer would throw.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) text.append(chunk, file.gcount());
    if (file.bad() || !file.eof()) return -1;
    return read(text, fileName, FILE_OPTIONS, builder, newSyntax);
}

void XMLReader::FreeReader::operator()(_xmlTextReader* reader) const {
    xmlFreeTextReader(reader);
}

XMLReader::XMLReader(_xmlTextReader* reader, AbstractBuilder* builder, bool newSyntax,
                     const XMLErrorCapture& libraryErrors)
    : libraryErrors(libraryErrors), reader(reader), builder(builder), newSyntax(newSyntax) {
    next();
}

XMLReader::~XMLReader() = default;

int XMLReader::getNodeType() {
    return xmlTextReaderNodeType(reader.get());
}

bool XMLReader::isEmpty() {
    return xmlTextReaderIsEmptyElement(reader.get()) > 0;
}

int32_t XMLReader::getElement() {
    const xmlChar* name = xmlTextReaderConstLocalName(reader.get());
    int32_t tag = name == nullptr ? TAG_NONE : findTag(reinterpret_cast<const char*>(name));
    if (tag == TAG_NONE) throw std::runtime_error("Unknown tag in XML file");
    return tag;
}

void XMLReader::next() {
    int type = getNodeType();
    if (type == XML_READER_TYPE_END_ELEMENT || (type == XML_READER_TYPE_ELEMENT && isEmpty())) {
        if (path.pop() != getElement()) throw std::runtime_error("Invalid nesting in XML document");
    }
    if (readNode() != 1) failRead();
    switch (getNodeType()) {
        case XML_READER_TYPE_ELEMENT:
            path.push(getElement());
            break;
        case XML_READER_TYPE_ENTITY_REFERENCE:
            reportEntityReference(path.getOpenXPath());
            break;
        default:
            break;
    }
}

int XMLReader::readNode() {
    const int read = xmlTextReaderRead(reader.get());
    if (libraryErrors.refused()) failRead();
    return read;
}

void XMLReader::failRead() {
    throw std::runtime_error(libraryErrors.failure());
}

bool XMLReader::findElement(int32_t tag, bool skipEmpty) {
    for (;;) {
        while (getNodeType() != XML_READER_TYPE_ELEMENT) next();
        if (getElement() != tag) return false;
        if (!skipEmpty || !isEmpty()) return true;
        next();
    }
}

std::string XMLReader::lookupReference(const std::optional<std::string>& id) {
    auto found = id ? locationNames.find(*id) : locationNames.end();
    if (found == locationNames.end()) throw std::runtime_error("Missing reference");
    return found->second;
}

int32_t XMLReader::parse(const ElementText& element, int32_t part) {
    return parseModelPart(element.text ? element.text->c_str() : "", builder, newSyntax, part,
                          element.path, element.hidden);
}

std::string XMLReader::readName() {
    if (!findElement(TAG_NAME, true)) return "";
    ElementText element = takeText();
    if (!element.text) return "";
    const char* text = element.text->c_str();
    beginText(builder, element.path, element.hidden);
    advancePosition(builder, static_cast<uint32_t>(element.text->size()));

    const char* start = skipSpaces(text);
    if (*start == '\0') {
        report("Identifier expected");
        return "";
    }
    if (!isLetter(*start) && *start != '_') {
        report("Invalid identifier");
        return "";
    }
    const char* end = start + 1;
    while (isLetter(*end) || isDigit(*end) || *end == '_' || *end == '$' || *end == '#') ++end;
    if (*skipSpaces(end) != '\0') {
        report("Invalid identifier");
        return "";
    }
    std::string name(start, end);
    if (isKeyword(name.c_str(), SYNTAX_OLD | SYNTAX_PROPERTY)) {
        report("$Keywords_are_not_allowed_here");
        return "";
    }
    return name;
}

void XMLReader::readDocument() {
    if (!findElement(TAG_NTA, true)) throw std::runtime_error("Missing nta element");
    next();
    readDeclaration();
    while (readTemplate()) {
    }
    readInstantiation();
    readSystem();
    readToEnd();
    builder->done();
}

// Nothing behind the system element is part of the model, but a document
// that is not well-formed to its end is refused wherever its fault lies.
void XMLReader::readToEnd() {
    int read;
    while ((read = readNode()) == 1) {
        if (getNodeType() == XML_READER_TYPE_ENTITY_REFERENCE) {
            reportEntityReference(path.getXPath(TAG_NTA));
        }
    }
    if (read < 0) failRead();
}

bool XMLReader::readDeclaration() {
    if (!findElement(TAG_DECLARATION, true)) return false;
    ElementText element = takeText();
    if (element.text) parse(element, PART_DECLARATION);
    return true;
}

bool XMLReader::readTemplate() {
    if (!findElement(TAG_TEMPLATE, true)) return false;
    std::string templatePath = path.getXPath(TAG_TEMPLATE);
    try {
        next();
        std::string name = readName();
        // The builder holds the parameters when the template opens.
        readParameter();
        placeAt(templatePath);
        builder->procBegin(name.c_str());
        readDeclaration();
        while (readLocation()) {
        }
        placeAt(templatePath);
        readInit();
        while (readTransition()) {
        }
        placeAt(templatePath);
        builder->procEnd();
    } catch (const TypeException& e) {
        report(e.what());
    }
    return true;
}

int32_t XMLReader::readParameter() {
    if (!findElement(TAG_PARAMETER, true)) return 0;
    ElementText element = takeText();
    return element.text ? parse(element, PART_PARAMETERS) : 0;
}

bool XMLReader::readLocation() {
    if (!findElement(TAG_LOCATION, false)) return false;
    try {
        std::string locationPath = path.getXPath(TAG_LOCATION);
        std::optional<std::string> id = attribute("id");
        next();
        std::string name = readName();
        bool hasInvariant = false;
        while (findElement(TAG_LABEL, true)) {
            bool parsed = readInvariant();
            hasInvariant = parsed || hasInvariant;
        }
        bool urgent = readUrgent();
        bool committed = readCommitted();
        // A location without an id keeps its name but cannot be referred to.
        if (id) {
            if (name.empty()) name = "_" + *id;
            locationNames[*id] = name;
        } else if (name.empty()) {
            name = "_";
        }
        placeAt(locationPath);
        builder->procState(name.c_str(), hasInvariant);
        if (committed) builder->procStateCommit(name.c_str());
        if (urgent) builder->procStateUrgent(name.c_str());
    } catch (const TypeException& e) {
        report(e.what());
    }
    return true;
}

bool XMLReader::readInvariant() {
    if (!findElement(TAG_LABEL, true)) return false;
    // Labels of other kinds are not parsed, but hold text all the same.
    const bool invariant = attribute("kind") == "invariant";
    ElementText element = takeText();
    return invariant && element.text && parse(element, PART_INVARIANT) == 0;
}

bool XMLReader::readUrgent() {
    return readMark(TAG_URGENT);
}

bool XMLReader::readCommitted() {
    return readMark(TAG_COMMITTED);
}

bool XMLReader::readMark(int32_t tag) {
    if (!findElement(tag, false)) return false;
    next();
    return true;
}

bool XMLReader::readInit() {
    if (!findElement(TAG_INIT, false)) {
        report("$Missing_initial_location");
        return false;
    }
    std::optional<std::string> ref = attribute("ref");
    if (!ref) {
        report("$Missing_initial_location");
    } else {
        std::string name = lookupReference(ref);
        try {
            builder->procStateInit(name.c_str());
        } catch (const TypeException& e) {
            report(e.what());
        }
    }
    next();
    return true;
}

bool XMLReader::readTransition() {
    if (!findElement(TAG_TRANSITION, true)) return false;
    try {
        std::optional<std::string> controllable = attribute("controllable");
        next();
        std::string source = readSource();
        std::string target = readTarget();
        builder->procEdgeBegin(source.c_str(), target.c_str(),
                               !controllable || *controllable == "true");
        while (readLabel()) {
        }
        while (findElement(TAG_NAIL, true)) next();
        builder->procEdgeEnd(source.c_str(), target.c_str());
    } catch (const TypeException& e) {
        report(e.what());
    }
    return true;
}

std::string XMLReader::readSource() {
    return readEndpoint(TAG_SOURCE, "Missing source element");
}

std::string XMLReader::readTarget() {
    return readEndpoint(TAG_TARGET, "Missing target element");
}

std::string XMLReader::readEndpoint(int32_t tag, const char* missing) {
    if (!findElement(tag, false)) throw std::runtime_error(missing);
    std::string name = lookupReference(attribute("ref"));
    next();
    return name;
}

bool XMLReader::readLabel() {
    if (!findElement(TAG_LABEL, true)) return false;
    std::optional<std::string> kind = attribute("kind");
    // A label without a kind is not parsed, like a label of a kind not parsed.
    int32_t part = kind ? labelPart(*kind) : -1;
    ElementText element = takeText();
    if (part >= 0 && element.text) parse(element, part);
    return true;
}

bool XMLReader::readInstantiation() {
    if (!findElement(TAG_INSTANTIATION, false)) return false;
    parse(takeText(), PART_INSTANTIATION);
    return true;
}

void XMLReader::readSystem() {
    if (findElement(TAG_SYSTEM, false)) {
        // readToEnd reads on from the element's last node: nothing behind it
        // is taken for the model's.
        parse(readText(), PART_SYSTEM);
    } else {
        placeAt(path.getXPath(TAG_NTA));
        report("$Missing_system_tag");
    }
}

// The content is read node by node up to the element's end tag: an element
// in it is never taken for one of the model's, whatever its tag.
XMLReader::ElementText XMLReader::readText() {
    ElementText element{path.getXPath(TAG_NONE), std::nullopt, {}};
    if (isEmpty()) return element;
    std::string text;
    bool blank = true;
    // The first fault is enough: each one would be placed in a piece of its
    // own, over the text before it.
    std::optional<std::pair<size_t, const char*>> fault;
    const auto noteFault = [&](const char* message) {
        if (!fault) fault.emplace(text.size(), message);
    };
    for (int depth = 0;;) {  // of the elements the text cannot hold
        if (readNode() != 1) failRead();
        const int type = getNodeType();
        if (type == XML_READER_TYPE_END_ELEMENT) {
            if (depth == 0) break;
            --depth;
            continue;
        }
        if (type == XML_READER_TYPE_ELEMENT) {
            getElement();  // an unknown tag ends the read at any depth
            noteFault("Unexpected element in text");
            if (!isEmpty()) ++depth;
            continue;
        }
        if (type == XML_READER_TYPE_ENTITY_REFERENCE) {
            noteFault("Unexpanded entity reference in text");
            continue;
        }
        if (depth > 0) continue;
        const std::string_view value = nodeValue();
        switch (type) {
            case XML_READER_TYPE_TEXT:
            case XML_READER_TYPE_CDATA:
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
                if (blank) blank = value.find_first_not_of(" \t\n\r") == std::string_view::npos;
                text += value;
                break;
            case XML_READER_TYPE_COMMENT:
            case XML_READER_TYPE_PROCESSING_INSTRUCTION:
                hideLines(element.hidden, static_cast<uint32_t>(text.size()), value);
                break;
            default:
                break;
        }
    }
    if (fault) {
        placeAt(element.path, std::string_view(text).substr(0, fault->first), element.hidden);
        report(fault->second);
    }
    // White space alone is no text, as the text reader sees it.
    if (!blank) element.text = std::move(text);
    return element;
}

XMLReader::ElementText XMLReader::takeText() {
    ElementText element = readText();
    next();
    return element;
}

std::string_view XMLReader::nodeValue() {
    const xmlChar* value = xmlTextReaderConstValue(reader.get());
    return value == nullptr ? std::string_view() : reinterpret_cast<const char*>(value);
}

// The value is taken from the attribute's own nodes: asking the library for
// it would expand its entity references, each as often as it is named.
std::optional<std::string> XMLReader::attribute(const char* name) {
    const xmlNode* element = xmlTextReaderCurrentNode(reader.get());
    const auto* wanted = reinterpret_cast<const xmlChar*>(name);
    std::optional<std::string> value;
    bool unexpanded = false;
    for (const xmlAttr* given = element->properties; given != nullptr; given = given->next) {
        if (given->ns != nullptr || !xmlStrEqual(given->name, wanted)) continue;
        value.emplace();
        for (const xmlNode* part = given->children; part != nullptr; part = part->next) {
            if (part->type == XML_ENTITY_REF_NODE) {
                unexpanded = true;
            } else if (part->content != nullptr) {
                *value += reinterpret_cast<const char*>(part->content);
            }
        }
        break;
    }
    if (!value) {
        // Where the library dropped the default, whole or in part, its value
        // is lost: the document is refused, never read without it.
        if (const std::string* report = libraryErrors.droppedDefault(*element, name)) {
            throw std::runtime_error(*report);
        }
        // A default that the document's type declaration gives is read as the
        // attribute written out would be.
        xmlChar* declared = xmlGetNoNsProp(element, wanted);
        if (declared == nullptr) return std::nullopt;
        value = declaredValue(reinterpret_cast<const char*>(declared), unexpanded);
        xmlFree(declared);
    }
    if (unexpanded) {
        placeAt(path.getXPath(TAG_NONE));
        report("Unexpanded entity reference in attribute");
    }
    return value;
}

void XMLReader::placeAt(const std::string& elementPath, std::string_view before,
                        std::span<const HiddenLines> hidden) {
    beginText(builder, elementPath, hidden);
    size_t lastLineEnd = before.rfind('\n');
    if (lastLineEnd != std::string_view::npos) {
        advancePosition(builder, static_cast<uint32_t>(lastLineEnd + 1));
        addLines(builder, static_cast<uint32_t>(std::count(before.begin(), before.end(), '\n')));
        before.remove_prefix(lastLineEnd + 1);
    }
    advancePosition(builder, static_cast<uint32_t>(before.size()));
    advancePosition(builder, 1);
}

// Its replacement text is never read, so it is lost wherever it stands.
void XMLReader::reportEntityReference(const std::string& elementPath) {
    placeAt(elementPath);
    report("Unexpanded entity reference");
}

void XMLReader::report(const std::string& message) {
    builder->handleError("%s", message.c_str());
}

}  // namespace KESTO
