#include "shell/assets/embedded_assets.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace morvessa::shell;
namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

// The table compiled into the program holds exactly the page build, byte for byte.
TEST(EmbeddedAssets, ServesEveryFileOfThePageBuildUnchanged) {
    fs::path dist = MORVESSA_WEB_DIST;
    size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dist)) {
        if (!entry.is_regular_file())
            continue;
        ++count;
        std::string path = "/" + fs::relative(entry.path(), dist).generic_string();
        AssetResponse answer = serve_asset(embedded_files(), path);
        ASSERT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.body, read(entry.path())) << path;
        EXPECT_FALSE(answer.mime.empty());
    }
    EXPECT_GT(count, 1u);
    EXPECT_EQ(count, embedded_files().size());
}

TEST(EmbeddedAssets, AnswersRoutesWithTheIndexAndMissingFilesWith404) {
    std::string index = serve_asset(embedded_files(), "/index.html").body;
    struct Case {
        const char* path;
        int status;
        bool is_index;
    } cases[] = {
        {"/", 200, true},
        {"", 200, true},
        {"/login", 200, true},
        {"/mail/123", 200, true},
        {"/mail/123?tab=thread", 200, true},
        {"/assets/missing.js", 404, false},
        {"/assets/noextension", 404, false},
        {"/missing.png", 404, false},
        {"/deep/route/file.json", 404, false},
    };
    for (const auto& c : cases) {
        AssetResponse answer = serve_asset(embedded_files(), c.path);
        EXPECT_EQ(answer.status, c.status) << c.path;
        if (c.is_index) {
            EXPECT_EQ(answer.body, index) << c.path;
            EXPECT_EQ(answer.mime, "text/html; charset=utf-8");
        }
    }
    AssetResponse js = serve_asset(embedded_files(), "/index.html");
    EXPECT_NE(js.body.find("<"), std::string::npos);
}

TEST(EmbeddedAssets, ReportsACorruptEntryInsteadOfServingGarbage) {
    static const unsigned char junk[] = {1, 2, 3, 4};
    EmbeddedFile broken[] = {{"/index.html", "text/html; charset=utf-8", junk, sizeof junk, 100}};
    EXPECT_EQ(serve_asset(broken, "/").status, 500);
}
