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

void typeCheck(TimedAutomataSystem* system) {
    if (system->hasErrors()) return;
    TypeChecker checker(system);
    system->accept(checker);
}

// Reads XML with the reader given and type-checks the result. A text that no
// XML reader accepts must not pass for a model without errors.
template <class Reader>
int32_t loadXml(Reader read, TimedAutomataSystem* system, bool newSyntax) {
    SystemBuilder builder(system);
    const int32_t result = read(&builder, newSyntax);
    if (result != 0) {
        beginText(&builder, "/nta");
        advancePosition(&builder, 1);
        builder.handleError(std::string("The XML document cannot be read"));
        return result;
    }
    typeCheck(system);
    return 0;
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
    parseModelText(text, &builder, newSyntax);
    typeCheck(system);
    return !system->hasErrors();
}

bool loadTextModelFile(FILE* file, TimedAutomataSystem* system, bool newSyntax) {
    SystemBuilder builder(system);
    parseModelStream(file, &builder, newSyntax);
    typeCheck(system);
    return !system->hasErrors();
}

expression_t parseExpressionText(const char* text, TimedAutomataSystem* system, bool newSyntax) {
    ExpressionBuilder builder(system);
    parseModelPart(text, &builder, newSyntax, PART_EXPRESSION, "");
    ExpressionBuilder::ExpressionStack& stack = builder.getExpressions();
    if (stack.empty()) return expression_t();
    expression_t expr = stack.back();
    if (!system->hasErrors()) TypeChecker(system).checkExpression(expr);
    return expr;
}

}  // namespace KESTO
