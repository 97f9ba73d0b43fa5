/*
 * Sends the worker's HTTP requests and reduces each outcome to a value or a failure. Both calls
 * start from request_for, so they share the token, time limit and size limit, and the
 * configuration arrives with each call instead of being stored.
 */
#include "notifications/server_client.h"

#include "platform/http.h"

namespace morvessa::notifications {
namespace {

// Far beyond any real answer of these endpoints, and small enough that a broken server
// cannot make the worker exhaust memory.
constexpr std::size_t kMaxAnswer = 16 * 1024 * 1024;

platform::HttpRequest request_for(const Config& config, const std::string& method,
                                  const std::string& path) {
    platform::HttpRequest request;
    request.method = method;
    request.url = server_url(config.base, path);
    request.headers.push_back("Authorization: Bearer " + config.token);
    request.timeout = std::chrono::seconds(30);
    // The bearer token goes only to the address built above, not on to a redirect target.
    request.follow_redirects = false;
    request.max_body = kMaxAnswer;
    return request;
}

} // namespace

std::string server_url(const std::string& base, const std::string& path) {
    auto end = base.find_last_not_of('/');
    return base.substr(0, end == std::string::npos ? 0 : end + 1) + path;
}

std::string mail_path(const Config& config) {
    // Encoding keeps a "&" or "=" inside the identifier from splitting the query.
    return "/api/notifications/mail?client_id=" + platform::url_encode(config.client_id);
}

Result<nlohmann::json> ServerClient::get(const Config& config, const std::string& path) const {
    auto response = platform::http_request(request_for(config, "GET", path));
    if (!response)
        return std::move(response).take_error();
    if (response->status >= 400)
        return fail("HTTP " + std::to_string(response->status));
    // With exceptions switched off, malformed text yields a discarded value, tested next.
    auto body = nlohmann::json::parse(response->body, nullptr, false);
    if (body.is_discarded())
        return fail("the answer is not JSON");
    return body;
}

bool ServerClient::acknowledge(const Config& config, const std::vector<std::string>& ids) const {
    auto request = request_for(config, "POST", "/api/notifications/mail/ack");
    request.headers.push_back("Content-Type: application/json");
    // Keys sort "client_id" before "ids", the order the server is sent.
    request.body = nlohmann::json{{"client_id", config.client_id}, {"ids", ids}}.dump();
    auto response = platform::http_request(request);
    // A transport failure gives false before any status is read.
    return response && response->status < 400;
}

} // namespace morvessa::notifications
