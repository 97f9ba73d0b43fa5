/*
 * Runs one blocking libcurl transfer per call on a fresh handle, gathering the body in memory, and
 * percent-encodes text for URLs. Both entry points pass through global_init first. An HTTP status
 * such as 404 still counts as success; only a transfer that breaks off gives an error.
 */
#include "platform/http.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace morvessa::platform {
namespace {

// Threads that arrive during the first call wait until the initialisation is finished.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Collected {
    std::string* body;
    std::size_t limit;
    bool too_long = false;
};

// Called for each chunk. With a limit of 10 and 8 bytes held, 2 more are accepted, while 3 would
// make 11 and end the transfer without storing any of that chunk.
size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* collected = static_cast<Collected*>(target);
    if (collected->limit != 0 && collected->body->size() + size * count > collected->limit) {
        collected->too_long = true;
        return 0; // makes libcurl abort the transfer
    }
    collected->body->append(data, size * count);
    return size * count;
}

} // namespace

Result<HttpResponse> http_request(const HttpRequest& request) {
    global_init();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return fail("curl_easy_init failed");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr,
                                                                        curl_slist_free_all);
    // Appending returns the list's head, so ownership is released and taken back at each step.
    for (const auto& h : request.headers)
        headers.reset(curl_slist_append(headers.release(), h.c_str()));

    HttpResponse response;
    char error[CURL_ERROR_SIZE] = {0};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    // An empty string makes libcurl ignore the proxy environment variables, which leaving the
    // option unset would not.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    // Keeps time-outs from using signals, which would not suit a program with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    Collected collected{&response.body, request.max_body};
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    if (request.method != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // libcurl does not copy this data, so the request must live until the transfer ends. The
        // explicit size allows zero bytes in the body.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    CURLcode rc = curl_easy_perform(c);
    // Tested before the result code, which would report only a general write error.
    if (collected.too_long)
        return fail("the answer is longer than " + std::to_string(request.max_body) + " bytes");
    if (rc != CURLE_OK)
        return fail(error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(rc)));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    // The text belongs to the handle and is copied before the handle is cleaned up.
    char* type = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr)
        response.content_type = type;
    return response;
}

std::string url_encode(const std::string& text) {
    global_init();
    // Slashes are escaped too: "a b/c" becomes "a%20b%2Fc".
    char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

} // namespace morvessa::platform
