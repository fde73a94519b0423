// The model checker's printf-formatted exceptions.
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "verifier/checker/invalid_options_exception.h"
#include "verifier/checker/system_exception.h"

namespace {

template <typename Exception>
void expectPrintfMessages() {
    EXPECT_STREQ(Exception("$Cannot_use_%s", "this").what(), "$Cannot_use_this");
    EXPECT_STREQ(Exception("%d of %u", -3, 7u).what(), "-3 of 7");
    // Text from outside is an argument: its own % signs stay as they are.
    EXPECT_STREQ(Exception("%s", "100%s %n").what(), "100%s %n");

    // 255 characters are kept, the rest is cut.
    const std::string longText(300, 'a');
    const Exception cut("<%s>", longText.c_str());
    EXPECT_EQ(std::string(cut.what()), "<" + std::string(254, 'a'));
    const std::string fitting(254, 'b');
    EXPECT_EQ(std::string(Exception("%s.", fitting.c_str()).what()), fitting + ".");

    try {
        throw Exception("$Failed");
    } catch (const std::exception& caught) {
        EXPECT_STREQ(caught.what(), "$Failed");
    }
}

TEST(PrintfExceptions, FormatAtMost255Characters) {
    expectPrintfMessages<SystemException>();
    expectPrintfMessages<InvalidOptionsException>();
}

}  // namespace
