#pragma once

// Enrollment codes: `morvessa://enroll` followed by a signed payload. Reading a text finds
// every code in it and checks signature, issuer, format version and expiry. Pure functions
// of the input and the current time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvessa::network::enroll {

struct Payload {
    uint32_t v = 0;
    std::string login_server;
    std::string authkey;
    std::optional<std::string> client;
    std::optional<std::string> device;
    std::optional<std::string> hostname;
    std::optional<std::string> expires;
};

struct Parsed {
    std::string code; // as found in the text, from the marker to the end of the code
    Payload payload;
};

enum class Failure : uint8_t {
    Invalid = 0,
    Foreign = 1,
    Outdated = 2,
    Expired = 3,
};

struct Bundle {
    std::vector<Parsed> parsed;    // in the order of the text
    std::vector<Failure> failures; // one per refused code, in the same order
};

inline constexpr std::string_view marker = "morvessa://enroll";
// How long after its expiry a code is still taken, for clocks that run a little behind.
inline constexpr int64_t expiry_grace_seconds = 300;

Bundle parse(std::string_view text);

// A code part in URL-safe base64, without padding or with canonical padding.
std::optional<std::string> decode(std::string_view part);

// The `expires` text (year-month-dayThh:mm:ss, read as UTC) as Unix seconds.
std::optional<int64_t> epoch_seconds(std::string_view expires);

// The system clock in Unix seconds; 0 before 1970.
int64_t now_seconds();

std::string_view message(Failure failure);

// What to tell the user when a text gave no usable code.
std::string refusal(const Bundle& bundle);

} // namespace morvessa::network::enroll
