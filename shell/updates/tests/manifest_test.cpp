/*
 * Checks the parsing and ordering of versions, and how an update manifest becomes a release: which
 * fields win, the exact text of each refusal, and fields of extreme length. Tables of cases run
 * through one function and print the failing input, so a new rule usually needs just a new row.
 * The manifest tests pass the platform keys in order of preference, and that order decides which
 * entry is used.
 */
#include "shell/updates/manifest.h"
#include "shell/updates/semver.h"

#include <gtest/gtest.h>
#include <thread>

using namespace morvessa::updates;

// Accepted texts must come back unchanged from text(). "0A" passes because it holds a letter,
// while "01" is a number with a leading zero. "1.2.3-" and "1.2.3+" each leave one empty
// identifier, and the last row's patch number does not fit in 64 bits.
TEST(Semver, ParsesOnlyStrictVersions) {
    struct Case {
        const char* text;
        const char* normal; // nullptr when refused
    } cases[] = {
        {"0.1.99", "0.1.99"},
        {"1.2.3-rc.1+build.5", "1.2.3-rc.1+build.5"},
        {"1.0.0-0A.is.legal", "1.0.0-0A.is.legal"},
        {"1.2", nullptr},
        {"1.2.3.4", nullptr},
        {"01.2.3", nullptr},
        {"1.2.3-01", nullptr},
        {"1.2.3-", nullptr},
        {"1.2.3+", nullptr},
        {"1.2.3-a..b", nullptr},
        {" 1.2.3", nullptr},
        {"v1.2.3", nullptr},
        {"1.2.99999999999999999999", nullptr},
    };
    for (const auto& c : cases) {
        auto v = parse_version(c.text);
        if (c.normal == nullptr) {
            EXPECT_FALSE(v) << c.text;
        } else {
            // Stops the test here, since the next line reads through the optional.
            ASSERT_TRUE(v) << c.text;
            EXPECT_EQ(v->text(), c.normal);
        }
    }
}

// The list holds the pairs that a plain text comparison gets wrong: "beta.2" before "beta.11", and
// "0.2.0" before "0.10.0". It also places a shorter pre-release below its longer form, a number
// below a word, and every pre-release of 0.2.0 below 0.2.0 itself.
TEST(Semver, OrdersByPrecedence) {
    // Each is lower than the next.
    const char* ascending[] = {
        "0.1.5",        "0.1.99",        "0.2.0-alpha", "0.2.0-alpha.1", "0.2.0-alpha.beta",
        "0.2.0-beta.2", "0.2.0-beta.11", "0.2.0-rc.1",  "0.2.0",         "0.10.0",
        "1.0.0"};
    // Only neighbours are compared, so a new version must be inserted at its exact rank.
    for (size_t i = 0; i + 1 < std::size(ascending); ++i)
        EXPECT_TRUE(
            compare_versions(*parse_version(ascending[i]), *parse_version(ascending[i + 1])) < 0)
            << ascending[i] << " < " << ascending[i + 1];
    EXPECT_TRUE(compare_versions(*parse_version("1.0.0+a"), *parse_version("1.0.0+b")) == 0);
}

TEST(Manifest, ReadsTheReleaseFromTheTopLevelOrThePlatformEntry) {
    const std::vector<std::string> keys = {"linux-x86_64-tar", "linux-x86_64"};
    // With no `platforms` object, the signature and address come from the top level and the keys
    // play no part. The leading "v" letters are dropped from the version, however many there are
    // here: "vv0.2.0" reads as "0.2.0".
    auto flat = parse_manifest(R"({"version":"vv0.2.0","notes":"Исправления","pub_date":
        "2025-03-01T10:00:00Z","signature":"SIG","url":"https://example.test/p.tar.gz"})",
                               keys);
    ASSERT_TRUE(flat) << flat.error();
    EXPECT_EQ(flat->version, "0.2.0");
    EXPECT_EQ(flat->signature, "SIG");
    EXPECT_EQ(flat->url, "https://example.test/p.tar.gz");
    EXPECT_EQ(flat->notes, "Исправления");
    EXPECT_EQ(flat->pub_date, "2025-03-01T10:00:00Z");

    // All candidates are present at once. The "linux-x86_64-tar" entry must win over the top-level
    // fields and also over "linux-x86_64", which stands earlier in the JSON: the order of `keys`
    // counts, not the order in the document.
    auto nested = parse_manifest(R"({"version":"0.3.0","signature":"top","url":"http://a/top",
        "platforms":{"darwin-aarch64":{"signature":"mac","url":"http://a/mac"},
                     "linux-x86_64":{"signature":"generic","url":"http://a/linux"},
                     "linux-x86_64-tar":{"signature":"tar","url":"http://a/tar"}}})",
                                 keys);
    ASSERT_TRUE(nested) << nested.error();
    EXPECT_EQ(nested->signature, "tar");
    EXPECT_EQ(nested->url, "http://a/tar");
    // Notes are optional; leaving them out is no error.
    EXPECT_FALSE(nested->notes);

    // Only the second key has an entry, so the lookup must go on after the first one fails.
    auto generic = parse_manifest(
        R"({"version":"0.3.0","platforms":{"linux-x86_64":{"signature":"g","url":"http://a/g"}}})",
        keys);
    ASSERT_TRUE(generic) << generic.error();
    EXPECT_EQ(generic->url, "http://a/g");
}

// Each body breaks one rule. When no key matches, the text names the last key tried,
// "linux-x86_64". An address of the wrong type reads as not set, while notes of the wrong type
// have a text of their own. The dates cover free text, a month 13 and an offset without its colon.
TEST(Manifest, RefusesEachBrokenRuleWithItsText) {
    const std::vector<std::string> keys = {"linux-x86_64-tar", "linux-x86_64"};
    struct Case {
        const char* body;
        const char* error;
    } cases[] = {
        {R"({"version":"0.2.0","url":"http://a/p"})",
         "the `signature` field was not set on the updater response"},
        {R"({"version":"0.2.0","signature":"s"})",
         "the `url` field was not set on the updater response"},
        {R"({"version":"0.2.0","signature":"s","url":7})",
         "the `url` field was not set on the updater response"},
        {R"({"version":"0.2.0","platforms":{"darwin-aarch64":{"signature":"s","url":"http://a"}}})",
         "the platform `linux-x86_64` was not found in the response `platforms` object"},
        {R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"http://a"}}})",
         "the `signature` field was not set on the updater response"},
        {R"({"version":"0.2.0","platforms":{"linux-x86_64":"http://a"}})",
         "the platform `linux-x86_64` of the updater response is not an object"},
        {R"({"version":"0.2.0","platforms":[]})",
         "the `platforms` field of the updater response is not an object"},
        {R"({"signature":"s","url":"http://a"})",
         "the `version` field was not set on the updater response"},
        {R"({"version":"0.2","signature":"s","url":"http://a"})",
         "the `version` field of the updater response is not a semantic version: 0.2"},
        {R"({"version":"0.2.0","notes":5,"signature":"s","url":"http://a"})",
         "the `notes` field of the updater response is not text"},
        {R"({"version":"0.2.0","pub_date":"yesterday","signature":"s","url":"http://a"})",
         "the `pub_date` field of the updater response is not an RFC 3339 date-time"},
        {R"({"version":"0.2.0","pub_date":"2025-13-01T00:00:00Z","signature":"s","url":"http://a"})",
         "the `pub_date` field of the updater response is not an RFC 3339 date-time"},
        {R"({"version":"0.2.0","pub_date":"2025-03-01T10:00:00+0530","signature":"s","url":"http://a"})",
         "the `pub_date` field of the updater response is not an RFC 3339 date-time"},
        {R"({"version":"0.2.0","signature":"s","url":"file:///etc/passwd"})",
         "the `url` field of the updater response is not an HTTP or HTTPS address"},
        {R"(["version"])", "the updater response is not a JSON object"},
        {R"({"version":)", "the updater response is not valid JSON"},
    };
    for (const auto& c : cases) {
        auto release = parse_manifest(c.body, keys);
        ASSERT_FALSE(release) << c.body;
        // The whole text is compared, so rewording an error in the parser means changing its row
        // here.
        EXPECT_EQ(release.error(), c.error) << c.body;
    }
}

// Whatever answers at an endpoint decides these texts, so their length must not matter.
TEST(Manifest, LongFieldsAreReadWithoutExhaustingTheStack) {
    const std::vector<std::string> keys = {"linux-x86_64"};
    // The digit "1" is valid both in an address and in a fraction of a second, so one run serves
    // both fields.
    const std::string many(200000, '1');
    // Each field has a valid and a broken body. The fault, a space in the address or a missing "Z"
    // in the date, comes after the long run.
    struct Case {
        std::string body;
        bool valid;
    } cases[] = {
        {R"({"version":"0.2.0","signature":"s","url":"http://a/)" + many + R"("})", true},
        {R"({"version":"0.2.0","signature":"s","url":"http://a/)" + many + R"( x"})", false},
        {R"({"version":"0.2.0","pub_date":"2025-03-01T10:00:00.)" + many +
             R"(Z","signature":"s","url":"http://a"})",
         true},
        {R"({"version":"0.2.0","pub_date":"2025-03-01T10:00:00.)" + many +
             R"(","signature":"s","url":"http://a"})",
         false},
    };
    for (const auto& c : cases) {
        // A thread of its own has the stack size the update checks run with.
        bool ok = false;
        // Joining at once keeps the captured references valid and makes `ok` readable afterwards.
        // Running out of stack would end the whole test program, not just fail this case.
        std::thread([&] { ok = parse_manifest(c.body, keys).ok(); }).join();
        // Cut to 80 characters, or a failure would print the full 200000 digits.
        EXPECT_EQ(ok, c.valid) << c.body.substr(0, 80);
    }
}
