/*
 * Installs the pending release and schedules the restart. The installing flag admits one install
 * at a time, and the release is moved out of the slot for the duration: a failure puts it back and
 * lowers the flag, while success leaves the flag raised.
 */
#include "shell/updates/update_install.h"

#include "shell/updates/update_checks.h"

#include <system_error>
#include <thread>

namespace morvessa::updates {

Result<std::string> install_update(platform::App& app, UpdateState& state,
                                   const std::string& version) {
    if (updated_by_package_manager(state.settings.updater))
        return fail(package_manager_message);
    auto& pending = state.pending;
    // The exchange tests and sets in one step, so only one of two simultaneous callers gets past
    // it.
    if (pending.installing.exchange(true))
        return fail(install_running_message);

    Release release;
    {
        std::lock_guard lock(pending.mutex);
        if (!pending.slot || pending.slot->version != version) {
            pending.installing = false;
            return fail("Доступная версия изменилась. Проверьте обновления ещё раз.");
        }
        release = std::move(*pending.slot);
        // Moving the release out leaves the optional engaged, so without the reset an emptied
        // release would still count as an offer.
        pending.slot.reset();
    }

    auto installed = Updater::create(state.settings.updater);
    Result<void> outcome = installed ? installed->download_and_install(release)
                                     : Result<void>(std::move(installed).take_error());
    if (!outcome) {
        {
            // The slot is refilled before the flag drops; in the other order a check could store a
            // newer offer that this would overwrite.
            std::lock_guard lock(pending.mutex);
            pending.slot = std::move(release);
        }
        pending.installing = false;
        return fail("Не удалось поставить обновление: " + outcome.error());
    }

    auto delay = state.settings.restart_delay;
    try {
        std::thread([&app, delay] {
            std::this_thread::sleep_for(delay);
            app.restart();
        }).detach();
    } catch (const std::system_error&) {
        // The new version is in place; it starts with the next launch.
    }
    return "Обновление " + version + " установлено. Перезапускаю…";
}

} // namespace morvessa::updates
