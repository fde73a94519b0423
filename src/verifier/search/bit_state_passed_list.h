// BitStatePassedList: a passed list that keeps one bit per passed state in a
// BitStateTable (states with one bit index count as one). It reads only
// "verifier:PASSEDSIZE"; start allocates the table of that size.
#pragma once

#include <cstdint>

#include "verifier/search/bit_state_table.h"
#include "verifier/search/passed_list.h"

class BitStatePassedList final : public PassedList {
public:
    void start() override { table.allocate(); }
    void setProperty(const char* key, void* value) override { table.setProperty(key, value); }
    bool put(TransitionPair* pair) override;
    void clear() override { table.clear(); }
    int32_t add(SymbolicState* state) override;

private:
    BitStateTable table;
};

PassedList* newBitStatePassedList();
