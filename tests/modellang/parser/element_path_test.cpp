/*
 * Checks the XML tag table and ElementPath. Every tag number's name looks back up to that same
 * number, while near misses of real names look up to TAG_NONE. A path is built by pushing and
 * popping tags and printed as an XPath string. Steps in the checked paths carry their position
 * among same-tag siblings under the current parent, and that count starts again under each new
 * parent.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "modellang/parser/element_path.h"
#include "modellang/parser/xml_tags.h"

namespace {

using namespace KESTO;

TEST(XmlTagsTest, LookupIsExact) {
    // Round trip over every tag from 0 to TAG_COUNT - 1: name to number must give back the
    // starting number.
    for (int32_t tag = 0; tag < TAG_COUNT; ++tag) EXPECT_EQ(findTag(tagName(tag)), tag);
    // Case, prefixes, extensions, and names that hash into an occupied slot.
    for (const char* name :
         {"", "na", "Nta", "NTA", "labels", "lab", "nails", "inits", "nt", "tempalte",
          "declarations", "instantiationx", "namx", "lxbel", "nam\xC3\xA9", "\xFF\xFF\xFF\xFF"}) {
        EXPECT_EQ(findTag(name), TAG_NONE) << name;
    }
}

TEST(ElementPathTest, StepsCountSiblingsOfTheSameTag) {
    ElementPath path;
    // A path with nothing pushed prints as the empty string.
    EXPECT_EQ(path.getXPath(TAG_NONE), "");
    path.push(TAG_NTA);
    path.push(TAG_TEMPLATE);
    EXPECT_EQ(path.pop(), TAG_TEMPLATE);
    path.push(TAG_TEMPLATE);
    path.push(TAG_LOCATION);
    EXPECT_EQ(path.pop(), TAG_LOCATION);
    path.push(TAG_TRANSITION);
    path.push(TAG_LABEL);
    EXPECT_EQ(path.pop(), TAG_LABEL);
    path.push(TAG_LABEL);
    // The first template was pushed and popped, so its reopening is template[2]. The label was
    // likewise reopened, so it is label[2]. The transition is the first under this template, so it
    // is transition[1].
    EXPECT_EQ(path.getXPath(TAG_NONE), "/nta/template[2]/transition[1]/label[2]");
    EXPECT_EQ(path.getOpenXPath(), "/nta/template[2]/transition[1]/label[2]");
    // Given a tag, getXPath stops at that tag's step and drops everything below it.
    EXPECT_EQ(path.getXPath(TAG_TRANSITION), "/nta/template[2]/transition[1]");
    EXPECT_EQ(path.getXPath(TAG_TEMPLATE), "/nta/template[2]");
    EXPECT_EQ(path.getXPath(TAG_NTA), "/nta");

    // Counts start again under each new parent.
    EXPECT_EQ(path.pop(), TAG_LABEL);
    // The label is closed: the transition is the innermost open element.
    EXPECT_EQ(path.getXPath(TAG_NONE), "/nta/template[2]/transition[1]/label[2]");
    EXPECT_EQ(path.getOpenXPath(), "/nta/template[2]/transition[1]");
    EXPECT_EQ(path.pop(), TAG_TRANSITION);
    EXPECT_EQ(path.pop(), TAG_TEMPLATE);
    path.push(TAG_TEMPLATE);
    path.push(TAG_LOCATION);
    // Two templates under nta were already closed, so this one is template[3]. Its location count
    // starts again at 1.
    EXPECT_EQ(path.getXPath(TAG_NONE), "/nta/template[3]/location[1]");
    path.pop();
    path.push(TAG_DECLARATION);
    // The declaration step here prints with no bracketed count.
    EXPECT_EQ(path.getXPath(TAG_NONE), "/nta/template[3]/declaration");
}

TEST(ElementPathTest, RefusesWhatCannotBeAPath) {
    ElementPath path;
    EXPECT_EQ(path.getOpenXPath(), "");
    // Popping an empty path returns TAG_NONE rather than throwing.
    EXPECT_EQ(path.pop(), TAG_NONE);
    path.push(TAG_NTA);
    EXPECT_EQ(path.pop(), TAG_NTA);
    EXPECT_EQ(path.pop(), TAG_NONE);
    // TAG_COUNT and TAG_NONE are not tags that can be pushed, so both are refused with
    // std::logic_error.
    EXPECT_THROW(path.push(TAG_COUNT), std::logic_error);
    EXPECT_THROW(path.push(TAG_NONE), std::logic_error);
    // With everything popped, getXPath still reports the last path pushed, although getOpenXPath
    // was empty.
    EXPECT_EQ(path.getXPath(TAG_NONE), "/nta");
}

}  // namespace
