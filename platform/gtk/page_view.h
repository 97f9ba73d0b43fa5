#pragma once

#include "platform/gtk/page_origin.h"
#include "platform/shell.h"

#include <gtk/gtk.h>
#include <string>
#include <utility>
#include <vector>
#include <webkit2/webkit2.h>

namespace morvessa::platform::gtk {

// The web view hosting the page: the page's own scheme, the `invoke` channel with replies,
// event delivery (held back until the page's bridge is ready), and the messages of the
// page's title bar.
class PageView {
public:
    struct Options {
        std::string scheme;
        bool automation = false;
        // Off composites on the CPU (see acceleration.h); on keeps WebKit's default.
        bool hardware_acceleration = true;
    };
    struct Hooks {
        decltype(ShellHooks::invoke) invoke;
        decltype(ShellHooks::serve) serve;
        std::function<void(const std::string&)> window_message;
    };

    PageView(const Options& options, Hooks hooks);
    PageView(const PageView&) = delete;
    PageView& operator=(const PageView&) = delete;

    GtkWidget* widget() const { return GTK_WIDGET(view_); }
    void load(const std::string& url);
    // Delivers `event` with its JSON payload text to the page's listeners.
    void deliver(const std::string& event, const std::string& payload);
    // Lets WebKitWebDriver drive this view; `on_close` runs when the session closes it.
    void allow_automation(const std::string& name, std::function<void()> on_close);

private:
    static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
    static gboolean on_invoke(WebKitUserContentManager*, JSCValue* message,
                              WebKitScriptMessageReply* reply, gpointer self);
    static void on_ready(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
    static void on_window_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                  gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    void send(const std::string& event, const std::string& payload);

    Hooks hooks_;
    PageOrigin origin_;
    WebKitWebContext* context_ = nullptr;
    WebKitWebView* view_ = nullptr;
    bool page_ready_ = false;
    std::vector<std::pair<std::string, std::string>> held_events_;
    std::function<void()> on_automation_close_;
};

} // namespace morvessa::platform::gtk
