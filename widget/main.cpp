// MorvessaTodayWidget: the day at a glance on the desktop, from the snapshot the program
// leaves in the folder it shares with the widget.

#include "widget/texts.h"
#include "widget/today_window.h"

#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using morvessa::widget::TodayWindow;

std::vector<std::string> preferred_languages() {
    std::vector<std::string> languages;
    for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name)
        languages.emplace_back(*name);
    return languages;
}

void on_activate(GtkApplication* application, gpointer data) {
    // A second start shows the card that is already there.
    auto& window = *static_cast<std::unique_ptr<TodayWindow>*>(data);
    if (!window) {
        const auto& texts = morvessa::widget::texts_for(preferred_languages());
        g_set_application_name(texts.display_name);
        window = std::make_unique<TodayWindow>(application, texts);
    }
    window->present();
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<TodayWindow> window;
    GtkApplication* application =
        gtk_application_new("com.morvessa.app.today", G_APPLICATION_DEFAULT_FLAGS);
    g_signal_connect(application, "activate", G_CALLBACK(on_activate), &window);
    int status = g_application_run(G_APPLICATION(application), argc, argv);
    window.reset();
    g_object_unref(application);
    return status;
}
