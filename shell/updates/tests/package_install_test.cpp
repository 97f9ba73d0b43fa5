/*
 * Installs packages over a small installation in a scratch folder and looks at the files
 * afterwards. SetUp lays down version 0.1.99, and the tests build packages of 0.2.0 from lists of
 * entries. They check the result inside the installation folder and also beside it, because
 * unpacking and the exchange both work in sibling folders that must be gone at the end.
 */
#include "shell/updates/package_install.h"
#include "update_fixtures.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

using namespace morvessa::updates;
using namespace morvessa::testing;

class PackageInstall : public ::testing::Test {
protected:
    void SetUp() override {
        spit(installed / "morvessa", "#!/bin/sh\necho 0.1.99\n");
        fs::permissions(installed / "morvessa", fs::perms(0755));
        spit(installed / "resources" / "version.txt", "0.1.99");
        // The new version lacks this file, so its absence after an install shows that the folder
        // was replaced and not merged.
        spit(installed / "resources" / "only-in-old.txt", "old");
        fs::create_directories(installed / "plugins");
        ::chmod(installed.c_str(), 0755);
    }

    // `dir` must come first because `installed` is built from its path. The "apps" level gives the
    // installation a parent of its own, so anything an install leaves beside it can be counted.
    ScratchDir dir;
    fs::path installed = dir.path / "apps" / "morvessa";
};

TEST_F(PackageInstall, ReplacesTheWholeInstallationFolder) {
    auto entries = installation("0.2.0");
    entries.push_back({"morvessa/resources/current", "", 'l', "version.txt"});
    // This link sits one folder deep, so its single ".." uses up that depth and still stays
    // inside.
    entries.push_back({"morvessa/plugins/resources", "", 'l', "../resources"});
    // A hard link names its source by the full path in the archive, top folder included, unlike a
    // symbolic link, whose text starts from its own folder.
    entries.push_back({"morvessa/resources/again.txt", "", 'h', "morvessa/resources/version.txt"});
    // 04777 & 0755 gives 0755: the set-id bit and the write bits for group and others must go.
    entries.push_back({"morvessa/resources/setuid", "x", 'f', "", 04777});
    auto installed_before = fs::canonical(installed);

    auto result = install_package(make_package(entries), installed);
    ASSERT_TRUE(result) << result.error();

    EXPECT_EQ(slurp(installed / "resources" / "version.txt"), "0.2.0");
    EXPECT_EQ(slurp(installed / "resources" / "current"), "0.2.0");
    // This path runs through the linked folder and then the hard link, so one read covers both.
    EXPECT_EQ(slurp(installed / "plugins" / "resources" / "again.txt"), "0.2.0");
    EXPECT_EQ(slurp(installed / "plugins" / "MorvessaTodayWidget"), "widget 0.2.0");
    EXPECT_FALSE(fs::exists(installed / "resources" / "only-in-old.txt"));
    EXPECT_EQ(fs::status(installed / "morvessa").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(installed / "resources" / "setuid").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(installed).permissions(), fs::perms(0755));
    EXPECT_EQ(fs::canonical(installed), installed_before);
    // Neither the unpacked copy nor the previous installation stays behind.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(installed.parent_path()), fs::directory_iterator()),
        1);
}

TEST_F(PackageInstall, RefusesHostilePackagesAndChangesNothing) {
    // The extra entries follow a complete, valid installation, so they alone can cause the
    // refusal.
    auto with = [](std::vector<Entry> extra) {
        auto entries = installation("0.2.0");
        entries.insert(entries.end(), extra.begin(), extra.end());
        return make_package(entries);
    };
    auto without_program = installation("0.2.0");
    // Entry 1 is the program itself; it is dropped here and loses its execute bits below.
    without_program.erase(without_program.begin() + 1);
    auto not_executable = installation("0.2.0");
    not_executable[1].mode = 0644;

    // A null error accepts any refusal text, for messages that hold the scratch path or the
    // archive library's own words. The links are judged by depth: "resources/up" is one folder
    // deep, so the second ".." of "../../apps" takes it to -1. "a/b/top" is two deep and may hold
    // "../..", but the hard link "up" puts the same text at depth 0, where the first ".." already
    // fails.
    struct Case {
        const char* name;
        std::string package;
        const char* error;
    } cases[] = {
        {"parent step", with({{"morvessa/../escaped.txt", "x"}}),
         "the package holds a path outside its top folder: morvessa/../escaped.txt"},
        {"deep parent step", with({{"morvessa/resources/../../../apps/evil", "x"}}),
         "the package holds a path outside its top folder: morvessa/resources/../../../apps/evil"},
        {"absolute path", with({{(dir.path / "apps" / "evil").string(), "x"}}), nullptr},
        {"second top folder", with({{"other/file", "x"}}),
         "the package must hold one top folder morvessa/, not other/file"},
        {"absolute link", with({{"morvessa/resources/passwd", "", 'l', "/etc/passwd"}}),
         "the package holds a link that points outside the installation: resources/passwd"},
        {"link climbing out", with({{"morvessa/resources/up", "", 'l', "../../apps"}}),
         "the package holds a link that points outside the installation: resources/up"},
        // "a/b/here" reaches "a"; through it, "../here/../.." from a/b/c climbs out
        // although the same path read as text stays inside.
        {"climb through a linked folder",
         with({{"morvessa/a/b/here", "", 'l', ".."},
               {"morvessa/a/b/c/out", "", 'l', "../here/../.."}}),
         "the package holds a link that points outside the installation: a/b/c/out"},
        // A hard link to a link is a second link with the same text at another depth.
        {"hard link moving a link up",
         with({{"morvessa/a/b/top", "", 'l', "../.."},
               {"morvessa/up", "", 'h', "morvessa/a/b/top"}}),
         "the package holds a link that points outside the installation: up"},
        {"hard link outside", with({{"morvessa/shadow", "", 'h', "/etc/shadow"}}),
         "the package holds a path outside its top folder: /etc/shadow"},
        {"special file", with({{"morvessa/fifo", "", 'p'}}),
         "the package holds a special file: fifo"},
        {"no program", make_package(without_program), "the package holds no morvessa program"},
        {"program not executable", make_package(not_executable),
         "the package holds no morvessa program"},
        {"not an archive", std::string("this is no archive at all, just text"), nullptr},
        {"cut short", make_package(installation("0.2.0")).substr(0, 80), nullptr},
    };
    // Taken once, because each refused package must leave the same state for the next case.
    auto before = tree(dir.path);
    for (const auto& c : cases) {
        auto result = install_package(c.package, installed);
        ASSERT_FALSE(result) << c.name;
        if (c.error != nullptr) {
            EXPECT_EQ(result.error(), c.error) << c.name;
        }
        // Comparing inside the loop ties a leftover folder or changed file to the case that caused
        // it.
        EXPECT_EQ(tree(dir.path), before) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir.path / "escaped.txt"));
    // This is the very path that the absolute entry names.
    EXPECT_FALSE(fs::exists(dir.path / "apps" / "evil"));
}

TEST_F(PackageInstall, FailsCleanlyWhenTheInstallationIsMissing) {
    auto result = install_package(make_package(installation("0.2.0")), dir.path / "nowhere");
    ASSERT_FALSE(result);
    // Only "apps" is there: the missing folder is noticed before a folder for the new version is
    // made.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

// An update interrupted around the exchange leaves a full copy beside the installation.
TEST_F(PackageInstall, StaleCopiesOfEarlierUpdatesAreRemoved) {
    auto apps = installed.parent_path();
    // The two names an interrupted install can leave: six letters or digits after the prefix, with
    // or without "-previous".
    for (const char* stale : {".morvessa-update-Ab3xY9", ".morvessa-update-Qw8rT2-previous"})
        spit(apps / stale / "morvessa", "old copy");
    // Near misses that must stay: five characters instead of six, another program's name, no
    // leading dot, and an unrelated file name.
    const std::vector<std::string> kept = {".morvessa-update-short", ".other-update-Ab3xY9",
                                           "morvessa-update-Ab3xY9", "notes.txt"};
    for (const auto& name : kept)
        spit(apps / name / "file", "keep");
    // The name matches and the link leads to a folder, so only the check for symbolic links keeps
    // it from being removed.
    fs::create_symlink(installed, apps / ".morvessa-update-Li9nk0");

    remove_stale_update_folders(installed);
    // Reads the folder anew on each call, so it serves both after the cleanup and after the
    // install.
    auto names = [&] {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(apps))
            found.insert(entry.path().filename().string());
        return found;
    };
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert({"morvessa", ".morvessa-update-Li9nk0"});
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(slurp(installed / "resources" / "version.txt"), "0.1.99");

    // Here install_package must do the cleanup itself. The same set of names afterwards also shows
    // that its own folder and the previous version are gone.
    spit(apps / ".morvessa-update-Zz1234" / "morvessa", "old copy");
    ASSERT_TRUE(install_package(make_package(installation("0.2.0")), installed));
    EXPECT_EQ(names(), expected);
}
