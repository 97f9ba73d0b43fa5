#pragma once

#include <functional>
#include <gtk/gtk.h>
#include <string>

namespace morvessa::platform::gtk {

// The one top-level window. The page draws its own title bar, so the window is client-side
// decorated without a title bar of its own; its close, minimise and maximise buttons sit
// over the page's title bar on the side and in the order the desktop's decoration layout
// asks for, and the page leaves room for them there. Closing only hides the window.
class MainWindow {
public:
    struct Spec {
        std::string title;
        int width, height, min_width, min_height;
    };

    // What the page shows that the window's own parts follow: its language (the buttons'
    // tooltips), its theme (GTK's dark preference, so the frame matches) and whether a modal
    // dialog is open (the buttons are then inert).
    struct Chrome {
        bool english = false;
        bool dark = false;
        bool modal = false;
    };
    // Told where the buttons went: the side (`at_end`) and the width they take.
    using ButtonsPlaced = std::function<void(bool at_end, int width)>;

    MainWindow(GtkApplication* application, GtkWidget* content, const Spec& spec,
               ButtonsPlaced on_buttons_placed);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void show();
    void present(bool unminimize);
    void begin_move_drag();
    void toggle_maximized();
    void set_chrome(const Chrome& chrome);
    // Tells `on_buttons_placed` again, for a page that has just loaded.
    void report_buttons();

private:
    static gboolean on_delete(GtkWidget* widget, GdkEvent*, gpointer);
    static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
    static void on_button_clicked(GtkButton* button, gpointer self);
    static void on_layout_changed(GObject*, GParamSpec*, gpointer self);
    void arrange_buttons();
    void apply_chrome();

    GtkWidget* window_ = nullptr;
    GtkWidget* buttons_ = nullptr;
    gulong layout_handler_ = 0;
    Chrome chrome_;
    ButtonsPlaced on_buttons_placed_;
    bool buttons_at_end_ = false;
    int buttons_width_ = 0;
    // The page asks for a move after WebKit saw the press; the press itself is kept here.
    double press_x_ = 0, press_y_ = 0;
    guint32 press_time_ = 0;
    guint press_button_ = 0;
};

} // namespace morvessa::platform::gtk
