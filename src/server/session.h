// Session: what the commands of one server process share. It holds the
// client's input and output streams, the current system document (the last
// model loaded without errors, or none) and the zone output format of
// written states (0 every finite bound, 1 the minimal constraints).
//
// Every command handler takes the session, reads the further input it needs
// from it, writes its whole answer, and reports failure only by throwing.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include "modellang/system.h"

class Session {
public:
    Session(std::istream& in, std::ostream& out) : in(in), out(out) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::istream& in;
    std::ostream& out;

    std::unique_ptr<KESTO::TimedAutomataSystem> document;
    int32_t zoneFormat = 1;
};

using CommandHandler = void (*)(Session&);
