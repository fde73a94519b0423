// Location: one control location of one process, stored by value in the
// system's LocationTable (location_table.h), which gives it its global id and
// keeps its address fixed. Locations are not counted; a copy shares the
// expressions and edges of the original.
//
// The compiler sets the invariant (the constant true when the model has
// none) with its text, and the cost rate. The process analysis (process.h)
// sets loopEntry, urgentMask (the urgent non-broadcast channels some edge
// leaving the location can use) and appends to the two urgent edge lists, in
// edge order; everything is read-only afterwards. The fields are read
// directly by the exploration.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "base/ref.h"
#include "verifier/model/channel_mask.h"
#include "verifier/model/expression.h"
#include "verifier/model/model_element.h"

class Location : public ModelElement {
public:
    Location(int32_t id, int32_t processIndex, int32_t localIndex, std::string name, bool committed,
             bool urgent);
    Location(const Location& other);
    Location& operator=(const Location&) = delete;
    ~Location() override;

    void setInvariant(ExpressionRef invariant, std::string text);
    void setCostRate(ExpressionRef rate);
    const ExpressionRef& getInvariant() const { return invariant; }
    const std::string& getInvariantText() const { return invariantText; }
    const ExpressionRef& getCostRate() const { return rate; }

    void accept(ModelVisitor* visitor) override;
    // "{ " invariant text "}" and a line end.
    void printInvariant(std::ostream& out) const;

    const int32_t id;          // position in the LocationTable
    const int32_t localIndex;  // position among the process's locations
    const bool committed;
    const bool urgent;
    bool loopEntry = false;
    const std::string name;
    ChannelMask urgentMask;
    // Edges leaving here on an urgent channel and on no broadcast channel.
    std::vector<base::Ref<Edge>> urgentChannelEdges;
    // Edges leaving here that send on an urgent broadcast channel.
    std::vector<base::Ref<Edge>> urgentBroadcastEdges;
    const int32_t processIndex;

private:
    ExpressionRef rate;
    ExpressionRef invariant;
    std::string invariantText;
};
