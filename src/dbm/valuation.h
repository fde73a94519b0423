#pragma once
// Clock valuations: one value per clock of a zone, index 0 for the reference
// clock. DoubleValuation holds real values (concrete traces, delays),
// IntValuation integer ones. A valuation owns its values, starts at all 0 and
// keeps its size.

#include <cstdint>
#include <vector>

namespace dbm {

template <typename T>
class Valuation {
public:
    explicit Valuation(uint32_t size) : values_(size, T{}) {}

    uint32_t size() const { return static_cast<uint32_t>(values_.size()); }
    T& operator[](uint32_t clock) { return values_[clock]; }
    const T& operator[](uint32_t clock) const { return values_[clock]; }
    T* data() { return values_.data(); }
    const T* data() const { return values_.data(); }

private:
    std::vector<T> values_;
};

using DoubleValuation = Valuation<double>;
using IntValuation = Valuation<int32_t>;

}  // namespace dbm
