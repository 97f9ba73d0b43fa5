/*
 * Builds the card as a tree of GTK widgets: a headline that stays, and under it a content box that
 * is destroyed and rebuilt for every entry. show fills that box with either a hint or the counts,
 * an optional meeting row and the age line. Between entries update_elapsed rewrites just the age
 * line, using the label pointer and the time that show left behind. The CSS classes set here get
 * their look once install_style has added the style sheet to the screen.
 */
#include "widget/today_view.h"

#include <string>

namespace morvessa::widget {
namespace {

// The @theme_ colours come from the current GTK theme, so the card follows it. Class names must
// match the strings given to gtk_style_context_add_class; a mismatch raises no error.
constexpr const char* style_sheet = R"css(
.today-card {
    background-color: @theme_base_color;
    border: 1px solid alpha(@theme_fg_color, 0.12);
    border-radius: 18px;
    padding: 16px 18px 14px 18px;
}
window.today-transparent { background-color: transparent; }
.today-headline { font-weight: 700; font-size: 1.08em; }
.today-counts { font-size: 1.25em; font-weight: 600; }
.today-counts image { color: @theme_selected_bg_color; }
.today-caption { font-size: 0.92em; }
.today-caption2 { font-size: 0.82em; }
.today-secondary { opacity: 0.62; }
)css";

GtkWidget* styled_label(const std::string& text, std::initializer_list<const char*> classes) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    auto* style = gtk_widget_get_style_context(label);
    for (const char* name : classes)
        gtk_style_context_add_class(style, name);
    return label;
}

// Digits of equal width, so counts and times do not jiggle when they change.
void monospaced_digits(GtkWidget* label) {
    PangoAttrList* attributes = pango_attr_list_new();
    // The list takes over the attribute and the label takes its own reference to the list, so only
    // the list's first reference is dropped here.
    pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum=1"));
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
}

// The returned box has a floating reference, which the container it is packed into takes over.
GtkWidget* count_label(const char* icon, long long count, const char* accessible_name) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 5);
    GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_MENU);
    std::string value = std::to_string(count);
    GtkWidget* number = gtk_label_new(value.c_str());
    monospaced_digits(number);
    gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), number, FALSE, FALSE, 0);
    // Read out as "Непрочитанные письма, 4" rather than a bare number beside an image.
    AtkObject* accessible = gtk_widget_get_accessible(box);
    atk_object_set_role(accessible, ATK_ROLE_LABEL);
    atk_object_set_name(accessible, accessible_name);
    atk_object_set_description(accessible, value.c_str());
    atk_object_set_name(gtk_widget_get_accessible(image), "");
    return box;
}

} // namespace

// texts is kept by reference and must outlive the view. root_ is floating until the window adds
// it; from then on the window owns the whole tree.
TodayView::TodayView(const Texts& texts)
    : texts_(texts), root_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 6)) {
    gtk_style_context_add_class(gtk_widget_get_style_context(root_), "today-card");
    gtk_widget_set_halign(root_, GTK_ALIGN_FILL);
    gtk_widget_set_valign(root_, GTK_ALIGN_FILL);
    gtk_box_pack_start(GTK_BOX(root_), styled_label("Morvessa", {"today-headline"}), FALSE, FALSE,
                       0);
    // This covers only the widgets present now, so show has to show each new content box itself.
    gtk_widget_show_all(root_);
}

void TodayView::show(const TodayEntry& entry) {
    // Destroying the box also takes it out of root_ and destroys its children, among them the
    // label elapsed_ points to.
    if (content_ != nullptr)
        gtk_widget_destroy(content_);
    // Cleared before the early return below; otherwise update_elapsed would write to a destroyed
    // label after an entry without data.
    elapsed_ = nullptr;
    content_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_box_pack_start(GTK_BOX(root_), content_, TRUE, TRUE, 0);

    if (!entry.snapshot) {
        gtk_box_pack_start(GTK_BOX(content_),
                           styled_label(texts_.no_data, {"today-caption", "today-secondary"}),
                           FALSE, FALSE, 0);
        gtk_widget_show_all(content_);
        return;
    }
    const auto& snapshot = *entry.snapshot;

    GtkWidget* counts = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_style_context_add_class(gtk_widget_get_style_context(counts), "today-counts");
    gtk_box_pack_start(GTK_BOX(counts),
                       count_label("mail-unread-symbolic", snapshot.unread, texts_.unread_label),
                       FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(counts),
                       count_label("checkbox-checked-symbolic", snapshot.tasks, texts_.tasks_label),
                       FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(content_), counts, FALSE, FALSE, 0);

    // The meeting time and title are dereferenced without a check of their own, so this condition
    // must hold only when both are set.
    if (shows_meeting(entry)) {
        GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 5);
        GtkWidget* time = styled_label(local_time(*snapshot.meeting_at), {"today-caption"});
        monospaced_digits(time);
        // Both classes set font-size, and the later rule in the style sheet wins: the time keeps
        // the caption's 0.92em and takes the bold weight from the headline.
        gtk_style_context_add_class(gtk_widget_get_style_context(time), "today-headline");
        GtkWidget* title = styled_label(*snapshot.meeting, {"today-caption"});
        // The two-line limit needs a label that both wraps and ellipsizes. WORD_CHAR lets a single
        // word longer than the line break as well.
        gtk_label_set_line_wrap(GTK_LABEL(title), TRUE);
        gtk_label_set_line_wrap_mode(GTK_LABEL(title), PANGO_WRAP_WORD_CHAR);
        gtk_label_set_lines(GTK_LABEL(title), 2);
        gtk_label_set_ellipsize(GTK_LABEL(title), PANGO_ELLIPSIZE_END);
        // A tiny natural width keeps a long title from widening the window; the label gets its
        // real width by expanding into what the row has left.
        gtk_label_set_max_width_chars(GTK_LABEL(title), 1);
        gtk_widget_set_hexpand(title, TRUE);
        // Both lines of text sit on the first baseline.
        gtk_widget_set_valign(time, GTK_ALIGN_BASELINE);
        gtk_widget_set_valign(title, GTK_ALIGN_BASELINE);
        gtk_box_pack_start(GTK_BOX(row), time, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(row), title, TRUE, TRUE, 0);
        gtk_box_pack_start(GTK_BOX(content_), row, FALSE, FALSE, 0);
    }

    // Must be set before update_elapsed below, which reads it.
    updated_at_ = snapshot.updated_at;
    elapsed_ = styled_label("", {"today-caption2", "today-secondary"});
    // Packed from the end, the age line stays at the bottom of the content box, which itself
    // expands to fill the card.
    gtk_box_pack_end(GTK_BOX(content_), elapsed_, FALSE, FALSE, 0);
    // Uses the entry's own date rather than a fresh clock reading, so the text agrees with the
    // timer that the window computes from the same date.
    update_elapsed(entry.date);
    gtk_widget_show_all(content_);
}

void TodayView::update_elapsed(double now) {
    if (elapsed_ != nullptr)
        gtk_label_set_text(GTK_LABEL(elapsed_), elapsed_text(texts_, updated_at_, now).c_str());
}

void install_style() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, style_sheet, -1, nullptr);
    // Needs a default screen, so GTK must be initialised first. Application priority overrides the
    // theme but still yields to the user's own CSS.
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen holds its own reference to the provider.
    g_object_unref(provider);
}

} // namespace morvessa::widget
