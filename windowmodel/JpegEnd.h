#pragma once
// Where the data of a JPEG picture ends. The decoder of the platform's image
// library fills the rows of a JPEG whose data stops early with grey and says
// so only on the standard error, so a file cut short (a download or a copy
// that stopped) is found here, by the end-of-image marker that closes its
// last scan. No window and no decoding: the walk reads the bytes once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace doc_images {

// Whether the bytes begin as the image library knows a JPEG by: the
// start-of-image marker and the first byte of a marker after it.
bool LooksLikeJpeg(std::span<const uint8_t> data);

// The offset just past the end-of-image marker (0xFF 0xD9) that closes the
// picture; none when the data stops before it. The walk steps over each
// segment by its length and over each scan's coded data to the marker after
// it, so an end marker inside a segment (the thumbnail that a camera keeps in
// its Exif block) does not count, and bytes after the end (which cameras
// append) are not looked at.
std::optional<size_t> JpegEnd(std::span<const uint8_t> data);

}  // namespace doc_images
