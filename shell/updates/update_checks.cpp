/*
 * Checks for updates by hand or automatically and keeps the result in the pending slot shared with
 * the installer. Every route ends in fetch_update: the timer starts a check on the blocking pool,
 * and check_update calls it and schedules retries. The slot is read and written under
 * pending.mutex, while the installing flag tells a check to keep away.
 */
#include "shell/updates/update_checks.h"

#include <system_error>
#include <thread>

namespace morvessa::updates {

nlohmann::json UpdateInfo::to_json() const {
    return {{"currentVersion", current_version},
            {"availableVersion",
             available_version ? nlohmann::json(*available_version) : nlohmann::json(nullptr)},
            {"packageManaged", package_managed}};
}

UpdateInfo update_info(UpdateState& state) {
    UpdateInfo info;
    info.current_version = state.settings.updater.current_version;
    info.package_managed = updated_by_package_manager(state.settings.updater);
    std::lock_guard lock(state.pending.mutex);
    if (state.pending.slot)
        info.available_version = state.pending.slot->version;
    return info;
}

Result<UpdateInfo> fetch_update(platform::App& app, UpdateState& state) {
    auto& pending = state.pending;
    if (pending.installing)
        return fail(install_running_message);
    auto updater = Updater::create(state.settings.updater);
    if (!updater)
        return fail("Обновления недоступны: " + updater.error());
    // May wait on the network, so no lock is held here. A failure returns before the slot is
    // written, which keeps the earlier offer.
    auto found = updater->check();
    if (!found)
        return fail("Проверка не удалась: " + found.error());
    {
        // An install raises its flag before it takes this lock. Either the flag is seen here, or
        // the install waits and compares its version with the slot written below.
        std::lock_guard lock(pending.mutex);
        // An install accepted while this check ran owns the slot now.
        if (pending.installing)
            return fail(install_running_message);
        // An empty result, meaning no newer version, clears the slot.
        pending.slot = std::move(*found);
    }
    auto info = update_info(state);
    app.emit(update_status_event, info.to_json());
    return info;
}

void check_update(platform::App& app, UpdateState& state, int attempt) {
    auto checked = fetch_update(app, state);
    if (checked || checked.error() == install_running_message)
        return;
    // The attempt number indexes the delays, so n delays allow n + 1 attempts: with 100 and 200
    // ms, attempt 2 is the last.
    const auto& delays = state.settings.retry_delays;
    if (attempt < 0 || attempt >= static_cast<int>(delays.size()))
        return;
    auto delay = delays[static_cast<size_t>(attempt)];
    try {
        // The wait happens on a detached thread so that it does not occupy a pool worker. It holds
        // app and state by reference, so both must outlive it.
        std::thread([&app, &state, attempt, delay] {
            std::this_thread::sleep_for(delay);
            app.spawn_blocking([&app, &state, attempt] { check_update(app, state, attempt + 1); });
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread there is no retry; the next timed check comes anyway.
    }
}

void start_update_check(platform::App& app, UpdateState& state) {
    app.spawn_blocking([&app, &state] { check_update(app, state, 0); });
}

Result<void> start_update_timer(platform::App& app, UpdateState& state) {
    auto started = state.timer.start(state.settings.check_period, [&app, &state] {
        // Returning false ends the timer.
        if (!app.main_window_exists())
            return false;
        start_update_check(app, state);
        return true;
    });
    if (!started)
        return fail("Не удалось запустить проверку обновлений: " + started.error());
    return {};
}

} // namespace morvessa::updates
