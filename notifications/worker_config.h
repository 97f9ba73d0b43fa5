#pragma once

// What the page hands the background worker while the user is signed in, and the slot
// the command and the worker thread share.

#include "platform/result.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace morvessa::notifications {

inline constexpr const char* kBadServerAddress = "Неверный адрес сервера";
inline constexpr const char* kBadSettings = "Неверные настройки уведомлений";

struct Config {
    std::string base;      // server address, e.g. "http://127.0.0.1:8019"
    std::string token;     // access key; lives only in memory
    std::string scope;     // installation key, hexadecimal
    std::string client_id; // names this device to the server's mail-announcement queue

    bool operator==(const Config&) const = default;
};

// Reads the object {base, token, scope, clientId} (other keys ignored) and checks every
// field; the error is the text the page shows.
Result<Config> parse_config(const nlohmann::json& object);

// The shared configuration slot. Locks are held only to copy, compare or replace.
class Worker {
public:
    void set(std::optional<Config> config);
    std::optional<Config> get() const;
    // True while the slot holds exactly `config`.
    bool holds(const Config& config) const;

private:
    mutable std::mutex mutex_;
    std::optional<Config> config_;
};

} // namespace morvessa::notifications
