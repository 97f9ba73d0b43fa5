/*
 * Pins down which date-time texts are read into seconds since 1970 and which are refused. Accepted
 * spellings of one moment must give the same number, and anything incomplete or out of range gives
 * no value. The JSON helper and the conversion back to a UTC date are checked at their edges too.
 */
#include "notifications/rfc3339.h"

#include <gtest/gtest.h>

namespace morvessa::notifications {
namespace {

TEST(Rfc3339, ReadsDateTimesWithZoneAndDropsFractions) {
    // The offset is subtracted: 18:06:40+03:00 and 10:36:40-04:30 both mean 15:06:40 UTC. A
    // fraction is cut off, not rounded, so .999999 does not reach the next second. Second 60 is
    // accepted and equals the following midnight.
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"1970-01-01T00:00:00Z", 0},
        {"2025-06-15T15:06:40Z", 1750000000},
        {"2025-06-15t15:06:40z", 1750000000},
        {"2025-06-15 15:06:40Z", 1750000000},
        {"2025-06-15T18:06:40+03:00", 1750000000},
        {"2025-06-15T10:36:40-04:30", 1750000000},
        {"2025-06-15T15:06:40.999999Z", 1750000000},
        {"2025-06-15T15:06:40.5-00:00", 1750000000},
        {"1969-12-31T23:59:59Z", -1},
        {"2024-02-29T12:00:00Z", 1709208000},
        {"2016-12-31T23:59:60Z", 1483228800},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parse_rfc3339(text), expected) << text;
}

TEST(Rfc3339, RefusesOtherShapes) {
    // Each text is one step away from a valid one. 29 February fails for 2025 though it passes for
    // 2024, second 61 fails though 60 passes, and full-width digits are not taken for ASCII ones.
    for (const char* text : {"",
                             "2025-06-15",
                             "2025-06-15T15:06:40",
                             "2025-06-15T15:06Z",
                             "2025-06-15T15:06:40+0300",
                             "2025-06-15T15:06:40+03",
                             "2025-06-15T15:06:40.Z",
                             "2025-06-15T15:06:40Z ",
                             " 2025-06-15T15:06:40Z",
                             "2025-06-15T15:06:401Z",
                             "2025-06-15T15:06:40+03:00:00",
                             "2025-13-01T00:00:00Z",
                             "2025-02-29T00:00:00Z",
                             "2025-06-31T00:00:00Z",
                             "2025-06-15T24:00:00Z",
                             "2025-06-15T15:60:00Z",
                             "2025-06-15T15:06:61Z",
                             "2025-06-15T15:06:40+24:00",
                             "25-06-15T15:06:40Z",
                             "2025-6-15T15:06:40Z",
                             "2025-06-15T15:06:40UTC",
                             "１２３４-06-15T15:06:40Z"})
        EXPECT_EQ(parse_rfc3339(text), std::nullopt) << text;
}

TEST(Rfc3339, JsonValuesMustBeStrings) {
    EXPECT_EQ(seconds(nlohmann::json("1970-01-01T00:01:00Z")), 60);
    // A number is refused even when it would make a plausible count of seconds.
    EXPECT_EQ(seconds(nlohmann::json(1750000000)), std::nullopt);
    EXPECT_EQ(seconds(nlohmann::json(nullptr)), std::nullopt);
}

TEST(Rfc3339, UtcDateOfAMoment) {
    EXPECT_EQ(utc_date(1750000000), "2025-06-15");
    // 1750032000 is midnight UTC, so one second less still belongs to the day before.
    EXPECT_EQ(utc_date(1750032000 - 1), "2025-06-15");
    EXPECT_EQ(utc_date(1750032000), "2025-06-16");
    // Times before 1970 must round down to the earlier day; rounding towards zero would give
    // 1970-01-01.
    EXPECT_EQ(utc_date(-1), "1969-12-31");
}

} // namespace
} // namespace morvessa::notifications
