#include "shell/updates/update_checks.h"

#include "shell/context.h"

#include <system_error>
#include <thread>

namespace morvessa::updates {

nlohmann::json UpdateInfo::to_json() const {
    return {{"currentVersion", current_version},
            {"availableVersion",
             available_version ? nlohmann::json(*available_version) : nlohmann::json(nullptr)}};
}

UpdateInfo update_info(shell::Context& context) {
    UpdateInfo info;
    info.current_version = context.update_settings.updater.current_version;
    std::lock_guard lock(context.pending_update.mutex);
    if (context.pending_update.slot)
        info.available_version = context.pending_update.slot->version;
    return info;
}

Result<UpdateInfo> fetch_update(shell::Context& context) {
    auto& pending = context.pending_update;
    if (pending.installing)
        return fail(install_running_message);
    auto updater = Updater::create(context.update_settings.updater);
    if (!updater)
        return fail("Обновления недоступны: " + updater.error());
    auto found = updater->check();
    if (!found)
        return fail("Проверка не удалась: " + found.error());
    {
        std::lock_guard lock(pending.mutex);
        // An install accepted while this check ran owns the slot now.
        if (pending.installing)
            return fail(install_running_message);
        pending.slot = std::move(*found);
    }
    auto info = update_info(context);
    context.app.emit(update_status_event, info.to_json());
    return info;
}

void check_update(shell::Context& context, int attempt) {
    auto checked = fetch_update(context);
    if (checked || checked.error() == install_running_message)
        return;
    const auto& delays = context.update_settings.retry_delays;
    if (attempt < 0 || attempt >= static_cast<int>(delays.size()))
        return;
    auto delay = delays[static_cast<size_t>(attempt)];
    try {
        std::thread([&context, attempt, delay] {
            std::this_thread::sleep_for(delay);
            context.app.spawn_blocking([&context, attempt] { check_update(context, attempt + 1); });
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread there is no retry; the next timed check comes anyway.
    }
}

void start_update_check(shell::Context& context) {
    context.app.spawn_blocking([&context] { check_update(context, 0); });
}

Result<void> start_update_timer(shell::Context& context) {
    auto started = context.update_timer.start(context.update_settings.check_period, [&context] {
        if (!context.app.main_window_exists())
            return false;
        start_update_check(context);
        return true;
    });
    if (!started)
        return fail("Не удалось запустить проверку обновлений: " + started.error());
    return {};
}

} // namespace morvessa::updates
