#pragma once

// Checking for updates: the state the page sees, one check, and the automatic checks with
// their retries. The application handle and the state live as long as the program.

#include "platform/app.h"
#include "platform/result.h"
#include "shell/updates/update_state.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace morvessa::updates {

inline constexpr const char* update_status_event = "app-update-status";
inline constexpr const char* install_running_message = "Установка обновления уже идёт";
inline constexpr const char* package_manager_message =
    "Эту установку обновляет системный менеджер пакетов: поставьте новую версию через него.";

struct UpdateInfo {
    std::string current_version;
    std::optional<std::string> available_version;
    // The installation is the package manager's: the page offers no install.
    bool package_managed = false;

    nlohmann::json to_json() const;
};

UpdateInfo update_info(UpdateState& state);

// One check: fills or clears the pending update and tells the page.
Result<UpdateInfo> fetch_update(platform::App& app, UpdateState& state);

// An automatic check; a failure is retried later on its own thread, and nothing is
// reported to anybody.
void check_update(platform::App& app, UpdateState& state, int attempt);

// Starts an automatic check, attempt 0, on the pool of blocking tasks.
void start_update_check(platform::App& app, UpdateState& state);

// Starts the thread that, every check period after a first wait of one period, starts an
// automatic check while the main window exists, and ends when it is gone.
Result<void> start_update_timer(platform::App& app, UpdateState& state);

} // namespace morvessa::updates
