// SystemBuilder: instantiations, the system line, priorities and the update
// expressions.
#include "modellang/system.h"
#include "modellang/parser/dependencies.h"
#include "modellang/parser/system_builder.h"
#include "modellang/type_exception.h"

namespace KESTO {

void SystemBuilder::instantiationBegin(const char* name, int32_t, const char* templateName) {
    // Errors here do not stop the frame from being pushed, so instantiationEnd's pop stays
    // matched.
    if (frames.back().indexOf(name) != -1) reportDuplicate(name);
    symbol_t templ;
    if (!resolve(templateName, templ) || templ.getType().getKind() != INSTANCE) {
        error("$Not_a_template");
    }
    // The arguments see the instance's own parameters first.
    frame_t frame = frame_t::makeFrame(frames.back());
    // The instance's own parameters, taken from params, come before the enclosing scopes for its
    // arguments.
    frame.add(params);
    pushFrame(frame);
    params = frame_t::makeFrame();
}

void SystemBuilder::instantiationEnd(const char* name, int32_t, const char* templateName,
                                     int32_t arguments) {
    // The frame is copied before the pop so that the instance keeps its parameters.
    frame_t frame = frames.back();
    popFrame();
    const uint32_t n = static_cast<uint32_t>(arguments);
    symbol_t symbol;
    // instantiationBegin reported a name that is no template.
    if (resolve(templateName, symbol) && symbol.getType().getKind() == INSTANCE) {
        instance_t& templ = *static_cast<instance_t*>(symbol.getData());
        const uint32_t k = symbol.getType().size();
        // k is the template type's size, compared with the argument count.
        if (n < k) {
            error("$Too_few_arguments");
        } else if (n > k) {
            error("$Too_many_arguments");
        } else {
            std::vector<expression_t> args = popExpressions(n);
            instance_t& instance = system->addInstance(name, templ, frame, args);
            for (uint32_t i = 0; i < k; ++i) {
                symbol_t parameter = templ.parameters.getSymbol(static_cast<int32_t>(i));
                // The argument of each restricted parameter passes its dependencies on to the
                // instance's restricted set.
                if (templ.restricted.count(parameter) != 0) {
                    collectDependencies(instance.restricted, args[i]);
                }
            }
            return;
        }
    }
    // On any error the n arguments are dropped, which keeps the expression stack balanced.
    exprStack.pop(n);
}

void SystemBuilder::process(const char* name) {
    symbol_t symbol;
    // Unlike most builder methods, a bad name here throws rather than reporting and going on.
    if (!resolve(name, symbol)) throw TypeException(formatMessage("$No_such_process: %1%", name));
    if (symbol.getType().getKind() != INSTANCE) {
        throw TypeException(formatMessage("$Not_a_template: %1%", symbol.getName()));
    }
    system->addProcess(*static_cast<instance_t*>(symbol.getData()));
    procPriority(name);
}

// A process gets the level current when it is named. Each incProcPriority raises the level for the
// processes named after it.
void SystemBuilder::procPriority(const char* name) {
    symbol_t symbol;
    if (!resolve(name, symbol)) {
        error(formatMessage("No such process: %1%", name));
        return;
    }
    system->setProcessPriority(name, currentProcPriority);
}

void SystemBuilder::incProcPriority() {
    ++currentProcPriority;
}

void SystemBuilder::incChanPriority() {
    ++currentChanPriority;
}

void SystemBuilder::chanPriority() {
    // The channel expression gets the current channel level, which incChanPriority raises.
    system->addChannelPriority(popExpression(), currentChanPriority);
}

void SystemBuilder::defaultChanPriority() {
    system->setDefaultChannelPriority(currentChanPriority);
}

void SystemBuilder::setUpdate(expression_t update, bool before) {
    // Inside a template the update is reported and discarded.
    if (currentTemplate != nullptr) {
        error(before ? "'before_update' $not_allowed_in_templates"
                     : "'after_update' $not_allowed_in_templates");
    } else if (before) {
        system->setBeforeUpdate(update);
    } else {
        system->setAfterUpdate(update);
    }
}

void SystemBuilder::beforeUpdate() {
    setUpdate(popExpression(), true);
}

void SystemBuilder::afterUpdate() {
    setUpdate(popExpression(), false);
}

}  // namespace KESTO
