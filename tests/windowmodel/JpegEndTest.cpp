/*
 * Builds JPEG byte strings, whole, cut, extended or with a picture nested inside, and checks where
 * JpegEnd places the end of each. The sources are one fixture photo and re-encoded versions of it,
 * which the helpers join or cut at chosen offsets. Each case pairs the bytes with the expected
 * offset just past the end marker, or with nullopt when the picture is incomplete or is not a
 * JPEG.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "support/TestSupport.h"
#include "windowmodel/JpegEnd.h"

namespace {

using Data = std::vector<uint8_t>;

Data Encoded(const cv::Mat& picture, const std::vector<int>& parameters = {}) {
    Data bytes;
    EXPECT_TRUE(cv::imencode(".jpg", picture, bytes, parameters));
    return bytes;
}

// The head is taken by value, so the caller's bytes stay as they were and one photo can serve many
// cases.
Data Join(Data head, const Data& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Data Cut(const Data& bytes, size_t size) { return Data(bytes.begin(), bytes.begin() + static_cast<long>(size)); }

// A camera's Exif block right after the start marker, holding its thumbnail
// (a whole JPEG of its own, end marker included) from kThumbnailAt on.
constexpr size_t kThumbnailAt = 12;
Data WithThumbnail(const Data& photo, const Data& thumbnail) {
    Data block = {'E', 'x', 'i', 'f', 0, 0};
    block = Join(block, thumbnail);
    // A JPEG segment's length counts its own two bytes but not the marker, and is stored high byte
    // first. The thumbnail therefore starts at 2 (start marker) + 2 (segment marker) + 2 (length)
    // + 6 (Exif header) = 12.
    const size_t length = block.size() + 2;
    Data segment = {0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)};
    return Join(Join({photo[0], photo[1]}, Join(segment, block)), Data(photo.begin() + 2, photo.end()));
}

// The offset of the last start-of-scan marker.
size_t LastScan(const Data& bytes) {
    // Searching from the back makes the first match the last scan. Scan data cannot imitate the
    // marker, since a 0xFF data byte is followed there by a zero.
    for (size_t at = bytes.size() - 1; at > 0; --at)
        if (bytes[at - 1] == 0xFF && bytes[at] == 0xDA) return at - 1;
    return 0;
}

}  // namespace

// The end is the marker that closes the last scan, wherever the data was
// cut before it; what follows the end is not the picture's.
TEST(JpegEnd, IsTheMarkerAfterTheLastScan) {
    const Data photo = ReadFixture("view/chelsea.jpg");
    const cv::Mat grey = cv::imdecode(photo, cv::IMREAD_GRAYSCALE);
    const Data progressive = Encoded(cv::imdecode(photo, cv::IMREAD_COLOR), {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    const Data restarts = Encoded(grey, {cv::IMWRITE_JPEG_RST_INTERVAL, 2});
    const Data thumbnail = Encoded(cv::Mat(8, 8, CV_8UC3, cv::Scalar(10, 200, 30)));
    const Data camera = WithThumbnail(photo, thumbnail);
    // The trailer holds an end marker of its own, so taking the last 0xFF 0xD9 in the data would
    // give too large an offset.
    const Data trailer = {'c', 'a', 'm', 'e', 'r', 'a', 0xFF, 0xD8, 0xFF, 0xD9, 0, 0};
    // Cutting before the last scan must leave earlier scans in place, or that case would test no
    // more than a picture without scan data.
    ASSERT_GT(LastScan(progressive), progressive.size() / 2);

    const struct {
        const char* label;
        Data bytes;
        std::optional<size_t> end;
    } cases[] = {
        {"a whole photo", photo, photo.size()},
        {"its first half", Cut(photo, photo.size() / 2), std::nullopt},
        {"all but its end marker", Cut(photo, photo.size() - 2), std::nullopt},
        {"all but one byte", Cut(photo, photo.size() - 1), std::nullopt},
        {"its segments before the scan", Cut(photo, LastScan(photo)), std::nullopt},
        {"the photo with bytes after its end", Join(photo, trailer), photo.size()},
        {"a whole progressive picture", progressive, progressive.size()},
        {"a progressive picture cut before its last scan", Cut(progressive, LastScan(progressive)), std::nullopt},
        {"a whole picture with restart markers", restarts, restarts.size()},
        {"restart markers cut", Cut(restarts, restarts.size() - 100), std::nullopt},
        {"a camera's photo with its thumbnail", camera, camera.size()},
        {"a camera's photo cut in its scan", Cut(camera, camera.size() / 2), std::nullopt},
        {"a camera's photo cut at its thumbnail's end", Cut(camera, kThumbnailAt + thumbnail.size()), std::nullopt},
        {"a camera's photo cut in its thumbnail", Cut(camera, kThumbnailAt + thumbnail.size() / 2), std::nullopt},
        {"the start marker alone", Data{0xFF, 0xD8}, std::nullopt},
        {"a PNG signature", Data{0x89, 'P', 'N', 'G', 0xFF, 0xD9}, std::nullopt},
        {"nothing", Data{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(doc_images::JpegEnd(c.bytes), c.end) << c.label;

    // Three bytes are enough for the quick check and two are not, even though those two are the
    // whole start marker.
    EXPECT_TRUE(doc_images::LooksLikeJpeg(photo));
    EXPECT_TRUE(doc_images::LooksLikeJpeg(Cut(photo, 3)));
    EXPECT_FALSE(doc_images::LooksLikeJpeg(Cut(photo, 2)));
    EXPECT_FALSE(doc_images::LooksLikeJpeg(Data{0x89, 'P', 'N', 'G'}));
}
