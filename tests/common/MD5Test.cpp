/*
 * Checks the MD5 code against known digests in two ways: whole strings go through MD5String, and
 * one 768-byte buffer is fed to penta::MD5 in pieces of several sizes. Each digest is turned into
 * a lowercase hex string by Hex and compared with the expected text.
 */
#include "common/MD5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Writes each digest byte in order as two lowercase hex digits, so the result compares directly
// with the literal strings below.
std::string Hex(const penta::MD5Digest& digest) {
    std::string hex;
    // Two digits plus the null that snprintf always writes; "%02x" pads small bytes, so 0x0a gives
    // "0a", not "a".
    char pair[3];
    for (auto byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

struct DigestCase {
    std::string text;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5, and lengths around the padding boundary.
TEST(MD5String, MatchesReferenceDigests) {
    // The lengths 55 to 65 straddle the point where MD5 padding needs a second 64-byte block: 55
    // bytes plus the 0x80 byte and the 8-byte length fill exactly 64, while 56 do not.
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    // The failure message gives the size, not the text, since the million-byte case would flood
    // the output.
    for (const auto& c : cases) EXPECT_EQ(Hex(MD5String(c.text)), c.digest) << c.text.size() << " bytes";
}

TEST(MD5, PiecewiseUpdatesGiveTheSameDigest) {
    // 768 bytes: every value from 0 to 255, three times over.
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    // 1 and 3 leave partial blocks pending across many calls; 63, 64 and 65 land just before, on
    // and after a block edge; 200 spans blocks. substr clamps the last piece, so for 200 the
    // pieces are 200, 200, 200 and 168.
    for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 200u}) {
        // A fresh object for each piece size, so no state carries over between runs.
        penta::MD5 md5;
        for (std::size_t at = 0; at < bytes.size(); at += piece) md5.Update(std::string_view(bytes).substr(at, piece));
        EXPECT_EQ(Hex(md5.Final()), "e6899eaaf06fd702f3ed3f988eb19362") << "pieces of " << piece;
    }
}

} // namespace
