#pragma once
// The bytes of a library file made by hand: a plain list archive, and the
// same enciphered as the tool library is.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "datafiles/FileCipher.h"
#include "platform/core/Archive.h"
#include "platform/core/DataFolder.h"
#include "support/TestSupport.h"

// A plain list archive: the count, then the objects.
inline std::vector<uint8_t> ListArchive(int32_t count, const std::vector<const CObject*>& objects) {
    CArchive ar;
    ar << count;
    for (const CObject* object : objects) ar.WriteObject(object);
    return ar.TakeBuffer();
}

inline std::vector<uint8_t> ListArchive(const std::vector<const CObject*>& objects) {
    return ListArchive(static_cast<int32_t>(objects.size()), objects);
}

// `plain` enciphered as the tool library is, or with another pass phrase.
inline std::vector<uint8_t> Enciphered(const std::vector<uint8_t>& plain,
                                       const std::string& phrase = build_settings::kToolLibraryPassPhrase) {
    TempFolder scratch;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(WriteFileBytes(scratch.Path() / "plain", plain));
    FileCipher cipher(phrase);
    EXPECT_TRUE(cipher.Encipher(scratch.Path() / "plain", scratch.Path() / "cipher"));
    EXPECT_TRUE(ReadFileBytes(scratch.Path() / "cipher", bytes));
    return bytes;
}
