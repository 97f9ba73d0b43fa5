#include "network/payload.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace morvessa::network::enroll {
namespace {

using nlohmann::json;

// nlohmann keeps the last of two equal keys; a signed payload that says two things about
// one key is refused instead.
std::optional<json> parse_without_duplicates(std::string_view bytes) {
    std::vector<std::set<std::string>> keys_per_object;
    bool duplicate = false;
    auto watch = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            keys_per_object.emplace_back();
            break;
        case json::parse_event_t::object_end:
            keys_per_object.pop_back();
            break;
        case json::parse_event_t::key:
            if (!keys_per_object.back().insert(parsed.get<std::string>()).second)
                duplicate = true;
            break;
        default:
            break;
        }
        return true;
    };
    auto value = json::parse(bytes.begin(), bytes.end(), watch, /*allow_exceptions=*/false);
    if (value.is_discarded() || duplicate)
        return std::nullopt;
    return value;
}

// A required string; nothing when missing, null or of another type.
std::optional<std::string> required_string(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// An optional string: absent and null read as nothing; `ok` turns false for another type.
std::optional<std::string> optional_string(const json& object, const char* key, bool& ok) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string()) {
        ok = false;
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<uint32_t> version(const json& object) {
    auto it = object.find("v");
    if (it == object.end())
        return std::nullopt;
    // Integers only: 1.0 or 1e0 are not a version number.
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
        return static_cast<uint32_t>(v);
    }
    if (it->is_number_integer() && it->get<int64_t>() == 0)
        return 0; // "-0"
    return std::nullopt;
}

} // namespace

std::optional<Payload> read_payload(std::string_view bytes) {
    auto value = parse_without_duplicates(bytes);
    if (!value || !value->is_object())
        return std::nullopt;
    Payload payload;
    auto v = version(*value);
    auto login_server = required_string(*value, "login_server");
    auto authkey = required_string(*value, "authkey");
    if (!v || !login_server || !authkey)
        return std::nullopt;
    payload.v = *v;
    payload.login_server = std::move(*login_server);
    payload.authkey = std::move(*authkey);
    bool ok = true;
    payload.client = optional_string(*value, "client", ok);
    payload.device = optional_string(*value, "device", ok);
    payload.hostname = optional_string(*value, "hostname", ok);
    payload.expires = optional_string(*value, "expires", ok);
    if (!ok)
        return std::nullopt;
    return payload;
}

} // namespace morvessa::network::enroll
