#pragma once

// Keeps the window on the page's own origin (<scheme>://localhost): the main frame never
// loads anything else, web and mail links go to the desktop's default application, and
// only the page itself may send commands.

#include <string>
#include <vector>
#include <webkit2/webkit2.h>

namespace morvessa::platform::gtk {

class PageOrigin {
public:
    explicit PageOrigin(const std::string& scheme);

    // "app://localhost/*": where the bridge script is injected.
    const std::string& pattern() const { return pattern_; }
    // A secret the bridge script sends with every message; frames and foreign pages, which
    // never receive the script, cannot send it.
    const std::string& token() const { return token_; }

    // Whether `uri` is a document of the page.
    bool holds(const char* uri) const;
    // Whether a command message may be answered: the view shows the page and the message
    // carries the token.
    bool may_invoke(WebKitWebView* view, JSCValue* message) const;
    // Decides every navigation and new window of `view`, and tells drops on it from the
    // page's own navigations.
    void guard(WebKitWebView* view);

private:
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    static void on_drop(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint,
                        guint, gpointer self);
    bool may_load(const std::string& uri) const;

    std::string origin_;
    std::string pattern_;
    std::string token_;
    std::vector<std::string> dropped_; // what the last drop on the view held
};

} // namespace morvessa::platform::gtk
