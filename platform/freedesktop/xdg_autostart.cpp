/*
 * Builds the text of an autostart entry and keeps the file on disk in step with the user's choice.
 * State lives in two files, the entry and a marker meaning "turned off by the user", whose paths
 * are worked out anew for each operation. Turning on writes the entry and then drops the marker;
 * turning off leaves that to a shared helper; repair runs the same install step, but backs off
 * when the marker exists.
 */
#include "platform/freedesktop/xdg_autostart.h"

#include "platform/atomic_file.h"
#include "platform/launch_agent_files.h"
#include "platform/paths.h"
#include "platform/session_services.h"

#include <sstream>

namespace morvessa::platform::freedesktop {
namespace {

namespace fs = std::filesystem;

// The program's path as one argument of an Exec key: quoted for the Exec rules, then
// escaped as a desktop-entry string, with "%" doubled so it is no field code.
std::string exec_argument(std::string_view path) {
    std::string out = "\"";
    for (char c : path) {
        // Two layers of escaping add up here. A "$" is written as \\$, which string unescaping
        // turns into \$ and Exec unquoting into $; one backslash is written as four, read as two,
        // then as one.
        switch (c) {
        case '"':
        case '`':
        case '$':
            out += "\\\\";
            out += c;
            break;
        case '\\':
            out += "\\\\\\\\";
            break;
        case '%':
            out += "%%";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

std::string exec_line(std::string_view executable) {
    return "Exec=" + exec_argument(executable) + " --background";
}

} // namespace

Result<std::string> autostart_entry(std::string_view executable) {
    // The empty test must come first, since front() on an empty view is undefined. A relative path
    // is refused too.
    if (executable.empty() || executable.front() != '/')
        return fail("Автозапуск доступен в установленном приложении");
    // The unsigned type matters: as signed chars, the bytes of non-ASCII UTF-8 letters would be
    // negative and fail the < 0x20 test.
    for (unsigned char c : executable)
        if (c < 0x20 || c == 0x7F)
            return fail("Автозапуск недоступен: в пути к программе есть управляющие символы");
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Morvessa\n" +
           exec_line(executable) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

// One disabling key in the main group is enough, whatever other lines say. Text without such a
// key, even empty text, counts as active.
bool autostart_entry_active(std::string_view entry) {
    std::istringstream in{std::string(entry)};
    std::string line;
    bool in_main_group = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // Keys of other groups must not count, so a later group header switches the check off
            // again.
            in_main_group = line == "[Desktop Entry]";
            continue;
        }
        if (!in_main_group)
            continue;
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // An all-blank string comes out empty: the first erase clears it, and npos + 1 wraps to 0
        // in the second.
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(" \t"));
            s.erase(s.find_last_not_of(" \t") + 1);
            return s;
        };
        std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        if ((key == "Hidden" && value == "true") ||
            (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return false;
    }
    return true;
}

Result<XdgAutostart::Paths> XdgAutostart::paths() const {
    auto config = config_dir();
    auto support = support_dir();
    if (!config || !support)
        return fail(no_home_message);
    return Paths{*config / "autostart" / (std::string(agent_label) + ".desktop"),
                 *support / marker_name};
}

Result<void> XdgAutostart::install() const {
    auto entry = autostart_entry(executable_.string());
    if (!entry)
        return std::move(entry).take_error();
    auto where = paths();
    if (!where)
        return std::move(where).take_error();
    // The entry goes first: if writing fails, the marker is still there and the user's "off"
    // stands. The error_code overload below keeps a failed removal from throwing.
    if (auto written = write_file_atomic(where->entry, *entry, 0644); !written)
        return written;
    std::error_code ec;
    fs::remove(where->marker, ec);
    return {};
}

Result<bool> XdgAutostart::launch_at_login_enabled() {
    auto where = paths();
    if (!where)
        return std::move(where).take_error();
    if (!exists_at_all(where->entry))
        return false;
    // An entry that exists but cannot be read is reported as off, not as an error.
    auto text = read_file(where->entry);
    return text && autostart_entry_active(*text);
}

Result<bool> XdgAutostart::set_launch_at_login(bool enabled) {
    if (enabled) {
        if (auto installed = install(); !installed)
            return std::move(installed).take_error();
        // The answer is read back from disk instead of assumed from the request.
        return launch_at_login_enabled();
    }
    auto where = paths();
    if (!where)
        return std::move(where).take_error();
    if (auto off = remember_turned_off(where->marker, where->entry); !off)
        return std::move(off).take_error();
    return launch_at_login_enabled();
}

void XdgAutostart::repair() {
    auto where = paths();
    if (!where || exists_at_all(where->marker))
        return;
    // An entry for another copy of the program, or one the session turned off, is
    // written again.
    auto text = read_file(where->entry);
    // The newlines on both sides demand the whole line, so the same command with further arguments
    // does not match. An unreadable or missing entry also falls through to install.
    if (text && text->find("\n" + exec_line(executable_.string()) + "\n") != std::string::npos &&
        autostart_entry_active(*text))
        return;
    (void)install();
}

} // namespace morvessa::platform::freedesktop

namespace morvessa::platform {

std::unique_ptr<LaunchAgent> create_launch_agent(const std::filesystem::path& executable) {
    return std::make_unique<freedesktop::XdgAutostart>(executable);
}

} // namespace morvessa::platform
