#pragma once

#include <gtk/gtk.h>
#include <string>

namespace morvessa::platform::gtk {

// The one top-level window. The page draws its own title bar, so the window is client-side
// decorated without a title bar of its own; its close, minimise and maximise buttons sit
// in the top-left corner over the page, where the page leaves room for them. Closing
// only hides the window.
class MainWindow {
public:
    struct Spec {
        std::string title;
        int width, height, min_width, min_height;
    };

    MainWindow(GtkApplication* application, GtkWidget* content, const Spec& spec);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void show();
    void present(bool unminimize);
    void begin_move_drag();
    void toggle_maximized();

private:
    static gboolean on_delete(GtkWidget* widget, GdkEvent*, gpointer);
    static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
    GtkWidget* window_buttons();

    GtkWidget* window_ = nullptr;
    // The page asks for a move after WebKit saw the press; the press itself is kept here.
    double press_x_ = 0, press_y_ = 0;
    guint32 press_time_ = 0;
    guint press_button_ = 0;
};

} // namespace morvessa::platform::gtk
