/*
 * Puts the card in a desktop window and keeps it current. load is the hub: it makes an entry for
 * the present moment, hands it to the view, then arms refresh_ for the next load and, if there is
 * data, elapsed_ for the next change of the age line. The listener's callback runs load too, while
 * elapsed_ rearms itself after each redraw. Once the window is destroyed, closed_ makes these
 * callbacks return before they touch a widget.
 */
#include "widget/today_window.h"

#include "widget/companion_snapshot.h"

namespace morvessa::widget {
namespace {

// Also used by place to work out the left edge, so the two must agree.
constexpr int width = 320;
constexpr int height = 164;
constexpr int screen_margin = 24;

} // namespace

double now_seconds() {
    // Microseconds since the Unix epoch become seconds with a fraction. It has to be wall-clock
    // time, since the timers and the snapshot's times are compared with it.
    return static_cast<double>(g_get_real_time()) / 1e6;
}

// The flags are declared after the timers and so initialised later; this is fine because the
// timers stay unarmed until load runs at the end of the body.
TodayWindow::TodayWindow(GtkApplication* application, const Texts& texts)
    : texts_(texts), window_(gtk_application_window_new(application)), view_(texts),
      refresh_([this] { load(); }), elapsed_([this] {
          if (closed_)
              return;
          double now = now_seconds();
          view_.update_elapsed(now);
          // Without data the chain of redraws stops here, and load starts it again when a snapshot
          // appears.
          if (has_data_)
              elapsed_.set(elapsed_text_changes(updated_at_, now));
      }),
      listener_([this] { load(); }) {
    install_style();
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_title(window, texts.display_name);
    gtk_window_set_default_size(window, width, height);
    gtk_window_set_resizable(window, FALSE);
    // A desktop card: no frame, below other windows, on every workspace, not in the task
    // list.
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_keep_below(window, TRUE);
    gtk_window_stick(window);
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);

    // With a compositor the card's corners are rounded over the desktop; without one the
    // window keeps the theme's plain background.
    GdkScreen* screen = gtk_widget_get_screen(window_);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen);
        visual != nullptr && gdk_screen_is_composited(screen)) {
        // A visual must be set before the window is realized, so this comes ahead of present.
        gtk_widget_set_visual(window_, visual);
        gtk_widget_set_app_paintable(window_, TRUE);
        gtk_style_context_add_class(gtk_widget_get_style_context(window_), "today-transparent");
    }

    gtk_widget_add_events(window_, GDK_BUTTON_PRESS_MASK);
    // The handlers keep a bare pointer to this object, so it must outlive the window.
    g_signal_connect(window_, "button-press-event", G_CALLBACK(on_button), this);
    // The view's widgets go with the window; timers that fire before the program ends
    // must not touch them.
    g_signal_connect_swapped(window_, "destroy",
                             G_CALLBACK(+[](TodayWindow* self) { self->closed_ = true; }), this);
    gtk_container_add(GTK_CONTAINER(window_), view_.widget());
    place();
    load();
}

void TodayWindow::present() {
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
}

void TodayWindow::load() {
    if (closed_)
        return;
    TodayEntry entry = current_entry(now_seconds());
    view_.show(entry);
    has_data_ = entry.snapshot.has_value();
    if (has_data_) {
        updated_at_ = entry.snapshot->updated_at;
        elapsed_.set(elapsed_text_changes(updated_at_, entry.date));
    }
    // Armed with or without data, so an empty card also looks for a snapshot again.
    refresh_.set(refresh_moment(entry));
}

void TodayWindow::place() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // Some displays report no primary monitor; the first one then serves, and with none at all the
    // position is left to the window manager.
    if (monitor == nullptr)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr)
        return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    // Coordinates span all monitors, hence area.x: a work area at x 1920, 1920 wide, puts the card
    // at 3496.
    gtk_window_move(GTK_WINDOW(window_), area.x + area.width - width - screen_margin,
                    area.y + screen_margin);
}

gboolean TodayWindow::on_button(GtkWidget* widget, GdkEventButton* event, gpointer self) {
    auto* today = static_cast<TodayWindow*>(self);
    // A double click also sends a GDK_2BUTTON_PRESS event, which must not start a second drag or
    // menu.
    if (event->type != GDK_BUTTON_PRESS)
        return FALSE;
    if (event->button == GDK_BUTTON_PRIMARY) {
        gtk_window_begin_move_drag(GTK_WINDOW(widget), static_cast<int>(event->button),
                                   static_cast<int>(event->x_root), static_cast<int>(event->y_root),
                                   event->time);
        return TRUE;
    }
    if (event->button == GDK_BUTTON_SECONDARY) {
        // Without a frame, the menu is the way to close the card.
        GtkWidget* menu = gtk_menu_new();
        GtkWidget* close = gtk_menu_item_new_with_label(today->texts_.close);
        // The swapped connection passes the window, not the menu item, to gtk_widget_destroy; that
        // in turn sets closed_.
        g_signal_connect_swapped(close, "activate", G_CALLBACK(gtk_widget_destroy), widget);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), close);
        gtk_widget_show_all(menu);
        gtk_menu_attach_to_widget(GTK_MENU(menu), widget, nullptr);
        gtk_menu_popup_at_pointer(GTK_MENU(menu), reinterpret_cast<GdkEvent*>(event));
        return TRUE;
    }
    return FALSE;
}

} // namespace morvessa::widget
