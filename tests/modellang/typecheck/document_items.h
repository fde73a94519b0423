// The errors and warnings of a system document as the server lists them: kind,
// element path, start and end line:column (1-based columns), message; errors
// first, each list in the order it was filled.
#pragma once

#include <string>
#include <vector>

#include "modellang/system.h"

std::vector<std::string> documentItems(KESTO::TimedAutomataSystem& document);
