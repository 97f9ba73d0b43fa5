#include "platform/gtk/page_origin.h"

#include "platform/process.h"
#include "platform/tools.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/random.h>

namespace morvessa::platform::gtk {
namespace {

std::string random_token() {
    unsigned char bytes[16];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Without the kernel's random source there is no secret to guard the commands with.
        if (n < 0)
            std::abort();
        filled += static_cast<size_t>(n);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token.push_back(digits[b >> 4]);
        token.push_back(digits[b & 15]);
    }
    return token;
}

// The addresses a user follows out of the page: web pages and mail.
bool outside_link(const std::string& uri) {
    auto colon = uri.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = uri.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

} // namespace

PageOrigin::PageOrigin(const std::string& scheme)
    : origin_(scheme + "://localhost"), pattern_(origin_ + "/*"), token_(random_token()) {}

bool PageOrigin::holds(const char* uri) const {
    return uri != nullptr && std::string_view(uri).starts_with(origin_ + "/");
}

bool PageOrigin::may_load(const std::string& uri) const {
    // Frames of the page: the letter's own document, empty frames and previews of files the
    // page fetched itself.
    return holds(uri.c_str()) || uri == "about:blank" || uri == "about:srcdoc" ||
           uri.starts_with("blob:" + origin_ + "/");
}

bool PageOrigin::may_invoke(WebKitWebView* view, JSCValue* message) const {
    if (!holds(webkit_web_view_get_uri(view)) || !jsc_value_is_object(message))
        return false;
    JSCValue* value = jsc_value_object_get_property(message, "token");
    bool matches = false;
    if (jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        matches = text != nullptr && token_ == text;
        g_free(text);
    }
    g_object_unref(value);
    return matches;
}

void PageOrigin::guard(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drop), this);
}

void PageOrigin::on_drop(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint,
                         guint, gpointer self) {
    // WebKit loads a drop the page leaves alone like any other navigation; remembering what
    // was dropped tells it from a navigation the page makes.
    auto* origin = static_cast<PageOrigin*>(self);
    origin->dropped_.clear();
    if (gchar** uris = gtk_selection_data_get_uris(data)) {
        for (gchar** uri = uris; *uri != nullptr; ++uri)
            origin->dropped_.emplace_back(*uri);
        g_strfreev(uris);
    } else if (guchar* text = gtk_selection_data_get_text(data)) {
        origin->dropped_.emplace_back(reinterpret_cast<char*>(text));
        g_free(text);
    }
}

gboolean PageOrigin::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto* origin = static_cast<PageOrigin*>(self);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* requested =
        webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string uri = requested ? requested : "";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && origin->may_load(uri)) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    // Whatever else a frame or a new window would show goes nowhere in this window; what the
    // user followed on purpose opens in the desktop's own application for it.
    auto& dropped = origin->dropped_;
    bool followed = webkit_navigation_action_get_navigation_type(action) ==
                        WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
                    webkit_navigation_action_is_user_gesture(action) ||
                    std::find(dropped.begin(), dropped.end(), uri) != dropped.end();
    dropped.clear();
    if (followed && outside_link(uri))
        (void)spawn_detached({tools().open, uri});
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

} // namespace morvessa::platform::gtk
