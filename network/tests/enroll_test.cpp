/*
 * Tests how enrollment codes are found in pasted text, checked and turned into payloads or refusal
 * texts. The parse tests build signed codes from a good payload, often with one field changed, and
 * read the bundle that `parse` returns: accepted codes in one list, failures in the other. A
 * helper narrows a one-code bundle to a single value, which lets one table cover the order of the
 * checks. The remaining tests look at repeated codes, the user-facing messages, the base64 decoder
 * and the expiry reader on their own.
 */
#include "network/enroll.h"
#include "network/settings.h"
#include "network/tests/test_codes.h"

#include <functional>
#include <gtest/gtest.h>

using namespace morvessa::network;
using namespace morvessa::network::enroll;
using namespace morvessa::network::testkit;
using nlohmann::json;

namespace {

// Takes the payload by value and returns the changed copy, so the shared `good` payload stays
// intact for the other cases and calls can be chained.
json with(json payload, const std::string& key, json value) {
    payload[key] = std::move(value);
    return payload;
}

// Works on a copy as `with` does; erasing a key that is absent changes nothing.
json without(json payload, const std::string& key) {
    payload.erase(key);
    return payload;
}

// Read from the build's settings, so the login server cases follow whatever gateway the tests are
// built with.
std::string gateway() {
    return std::string(settings::net_gateway());
}

// A code whose signature part is `signature` instead of the test key's signature.
std::string with_signature(const std::string& payload_text, const std::string& signature) {
    // The signature arrives as raw bytes and is encoded here, so one of the wrong length still
    // reads as proper base64url and fails only as a signature.
    return "morvessa://enroll/" + base64url(payload_text) + "." + base64url(signature);
}

// The result of reading one code: the failure, or nothing when it was accepted.
std::optional<Failure> outcome(const std::string& code) {
    // One code must land in exactly one of the two lists. The check also catches a code that was
    // not noticed at all, which would otherwise come back as accepted.
    auto bundle = parse(code);
    EXPECT_EQ(bundle.parsed.size() + bundle.failures.size(), 1u) << code;
    if (!bundle.failures.empty())
        return bundle.failures.front();
    return std::nullopt;
}

} // namespace

// The expected values pin the order of the checks. The signature comes before the JSON, so a
// 65-byte signature over "not json" is Foreign, not Invalid. The version comes before the login
// server and key, and the expiry date before the key's prefix. An expiry that cannot be read does
// not refuse the code: "2000-01-01" is long past but too short, so it is accepted.
TEST(EnrollParse, ChecksEachCodeInOrderAndGivesTheFirstFailure) {
    // Read once, so the two cases around the limit count from the same moment: 299 seconds past is
    // still accepted and 301 is Expired, which puts the allowance for late codes at about 300
    // seconds.
    auto now = now_seconds();
    auto good = good_payload();
    // Makes well-formed signatures with a key that differs from the test key, so a forged code
    // differs from a good one only in who signed it.
    auto other_key = KeyPair::generate();
    // The value 4294967297 in the table is 2^32 + 1, which would turn into version 1 if it were
    // cut to 32 bits; it has to be Invalid instead.
    struct Case {
        const char* name;
        // A function, so each code is built when the loop reaches its case. The lambdas capture
        // locals by reference, which works because the table is used up before the test returns.
        std::function<std::string()> code;
        // Empty means that the code must be accepted.
        std::optional<Failure> expected;
    } cases[] = {
        {"good", [&] { return code_for(good); }, std::nullopt},
        {"padded parts",
         [&] {
             // The signature covers the payload part exactly as written, padding included. Signing
             // the unpadded form and sending the padded one would not match.
             auto part = base64url(good.dump(), true);
             return "morvessa://enroll/" + part + "." + base64url(test_key().sign(part), true);
         },
         std::nullopt},
        {"forged", [&] { return other_key.code(good.dump()); }, Failure::Foreign},
        {"signed over the decoded payload",
         [&] { return with_signature(good.dump(), test_key().sign(good.dump())); },
         Failure::Foreign},
        {"63-byte signature", [&] { return with_signature(good.dump(), std::string(63, 'x')); },
         Failure::Foreign},
        {"65-byte signature over non-JSON",
         [&] { return with_signature("not json", std::string(65, 'x')); }, Failure::Foreign},
        {"no dot", [&] { return "morvessa://enroll/" + base64url(good.dump()); }, Failure::Invalid},
        {"two dots", [&] { return code_for(good) + ".AAAA"; }, Failure::Invalid},
        {"not base64", [&] { return "morvessa://enroll/ab+c.AAAA"; }, Failure::Invalid},
        {"broken padding",
         [&] {
             // A 64-byte signature takes 86 base64 characters without padding and needs two "=" to
             // fill its last group, so a single one is malformed.
             auto code = code_for(good);
             return code + "=";
         },
         Failure::Invalid},
        {"signed non-JSON", [&] { return code_for_text("{\"v\":1,"); }, Failure::Invalid},
        {"signed JSON array", [&] { return code_for_text("[1]"); }, Failure::Invalid},
        {"text after the object", [&] { return code_for_text(good.dump() + " x"); },
         Failure::Invalid},
        {"white space after the object", [&] { return code_for_text(good.dump() + " \n"); },
         std::nullopt},
        {"key twice",
         [&] {
             // Position 1 is just after the opening brace. The added value carries the right
             // prefix, so the repeated key is what gets the code refused, not a bad value.
             auto text = good.dump();
             text.insert(1, "\"authkey\":\"" + std::string(settings::preauth_prefix()) + "x\",");
             return code_for_text(text);
         },
         Failure::Invalid},
        {"version 2 with nothing else right",
         [&] {
             // The login server and key are wrong too, yet the answer must be Outdated: a newer
             // version may have other rules for its fields, so they must not be judged first.
             return code_for(json{{"v", 2}, {"login_server", "http://x"}, {"authkey", "bad"}});
         },
         Failure::Outdated},
        {"version 0", [&] { return code_for(with(good, "v", 0)); }, Failure::Outdated},
        {"negative version", [&] { return code_for(with(good, "v", -1)); }, Failure::Invalid},
        {"fractional version", [&] { return code_for(with(good, "v", 1.5)); }, Failure::Invalid},
        {"version 1.0",
         [&] {
             return code_for_text(
                 with(good, "v", 7).dump().replace(good.dump().find("\"v\":") + 3, 1, "1.0"));
         },
         Failure::Invalid},
        {"version as text", [&] { return code_for(with(good, "v", "1")); }, Failure::Invalid},
        {"version too large", [&] { return code_for(with(good, "v", 4294967297ull)); },
         Failure::Invalid},
        {"missing version", [&] { return code_for(without(good, "v")); }, Failure::Invalid},
        {"null authkey", [&] { return code_for(with(good, "authkey", nullptr)); },
         Failure::Invalid},
        {"missing login server", [&] { return code_for(without(good, "login_server")); },
         Failure::Invalid},
        {"client of the wrong type", [&] { return code_for(with(good, "client", 5)); },
         Failure::Invalid},
        {"null optional keys and unknown keys",
         [&] {
             // Null counts as absent for these four keys, unlike `authkey`, where null is Invalid.
             // Unknown keys are ignored even when they hold objects.
             auto p = good;
             p["client"] = nullptr;
             p["device"] = nullptr;
             p["hostname"] = nullptr;
             p["expires"] = nullptr;
             p["future"] = {{"nested", true}};
             return code_for(p);
         },
         std::nullopt},
        {"plain HTTP login server",
         [&] { return code_for(with(good, "login_server", "http://" + gateway())); },
         Failure::Foreign},
        {"foreign login server",
         [&] { return code_for(with(good, "login_server", "https://evil.example")); },
         Failure::Foreign},
        {"gateway with a port",
         [&] { return code_for(with(good, "login_server", "https://" + gateway() + ":443")); },
         Failure::Foreign},
        {"gateway in capitals",
         [&] {
             // The gateway is compared with case, so the same host in capitals is Foreign. The
             // cast to unsigned char is needed because `toupper` is undefined for negative values.
             auto upper = gateway();
             for (auto& c : upper)
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             return code_for(with(good, "login_server", "https://" + upper));
         },
         Failure::Foreign},
        {"gateway with a path",
         [&] { return code_for(with(good, "login_server", "https://" + gateway() + "/net/a")); },
         std::nullopt},
        {"expired 299 s ago",
         [&] { return code_for(with(good, "expires", expiry_text(now - 299))); }, std::nullopt},
        {"expired 301 s ago",
         [&] { return code_for(with(good, "expires", expiry_text(now - 301))); }, Failure::Expired},
        {"expiry as a word", [&] { return code_for(with(good, "expires", "tomorrow-morning-ok")); },
         std::nullopt},
        {"expiry too short", [&] { return code_for(with(good, "expires", "2000-01-01")); },
         std::nullopt},
        {"offset after the seconds is ignored",
         [&] {
             // An hour ago in UTC, written with an offset that would put it in the future.
             return code_for(with(good, "expires", expiry_text(now - 3600) + "-05:00"));
         },
         Failure::Expired},
        {"key without the prefix", [&] { return code_for(with(good, "authkey", "tskey-other-1")); },
         Failure::Invalid},
        {"key shorter than the prefix",
         [&] {
             // Five characters cut from the prefix itself, so that the comparison meets a key that
             // ends before the prefix does.
             return code_for(
                 with(good, "authkey", std::string(settings::preauth_prefix()).substr(0, 5)));
         },
         Failure::Invalid},
        {"bad key after an expired date",
         [&] {
             // Both the key and the date are wrong; Expired must win, since the date is checked
             // before the prefix.
             auto p = with(good, "authkey", "nope");
             return code_for(with(p, "expires", "2001-01-01T00:00:00"));
         },
         Failure::Expired},
    };
    // EXPECT keeps the loop going after a mismatch, and the case name tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.code()), c.expected) << c.name;
}

// The text holds six codes but only three different ones. Both good codes are listed once, in
// order of first appearance, and the forged one between them adds a failure without stopping the
// search.
TEST(EnrollParse, FindsCodesInLinesAndKeepsTheirOrder) {
    // Different host names make the two payloads, and so the two codes, differ; equal codes would
    // be merged.
    auto first = code_for(with(good_payload(), "hostname", "first"));
    auto second = code_for(with(good_payload(), "hostname", "second"));
    auto forged = KeyPair::generate().code(good_payload().dump());
    // The first code is followed directly by a no-break space, two bytes in UTF-8, and the code
    // must end before it. The other codes are bounded by line ends, a tab and a plain space.
    auto text = "Код для Мака: " + first + "\u00A0— вставьте его целиком.\r\n" + forged + "\n" +
                "\t" + second + " " + second + "\n" + first + "\n";
    auto bundle = parse(text);
    ASSERT_EQ(bundle.parsed.size(), 2u);
    EXPECT_EQ(bundle.parsed[0].code, first);
    EXPECT_EQ(bundle.parsed[0].payload.hostname, "first");
    EXPECT_EQ(bundle.parsed[1].code, second);
    EXPECT_EQ(bundle.failures, std::vector<Failure>{Failure::Foreign});
    // The refusal text depends on the failures even though two codes were accepted.
    EXPECT_EQ(refusal(bundle), "Код не от Morvessa");
}

// Repeats are recognised by the text as written, not by the payload. Five spellings go in, the
// last equal to the first, so four are accepted although all carry the same payload and signature.
TEST(EnrollParse, SlashesAroundTheCodeReadTheSameButCountAsOtherCandidates) {
    auto code = code_for(good_payload());
    // The payload and signature parts without the scheme and the slash, ready to be joined again
    // with two slashes or with none.
    auto rest = code.substr(std::string("morvessa://enroll/").size());
    auto bundle = parse(code + "\n" + code + "/\nmorvessa://enroll//" + rest +
                        "/\nmorvessa://enroll" + rest + "\n" + code);
    EXPECT_EQ(bundle.parsed.size(), 4u);
    EXPECT_TRUE(bundle.failures.empty());
}

TEST(EnrollParse, TextsWithoutUsableCodes) {
    EXPECT_TRUE(parse("").parsed.empty());
    auto none = parse("просто текст\nmorvessa://other");
    EXPECT_TRUE(none.parsed.empty());
    EXPECT_TRUE(none.failures.empty());
    EXPECT_EQ(refusal(none), "Неверный код");

    auto expired = code_for(with(good_payload(), "expires", "2001-01-01T00:00:00"));
    auto refused = parse(expired + "\nmorvessa://enroll/x");
    EXPECT_EQ(refused.failures, (std::vector<Failure>{Failure::Expired, Failure::Invalid}));
    // With two failures the text is that of Expired, the first in the list.
    EXPECT_EQ(refusal(refused), "Срок кода истёк — запросите новый");
}

// These strings are shown to users and compared in full, so a change of wording must be made here
// as well.
TEST(EnrollMessages, OneFixedTextPerFailure) {
    EXPECT_EQ(message(Failure::Invalid), "Неверный код");
    EXPECT_EQ(message(Failure::Foreign), "Код не от Morvessa");
    EXPECT_EQ(message(Failure::Outdated), "Обновите приложение");
    EXPECT_EQ(message(Failure::Expired), "Срок кода истёк — запросите новый");
}

TEST(EnrollDecode, UrlSafeAlphabetWithOrWithoutCanonicalPadding) {
    EXPECT_EQ(decode("Pz8_"), "??\x3f");
    // Q is 16, so "QQ" gives the bits 010000 010000: the first eight are 0x41, "A", and the last
    // four are zero. In "QR" those four are 0001, and the text is refused.
    EXPECT_EQ(decode("QQ"), "A");
    EXPECT_EQ(decode("QQ=="), "A");
    EXPECT_EQ(decode(""), "");
    EXPECT_EQ(decode("QQ="), std::nullopt);
    EXPECT_EQ(decode("QR"), std::nullopt); // bits left over
    EXPECT_EQ(decode("Pz8/"), std::nullopt);
    EXPECT_EQ(decode("QQ!"), std::nullopt);
}

// Digits are read from fixed places in the first 19 bytes; the separators and whatever follows are
// not looked at, so "+05:00" shifts nothing. A sign is accepted in "+001", read as year 1, but a
// space or a letter among the digits makes the text unreadable.
TEST(EnrollExpiry, ReadsFixedBytePositionsAsUtc) {
    struct Case {
        std::string text;
        // Empty when the text must be refused.
        std::optional<int64_t> seconds;
    } cases[] = {
        {"1970-01-01T00:00:00", 0},
        {"2024-02-29T12:34:56", 1709210096},
        {"2024-02-29T12:34:56.5+05:00", 1709210096},
        {"2024x02y29z12:34:56", 1709210096},
        {"2023-13-01T00:00:00", 1704067200}, // month past December rolls over
        {"+001-01-01T00:00:00", -62135596800},
        {"2024-02-29T12:34:5", std::nullopt},
        {"2024-0\xC3\xA9-01T00:00:00", std::nullopt},
        {"2024-02-29 noon ok!", std::nullopt},
        {"20 4-02-29T12:34:56", std::nullopt},
        {"2024-+-29T12:34:56", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(epoch_seconds(c.text), c.seconds) << c.text;
}
