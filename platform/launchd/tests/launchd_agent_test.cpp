#include "platform/launchd/launchd_agent.h"
#include "platform/tests/fake_home.h"

#include <sys/stat.h>

using namespace morvessa::platform::launchd;
using namespace morvessa::testing;

class Launchd : public FakeHome {
protected:
    void SetUp() override {
        FakeHome::SetUp();
        calls_dir = root / "launchctl";
        fs::create_directories(calls_dir);
        ::setenv("LAUNCHCTL_STANDIN_DIR", calls_dir.c_str(), 1);
        struct stat st {};
        ::stat(home.c_str(), &st);
        domain = "gui/" + std::to_string(st.st_uid);
    }

    LaunchdAgent agent(const std::string& executable =
                           "/Users/u/Applications/Morvessa.app/Contents/MacOS/morvessa") {
        return LaunchdAgent(
            {executable, root / "Applications" / "Morvessa.app", MORVESSA_LAUNCHCTL_STANDIN});
    }
    // The launchctl calls so far, and forgets them.
    std::string calls() {
        std::string text = slurp(calls_dir / "calls");
        fs::remove(calls_dir / "calls");
        return text;
    }
    void script(const std::string& sub, int status, const std::string& err = "") {
        spit(calls_dir / (sub + ".status"), std::to_string(status));
        spit(calls_dir / (sub + ".err"), err);
    }

    fs::path agent_file() const {
        return home / "Library/LaunchAgents/com.morvessa.background.plist";
    }
    fs::path marker() const {
        return home / "Library/Application Support/Morvessa/autostart-disabled";
    }
    std::string target() const { return domain + "/com.morvessa.background"; }

    fs::path calls_dir;
    std::string domain;
};

TEST_F(Launchd, PropertyListEscapesTheBundlePath) {
    EXPECT_EQ(
        launch_agent_plist("/Users/a/Tom & Jerry's <\"Apps\">/Morvessa.app"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict>\n"
        "<key>Label</key><string>com.morvessa.background</string>\n"
        "<key>ProgramArguments</key><array>\n"
        "  <string>/usr/bin/open</string><string>-g</string>"
        "<string>/Users/a/Tom &amp; Jerry&apos;s &lt;&quot;Apps&quot;&gt;/Morvessa.app</string>\n"
        "  <string>--args</string><string>--background</string>\n"
        "</array>\n"
        "<key>RunAtLoad</key><true/>\n"
        "<key>ProcessType</key><string>Interactive</string>\n"
        "<key>LimitLoadToSessionType</key><string>Aqua</string>\n"
        "</dict></plist>\n");
    EXPECT_NE(launch_agent_plist("/A/\xFF.app").find("<string>/A/\xEF\xBF\xBD.app</string>"),
              std::string::npos);
}

TEST_F(Launchd, TurningOnWritesAndRegistersTheAgent) {
    spit(marker(), "disabled\n");
    auto on = agent().set_launch_at_login(true);
    ASSERT_TRUE(on) << on.error();
    EXPECT_TRUE(*on);
    EXPECT_EQ(slurp(agent_file()), launch_agent_plist("/Users/u/Applications/Morvessa.app"));
    EXPECT_FALSE(fs::exists(marker()));
    EXPECT_EQ(calls(), "[bootout][" + target() + "]\n[bootstrap][" + domain + "][" +
                           agent_file().string() + "]\n[enable][" + target() + "]\n[print][" +
                           target() + "]\n");
}

TEST_F(Launchd, WhereTheProgramRunsFromDecidesTheBundle) {
    struct Case {
        const char* executable;
        bool applications_copy;
        const char* bundle; // nullptr: refused with `error`
        const char* error;
    } cases[] = {
        {"/Volumes/Morvessa/Morvessa.app/Contents/MacOS/morvessa", false, nullptr,
         "Сначала перенесите Morvessa в папку «Программы»"},
        {"/private/var/folders/x/T/AppTranslocation/1F2E/d/Morvessa.app/Contents/MacOS/morvessa",
         false, nullptr, "Сначала перенесите Morvessa в папку «Программы»"},
        {"/Volumes/Morvessa/Morvessa.app/Contents/MacOS/morvessa", true, "", nullptr},
        {"/usr/local/bin/morvessa", false, nullptr,
         "Автозапуск доступен в установленном приложении"},
        {"/Users/u/Tom & Jerry's.app/Contents/MacOS/morvessa", false, "/Users/u/Tom & Jerry's.app",
         nullptr},
        {"/Users/u/Morvessa.app", false, "/Users/u/Morvessa.app", nullptr},
    };
    auto copy = root / "Applications" / "Morvessa.app";
    for (const auto& c : cases) {
        fs::remove_all(copy);
        fs::remove(agent_file());
        if (c.applications_copy)
            fs::create_directories(copy);
        auto result = agent(c.executable).set_launch_at_login(true);
        if (c.bundle == nullptr) {
            ASSERT_FALSE(result) << c.executable;
            EXPECT_EQ(result.error(), c.error);
            EXPECT_FALSE(fs::exists(agent_file())) << c.executable;
            EXPECT_EQ(calls(), "") << c.executable;
        } else {
            ASSERT_TRUE(result) << c.executable << ": " << result.error();
            std::string bundle = *c.bundle ? c.bundle : copy.string();
            EXPECT_EQ(slurp(agent_file()), launch_agent_plist(bundle)) << c.executable;
            calls();
        }
    }
}

TEST_F(Launchd, FailuresOfLaunchctlAreReported) {
    script("bootstrap", 5, "Bootstrap failed: 5: Input/output error\n");
    auto result = agent().set_launch_at_login(true);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(),
              "macOS не зарегистрировала автозапуск: Bootstrap failed: 5: Input/output error");
    // Earlier steps are not undone.
    EXPECT_TRUE(fs::exists(agent_file()));
    EXPECT_EQ(calls(), "[bootout][" + target() + "]\n[bootstrap][" + domain + "][" +
                           agent_file().string() + "]\n");

    LaunchdAgent missing({"/Users/u/Morvessa.app/Contents/MacOS/morvessa", root / "none",
                          (root / "no-launchctl").string()});
    auto enabled = missing.launch_at_login_enabled();
    ASSERT_FALSE(enabled);
    EXPECT_EQ(enabled.error().rfind("Не удалось запустить launchctl: ", 0), 0u) << enabled.error();
}

TEST_F(Launchd, TurningOffIsRememberedAcrossStarts) {
    ASSERT_TRUE(agent().set_launch_at_login(true));
    calls();
    auto off = agent().set_launch_at_login(false);
    ASSERT_TRUE(off) << off.error();
    EXPECT_FALSE(*off);
    EXPECT_EQ(slurp(marker()), "disabled\n");
    EXPECT_FALSE(fs::exists(agent_file()));
    EXPECT_EQ(calls(), "[bootout][" + target() + "]\n");

    agent().repair(); // the next start
    EXPECT_FALSE(fs::exists(agent_file()));
    EXPECT_EQ(calls(), "");

    ASSERT_TRUE(agent().set_launch_at_login(true));
    EXPECT_FALSE(fs::exists(marker()));
    calls();
    agent().repair();
    EXPECT_EQ(calls(), "[print][" + target() + "]\n"); // loaded: left alone
}

TEST_F(Launchd, StartUpRepairsMissingOutdatedOrForgottenAgents) {
    auto reinstalled = "[bootout][" + target() + "]\n[bootstrap][" + domain + "][" +
                       agent_file().string() + "]\n[enable][" + target() + "]\n";
    agent().repair(); // neither agent nor marker: launch at login is on by default
    EXPECT_EQ(calls(), reinstalled);
    EXPECT_TRUE(fs::exists(agent_file()));

    spit(agent_file(), "<plist><string>/usr/bin/open</string><string>/Old.app</string></plist>");
    agent().repair(); // an older agent without --background
    EXPECT_EQ(calls(), reinstalled);
    EXPECT_EQ(slurp(agent_file()), launch_agent_plist("/Users/u/Applications/Morvessa.app"));

    fs::remove(calls_dir / "loaded"); // launchd forgot it
    EXPECT_FALSE(*agent().launch_at_login_enabled());
    calls();
    agent().repair();
    EXPECT_EQ(calls(), "[print][" + target() + "]\n" + reinstalled);
    EXPECT_TRUE(*agent().launch_at_login_enabled());
}

TEST_F(Launchd, DomainBelongsToTheOwnerOfTheHomeFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing the home folder's owner needs root";
    ASSERT_EQ(::chown(home.c_str(), 4321, 4321), 0);
    EXPECT_EQ(*agent().launch_domain(), "gui/4321");
}

TEST_F(Launchd, MissingHomeIsExplained) {
    ::setenv("HOME", (root / "gone").c_str(), 1);
    EXPECT_EQ(agent().launch_domain().error(),
              "Не удалось определить пользователя: No such file or directory");
    ::unsetenv("HOME");
    EXPECT_EQ(agent().set_launch_at_login(true).error(), "Не найдена домашняя папка");
    EXPECT_EQ(agent().set_launch_at_login(false).error(), "Не найдена домашняя папка");
    EXPECT_EQ(agent().launch_at_login_enabled().error(), "Не найдена домашняя папка");
    agent().repair();
    EXPECT_EQ(calls(), "");
}
