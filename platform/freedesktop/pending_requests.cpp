/*
 * Keeps a list of waiting requests in memory and mirrors it to a JSON file when a path is given.
 * The constructor fills the list through parse(), and put(), withdraw() and take_due() change it
 * and then call save(), which rewrites the whole file. A caller can ask next_moment() when to wake
 * and then pass the current time to take_due(). There is no locking here, so calls on one object
 * must not overlap.
 */
#include "platform/freedesktop/pending_requests.h"

#include "platform/atomic_file.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace morvessa::platform::freedesktop {
namespace {

using nlohmann::json;

// Any fault in the file makes it count as absent; it is replaced at the next change.
std::vector<PendingRequest> parse(const std::string& text) {
    // The last argument turns exceptions off: a syntax fault yields a discarded value, for which
    // is_object() is false.
    auto document = json::parse(text, nullptr, false);
    if (!document.is_object() || !document.contains("requests") || !document["requests"].is_array())
        return {};
    std::vector<PendingRequest> requests;
    for (const auto& item : document["requests"]) {
        if (!item.is_object())
            return {};
        auto text_of = [&](const char* key) -> const json* {
            auto found = item.find(key);
            return found != item.end() && found->is_string() ? &*found : nullptr;
        };
        auto identifier = text_of("identifier"), title = text_of("title"), body = text_of("body");
        auto at = item.find("at");
        if (!identifier || !title || !body || at == item.end() || !at->is_number() ||
            !std::isfinite(at->get<double>()))
            return {};
        PendingRequest request{identifier->get<std::string>(), title->get<std::string>(),
                               body->get<std::string>(), at->get<double>()};
        // Of two entries with one identifier the later wins and takes the later place, just as
        // put() does.
        std::erase_if(requests, [&](const PendingRequest& earlier) {
            return earlier.identifier == request.identifier;
        });
        requests.push_back(std::move(request));
    }
    return requests;
}

} // namespace

PendingRequests::PendingRequests(std::optional<std::filesystem::path> file)
    : file_(std::move(file)) {
    if (!file_)
        return;
    if (auto text = read_file(*file_))
        requests_ = parse(*text);
}

// The list is in order of adding, not of time, so the whole of it is scanned; an empty list gives
// no value.
std::optional<double> PendingRequests::next_moment() const {
    std::optional<double> next;
    for (const auto& request : requests_)
        if (!next || request.at < *next)
            next = request.at;
    return next;
}

void PendingRequests::put(PendingRequest request) {
    std::erase_if(requests_, [&](const PendingRequest& earlier) {
        return earlier.identifier == request.identifier;
    });
    requests_.push_back(std::move(request));
    save();
}

// Unknown identifiers are ignored, and the file is written only when something was removed.
void PendingRequests::withdraw(const std::vector<std::string>& identifiers) {
    auto removed = std::erase_if(requests_, [&](const PendingRequest& request) {
        return std::find(identifiers.begin(), identifiers.end(), request.identifier) !=
               identifiers.end();
    });
    if (removed > 0)
        save();
}

std::vector<PendingRequest> PendingRequests::take_due(double now) {
    std::vector<PendingRequest> due, later;
    // The split keeps list order on both sides. With moments 5, 20, 10 and `now` 10, `due` gets 5
    // and 10, and 20 stays.
    for (auto& request : requests_)
        (request.at <= now ? due : later).push_back(std::move(request));
    requests_ = std::move(later);
    if (!due.empty())
        save();
    return due;
}

void PendingRequests::save() {
    if (!file_)
        return;
    // An explicit array makes an empty list come out as [], which parse() accepts, rather than
    // null.
    json requests = json::array();
    for (const auto& request : requests_)
        requests.push_back({{"identifier", request.identifier},
                            {"title", request.title},
                            {"body", request.body},
                            {"at", request.at}});
    // A failed write keeps the older file; the requests still wait in memory.
    auto text = json{{"requests", requests}}.dump(-1, ' ', false, json::error_handler_t::replace);
    (void)write_file_atomic(*file_, text);
}

} // namespace morvessa::platform::freedesktop
