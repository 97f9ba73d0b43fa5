/*
 * Runs launch at login through a property list in the home folder and the launchctl tool.
 * Switching on writes the list and registers it with launchd; switching off unloads the service,
 * writes the marker and deletes the list. At start, repair weighs the marker, the list's text and
 * launchd's answer, and goes through install again if needed. The state lives in those files and
 * in launchd, so it is read anew on each question.
 */
#include "platform/launchd/launchd_agent.h"

#include "platform/atomic_file.h"
#include "platform/launch_agent_files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace morvessa::platform::launchd {
namespace {

namespace fs = std::filesystem;

// A raw & or < in the bundle path would break the XML. Working byte by byte is fine for UTF-8,
// whose multi-byte characters contain no ASCII bytes.
std::string escape_plist(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

Result<void> create_folder(const fs::path& folder) {
    // A folder that already exists is no error, so the error code is tested and not the return
    // value.
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return fail(ec.message());
    return {};
}

} // namespace

// Starts the bundle through open: -g leaves it in the background, and what follows --args reaches
// the program itself. repair searches the installed file for "/usr/bin/open" and "--background",
// so a change to either here must be made there as well.
std::string launch_agent_plist(std::string_view bundle_path) {
    std::string path = escape_plist(utf8_lossy(bundle_path));
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\"><dict>\n"
                       "<key>Label</key><string>") +
           agent_label +
           "</string>\n"
           "<key>ProgramArguments</key><array>\n"
           "  <string>/usr/bin/open</string><string>-g</string><string>" +
           path +
           "</string>\n"
           "  <string>--args</string><string>--background</string>\n"
           "</array>\n"
           "<key>RunAtLoad</key><true/>\n"
           "<key>ProcessType</key><string>Interactive</string>\n"
           "<key>LimitLoadToSessionType</key><string>Aqua</string>\n"
           "</dict></plist>\n";
}

Result<LaunchdAgent::Paths> LaunchdAgent::paths() const {
    auto home = home_dir();
    if (!home)
        return fail(no_home_message);
    return Paths{*home / "Library" / "LaunchAgents" / (std::string(agent_label) + ".plist"),
                 *home / "Library" / "Application Support" / "Morvessa" / marker_name};
}

Result<std::string> LaunchdAgent::launch_domain() const {
    auto home = home_dir();
    if (!home)
        return fail(no_home_message);
    // The session belongs to whoever owns the home folder, which is not always the
    // process's own user.
    struct stat st {};
    if (::stat(home->c_str(), &st) != 0)
        return fail(std::string("Не удалось определить пользователя: ") + std::strerror(errno));
    // For user id 501 this gives "gui/501", and service_target adds the label:
    // "gui/501/com.morvessa.background".
    return "gui/" + std::to_string(st.st_uid);
}

Result<std::string> LaunchdAgent::service_target() const {
    auto domain = launch_domain();
    if (!domain)
        return domain;
    return *domain + "/" + agent_label;
}

// Fails only when the tool could not be run. A nonzero exit still arrives as a successful Result,
// so callers that care must look at exit_code.
Result<ProcessOutput> LaunchdAgent::launchctl(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{setup_.launchctl};
    argv.insert(argv.end(), args.begin(), args.end());
    auto run = run_process({argv, "", std::nullopt, {}});
    if (!run)
        return fail("Не удалось запустить launchctl: " + run.error());
    return run;
}

// launchctl print exits with 0 only for a service launchd knows, so the exit code is the answer
// and the printed text is not needed.
Result<bool> LaunchdAgent::loaded() const {
    auto target = service_target();
    if (!target)
        return std::move(target).take_error();
    auto print = launchctl({"print", *target});
    if (!print)
        return std::move(print).take_error();
    return print->exit_code == 0;
}

Result<void> LaunchdAgent::install() const {
    std::optional<fs::path> bundle;
    // Climbs from the executable to the nearest .app folder: from Morvessa.app/Contents/MacOS/x it
    // takes three steps up.
    for (fs::path at = setup_.executable; !at.empty(); at = at.parent_path()) {
        if (at.extension() == ".app") {
            bundle = at;
            break;
        }
        // The root is its own parent, and without this check the loop would never end there.
        if (at == at.parent_path())
            break;
    }
    if (!bundle)
        return fail("Автозапуск доступен в установленном приложении");

    std::string bundle_path;
    // The copy in the applications folder is preferred even when another one is running, so the
    // location check below applies only when that copy is absent.
    if (exists_at_all(setup_.applications_copy)) {
        bundle_path = setup_.applications_copy.string();
    } else {
        bundle_path = bundle->string();
        // A translocated or mounted copy disappears after the next login.
        if (bundle_path.find("/AppTranslocation/") != std::string::npos ||
            bundle_path.rfind("/Volumes/", 0) == 0)
            return fail("Сначала перенесите Morvessa в папку «Программы»");
    }

    auto where = paths();
    if (!where)
        return std::move(where).take_error();
    if (auto made = create_folder(where->agent.parent_path()); !made)
        return made;
    // The list must be on disk before bootstrap, which is given its path.
    if (auto written = write_file_atomic(where->agent, launch_agent_plist(bundle_path), 0644);
        !written)
        return written;
    auto domain = launch_domain();
    if (!domain)
        return std::move(domain).take_error();
    // An already loaded service is removed first, since bootstrap refuses a label that is in use.
    // The result is ignored because having nothing to remove is normal.
    std::string target = *domain + "/" + agent_label;
    (void)launchctl({"bootout", target});
    auto bootstrap = launchctl({"bootstrap", *domain, where->agent.string()});
    if (!bootstrap)
        return std::move(bootstrap).take_error();
    if (bootstrap->exit_code != 0)
        return fail("macOS не зарегистрировала автозапуск: " +
                    std::string(trim_ascii_space(bootstrap->err)));
    (void)launchctl({"enable", target});
    // The marker goes last, after registration has succeeded, so a failed install leaves an
    // earlier "off" in force.
    std::error_code ec;
    fs::remove(where->marker, ec);
    return {};
}

Result<bool> LaunchdAgent::launch_at_login_enabled() {
    auto where = paths();
    if (!where)
        return std::move(where).take_error();
    // Both are required: the file, without which the agent would not return at the next login, and
    // the loaded service.
    if (!exists_at_all(where->agent))
        return false;
    return loaded();
}

Result<bool> LaunchdAgent::set_launch_at_login(bool enabled) {
    if (enabled) {
        if (auto installed = install(); !installed)
            return std::move(installed).take_error();
        // Answers from the state found afterwards and does not simply repeat the request.
        return launch_at_login_enabled();
    }
    auto where = paths();
    if (!where)
        return std::move(where).take_error();
    if (auto made = create_folder(where->marker.parent_path()); !made)
        return std::move(made).take_error();
    auto target = service_target();
    if (!target)
        return std::move(target).take_error();
    (void)launchctl({"bootout", *target});
    // Once the marker exists repair does nothing, so stopping between the two file steps cannot
    // bring the agent back.
    if (auto off = remember_turned_off(where->marker, where->agent); !off)
        return std::move(off).take_error();
    return launch_at_login_enabled();
}

// Leaves things alone if the marker exists or the home folder is unknown. Otherwise it installs
// again unless the file has both expected strings and the service is loaded. Errors from install
// are dropped, for example when the program runs outside a bundle.
void LaunchdAgent::repair() {
    auto where = paths();
    if (!where || exists_at_all(where->marker))
        return;
    auto text = read_file(where->agent);
    if (text && text->find("/usr/bin/open") != std::string::npos &&
        text->find("--background") != std::string::npos) {
        auto is_loaded = loaded();
        // A query that fails counts as not loaded and leads to a new install.
        if (is_loaded && *is_loaded)
            return;
    }
    (void)install();
}

} // namespace morvessa::platform::launchd
