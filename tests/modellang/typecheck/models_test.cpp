// Every model in the shared test-model folder reads and type-checks cleanly,
// from XML (as the server receives it) and from its textual form.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document_items.h"
#include "modellang/typecheck/parse_entry_points.h"

using namespace KESTO;

namespace {

namespace fs = std::filesystem;

// Models written in the old syntax say so in their file name.
bool newSyntax(const fs::path& path) {
    return path.stem().string().find("_old") == std::string::npos;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Models, EveryModelChecksWithoutErrorsOrWarnings) {
    int xmlModels = 0;
    int textModels = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(TEMPRA_TEST_MODELS)) {
        const fs::path& path = entry.path();
        SCOPED_TRACE(path.filename().string());
        TimedAutomataSystem document;
        if (path.extension() == ".xml") {
            ++xmlModels;
            EXPECT_EQ(loadXmlModelText(readFile(path).c_str(), &document, newSyntax(path)), 0);
        } else if (path.extension() == ".tm") {
            ++textModels;
            FILE* file = std::fopen(path.c_str(), "r");
            ASSERT_NE(file, nullptr);
            EXPECT_TRUE(loadTextModelFile(file, &document, newSyntax(path)));
            std::fclose(file);
        } else {
            continue;
        }
        EXPECT_EQ(documentItems(document), std::vector<std::string>());
        EXPECT_FALSE(document.getProcesses().empty());
    }
    EXPECT_GT(xmlModels, 0);
    EXPECT_GT(textModels, 0);
}

TEST(Models, TheXmlFileEntryPointReadsAModelFile) {
    TimedAutomataSystem document;
    const fs::path path = fs::path(TEMPRA_TEST_MODELS) / "fischer.xml";
    EXPECT_EQ(loadXmlModelFile(path.c_str(), &document, true), 0);
    EXPECT_EQ(documentItems(document), std::vector<std::string>());
}

}  // namespace
