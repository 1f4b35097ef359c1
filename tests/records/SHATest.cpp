/*
 * Checks CSHA against known digests, against input split at different places and against calls it
 * must refuse. Add feeds text to a hasher; Digest ends the message and returns upper-case hex, so
 * that tests compare plain strings. Two tests go on with the same object after a digest, which
 * relies on FinalDigest leaving it empty for the next message.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "records/SHA.h"
#include "HexBytes.h"
#include "support/TestSupport.h"

namespace {

std::string Digest(CSHA& sha) {
    uint8_t digest[CSHA::kDigestSize];
    sha.FinalDigest(digest);
    return ToHex(digest, sizeof digest);
}

void Add(CSHA& sha, const std::string& text) {
    sha.AddData(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
}

// FIPS 180-2, appendix B: the one-block, the two-block and the million-"a" messages.
const std::string kAbcDigest = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
const std::string kTwoBlockDigest = "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1";
const std::string kMillionADigest = "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0";
// 56 characters: with the padding byte and the 8-byte length they come to 65, one more than a
// 64-byte block holds, so the padding spills into a second block.
const std::string kTwoBlockMessage = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

}  // namespace

TEST(SHA, MatchesThePublishedExamples) {
    CSHA sha;
    Add(sha, "abc");
    EXPECT_EQ(Digest(sha), kAbcDigest);
    Add(sha, kTwoBlockMessage);
    EXPECT_EQ(Digest(sha), kTwoBlockDigest);
    const std::string thousandA(1000, 'a');
    // 1000 pieces of 1000 make the million. A piece is 15 blocks and 40 bytes, so pieces also
    // start in the middle of a block.
    for (int i = 0; i < 1000; ++i) Add(sha, thousandA);
    EXPECT_EQ(Digest(sha), kMillionADigest);
}

TEST(SHA, DataAddedInPiecesHashesAsOneMessage) {
    // Cuts early in the block and just before the 56-byte padding boundary.
    for (size_t cut : {1u, 20u, 55u}) {
        CSHA sha;
        Add(sha, kTwoBlockMessage.substr(0, cut));
        Add(sha, kTwoBlockMessage.substr(cut));
        EXPECT_EQ(Digest(sha), kTwoBlockDigest) << cut;
    }
    CSHA sha;
    for (char c : std::string("abc")) Add(sha, std::string(1, c));
    EXPECT_EQ(Digest(sha), kAbcDigest);
}

TEST(SHA, RefusesEmptyDataAndADigestOfNothing) {
    CSHA sha;
    const uint8_t byte = 0;
    try {
        sha.AddData(&byte, 0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ZaveDaviv ERROR: in CSHA::AddData(), Data Length should be > 0!");
    }
    EXPECT_THROW(sha.AddData(&byte, -1), std::runtime_error);
    uint8_t digest[CSHA::kDigestSize];
    try {
        sha.FinalDigest(digest);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ZaveDaviv ERROR: in CSHA::FinalDigest(), No data Added before call!");
    }
    Add(sha, "abc");
    sha.FinalDigest(digest);
    // The first digest used up "abc", so a second call without new data is refused like one on a
    // fresh object.
    EXPECT_THROW(sha.FinalDigest(digest), std::runtime_error);
}
