/*
 * Checks the exact text of the autostart entry, then drives one agent through turning on, turning
 * off and the repair done at start, reading the results back from disk under a fake home. Two
 * files carry the state between calls: the entry itself, and the marker that records a deliberate
 * "off" and holds repair back.
 */
#include "platform/freedesktop/xdg_autostart.h"
#include "platform/tests/fake_home.h"

using namespace morvessa;
using namespace morvessa::platform::freedesktop;
using namespace morvessa::testing;

class Autostart : public FakeHome {
protected:
    XdgAutostart agent{"/opt/morvessa/morvessa"};
    fs::path entry() const { return home / ".config/autostart/com.morvessa.background.desktop"; }
    fs::path marker() const { return home / ".local/share/Morvessa/autostart-disabled"; }
};

TEST_F(Autostart, EntryStartsTheProgramInTheBackground) {
    EXPECT_EQ(*autostart_entry("/opt/morvessa/morvessa"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Morvessa\n"
              "Exec=\"/opt/morvessa/morvessa\" --background\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
    // Quoted for the Exec rules, then escaped as a string; "%" is no field code.
    EXPECT_NE(autostart_entry(R"(/home/u/My "Apps"/$HOME/100%/a\b/`x`/Tom & Jerry's/morvessa)")
                  ->find("\nExec=\"/home/u/My \\\\\"Apps\\\\\"/\\\\$HOME/100%%/a\\\\\\\\b/"
                         "\\\\`x\\\\`/Tom & Jerry's/morvessa\" --background\n"),
              std::string::npos);
    // The \n here is a real newline, which would end the Exec line early and turn the rest of the
    // path into a line of its own.
    EXPECT_EQ(autostart_entry("/opt/new\nline/morvessa").error(),
              "Автозапуск недоступен: в пути к программе есть управляющие символы");
    EXPECT_EQ(autostart_entry("").error(), "Автозапуск доступен в установленном приложении");
}

TEST_F(Autostart, OnAndOffWithTheMarker) {
    auto on = agent.set_launch_at_login(true);
    ASSERT_TRUE(on) << on.error();
    EXPECT_TRUE(*on);
    EXPECT_EQ(slurp(entry()), *autostart_entry("/opt/morvessa/morvessa"));
    EXPECT_EQ(fs::status(entry()).permissions(), fs::perms(0644));

    auto off = agent.set_launch_at_login(false);
    ASSERT_TRUE(off) << off.error();
    EXPECT_FALSE(*off);
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_EQ(slurp(marker()), "disabled\n");
    agent.repair(); // the next start respects the user's "off"
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_FALSE(*agent.launch_at_login_enabled());

    ASSERT_TRUE(*agent.set_launch_at_login(true));
    EXPECT_FALSE(fs::exists(marker()));
}

TEST_F(Autostart, StartUpRepairsMissingStaleOrDisabledEntries) {
    agent.repair(); // unset: turned on
    EXPECT_TRUE(*agent.launch_at_login_enabled());

    // The added line shows that repair judges an entry by its Exec line and its on/off keys, not
    // by its whole text, so other edits survive.
    std::string kept = slurp(entry()) + "Comment=kept as it is\n";
    spit(entry(), kept);
    agent.repair();
    EXPECT_EQ(slurp(entry()), kept);

    // In turn: hidden, disabled with blanks around the equals sign, another program path, and no
    // --background. The first two extend an entry that already says enabled=true, so one disabling
    // key must be enough.
    for (std::string stale :
         {kept + "Hidden=true\n", kept + "X-GNOME-Autostart-enabled = false\n",
          std::string("[Desktop Entry]\nExec=\"/old/place/morvessa\" --background\n"),
          std::string("[Desktop Entry]\nExec=\"/opt/morvessa/morvessa\"\n")}) {
        spit(entry(), stale);
        // The last two hold neither word; they would still count as enabled, and repair finds them
        // stale by their Exec line alone.
        if (stale.find("Hidden") != std::string::npos || stale.find("false") != std::string::npos) {
            EXPECT_FALSE(*agent.launch_at_login_enabled());
        }
        agent.repair();
        EXPECT_EQ(slurp(entry()), *autostart_entry("/opt/morvessa/morvessa")) << stale;
    }
}

TEST_F(Autostart, FollowsXdgFoldersAndNeedsAHome) {
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    // The agent was built before the variables changed, so this relies on the folders being looked
    // up at the call. Turning off must also succeed with no entry there to remove.
    ASSERT_TRUE(agent.set_launch_at_login(false));
    EXPECT_TRUE(fs::exists(root / "data/Morvessa/autostart-disabled"));
    ASSERT_TRUE(agent.set_launch_at_login(true));
    EXPECT_TRUE(fs::exists(root / "config/autostart/com.morvessa.background.desktop"));

    ::unsetenv("HOME");
    // Both XDG folders are still set, yet a missing HOME is an error.
    EXPECT_EQ(agent.set_launch_at_login(true).error(), "Не найдена домашняя папка");
    EXPECT_EQ(agent.launch_at_login_enabled().error(), "Не найдена домашняя папка");
    agent.repair();
}
