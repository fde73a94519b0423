// The reader of XML model documents: walks the elements of a document in one
// fixed order and reports them to a builder.
//
// The order is nta, declaration, template* (name, parameter, declaration,
// location* (name, label*, urgent, committed), init, transition* (source,
// target, label*, nail*)), instantiation, system; the rest of the document is
// read to its end for its faults alone. Templates, locations, the
// initial location and edges go to the builder directly; the text of every
// element written in the modelling language goes to parseModelPart with the
// part code of its kind and the element's path, so that every error is placed
// by path, line and column. Location ids are global to the document: a
// reference may name a location of an earlier template.
//
// The text of an element is all of its text and CDATA up to its end tag, in
// document order: comments and processing instructions in it are passed over;
// lines count their line ends, columns do not count their characters. Text of
// white space only is none. A text holds text only: the first entity reference
// or element in it, whatever its kind of label, is an error at its place in
// the text, and an element there is never read as one of the model's. No
// entity is ever expanded, so its text would be lost: a reference between
// elements, or in an attribute the reader takes, is an error at its element.
// A default that the document's DTD gives an attribute is read as the
// attribute written out would be. A reference to an entity that the document
// does not declare, in an attribute value of any element but the root, the
// library drops from the value: the walk ends there, as on a structural
// fault, with the library's warning and its place. A default that the
// library dropped, whole (a value that the attribute's declared type does not
// allow) or in part (such a reference), ends the walk with the library's
// report and its place where the reader takes that attribute of an element
// that does not write it; elsewhere it is no fault.
//
// A known element where the order does not expect it ends the sequences that
// could hold it; that is no error of its own. Errors of the model are reported
// to the builder (always as the argument of "%s") and the walk goes on; a
// TypeException from the builder is reported at the current range by the
// innermost template, location, transition or initial-location step, which
// then moves on to the next element. Structural faults of the document
// (unknown element, broken nesting, premature end or malformed XML, missing
// nta, source or target, unresolvable reference) throw std::runtime_error and
// end the walk; so do the builder's other exceptions. Where the XML library
// ends the read, a document cut short and one that is malformed are told apart
// as xml_error_capture.h says; standard error stays silent. The document is read
// with no entity substitution, no DTD loading and no network access. Reading
// drives the module-wide parser: one document at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modellang/parser/element_path.h"
#include "modellang/parser/position_tracker.h"

struct _xmlTextReader;

namespace KESTO {

class AbstractBuilder;
class XMLErrorCapture;

// Reads a document from memory, every byte of the text (a NUL byte too, which
// the XML library refuses). Answers -1 when the text cannot be opened
// (nothing is reported then), 0 after the walk.
int32_t readXMLBuffer(std::string_view text, AbstractBuilder* builder, bool newSyntax);

// The same for a file, read whole (-1 when it cannot be opened or read); text
// nodes of white space only are dropped.
int32_t readXMLFile(const char* fileName, AbstractBuilder* builder, bool newSyntax);

class XMLReader {
public:
    // Takes over the text reader (also when construction throws) and steps
    // onto the document's first node. libraryErrors must capture the
    // library's errors from before the text reader is made to the walk's
    // end.
    XMLReader(_xmlTextReader* reader, AbstractBuilder* builder, bool newSyntax,
              const XMLErrorCapture& libraryErrors);
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;
    virtual ~XMLReader();

    // The whole walk, ending with the builder's done().
    void readDocument();

private:
    int getNodeType();
    bool isEmpty();
    int32_t getElement();
    void next();
    bool findElement(int32_t tag, bool skipEmpty);
    std::string lookupReference(const std::optional<std::string>& id);
    // The text of an element, taken on its start tag.
    struct ElementText {
        std::string path;                 // of the element
        std::optional<std::string> text;  // none when empty or white space only
        std::vector<HiddenLines> hidden;  // the line ends of its comments and instructions
    };
    // Parses the element's text, the empty text when it has none.
    int32_t parse(const ElementText& element, int32_t part);
    std::string readName();

    bool readDeclaration();
    bool readTemplate();
    int32_t readParameter();
    bool readLocation();
    bool readInvariant();
    bool readUrgent();
    bool readCommitted();
    bool readInit();
    bool readTransition();
    std::string readSource();
    std::string readTarget();
    bool readLabel();
    bool readInstantiation();
    void readSystem();
    void readToEnd();

    std::string readEndpoint(int32_t tag, const char* missing);
    bool readMark(int32_t tag);
    // Reads the text of the element whose start tag the reader stands on,
    // reporting the first thing in it that a text cannot hold; the reader is
    // left on the element's end tag, or on its start tag when it is empty.
    ElementText readText();
    // The same, then steps past the element.
    ElementText takeText();
    // The value of the node the reader stands on.
    std::string_view nodeValue();
    // Reads the next node; ends the walk where the library refuses the
    // document without failing the read (xml_error_capture.h).
    int readNode();
    // Ends the walk on a read that failed, with the library's message.
    [[noreturn]] void failRead();
    std::optional<std::string> attribute(const char* name);
    // Starts a text piece for the element at `elementPath`, passes over
    // `before` (the element's text ahead of the spot, its line ends and the
    // `hidden` ones counted) and covers one character, so that reports land
    // there.
    void placeAt(const std::string& elementPath, std::string_view before = {},
                 std::span<const HiddenLines> hidden = {});
    void report(const std::string& message);
    // Reports an entity reference between elements, at the element holding it.
    void reportEntityReference(const std::string& elementPath);

    struct FreeReader {
        void operator()(_xmlTextReader* reader) const;
    };
    const XMLErrorCapture& libraryErrors;
    std::unique_ptr<_xmlTextReader, FreeReader> reader;
    std::map<std::string, std::string> locationNames;  // location id -> name
    AbstractBuilder* builder;
    bool newSyntax;
    ElementPath path;
};

}  // namespace KESTO
