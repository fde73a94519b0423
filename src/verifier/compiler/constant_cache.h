// The process-wide cache of constant expressions: one shared Constant per
// value, for every compiled model of the process. It is made on first use
// and kept until exit (expressions of a model still held at exit may refer
// to it); clearConstantCache is the reset for tests.
#pragma once

#include <cstdint>

#include "verifier/model/expression.h"

ExpressionRef cachedConstant(int32_t value);
void clearConstantCache();
