/*
 * Runs the program as a single-instance GTK application and joins the page, its window and the
 * program's hooks. run_shell starts GTK and hands over to Shell::run, which blocks in the main
 * loop. Every launch arrives as a command line: the first calls the setup hook with the shell,
 * later ones pass on links or show the window. Messages from the page come back through
 * window_message, and events for it leave through emit. GTK objects belong to the main thread, so
 * calls that may come from elsewhere go through run_on_main.
 */
#include "platform/gtk/acceleration.h"
#include "platform/gtk/main_window.h"
#include "platform/gtk/page_bridge_script.h"
#include "platform/gtk/page_view.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <gtk/gtk.h>
#include <memory>
#include <string_view>
#include <webkit2/webkit2.h>

namespace morvessa::platform::gtk {
namespace {

// Blocking work (downloads, processes, waits for the notification server) runs here.
constexpr unsigned blocking_threads = 8;

// The trailing space is part of the prefix: what follows it goes to read_chrome as JSON text.
constexpr std::string_view chrome_prefix = "chrome ";

// The page's report of what the window's parts follow; anything unreadable counts as false.
MainWindow::Chrome read_chrome(std::string_view text) {
    // With exceptions turned off, bad text parses to a discarded value, for which is_object() is
    // false, so each flag comes out false.
    auto state = nlohmann::json::parse(text, nullptr, false);
    auto flag = [&state](const char* key) {
        return state.is_object() && state.contains(key) && state[key].is_boolean() &&
               state[key].get<bool>();
    };
    // Filled by position: the order must stay that of the fields in MainWindow::Chrome.
    return {flag("english"), flag("dark"), flag("modal")};
}

// Signal handlers and queued work hold a bare pointer to this object, which works because
// run_shell never deletes it. page_ and window_ have no lock and are for the main thread.
class Shell final : public App {
public:
    Shell(const ShellConfig& config, ShellHooks hooks, std::vector<std::string> args,
          bool hardware_acceleration)
        : config_(config), hooks_(std::move(hooks)), args_(std::move(args)),
          hardware_acceleration_(hardware_acceleration) {}

    int run() {
        // With this flag GApplication sends a later launch's arguments to the primary instance,
        // where they raise "command-line"; the first launch gets the same signal for its own.
        application_ =
            gtk_application_new(config_.application_id.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE);
        g_signal_connect(application_, "startup", G_CALLBACK(on_startup), this);
        g_signal_connect(application_, "command-line", G_CALLBACK(on_command_line), this);
        // args_ holds no program name, so one goes in front. The other pointers lead into args_'s
        // own strings, which must not change while the loop runs.
        std::vector<char*> argv{const_cast<char*>("morvessa")};
        for (auto& a : args_)
            argv.push_back(a.data());
        int status = g_application_run(G_APPLICATION(application_), static_cast<int>(argv.size()),
                                       argv.data());
        window_exists_ = false;
        // Releasing the application gives up its bus name, so a restarted program becomes
        // the primary instance instead of handing its command line to this one.
        g_object_unref(application_);
        // quit_now tests this pointer, so a late request to quit does nothing.
        application_ = nullptr;
        if (restart_requested_)
            (void)spawn_detached(restart_command());
        return status;
    }

    // Returns true once the event is queued, not once the page has it. The payload is turned into
    // text before the call returns, so the caller's object need not outlive it.
    bool emit(const std::string& event, const nlohmann::json& payload) override {
        if (!window_exists_)
            return false;
        run_on_main([this, event, text = payload.dump()] {
            if (page_)
                page_->deliver(event, text);
        });
        return true;
    }

    Result<void> create_main_window(bool visible) override {
        if (window_)
            return fail("the main window exists already");
        // The page comes first: the window takes its widget, and MainWindow's constructor already
        // calls the callback below, which uses page_. Three buttons at the end give
        // {"atEnd":true,"width":88}.
        page_ = std::make_unique<PageView>(
            PageView::Options{config_.scheme, config_.automation, hardware_acceleration_},
            PageView::Hooks{hooks_.invoke, hooks_.serve,
                            [this](const std::string& message) { window_message(message); }});
        window_ = std::make_unique<MainWindow>(
            application_, page_->widget(),
            MainWindow::Spec{config_.title, config_.width, config_.height, config_.min_width,
                             config_.min_height},
            [this](bool at_end, int width) {
                page_->deliver(window_buttons_event,
                               nlohmann::json{{"atEnd", at_end}, {"width", width}}.dump());
            });
        if (config_.automation)
            page_->allow_automation(config_.title, [this] { quit(); });
        // Loading starts once window_ is set, since window_message drops whatever arrives before
        // that, including the page's request for the button positions.
        page_->load(config_.page_url);
        window_exists_ = true;
        if (visible)
            window_->show();
        return {};
    }

    bool main_window_exists() override { return window_exists_; }

    void show_main_window(bool unminimize) override {
        run_on_main([this, unminimize] {
            if (window_)
                window_->present(unminimize);
        });
    }

    // GLib carries only a pointer, so the work moves to the heap and the last callback deletes it.
    // Called on the thread that is running the loop, the work runs at once, before this returns;
    // from another thread it waits for the loop.
    void run_on_main(std::function<void()> work) override {
        auto* job = new std::function<void()>(std::move(work));
        g_main_context_invoke_full(
            nullptr, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                // Removes the source after one run; otherwise the loop would repeat the work.
                return G_SOURCE_REMOVE;
            },
            job, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    }

    void spawn_blocking(std::function<void()> work) override { pool_.post(std::move(work)); }

    const std::vector<std::string>& arguments() const override { return args_; }

    void restart() override {
        run_on_main([this] {
            // Only noted here: run() starts the new process after the loop has ended and the
            // application is released.
            restart_requested_ = true;
            quit_now();
        });
    }

    void quit() override {
        run_on_main([this] { quit_now(); });
    }

private:
    static void on_startup(GApplication* app, gpointer self) {
        auto* shell = static_cast<Shell*>(self);
        GSimpleAction* quit = g_simple_action_new("quit", nullptr);
        g_signal_connect(quit, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer s) {
                             static_cast<Shell*>(s)->quit_now();
                         }),
                         shell);
        g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(quit));
        // The action map keeps its own reference. Actions of the application are addressed with
        // the prefix "app.", hence "app.quit" below.
        g_object_unref(quit);
        const char* accels[] = {"<Primary>q", nullptr};
        gtk_application_set_accels_for_action(GTK_APPLICATION(app), "app.quit", accels);
    }

    // The first launch runs set-up; a later launch of the program (the desktop's way of
    // reopening it) shows the window, or hands over the links it was given.
    static int on_command_line(GApplication*, GApplicationCommandLine* command_line,
                               gpointer self) {
        auto* shell = static_cast<Shell*>(self);
        int argc = 0;
        gchar** argv = g_application_command_line_get_arguments(command_line, &argc);
        // Skips the program name: {"morvessa", "a.txt"} gives {"a.txt"}. With argc 0 both ends are
        // equal and the list is empty.
        std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
        g_strfreev(argv);
        // The directory of the launching process, which for a later launch can differ from this
        // one's; relative paths are resolved against it.
        const char* cwd = g_application_command_line_get_cwd(command_line);
        if (!shell->started_) {
            // Set before the hook runs, so set-up is tried once even if it fails. A failure is
            // printed on the launching process's terminal and gives it exit status 1.
            shell->started_ = true;
            if (auto ready = shell->hooks_.setup(*shell); !ready) {
                g_application_command_line_printerr(command_line, "%s\n", ready.error().c_str());
                return 1;
            }
            shell->hand_over_urls(args, cwd);
            return 0;
        }
        // No arguments show the window; "--background" alone leaves it as it is. Links go to the
        // hook, which then decides; without a hook they count as not handed over and the window is
        // shown.
        if (!shell->hand_over_urls(args, cwd) &&
            std::find(args.begin(), args.end(), "--background") == args.end())
            shell->show_main_window(false);
        return 0;
    }

    // Arguments that are not options are links (with a scheme) or paths of files.
    bool hand_over_urls(const std::vector<std::string>& args, const char* cwd) {
        std::vector<std::string> urls;
        for (const auto& arg : args) {
            if (arg.starts_with("-"))
                continue;
            if (g_uri_peek_scheme(arg.c_str()) != nullptr) {
                urls.push_back(arg);
                continue;
            }
            GFile* file = g_file_new_for_commandline_arg_and_cwd(arg.c_str(), cwd);
            gchar* uri = g_file_get_uri(file);
            urls.emplace_back(uri);
            g_free(uri);
            g_object_unref(file);
        }
        if (urls.empty() || !hooks_.opened)
            return false;
        hooks_.opened(urls);
        return true;
    }

    // Acts on the words the bridge script posts; an unknown word is ignored.
    void window_message(const std::string& message) {
        if (!window_)
            return;
        if (message == "drag")
            window_->begin_move_drag();
        else if (message == "toggle-maximize")
            window_->toggle_maximized();
        else if (message == "buttons")
            window_->report_buttons();
        else if (message.starts_with(chrome_prefix))
            window_->set_chrome(read_chrome(message.substr(chrome_prefix.size())));
    }

    void quit_now() {
        if (application_)
            g_application_quit(G_APPLICATION(application_));
    }

    std::vector<std::string> restart_command() const {
        std::vector<std::string> command{executable_path().string()};
        command.insert(command.end(), args_.begin(), args_.end());
        return command;
    }

    ShellConfig config_;
    ShellHooks hooks_;
    // Without the program name; restart_command puts the executable's path in front, so a
    // restarted program gets the same options.
    std::vector<std::string> args_;
    bool hardware_acceleration_;
    GtkApplication* application_ = nullptr;
    std::unique_ptr<PageView> page_;
    std::unique_ptr<MainWindow> window_;
    // Atomic so that emit can test it on the calling thread. It turns true only after page_ and
    // window_ are built, and false when the loop ends.
    std::atomic<bool> window_exists_{false};
    bool started_ = false;
    bool restart_requested_ = false;
    ThreadPool pool_{blocking_threads};
};

} // namespace
} // namespace morvessa::platform::gtk

namespace morvessa::platform {

Result<int> run_shell(const ShellConfig& config, ShellHooks hooks, std::vector<std::string> argv) {
    // Decided before GTK opens the display, since the choice tunes how GTK sets it up.
    bool hardware_acceleration = gtk::acceleration_for_start().hardware;
    // Reports a missing display by returning false, where gtk_init would end the process.
    if (!gtk_init_check(nullptr, nullptr))
        return fail("нет подключения к дисплею (переменная DISPLAY или WAYLAND_DISPLAY)");
    // Threads of the pool and the notification worker may still hold the handle when the
    // loop ends; the process ends right after, so the shell is never torn down.
    auto* shell = new gtk::Shell(config, std::move(hooks), std::move(argv), hardware_acceleration);
    return shell->run();
}

} // namespace morvessa::platform
