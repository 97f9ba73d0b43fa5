#include "shell/background_poll.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace morvessa::shell {

Result<void> start_background_poll(platform::App& app) {
    try {
        std::thread([&app] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::seconds(60));
                if (!app.main_window_exists())
                    return;
                (void)app.emit("background-poll", nullptr);
            }
        }).detach();
    } catch (const std::system_error& e) {
        return fail(std::string("не удалось запустить поток background-poll: ") + e.what());
    }
    return {};
}

} // namespace morvessa::shell
