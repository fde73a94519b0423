// pipeline::ObservableFilter<T>: passes items on, letting an observer see the
// beginning and the end of the processing of each item downstream: put
// answers false without passing the item on when the observer's beforePut
// refuses it, and otherwise the observer's afterPut of the sink's answer. A
// filter made without an observer (null) passes items straight through. The
// observer is not owned.
#pragma once

#include "verifier/pipeline/abstract_filter.h"

namespace pipeline {

template <typename T>
class ObservableFilter : public AbstractFilter<T, T> {
public:
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual bool beforePut(T* /*item*/) { return true; }
        virtual bool afterPut(bool accepted) { return accepted; }
    };

    explicit ObservableFilter(Observer* observer) : observer(observer) {}

    bool put(T* item) override {
        if (observer == nullptr) return this->sink->put(item);
        if (!observer->beforePut(item)) return false;
        return observer->afterPut(this->sink->put(item));
    }

private:
    Observer* const observer;
};

}  // namespace pipeline
