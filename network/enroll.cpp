/*
 * Finds enrollment codes in a text and sorts them into accepted payloads and reasons for refusal.
 * parse takes at most one candidate from a line and hands it to check, which strips the marker,
 * splits payload from signature, verifies the signature and only then reads and judges the
 * payload. The accepted payloads and the failures keep the order of the text, which matters
 * because refusal reports the first failure. Nothing is stored between calls; the results depend
 * on the text, the settings and the clock.
 */
#include "network/enroll.h"

#include "network/payload.h"
#include "network/settings.h"
#include "network/text.h"

#include <chrono>
#include <set>
#include <sodium.h>
#include <variant>

namespace morvessa::network::enroll {
namespace {

// The buffer is rounded up, since every four characters hold at most three bytes: 86 characters
// reserve 66 bytes for the 64 they decode to. The real length is applied afterwards.
std::optional<std::string> base64(std::string_view text, int variant) {
    std::string out(text.size() / 4 * 3 + 3, '\0');
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), nullptr, &length, &end, variant) != 0)
        return std::nullopt;
    // With an end pointer libsodium stops at the first foreign character and succeeds.
    if (end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

// The caller must have checked the signature's length, because the verification reads a fixed
// number of bytes from it. The key's length is checked here for the same reason. A key that cannot
// be decoded makes the answer false, so check reports the code as foreign.
bool signed_by_enrollment_key(std::string_view payload_part, std::string_view signature) {
    auto key = base64(settings::enroll_key(), sodium_base64_VARIANT_ORIGINAL);
    if (!key || key->size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(payload_part.data()),
                                       payload_part.size(),
                                       reinterpret_cast<const unsigned char*>(key->data())) == 0;
}

// The login server must be "https://" and exactly the gateway host, optionally with a path.
bool names_gateway(std::string_view login_server) {
    constexpr std::string_view scheme = "https://";
    if (!login_server.starts_with(scheme))
        return false;
    auto rest = login_server.substr(scheme.size());
    // Without a slash, find gives npos and the whole rest is compared. The comparison is exact, so
    // a host that merely begins with the gateway's name is refused.
    return rest.substr(0, rest.find('/')) == settings::net_gateway();
}

// From the marker to the first white space, or to the end of the line.
std::string_view candidate_at(std::string_view line, size_t start) {
    size_t at = start;
    while (at < line.size()) {
        // The code point is read through a copy of the position, so the white space that ends the
        // code is not included in it.
        size_t next = at;
        if (is_white_space(next_code_point(line, next)))
            break;
        at = next;
    }
    return line.substr(start, at - start);
}

std::variant<Payload, Failure> check(std::string_view candidate) {
    auto rest = candidate;
    if (rest.starts_with(std::string(marker) + "/"))
        rest.remove_prefix(marker.size() + 1);
    else
        rest.remove_prefix(marker.size());
    // Slashes at either end can go without loss, because the URL-safe base64 alphabet has none.
    while (rest.starts_with('/'))
        rest.remove_prefix(1);
    while (rest.ends_with('/'))
        rest.remove_suffix(1);

    // Exactly one dot must separate payload and signature: "a.b" goes on, while "ab" and "a.b.c"
    // are invalid.
    size_t dot = rest.find('.');
    if (dot == std::string_view::npos || rest.find('.', dot + 1) != std::string_view::npos)
        return Failure::Invalid;
    auto payload_part = rest.substr(0, dot);
    auto signature_part = rest.substr(dot + 1);
    auto payload_bytes = decode(payload_part);
    auto signature = decode(signature_part);
    if (!payload_bytes || !signature)
        return Failure::Invalid;
    if (signature->size() != crypto_sign_BYTES)
        return Failure::Foreign;
    // The signature covers the payload part as written, so it is checked before the
    // payload is read: a forged code is always foreign, whatever it holds.
    if (!signed_by_enrollment_key(payload_part, *signature))
        return Failure::Foreign;
    auto payload = read_payload(*payload_bytes);
    if (!payload)
        return Failure::Invalid;
    // The version is judged before the remaining fields, so a code of another format asks for an
    // update instead of being called foreign or invalid.
    if (payload->v != 1)
        return Failure::Outdated;
    if (!names_gateway(payload->login_server))
        return Failure::Foreign;
    if (payload->expires) {
        auto expires_at = epoch_seconds(*payload->expires);
        // With a grace of 300 seconds, a code that ended exactly 300 seconds ago still passes and
        // one that ended 301 seconds ago is refused.
        if (expires_at && *expires_at - now_seconds() < -expiry_grace_seconds)
            return Failure::Expired;
    }
    auto prefix = settings::preauth_prefix();
    if (payload->authkey.size() < 11 || !payload->authkey.starts_with(prefix))
        return Failure::Invalid;
    return std::move(*payload);
}

// A signed decimal number of a fixed width, with an optional leading sign.
std::optional<int64_t> number(std::string_view digits) {
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return std::nullopt;
    // The callers pass at most four characters, so the sum cannot overflow.
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Days since 1970-01-01 in the proleptic Gregorian calendar (the era-of-400-years method).
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    // For 1970-01-01 the year becomes 1969, era 4, year of era 369 and day of year 306; 584388 +
    // 135080 - 719468 gives 0.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

std::optional<std::string> decode(std::string_view part) {
    // The unpadded form is tried first and the padded one second, so "QQ" and "QQ==" both decode
    // to the single byte "A".
    if (auto bytes = base64(part, sodium_base64_VARIANT_URLSAFE_NO_PADDING))
        return bytes;
    return base64(part, sodium_base64_VARIANT_URLSAFE);
}

std::optional<int64_t> epoch_seconds(std::string_view expires) {
    // The seconds end at the 19th character, so a shorter text would leave a field incomplete.
    // "1970-01-02T00:00:10" gives 86410.
    if (expires.size() < 19)
        return std::nullopt;
    // Positions are fixed; separators and anything after the seconds are not looked at.
    auto year = number(expires.substr(0, 4));
    auto month = number(expires.substr(5, 2));
    auto day = number(expires.substr(8, 2));
    auto hour = number(expires.substr(11, 2));
    auto minute = number(expires.substr(14, 2));
    auto second = number(expires.substr(17, 2));
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    return days_from_civil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
}

int64_t now_seconds() {
    auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    return seconds < 0 ? 0 : seconds;
}

std::string_view message(Failure failure) {
    switch (failure) {
    case Failure::Invalid:
        return "Неверный код";
    case Failure::Foreign:
        return "Код не от Morvessa";
    case Failure::Outdated:
        return "Обновите приложение";
    case Failure::Expired:
        return "Срок кода истёк — запросите новый";
    }
    return "Неверный код";
}

std::string refusal(const Bundle& bundle) {
    // An empty failure list means that no line held the marker, and this is reported as an invalid
    // code.
    return std::string(bundle.failures.empty() ? message(Failure::Invalid)
                                               : message(bundle.failures.front()));
}

Bundle parse(std::string_view text) {
    Bundle bundle;
    // A repeated code is checked once, whether it was accepted or refused. The set holds views, so
    // the characters behind them must stay in place until the loop ends.
    std::set<std::string_view> seen;
    for (auto line : lines(text)) {
        size_t start = line.find(marker);
        if (start == std::string_view::npos)
            continue;
        auto candidate = candidate_at(line, start);
        if (!seen.insert(candidate).second)
            continue;
        auto checked = check(candidate);
        if (auto* payload = std::get_if<Payload>(&checked))
            bundle.parsed.push_back({std::string(trim(candidate)), std::move(*payload)});
        else
            bundle.failures.push_back(std::get<Failure>(checked));
    }
    return bundle;
}

} // namespace morvessa::network::enroll
