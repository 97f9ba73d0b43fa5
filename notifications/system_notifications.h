#pragma once

// The program's bridge to the notification centre. The operations turn the centre's
// completions into blocking calls with deadlines, so they must never run on the main
// thread: callers are the worker thread and blocking tasks.

#include "platform/app.h"
#include "platform/notification_center.h"
#include "platform/result.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace morvessa::notifications {

// The centre every operation talks to. Installed once at start, before the first call;
// without one every operation fails with its own text.
void use_notification_center(std::shared_ptr<platform::NotificationCenter> center);

// Set-up: keeps the application handle for notification clicks. The first handle stored
// stays; later calls change nothing.
void store_app(platform::App& app);

// Set-up: installs `tapped` as the click handler.
void install_delegate();

// Asks for permission and waits up to 60 s. Fails with "Уведомления не разрешены или
// система не ответила" unless permission was granted in time.
Result<void> authorize();

// The permission state after up to 10 s: null (never asked), false or true; fails with
// "Система не ответила".
Result<platform::NotificationPermission> permission();

// Schedules a notification `delay` seconds ahead (at least 1 s; not-a-number gives 1 s),
// replacing a pending one with the same identifier. Waits up to 10 s; fails with
// "Система не подтвердила уведомление".
Result<void> add(const std::string& identifier, const std::string& title, const std::string& body,
                 double delay);

// Withdraws every pending request whose identifier starts with `prefix` and is not one of
// `keep`. Fails with "Не удалось проверить расписание".
Result<void> remove_stale(const std::string& prefix, const std::vector<std::string>& keep);

// Withdraws the pending requests whose identifiers satisfy `predicate`, after listing them
// within 10 s. Fails with "Не удалось проверить расписание", removing nothing.
Result<void> remove_matching(const std::function<bool(const std::string&)>& predicate);

// The click handler: shows, un-minimises and focuses the window "main". Nothing happens
// before the application handle is stored or while the window does not exist.
void tapped();

} // namespace morvessa::notifications

extern "C" {
// Stores `on_tap` as the callback for a click on a notification (replacing an earlier
// one) and makes the bridge the receiver of the centre's responses.
void morvessa_install_notification_delegate(void (*on_tap)());
}
