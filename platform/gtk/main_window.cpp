/*
 * Builds the program's window around the page's widget and keeps its floating buttons in step with
 * the desktop and the page. arrange_buttons rebuilds the buttons from GTK's decoration layout, at
 * construction and whenever that setting changes, then reports their side and width through the
 * callback. set_chrome stores what the page shows, and apply_chrome puts it on whatever buttons
 * exist. Mouse presses are recorded as they reach the content, so that a move the page asks for
 * later can start from the last one.
 */
#include "platform/gtk/main_window.h"

#include "platform/activation_token.h"
#include "platform/gtk/decoration_layout.h"
#include "platform/paths.h"

#include <string>

namespace morvessa::platform::gtk {
namespace {

// The 12 px buttons, their 4 px side margins and the box's 14 px side margins are the figures
// buttons_width adds up, so change them together. The close, minimize and maximize classes are the
// names in button_kinds.
constexpr const char* window_css = R"CSS(
.morvessa-no-titlebar {
  min-height: 0; padding: 0; margin: 0; border: none; background: none; box-shadow: none;
}
.morvessa-window-buttons { margin: 19px 14px 0 14px; }
.morvessa-window-buttons button {
  min-width: 12px; min-height: 12px; padding: 0; margin: 0 4px;
  border-radius: 50%; border: 1px solid rgba(0, 0, 0, 0.18); box-shadow: none;
  background-image: none; color: rgba(0, 0, 0, 0.6);
}
.morvessa-window-buttons button image { opacity: 0; -gtk-icon-transform: scale(0.6); }
.morvessa-window-buttons button:hover image { opacity: 1; }
.morvessa-window-buttons button:disabled { opacity: 0.35; }
.morvessa-window-buttons button.close { background-color: #ff5f57; }
.morvessa-window-buttons button.minimize { background-color: #febc2e; }
.morvessa-window-buttons button.maximize { background-color: #28c840; }
)CSS";

// The name does several jobs: it is matched against the layout, set as the CSS class, and stored
// on the widget as "kind" to find the action and the tooltip again.
struct ButtonKind {
    const char* name;
    const char* icon;
    const char* tooltip_ru;
    const char* tooltip_en;
};

constexpr ButtonKind button_kinds[] = {
    {"close", "window-close-symbolic", "Закрыть", "Close"},
    {"minimize", "window-minimize-symbolic", "Свернуть", "Minimize"},
    {"maximize", "window-maximize-symbolic", "Развернуть", "Maximize"},
};

// Width the page leaves free for the buttons: each is 12 px wide with 4 px on either side,
// inside the box's 14 px margins.
int buttons_width(std::size_t count) {
    // Three buttons give 3 * 20 + 28 = 88 and one gives 48. With none the margins are dropped too,
    // so the page leaves no gap.
    return count == 0 ? 0 : static_cast<int>(count) * 20 + 28;
}

} // namespace

// Calls on_buttons_placed before it returns, so what that callback uses must exist beforehand.
MainWindow::MainWindow(GtkApplication* application, GtkWidget* content, const Spec& spec,
                       ButtonsPlaced on_buttons_placed)
    : on_buttons_placed_(std::move(on_buttons_placed)) {
    window_ = gtk_application_window_new(application);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_title(window, spec.title.c_str());
    gtk_window_set_default_size(window, spec.width, spec.height);
    gtk_window_set_resizable(window, TRUE);
    gtk_window_set_icon_from_file(window, (resources_dir() / "morvessa.png").c_str(), nullptr);
    // The minimum is set on the content, and GTK keeps the window from shrinking below what its
    // content requests.
    gtk_widget_set_size_request(content, spec.min_width, spec.min_height);

    // An empty title bar widget turns on client-side decorations (shadow and resize edges)
    // without drawing a second bar above the page's own.
    GtkWidget* no_titlebar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(no_titlebar), "morvessa-no-titlebar");
    gtk_widget_show(no_titlebar);
    gtk_window_set_titlebar(window, no_titlebar);

    // The content fills the overlay as its main child; the buttons float above it and take no
    // space from it.
    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(overlay), content);
    buttons_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(buttons_), "morvessa-window-buttons");
    gtk_widget_set_valign(buttons_, GTK_ALIGN_START);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), buttons_);
    gtk_container_add(GTK_CONTAINER(window_), overlay);
    // Shows the contents only. The window itself stays hidden until show() or present().
    gtk_widget_show_all(overlay);

    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), nullptr);
    // The settings object is shared by the whole process and outlives this window, so the
    // handler's id is kept for the destructor.
    layout_handler_ = g_signal_connect(gtk_settings_get_default(), "notify::gtk-decoration-layout",
                                       G_CALLBACK(on_layout_changed), this);
    g_signal_connect(content, "button-press-event", G_CALLBACK(on_button_press), this);

    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, window_css, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window_),
                                              GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen holds its own reference to the provider.
    g_object_unref(css);
    // Comes last because it fills buttons_ and reports the result.
    arrange_buttons();
}

MainWindow::~MainWindow() {
    // Without this, a later change of the layout would call on_layout_changed with a pointer to a
    // destroyed object.
    g_signal_handler_disconnect(gtk_settings_get_default(), layout_handler_);
}

void MainWindow::on_button_clicked(GtkButton* button, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    std::string name = static_cast<const char*>(g_object_get_data(G_OBJECT(button), "kind"));
    // gtk_window_close raises "delete-event", so this button ends in on_delete and hides the
    // window just as the desktop's own close command does.
    if (name == "close")
        gtk_window_close(GTK_WINDOW(window->window_));
    else if (name == "minimize")
        gtk_window_iconify(GTK_WINDOW(window->window_));
    else
        window->toggle_maximized();
}

void MainWindow::on_layout_changed(GObject*, GParamSpec*, gpointer self) {
    static_cast<MainWindow*>(self)->arrange_buttons();
}

void MainWindow::arrange_buttons() {
    gchar* setting = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-decoration-layout", &setting, nullptr);
    // An unset layout is parsed as an empty one. g_object_get returned a copy of the text, which
    // is freed next.
    auto layout = parse_decoration_layout(setting != nullptr ? setting : "");
    g_free(setting);

    gtk_container_foreach(
        GTK_CONTAINER(buttons_), [](GtkWidget* child, gpointer) { gtk_widget_destroy(child); },
        nullptr);
    // The outer loop runs over the layout, so the buttons keep the desktop's order whatever the
    // order of button_kinds.
    for (const auto& name : layout.buttons) {
        for (const auto& kind : button_kinds) {
            if (name != kind.name)
                continue;
            GtkWidget* button = gtk_button_new_from_icon_name(kind.icon, GTK_ICON_SIZE_MENU);
            gtk_style_context_add_class(gtk_widget_get_style_context(button), kind.name);
            // Stored without a copy or a destroy function: the name is a string literal and lives
            // as long as the program.
            g_object_set_data(G_OBJECT(button), "kind", const_cast<char*>(kind.name));
            // Keeps the keyboard focus from moving out of the page to a button.
            gtk_widget_set_can_focus(button, FALSE);
            gtk_widget_set_valign(button, GTK_ALIGN_START);
            g_signal_connect(button, "clicked", G_CALLBACK(on_button_clicked), this);
            gtk_container_add(GTK_CONTAINER(buttons_), button);
        }
    }
    gtk_widget_set_halign(buttons_, layout.at_end ? GTK_ALIGN_END : GTK_ALIGN_START);
    gtk_widget_show_all(buttons_);
    // The new buttons have no tooltips yet; this sets them from the stored chrome_.
    apply_chrome();
    buttons_at_end_ = layout.at_end;
    buttons_width_ = buttons_width(layout.buttons.size());
    report_buttons();
}

void MainWindow::report_buttons() {
    if (on_buttons_placed_)
        on_buttons_placed_(buttons_at_end_, buttons_width_);
}

// The state is kept as well as applied, since arrange_buttons needs it for buttons made later. The
// dark preference is a setting of the whole process, not of this window.
void MainWindow::set_chrome(const Chrome& chrome) {
    chrome_ = chrome;
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                 chrome.dark ? TRUE : FALSE, nullptr);
    apply_chrome();
}

void MainWindow::apply_chrome() {
    // While the page shows a modal dialog the window buttons wait too, as the page does.
    gtk_widget_set_sensitive(buttons_, chrome_.modal ? FALSE : TRUE);
    GList* children = gtk_container_get_children(GTK_CONTAINER(buttons_));
    for (GList* item = children; item != nullptr; item = item->next) {
        std::string name =
            static_cast<const char*>(g_object_get_data(G_OBJECT(item->data), "kind"));
        for (const auto& kind : button_kinds)
            if (name == kind.name)
                gtk_widget_set_tooltip_text(GTK_WIDGET(item->data),
                                            chrome_.english ? kind.tooltip_en : kind.tooltip_ru);
    }
    // Frees the list alone; the widgets in it still belong to the box.
    g_list_free(children);
}

gboolean MainWindow::on_delete(GtkWidget* widget, GdkEvent*, gpointer) {
    // The page keeps running hidden; reopening the program shows it again.
    gtk_widget_hide(widget);
    // TRUE stops GTK's default handling, which would destroy the window and leave window_
    // dangling.
    return TRUE;
}

// Keeps the latest press, whichever button it was, in screen coordinates, as
// gtk_window_begin_move_drag expects them. FALSE lets the press go on to the page.
gboolean MainWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    window->press_x_ = event->x_root;
    window->press_y_ = event->y_root;
    window->press_time_ = event->time;
    window->press_button_ = event->button;
    return FALSE;
}

void MainWindow::show() {
    gtk_widget_show(window_);
}

void MainWindow::present(bool unminimize) {
    // The token is set before gtk_window_present, so that the request to come forward can carry
    // it.
    if (auto token = take_activation_token()) {
        // GTK hands the token to the desktop only for a window that exists on the display.
        gtk_widget_realize(window_);
        gtk_window_set_startup_id(GTK_WINDOW(window_), token->c_str());
    }
    gtk_widget_show(window_);
    if (unminimize)
        gtk_window_deiconify(GTK_WINDOW(window_));
    gtk_window_present(GTK_WINDOW(window_));
}

void MainWindow::begin_move_drag() {
    // GDK numbers buttons from 1, so 0 means no press has been seen and there is nothing to start
    // a move from.
    if (press_button_ == 0)
        return;
    gtk_window_begin_move_drag(GTK_WINDOW(window_), static_cast<gint>(press_button_),
                               static_cast<gint>(press_x_), static_cast<gint>(press_y_),
                               press_time_);
}

void MainWindow::toggle_maximized() {
    GtkWindow* window = GTK_WINDOW(window_);
    // Asks GTK for the current state instead of keeping a flag, because the desktop can maximise
    // the window by itself.
    if (gtk_window_is_maximized(window))
        gtk_window_unmaximize(window);
    else
        gtk_window_maximize(window);
}

} // namespace morvessa::platform::gtk
