/*
 * Holds the latest activation token in one mutex-guarded slot: a newer token replaces an unused
 * one, and taking it empties the slot under the same lock.
 */
#include "platform/activation_token.h"

#include <mutex>
#include <utility>

namespace morvessa::platform {
namespace {

std::mutex token_mutex;
std::optional<std::string> latest_token;

} // namespace

void remember_activation_token(std::string token) {
    std::lock_guard lock(token_mutex);
    latest_token = std::move(token);
}

std::optional<std::string> take_activation_token() {
    std::lock_guard lock(token_mutex);
    return std::exchange(latest_token, std::nullopt);
}

} // namespace morvessa::platform
