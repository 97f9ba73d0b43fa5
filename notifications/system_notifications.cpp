/*
 * Makes blocking calls out of the notification centre's callbacks and routes clicks back to the
 * application. An operation copies the shared centre pointer, hands over the sending end of a
 * OneShot and waits; no centre, no answer in time and a dropped callback all end in that
 * operation's one failure text. Clicks travel the other way, from on_response through the stored
 * callback to `tapped`. The centre and the delegate can be installed in either order, since
 * whichever comes second attaches the response handler.
 */
#include "notifications/system_notifications.h"

#include "notifications/one_shot.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

namespace morvessa::notifications {
namespace {

using namespace std::chrono_literals;

constexpr auto authorize_deadline = 60s;
constexpr auto centre_deadline = 10s;

constexpr const char* not_authorized_text = "Уведомления не разрешены или система не ответила";
constexpr const char* not_confirmed_text = "Система не подтвердила уведомление";
constexpr const char* schedule_unchecked_text = "Не удалось проверить расписание";
constexpr const char* no_answer_text = "Система не ответила";

// Held only while the pointer is copied or replaced, never during a wait, so a slow centre does
// not block other callers here.
std::mutex center_mutex;
std::shared_ptr<platform::NotificationCenter> center_slot;
std::atomic<bool> delegate_installed{false};

// A plain pointer without ownership: the application must outlive any click that can still arrive.
std::atomic<platform::App*> app_slot{nullptr};
std::atomic<void (*)()> tap_slot{nullptr};

// The returned copy keeps the centre alive for the caller even if another one is installed
// meanwhile.
std::shared_ptr<platform::NotificationCenter> current_center() {
    std::lock_guard lock(center_mutex);
    return center_slot;
}

// What the delegate does with the user's response: only a click on the notification
// itself counts; dismissal and other actions do nothing.
void on_response(const std::string&, const std::string& action) {
    if (action != platform::default_notification_action)
        return;
    if (auto on_tap = tap_slot.load())
        on_tap();
}

} // namespace

void use_notification_center(std::shared_ptr<platform::NotificationCenter> center) {
    if (center && delegate_installed)
        center->set_response_handler(on_response);
    std::lock_guard lock(center_mutex);
    center_slot = std::move(center);
}

void store_app(platform::App& app) {
    platform::App* empty = nullptr;
    // The exchange succeeds only while the slot is null, which is what makes the first handle
    // stay.
    app_slot.compare_exchange_strong(empty, &app);
}

void install_delegate() {
    morvessa_install_notification_delegate(&tapped);
}

Result<void> authorize() {
    auto center = current_center();
    if (!center)
        return fail(not_authorized_text);
    OneShot<bool> granted;
    center->request_authorization(granted.sender());
    // Dropping this reference before the wait keeps a replaced centre from being held for up to 60
    // seconds. If it is destroyed with the callback still unused, the wait ends early.
    center.reset();
    auto answer = granted.receive(authorize_deadline);
    // The first test covers a missing answer, the second an explicit refusal.
    if (!answer || !*answer)
        return fail(not_authorized_text);
    return {};
}

Result<platform::NotificationPermission> permission() {
    auto center = current_center();
    if (!center)
        return fail(no_answer_text);
    OneShot<platform::NotificationPermission> state;
    center->permission(state.sender());
    center.reset();
    auto answer = state.receive(centre_deadline);
    if (!answer)
        return fail(no_answer_text);
    return *answer;
}

Result<void> add(const std::string& identifier, const std::string& title, const std::string& body,
                 double delay) {
    auto center = current_center();
    if (!center)
        return fail(not_confirmed_text);
    // `!(delay >= 1)` also holds for not-a-number.
    if (!(delay >= 1.0))
        delay = 1.0;
    OneShot<bool> accepted;
    center->add({identifier, title, body, delay}, accepted.sender());
    center.reset();
    auto answer = accepted.receive(centre_deadline);
    if (!answer || !*answer)
        return fail(not_confirmed_text);
    return {};
}

Result<void> remove_matching(const std::function<bool(const std::string&)>& predicate) {
    auto center = current_center();
    if (!center)
        return fail(schedule_unchecked_text);
    OneShot<std::vector<std::string>> listed;
    center->pending(listed.sender());
    // Unlike the other operations, this one keeps its centre through the wait, because the
    // withdrawal below must go to the centre that was listed.
    auto pending = listed.receive(centre_deadline);
    if (!pending)
        return fail(schedule_unchecked_text);
    std::vector<std::string> doomed;
    // The predicate runs on the calling thread after the wait, so it may use the caller's locals
    // by reference. Each identifier is moved only after it has been tested.
    for (auto& identifier : *pending)
        if (predicate(identifier))
            doomed.push_back(std::move(identifier));
    center->withdraw(std::move(doomed));
    return {};
}

Result<void> remove_stale(const std::string& prefix, const std::vector<std::string>& keep) {
    return remove_matching([&](const std::string& identifier) {
        // With a prefix ending in ":task:", pending reminders survive although `keep` does not
        // name them.
        if (!identifier.starts_with(prefix))
            return false;
        for (const auto& kept : keep)
            if (identifier == kept)
                return false;
        return true;
    });
}

void tapped() {
    auto* app = app_slot.load();
    if (app == nullptr || !app->main_window_exists())
        return;
    app->show_main_window(true);
}

} // namespace morvessa::notifications

extern "C" void morvessa_install_notification_delegate(void (*on_tap)()) {
    using namespace morvessa::notifications;
    // The callback is stored before the handler is attached, so the first response already finds
    // it.
    tap_slot = on_tap;
    delegate_installed = true;
    if (auto center = current_center())
        center->set_response_handler(on_response);
}
