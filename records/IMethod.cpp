/*
 * Supplies what a block cipher needs whatever its algorithm: conversion between bytes and 32-bit
 * words, padding, block XOR and checked settings. SBlock builds on the static word conversions,
 * which need no object. Padding, XOR, setters and getters first pass CheckInitialized and throw
 * until a derived class has set m_bInitialized, so that must happen before any of them is called.
 */
#include "IMethod.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr char kNotInitialized[] =
    "ZaveDaviv ERROR: Encryption/Decryption Object not Initialized!";

}  // namespace

SBlock SBlock::FromBytes(const uint8_t* bytes) {
    SBlock block;
    IMethod::BytesToWord(bytes, block.m_uLeft);
    IMethod::BytesToWord(bytes + 4, block.m_uRight);
    return block;
}

void SBlock::ToBytes(uint8_t* bytes) const {
    IMethod::WordToBytes(m_uLeft, bytes);
    IMethod::WordToBytes(m_uRight, bytes + 4);
}

// A length that is already a multiple, 0 included, comes back unchanged with nothing written, in
// kPadCount mode too. With 8-byte blocks, length 13 gives rest 5 and count 3: bytes 13 to 15
// become 0, 0x20 or 3 by padding mode, and 16 is returned.
unsigned int IMethod::Pad(uint8_t* buffer, unsigned int length) const {
    CheckInitialized();
    const unsigned int blockSize = static_cast<unsigned int>(m_nBlockSize);
    const unsigned int rest = length % blockSize;
    if (rest == 0) return length;
    const unsigned int count = blockSize - rest;
    uint8_t value = 0;
    if (m_nPadding == kPadBlank) value = 0x20;
    if (m_nPadding == kPadCount) value = static_cast<uint8_t>(count);
    std::memset(buffer + length, value, count);
    return length + count;
}

void IMethod::XorBlock(uint8_t* buffer, const uint8_t* data) const {
    CheckInitialized();
    for (int i = 0; i < m_nBlockSize; ++i) buffer[i] ^= data[i];
}

void IMethod::SetMode(int mode) {
    CheckInitialized();
    // Checked before the assignment, so an illegal mode throws and leaves the old one in force.
    CheckMode(mode);
    m_nMode = mode;
}

void IMethod::SetPadding(int padding) {
    CheckInitialized();
    CheckPadding(padding);
    m_nPadding = padding;
}

int IMethod::GetKeyLength() const {
    CheckInitialized();
    return m_nKeyLength;
}

int IMethod::GetBlockSize() const {
    CheckInitialized();
    return m_nBlockSize;
}

int IMethod::GetMode() const {
    CheckInitialized();
    return m_nMode;
}

int IMethod::GetPadding() const {
    CheckInitialized();
    return m_nPadding;
}

void IMethod::ThrowNotEncrypted(const std::string& fileName) {
    throw std::runtime_error("ZaveDaviv ERROR: Not an ZaveDaviv Encrypted File " + fileName + "!");
}

void IMethod::BytesToWord(const uint8_t* bytes, uint32_t& word) {
    // Each byte is widened to uint32_t before its shift; promoted to int instead, a byte of 0x80
    // or more shifted by 24 would exceed int's range.
    word = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) |
           (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

void IMethod::WordToBytes(uint32_t word, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(word >> 24);
    bytes[1] = static_cast<uint8_t>(word >> 16);
    bytes[2] = static_cast<uint8_t>(word >> 8);
    bytes[3] = static_cast<uint8_t>(word);
}

void IMethod::CheckInitialized() const {
    if (!m_bInitialized) throw std::runtime_error(kNotInitialized);
}

void IMethod::CheckMode(int mode) {
    if (mode < kModeECB || mode > kModeCFB)
        throw std::runtime_error("ZaveDaviv ERROR: Illegal Operation Mode!");
}

void IMethod::CheckPadding(int padding) {
    if (padding < kPadZero || padding > kPadCount)
        throw std::runtime_error("ZaveDaviv ERROR: Illegal Padding Mode!");
}
