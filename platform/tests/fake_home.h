/*
 * Gives a test an empty home directory on disk and puts the process environment back afterwards.
 * SetUp records the old variables in `saved` before it changes them; TearDown replays that list
 * and deletes the scratch tree. The environment is shared by the whole process, so no other thread
 * should be reading it while either of them runs.
 */
#pragma once

// A home folder of the test's own: HOME and the XDG variables point into a scratch folder
// for the test's lifetime.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace morvessa::testing {

namespace fs = std::filesystem;

class FakeHome : public ::testing::Test {
protected:
    void SetUp() override {
        // `mkdtemp` replaces the six X characters in place, so it needs a writable string of our
        // own.
        std::string pattern = (fs::temp_directory_path() / "morvessa-home-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        home = root / "home";
        fs::create_directories(home);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            // nullopt marks a variable that was not set, as distinct from one set to an empty
            // string, so TearDown knows to unset it again.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        fs::remove_all(root);
    }

    static std::string slurp(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void spit(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path root, home;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

} // namespace morvessa::testing
