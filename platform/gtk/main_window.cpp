#include "platform/gtk/main_window.h"

#include "platform/paths.h"

namespace morvessa::platform::gtk {
namespace {

constexpr const char* window_css = R"CSS(
.morvessa-no-titlebar {
  min-height: 0; padding: 0; margin: 0; border: none; background: none; box-shadow: none;
}
.morvessa-window-buttons { margin: 19px 0 0 14px; }
.morvessa-window-buttons button {
  min-width: 12px; min-height: 12px; padding: 0; margin-right: 8px;
  border-radius: 50%; border: 1px solid rgba(0, 0, 0, 0.18); box-shadow: none;
  background-image: none;
}
.morvessa-window-buttons button.close { background-color: #ff5f57; }
.morvessa-window-buttons button.minimize { background-color: #febc2e; }
.morvessa-window-buttons button.maximize { background-color: #28c840; }
)CSS";

GtkWidget* round_button(const char* style, const char* tooltip, GCallback action,
                        GtkWidget* window) {
    GtkWidget* button = gtk_button_new();
    gtk_style_context_add_class(gtk_widget_get_style_context(button), style);
    gtk_widget_set_tooltip_text(button, tooltip);
    gtk_widget_set_can_focus(button, FALSE);
    gtk_widget_set_valign(button, GTK_ALIGN_START);
    g_signal_connect_swapped(button, "clicked", action, window);
    return button;
}

} // namespace

MainWindow::MainWindow(GtkApplication* application, GtkWidget* content, const Spec& spec) {
    window_ = gtk_application_window_new(application);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_title(window, spec.title.c_str());
    gtk_window_set_default_size(window, spec.width, spec.height);
    gtk_window_set_resizable(window, TRUE);
    gtk_window_set_icon_from_file(window, (resources_dir() / "morvessa.png").c_str(), nullptr);
    gtk_widget_set_size_request(content, spec.min_width, spec.min_height);

    // An empty title bar widget turns on client-side decorations (shadow and resize edges)
    // without drawing a second bar above the page's own.
    GtkWidget* no_titlebar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(no_titlebar), "morvessa-no-titlebar");
    gtk_widget_show(no_titlebar);
    gtk_window_set_titlebar(window, no_titlebar);

    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(overlay), content);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), window_buttons());
    gtk_container_add(GTK_CONTAINER(window_), overlay);
    gtk_widget_show_all(overlay);

    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), nullptr);
    g_signal_connect(content, "button-press-event", G_CALLBACK(on_button_press), this);

    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, window_css, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window_),
                                              GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

GtkWidget* MainWindow::window_buttons() {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(box), "morvessa-window-buttons");
    gtk_widget_set_halign(box, GTK_ALIGN_START);
    gtk_widget_set_valign(box, GTK_ALIGN_START);
    gtk_container_add(GTK_CONTAINER(box),
                      round_button("close", "Закрыть", G_CALLBACK(gtk_window_close), window_));
    gtk_container_add(GTK_CONTAINER(box), round_button("minimize", "Свернуть",
                                                       G_CALLBACK(gtk_window_iconify), window_));
    gtk_container_add(GTK_CONTAINER(box),
                      round_button("maximize", "Развернуть", G_CALLBACK(+[](GtkWindow* w) {
                                       if (gtk_window_is_maximized(w))
                                           gtk_window_unmaximize(w);
                                       else
                                           gtk_window_maximize(w);
                                   }),
                                   window_));
    return box;
}

gboolean MainWindow::on_delete(GtkWidget* widget, GdkEvent*, gpointer) {
    // The page keeps running hidden; reopening the program shows it again.
    gtk_widget_hide(widget);
    return TRUE;
}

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
    gtk_widget_show(window_);
    if (unminimize)
        gtk_window_deiconify(GTK_WINDOW(window_));
    gtk_window_present(GTK_WINDOW(window_));
}

void MainWindow::begin_move_drag() {
    if (press_button_ == 0)
        return;
    gtk_window_begin_move_drag(GTK_WINDOW(window_), static_cast<gint>(press_button_),
                               static_cast<gint>(press_x_), static_cast<gint>(press_y_),
                               press_time_);
}

void MainWindow::toggle_maximized() {
    GtkWindow* window = GTK_WINDOW(window_);
    if (gtk_window_is_maximized(window))
        gtk_window_unmaximize(window);
    else
        gtk_window_maximize(window);
}

} // namespace morvessa::platform::gtk
