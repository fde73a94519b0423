#include "verifier/compiler/constant_cache.h"

#include <map>

#include "verifier/model/trivial_expressions.h"

namespace {

std::map<int32_t, ExpressionRef>& constants() {
    // Never destroyed: static destructors of other files may still release
    // expressions that share these constants.
    static auto* cache = new std::map<int32_t, ExpressionRef>;
    return *cache;
}

}  // namespace

ExpressionRef cachedConstant(int32_t value) {
    ExpressionRef& constant = constants()[value];
    if (!constant) constant = ExpressionRef(new Constant(value));
    return constant;
}

void clearConstantCache() {
    constants().clear();
}
