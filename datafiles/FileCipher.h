#pragma once
// The enciphering step of the enciphered file kinds (tool library, projects,
// native pattern files): a plain file enciphered as a whole into its place by
// the file container, or deciphered back. The key is the first 56 characters
// of the file kind's pass phrase; Blowfish in ECB mode with zero padding and
// a zero initial chain block.
//
// This only keeps the files from being read casually: the pass phrases are
// settings of the build and ship inside the program, so nothing secret may
// rely on it.

#include <filesystem>
#include <memory>
#include <string>

class CBlowFish;

class FileCipher {
public:
    explicit FileCipher(std::string passPhrase);
    ~FileCipher();
    FileCipher(const FileCipher&) = delete;
    FileCipher& operator=(const FileCipher&) = delete;

    // False when the source file does not exist or the container fails (a
    // file of another kind or key, a file that cannot be read or written).
    // The container writes the destination in one step, so a failure leaves
    // it as it was.
    bool Encipher(const std::filesystem::path& plainFile, const std::filesystem::path& cipherFile);
    bool Decipher(const std::filesystem::path& cipherFile, const std::filesystem::path& plainFile);

private:
    // CBlowFish::EncryptFile or CBlowFish::DecryptFile: (source, destination).
    using FileStep = void (CBlowFish::*)(const std::string&, const std::string&);

    void Key();
    bool Run(FileStep step, const std::filesystem::path& source,
             const std::filesystem::path& destination);

    std::string m_strPassPhrase;
    std::unique_ptr<CBlowFish> m_pBlowFish;  // created on first use, then reused
};
