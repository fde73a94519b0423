/*
 * Loads XML models, textual models and single expressions into a caller-owned system document
 * through the parser front end, then runs the type checker over the result. Each model load goes
 * through loadingAfresh, which restarts the front end's position counter before parsing and
 * records in the document where the model's positions end. A load is type-checked only when the
 * document holds no errors after parsing, and the XML loaders also skip the check when the reader
 * returns a non-zero status. The two XML entry points differ only in the reader lambda they hand
 * to loadXml.
 */
#include "modellang/typecheck/parse_entry_points.h"

#include "modellang/parser/expression_builder.h"
#include "modellang/parser/grammar.h"
#include "modellang/parser/parser.h"
#include "modellang/parser/position_tracker.h"
#include "modellang/parser/system_builder.h"
#include "modellang/parser/xml_reader.h"
#include "modellang/system.h"
#include "modellang/typecheck/type_checker.h"

namespace KESTO {

namespace {

// Each model's positions start afresh, whatever was read before; text read
// into its document later (properties) starts after them.
template <class Load>
auto loadingAfresh(TimedAutomataSystem* system, Load load) {
    // Positions are restarted before the load and marked after it, so a later parse into the same
    // document continues past this model's last position.
    restartPositions();
    const auto result = load();
    system->markPositions(currentPosition());
    return result;
}

void typeCheck(TimedAutomataSystem* system) {
    if (system->hasErrors()) return;
    // A fresh checker per load: its constructor collects the persistent and compile-time symbol
    // sets from the document as it stands after parsing.
    TypeChecker checker(system);
    system->accept(checker);
}

// Reads XML with the reader given and type-checks the result. A text that no
// XML reader accepts must not pass for a model without errors.
template <class Reader>
int32_t loadXml(Reader read, TimedAutomataSystem* system, bool newSyntax) {
    SystemBuilder builder(system);
    const int32_t result = loadingAfresh(system, [&] {
        const int32_t status = read(&builder, newSyntax);
        // A failed read leaves an error one position long at the "/nta" element, so the document
        // cannot pass as an error-free empty model.
        if (status != 0) {
            beginText(&builder, "/nta");
            advancePosition(&builder, 1);
            builder.handleError(std::string("The XML document cannot be read"));
        }
        return status;
    });
    // A non-zero reader status skips type checking entirely and is passed on as the answer.
    if (result == 0) typeCheck(system);
    return result;
}

}  // namespace

int32_t loadXmlModelText(std::string_view text, TimedAutomataSystem* system, bool newSyntax) {
    return loadXml([text](AbstractBuilder* b, bool s) { return readXMLBuffer(text, b, s); }, system,
                   newSyntax);
}

int32_t loadXmlModelFile(const char* fileName, TimedAutomataSystem* system, bool newSyntax) {
    return loadXml([fileName](AbstractBuilder* b, bool s) { return readXMLFile(fileName, b, s); },
                   system, newSyntax);
}

bool loadTextModel(const char* text, TimedAutomataSystem* system, bool newSyntax) {
    SystemBuilder builder(system);
    // The parser's return value is discarded; whether to type-check, and the answer, come only
    // from the document's error list.
    loadingAfresh(system, [&] { return parseModelText(text, &builder, newSyntax); });
    typeCheck(system);
    return !system->hasErrors();
}

bool loadTextModelFile(FILE* file, TimedAutomataSystem* system, bool newSyntax) {
    SystemBuilder builder(system);
    loadingAfresh(system, [&] { return parseModelStream(file, &builder, newSyntax); });
    typeCheck(system);
    return !system->hasErrors();
}

expression_t parseExpressionText(const char* text, TimedAutomataSystem* system, bool newSyntax) {
    ExpressionBuilder builder(system);
    parseModelPart(text, &builder, newSyntax, PART_EXPRESSION, "");
    ExpressionBuilder::ExpressionStack& stack = builder.getExpressions();
    // Only the last expression pushed onto the builder's stack is taken; any entries below it are
    // left unused.
    if (stack.empty()) return expression_t();
    expression_t expr = stack.back();
    // Constructing the checker walks the whole document twice to collect its symbol sets before
    // this single expression is checked.
    if (!system->hasErrors()) TypeChecker(system).checkExpression(expr);
    return expr;
}

}  // namespace KESTO
