#pragma once

// The worker's requests to the assistant server: no proxy, no redirects, 30 s for each
// whole request, the access key as Bearer token, no retries, answers of at most 16 MiB.

#include "notifications/worker_config.h"
#include "platform/result.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace morvessa::notifications {

class ServerClient {
public:
    // One GET of `path` (starting with "/"). Fails on a transport error or time-out, a
    // status of 400 or more, or a body that is not JSON.
    Result<nlohmann::json> get(const Config& config, const std::string& path) const;

    // Tells the server that the notices for `ids` were handed over; true only when it
    // answered below 400.
    bool acknowledge(const Config& config, const std::vector<std::string>& ids) const;
};

// `base` without its trailing "/" followed by `path`.
std::string server_url(const std::string& base, const std::string& path);

// The query path of the mail announcements waiting for this device.
std::string mail_path(const Config& config);

} // namespace morvessa::notifications
