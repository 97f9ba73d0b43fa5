#pragma once

// The notification requests waiting for their moment, in the order they were added, and
// the small file that keeps them across a restart of the program.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvessa::platform::freedesktop {

struct PendingRequest {
    std::string identifier;
    std::string title;
    std::string body;
    double at = 0; // Unix seconds
};

class PendingRequests {
public:
    // Starts with the requests kept in `file` (none when there is no file or it is not
    // usable); without a file the requests live only as long as the program.
    explicit PendingRequests(std::optional<std::filesystem::path> file);

    const std::vector<PendingRequest>& list() const { return requests_; }
    // The earliest moment of any request.
    std::optional<double> next_moment() const;

    // Replaces a request with the same identifier.
    void put(PendingRequest request);
    void withdraw(const std::vector<std::string>& identifiers);
    // Removes and returns the requests whose moment is at or before `now`, oldest first.
    std::vector<PendingRequest> take_due(double now);

private:
    void save();

    std::optional<std::filesystem::path> file_;
    std::vector<PendingRequest> requests_;
};

} // namespace morvessa::platform::freedesktop
