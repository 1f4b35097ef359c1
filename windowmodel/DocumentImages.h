#pragma once
// The pictures of documents, without any window: blank images, the size caps
// of pasted and opened pictures, reading image files, and the file-type rule
// of opened files. Images are 8-bit blue-green-red.

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace doc_images {

// width x height pixels of one colour (0x00BBGGRR: red in bits 0..7, blue in
// bits 16..23); empty when a side is 0 or less.
cv::Mat MakeFilledImage(int width, int height, uint32_t color);

// A pasted picture keeps at most 10000 pixels on its longer side: a larger one
// is reported and scaled down bicubically, both axes by the one factor
// 10000 / longer side. True when it was scaled.
bool CapPastedImage(cv::Mat& image);

// An opened picture keeps about 100000000 pixels at most: the size that a
// picture of `size` is scaled to, `size` itself when it has no more than
// 100000004 pixels.
cv::Size CappedOpenSize(cv::Size size);

enum class ReadFailure { none, notAnImage, cannotDecode };
// The file as a colour image (a grey image gets three equal channels). A file
// that is no image the reader knows, or is cut short (a JPEG whose data stops
// before its end marker among them, JpegEnd.h), gives notAnImage; one
// that the reader refuses to decode (beyond its size limits, or too damaged
// for it) gives cannotDecode. The result is then empty; nothing is thrown.
cv::Mat ReadColourImage(const std::string& path, ReadFailure& failure);

// The text after the last '.' of a path (the whole path when it has none), in
// upper case.
std::string UpperExtension(const std::string& path);
// Whether the extension names a type of picture that the program opens: the
// extension lists of the decoders ("*.BMP;*.DIB;*.RLE", ..., the portable
// "*.PBM;*.PGM;*.PPM;*.PNM" among them) are searched for it as a part of
// their text, so "PNG", "PGM" and "JP" are found and "VLX" is not.
bool KnownImageExtension(const std::string& upperExtension);
// The extensions of those decoders, each whole and in upper case ("BMP",
// "JPEG", "PNG", ...): the endings that name a type of picture.
std::vector<std::string> PictureExtensions();

}  // namespace doc_images
