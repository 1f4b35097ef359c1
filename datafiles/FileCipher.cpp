/*
 * Enciphers and deciphers whole files with Blowfish under a pass phrase. Both directions share
 * Run, which differs only in the member function it is handed and sets the key anew before each
 * file.
 */
#include "FileCipher.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "DataFile.h"
#include "records/BlowFish.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kKeyBytes = 56;

}  // namespace

FileCipher::FileCipher(std::string passPhrase) : m_strPassPhrase(std::move(passPhrase)) {}

FileCipher::~FileCipher() = default;

// The key buffer holds the phrase's first 56 characters; a shorter phrase
// leaves zero bytes behind it.
void FileCipher::Key() {
    if (!m_pBlowFish) m_pBlowFish = std::make_unique<CBlowFish>();
    uint8_t key[kKeyBytes] = {};
    std::copy_n(m_strPassPhrase.begin(), std::min(kKeyBytes, m_strPassPhrase.size()), key);
    // The length passed is 56 whatever the phrase's, so the zeros count as key bytes: a phrase of
    // 10 characters gives 10 bytes and 46 zeros.
    m_pBlowFish->Initialize(key, static_cast<int>(kKeyBytes), SBlock{}, IMethod::kModeECB,
                            IMethod::kPadZero);
}

bool FileCipher::Encipher(const fs::path& plainFile, const fs::path& cipherFile) {
    return Run(&CBlowFish::EncryptFile, plainFile, cipherFile);
}

bool FileCipher::Decipher(const fs::path& cipherFile, const fs::path& plainFile) {
    return Run(&CBlowFish::DecryptFile, cipherFile, plainFile);
}

bool FileCipher::Run(FileStep step, const fs::path& source, const fs::path& destination) {
    // A missing source ends here, before the cipher is made or the destination is passed on.
    if (!data_file::Exists(source)) return false;
    try {
        // Inside the try, so a failure in setting the key also comes back as false.
        Key();
        ((*m_pBlowFish).*step)(source.string(), destination.string());
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
