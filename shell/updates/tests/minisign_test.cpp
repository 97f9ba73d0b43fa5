/*
 * Checks signature verification with keys and signatures made on the spot: the accepted forms, the
 * text of each refusal, and public-key parsing. `key` is parsed from the first of two key pairs,
 * so whatever `other` signs must be refused as foreign.
 */
#include "shell/updates/minisign.h"
#include "update_fixtures.h"

#include <gtest/gtest.h>

using namespace morvessa::updates;
using namespace morvessa::testing;

class Minisign : public ::testing::Test {
protected:
    // Members are built in this order: the key pairs need the folder, and `key` needs `keys`.
    ScratchDir dir;
    KeyPair keys{dir.path / "keys"};
    KeyPair other{dir.path / "other"};
    MinisignKey key = *parse_public_key(keys.public_base64);
    // The explicit length, 13 + 1 + 11 = 25, keeps the text after the zero byte.
    const std::string data = std::string("package bytes\0with a zero", 25);
};

TEST_F(Minisign, AcceptsPrehashedAndLegacySignaturesInEitherForm) {
    for (bool legacy : {false, true}) {
        std::string sig = keys.sign(data, legacy);
        // "Ed" starts with "RW" in Base64 and "ED" with "RU", which proves that the intended form
        // was signed.
        EXPECT_NE(sig.find(legacy ? "\nRW" : "\nRU"), std::string::npos) << sig;
        auto plain = verify_signature(key, data, sig);
        EXPECT_TRUE(plain) << plain.error();
        auto wrapped = verify_signature(key, data, base64(sig));
        EXPECT_TRUE(wrapped) << wrapped.error();
    }
}

TEST_F(Minisign, RefusesTamperingAndOtherKeys) {
    std::string sig = keys.sign(data);
    EXPECT_EQ(verify_signature(key, data + "x", sig).error(),
              "the signature does not match the package");
    EXPECT_EQ(verify_signature(key, data + "x", keys.sign(data, true)).error(),
              "the signature does not match the package");

    auto other_key = *parse_public_key(other.public_base64);
    EXPECT_EQ(verify_signature(key, data, other.sign(data)).error(),
              "the package was signed with another key (key id " + key_id_text(other_key.key_id) +
                  ", expected " + key_id_text(key.key_id) + ")");

    std::string forged = sig;
    // Only the trusted comment changes, so the data signature still holds and the second check
    // must refuse.
    forged.replace(forged.find("timestamp:0"), 11, "timestamp:1");
    EXPECT_EQ(verify_signature(key, data, forged).error(),
              "the trusted comment of the signature is not signed by the update key");

    for (std::string broken : {std::string(""), std::string("bm90IGEgc2lnbmF0dXJl"),
                               sig.substr(0, sig.rfind('\n', sig.size() - 2))}) {
        // The third text lacks its last line; searching from size() - 2 skips a closing newline.
        EXPECT_EQ(verify_signature(key, data, broken).error(),
                  "the signature is not a minisign signature");
    }
}

TEST_F(Minisign, ReadsThePublicKeyAndItsIdentifier) {
    auto pub = slurp(dir.path / "keys" / "update.pub");
    // minisign prints the identifier in the comment line.
    EXPECT_NE(pub.find("minisign public key " + key_id_text(key.key_id)), std::string::npos);
    EXPECT_EQ(keys.public_base64.size(), 152u);

    EXPECT_FALSE(parse_public_key("not base64!"));
    EXPECT_FALSE(parse_public_key(base64("untrusted comment: x\n")));
    // 148 is still a multiple of four, so the length alone does not make this bad Base64.
    EXPECT_FALSE(parse_public_key(keys.public_base64.substr(0, 148)));
    EXPECT_FALSE(parse_public_key(keys.public_base64 + "AAAA"));
}
