#include "JpegEnd.h"

#include <cstring>

namespace doc_images {

namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;

bool IsRestart(uint8_t code) { return code >= 0xD0 && code <= 0xD7; }

// A marker without a length after it.
bool StandsAlone(uint8_t code) { return code == 0x01 || code == kStartOfImage || IsRestart(code); }

// The offset of the first 0xFF at or after `from`; none when there is none.
std::optional<size_t> NextMarkerByte(std::span<const uint8_t> data, size_t from) {
    if (from >= data.size()) return std::nullopt;
    const void* found = std::memchr(data.data() + from, kMarker, data.size() - from);
    if (!found) return std::nullopt;
    return static_cast<size_t>(static_cast<const uint8_t*>(found) - data.data());
}

// The offset of the marker that ends the coded data of a scan starting at
// `from`: a 0xFF followed by a stuffed 0x00 or a restart marker belongs to
// the data, and 0xFF bytes before a marker fill.
std::optional<size_t> EndOfCodedData(std::span<const uint8_t> data, size_t from) {
    for (std::optional<size_t> at = NextMarkerByte(data, from); at; at = NextMarkerByte(data, from)) {
        size_t code = *at + 1;
        while (code < data.size() && data[code] == kMarker) ++code;
        if (code >= data.size()) return std::nullopt;
        if (data[code] != 0x00 && !IsRestart(data[code])) return code - 1;
        from = code + 1;
    }
    return std::nullopt;
}

}  // namespace

bool LooksLikeJpeg(std::span<const uint8_t> data) {
    return data.size() >= 3 && data[0] == kMarker && data[1] == kStartOfImage && data[2] == kMarker;
}

std::optional<size_t> JpegEnd(std::span<const uint8_t> data) {
    if (data.size() < 2 || data[0] != kMarker || data[1] != kStartOfImage) return std::nullopt;
    size_t at = 2;
    while (true) {
        // Bytes before a marker are passed over, as the decoder passes them
        // over, and so is a 0xFF followed by 0x00 outside a scan.
        const std::optional<size_t> marker = NextMarkerByte(data, at);
        if (!marker) return std::nullopt;
        at = *marker;
        while (at < data.size() && data[at] == kMarker) ++at;
        if (at >= data.size()) return std::nullopt;
        const uint8_t code = data[at++];
        if (code == kEndOfImage) return at;
        if (code == 0x00 || StandsAlone(code)) continue;
        // The segment's length counts its own two bytes; one below that is
        // no segment the decoder reads, and no end is found past it.
        if (data.size() - at < 2) return std::nullopt;
        const size_t length = static_cast<size_t>(data[at]) << 8 | data[at + 1];
        if (length < 2 || length > data.size() - at) return std::nullopt;
        at += length;
        if (code == kStartOfScan) {
            const std::optional<size_t> end = EndOfCodedData(data, at);
            if (!end) return std::nullopt;
            at = *end;
        }
    }
}

}  // namespace doc_images
