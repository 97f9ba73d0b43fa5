#pragma once

// One HTTP exchange over libcurl. Proxies from the environment are never used and
// redirects are not followed unless asked for.

#include "platform/result.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace morvessa::platform {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers; // "Name: value"
    std::string body;                 // sent when not empty, or when the method is not GET
    std::chrono::milliseconds timeout{30000};
    bool follow_redirects = false;
    // A longer answer fails instead of growing without bound; 0 means no limit.
    std::size_t max_body = 0;
};

struct HttpResponse {
    long status = 0;
    std::string body;
    std::string content_type;
};

// Fails with libcurl's text when no answer arrived (connection, time-out, TLS).
Result<HttpResponse> http_request(const HttpRequest& request);

// Percent-encodes `text` as one URL component.
std::string url_encode(const std::string& text);

} // namespace morvessa::platform
