/*
 * Checks how a document obtains its settings and its image data, from a MainFrameData, a pasted
 * picture or a file on disk. MainFrameData carries the request in and some results out, so several
 * tests read back fields that the call itself has changed. The size and extension rules of
 * doc_images are also tested on their own. Messages to the user are caught by a
 * ScopedMessageRecorder, which has to exist before the call that shows them. Tests on files use
 * the OpenImage fixture, and most of them write their own input into a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "windowmodel/DocumentImages.h"
#include "windowmodel/MainFrameData.h"
#include "windowmodel/VelmoraDocData.h"
#include "platform/core/DataFolder.h"
#include "support/TestSupport.h"

namespace {

// Every pixel of image equals (blue, green, red).
bool AllPixels(const cv::Mat& image, int blue, int green, int red) {
    // The type is checked first because the three planes indexed below exist only in a
    // three-channel image.
    if (image.empty() || image.type() != CV_8UC3) return false;
    std::vector<cv::Mat> planes;
    cv::split(image, planes);
    // Each comparison gives a mask that is non-zero where a pixel differs, so a count of 0 means
    // the whole plane matches. OpenCV keeps blue in plane 0 and red in plane 2.
    return cv::countNonZero(planes[0] != blue) == 0 && cv::countNonZero(planes[1] != green) == 0 &&
           cv::countNonZero(planes[2] != red) == 0;
}

std::string WriteFile(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    const std::string path = (folder.Path() / name).string();
    // Binary mode keeps the bytes as given. The unnamed stream is closed at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The checksum of PNG chunks.
uint32_t Crc32(const std::string& bytes) {
    // The register starts with all bits set and is inverted at the end, as PNG requires; bits are
    // taken from the lowest up.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // 0u - 1u is a mask of all ones and 0u - 0u is zero, so the polynomial is mixed in only
        // when the bit shifted out was 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The frame is filled in before the document is built, since the constructor is what takes the
// preferences over. Fields not set here, such as m_strQuickLinkLabel[3], show the default values.
TEST(VelmoraDocData, DefaultsAndTheFramesPreferences) {
    MainFrameData frame;
    frame.m_nSystemUnit = 1;
    frame.m_fPixelPerUnit = 2.5f;
    frame.m_bWarnImageResize = 0;
    frame.m_nCadBoundary = 2;
    frame.m_strQuickLinkPath[1] = "/usr/bin/editor";
    frame.m_bQuickLinkTempFile[4] = 0;
    frame.m_defaultTemplate.GetTemplate().SetSheetWidth(1234.5f);

    VelmoraDocData doc(frame);
    EXPECT_EQ(doc.m_strImagePath, "NEW");
    EXPECT_EQ(doc.m_strProjectPath, "NEW");
    EXPECT_EQ(doc.m_strProjectTitle, "NEW");
    EXPECT_EQ(doc.m_strImageName, "NEW");
    EXPECT_EQ(doc.m_strTempProjectPath, data_folder::File("MyProjectTemp.vlx").string());
    EXPECT_EQ(doc.m_strText, "Input Text in here");
    EXPECT_EQ(doc.m_strFontName, "Arial");
    EXPECT_EQ(doc.m_nLineWidth, 10);
    EXPECT_EQ(doc.m_nTextAlign, 1);
    EXPECT_EQ(doc.m_nPixelSize, 5);
    EXPECT_EQ(doc.m_clrBackground, 0xFAFAFAu);
    EXPECT_EQ(doc.m_nAlpha, 100);
    EXPECT_EQ(doc.m_bPatternMode, 0);
    EXPECT_EQ(doc.m_nBitsPerPixel, 0);
    EXPECT_EQ(doc.m_strImageType, "");
    EXPECT_TRUE(doc.m_matSource.empty());

    EXPECT_EQ(doc.m_nSystemUnit, 1);
    EXPECT_EQ(doc.m_fPixelPerUnit, 2.5f);
    EXPECT_EQ(doc.m_bWarnImageResize, 0);
    EXPECT_EQ(doc.m_nCadBoundary, 2);
    EXPECT_EQ(doc.m_bToolDbReplacedByProject, 1);
    EXPECT_EQ(doc.m_strQuickLinkPath[1], "/usr/bin/editor");
    EXPECT_EQ(doc.m_strQuickLinkLabel[3], "The Quick Link has not been assigned");
    EXPECT_EQ(doc.m_bQuickLinkTempFile[4], 0);
    EXPECT_EQ(doc.m_bQuickLinkProgramOnly[4], 1);
    EXPECT_EQ(doc.m_Perf.m_template.GetSheetWidth(), 1234.5f);

    // Later changes of the frame's data do not reach the document.
    frame.m_nSystemUnit = 0;
    // The sheet width sits inside a nested template object, so this would catch a document that
    // shared the frame's template instead of copying it.
    frame.m_defaultTemplate.GetTemplate().SetSheetWidth(10.0f);
    EXPECT_EQ(doc.m_nSystemUnit, 1);
    EXPECT_EQ(doc.m_Perf.m_template.GetSheetWidth(), 1234.5f);
}

TEST(VelmoraDocData, BlankImageInTheRequestedColour) {
    MainFrameData request;
    request.m_nNewImageWidth = 640;
    request.m_nNewImageHeight = 480;
    request.m_clrNewImage = 0xFFFFFF;
    request.m_strNewImageName = "Untittled1";
    VelmoraDocData white(request);
    white.MakeBlankImage(request);
    EXPECT_TRUE(white.CheckNewImage());
    EXPECT_EQ(white.m_matSource.size(), cv::Size(640, 480));
    EXPECT_TRUE(AllPixels(white.m_matSource, 255, 255, 255));
    EXPECT_EQ(white.GetTitle(), "Untittled1");
    EXPECT_EQ(white.m_strImageType, "Unknown(Not Set)");
    EXPECT_EQ(white.m_strImageName, "Untittled1.Unknown(Not Set)");
    EXPECT_EQ(white.m_nBitsPerPixel, 24);

    // COLORREF keeps red in its low byte.
    request.m_clrNewImage = 0x0000FF;
    VelmoraDocData red(request);
    red.MakeBlankImage(request);
    EXPECT_TRUE(AllPixels(red.m_matSource, 0, 0, 255));
    // Three different bytes reveal any swapped channels, which white cannot: 0x123456 has blue
    // 0x12 on top, green 0x34 in the middle and red 0x56 at the bottom.
    request.m_clrNewImage = 0x123456;
    VelmoraDocData mixed(request);
    mixed.MakeBlankImage(request);
    EXPECT_TRUE(AllPixels(mixed.m_matSource, 0x12, 0x34, 0x56));
}

TEST(VelmoraDocData, SizesOfZeroOrLessMakeNoImage) {
    // One side of zero is enough to refuse the image, and so is a negative one. Only the first
    // pair names its type; the other braces take it from there.
    for (auto [width, height] : {std::pair{0, 480}, {640, 0}, {-5, 10}, {0, 0}}) {
        MainFrameData request;
        request.m_nNewImageWidth = width;
        request.m_nNewImageHeight = height;
        VelmoraDocData doc(request);
        doc.MakeBlankImage(request);
        // Recording starts after MakeBlankImage, so the one message expected below comes from
        // CheckNewImage.
        ScopedMessageRecorder messages;
        EXPECT_FALSE(doc.CheckNewImage());
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"New Image is no good"});
    }
}

TEST(VelmoraDocData, PastedPicturesKeepTenThousandPixelsOnTheLongerSide) {
    struct Case {
        cv::Size pasted;
        cv::Size kept;
        bool told;
    };
    // The longer side becomes 10000 and the other follows in proportion, rounded to nearest: 8000
    // * 10000 / 12000 = 6666.67 gives 6667. Exactly 10000 is still within the limit and brings no
    // message, while 10001 is already scaled.
    const Case cases[] = {
        {{12000, 8000}, {10000, 6667}, true},
        {{8000, 12000}, {6667, 10000}, true},
        {{10000, 5000}, {10000, 5000}, false},
        {{10001, 10001}, {10000, 10000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pasted.width << " x " << c.pasted.height);
        MainFrameData request;
        request.m_bPasteImage = 1;
        request.m_strNewImageName = "Untittled3";
        VelmoraDocData doc(request);
        ScopedMessageRecorder messages;
        // A single colour stays the same when the picture is scaled, so every pixel can still be
        // compared exactly afterwards.
        doc.TakePastedImage(cv::Mat(c.pasted, CV_8UC3, cv::Scalar(10, 20, 30)), request);
        EXPECT_TRUE(doc.CheckNewImage());
        EXPECT_EQ(doc.m_matSource.size(), c.kept);
        EXPECT_TRUE(AllPixels(doc.m_matSource, 10, 20, 30));
        EXPECT_EQ(messages.Texts().size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(messages.Texts()[0], "The Image from screenshot will be resize to 10000px as maximum pixel !");
        }
        // The request is written back: it now holds the size that was kept, not the pasted one,
        // and its paste flag is cleared.
        EXPECT_EQ(request.m_nNewImageWidth, c.kept.width);
        EXPECT_EQ(request.m_nNewImageHeight, c.kept.height);
        EXPECT_EQ(request.m_bPasteImage, 0);
        EXPECT_EQ(doc.m_strImageName, "Untittled3.Unknown(Not Set)");
    }
}

TEST(VelmoraDocData, EmptyClipboardGivesNoImage) {
    MainFrameData request;
    request.m_bPasteImage = 1;
    VelmoraDocData doc(request);
    doc.TakePastedImage(cv::Mat(), request);
    // The paste flag is cleared even when there was nothing to paste, so the request does not stay
    // marked as a paste.
    EXPECT_EQ(request.m_bPasteImage, 0);
    ScopedMessageRecorder messages;
    EXPECT_FALSE(doc.CheckNewImage());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"New Image is no good"});
}

TEST(DocumentImages, OpenedImagesAreCappedNearOneHundredMillionPixels) {
    // The cap is on the product of the sides, so a long side may pass 10000. 20000 x 10000 is
    // twice the cap, and both sides shrink by the square root of one half, to 14142 and 7071. For
    // 10001 x 10000 the height of 9999.50 drops to 9999. The strip of 100000004 x 1 is slightly
    // over and still kept whole, so the limit is not exact to the pixel.
    const std::pair<cv::Size, cv::Size> cases[] = {
        {{20000, 10000}, {14142, 7071}}, {{10000, 20000}, {7071, 14142}},
        {{10000, 10000}, {10000, 10000}}, {{10001, 10000}, {10000, 9999}},
        {{100000004, 1}, {100000004, 1}}, {{3, 2}, {3, 2}},
    };
    for (const auto& [opened, kept] : cases)
        EXPECT_EQ(doc_images::CappedOpenSize(opened), kept) << opened.width << " x " << opened.height;
}

TEST(DocumentImages, FileTypeIsTheUpperCaseExtension) {
    EXPECT_EQ(doc_images::UpperExtension("/a/b/photo.jpg"), "JPG");
    EXPECT_EQ(doc_images::UpperExtension("/a/b/photo.Jpg"), "JPG");
    EXPECT_EQ(doc_images::UpperExtension("/a/b.c/photo.tiff"), "TIFF");
    // Without a dot the whole name comes back in upper case, so the result is not empty for such
    // files.
    EXPECT_EQ(doc_images::UpperExtension("noext"), "NOEXT");
    // The names are given in upper case, the form UpperExtension returns.
    for (const char* listed : {"BMP", "DIB", "JPG", "JPEG", "JPE", "PNG", "TIF", "TIFF", "GIF", "PBM", "PGM", "PPM",
                               "PNM", "WEBP"})
        EXPECT_TRUE(doc_images::KnownImageExtension(listed)) << listed;
    for (const char* unlisted : {"VLX", "VLM", "TXT", "DXF"})
        EXPECT_FALSE(doc_images::KnownImageExtension(unlisted)) << unlisted;
}

// Gives each test a fresh folder, frame and document. Repeated calls of Open within one test work
// on the same document, so what an earlier file left behind can be seen by a later check.
class OpenImage : public ::testing::Test {
protected:
    // Opens path; the messages it showed are kept in `told`.
    bool Open(const std::string& path) {
        // The recorder lives for one call only, so `told` holds the messages of the latest Open
        // and none from before.
        ScopedMessageRecorder messages;
        const bool opened = doc.OpenImageFile(path, frame);
        told = messages.Texts();
        return opened;
    }

    TempFolder folder;
    MainFrameData frame;
    // Must stay below frame, because members are built in the order of declaration and this one
    // reads the frame.
    VelmoraDocData doc{frame};
    std::vector<std::string> told;
};

TEST_F(OpenImage, GreyPictureOpensAsColourWithItsType) {
    const std::string path = WriteFile(folder, "grey.pgm", "P2\n3 2\n255\n0 100 200\n50 150 250\n");
    ASSERT_TRUE(Open(path));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(doc.m_matSource.size(), cv::Size(3, 2));
    EXPECT_EQ(doc.m_matSource.type(), CV_8UC3);
    // Row 1, column 1 is the 150 of the second line of the file, repeated in all three channels.
    EXPECT_EQ(doc.m_matSource.at<cv::Vec3b>(1, 1), cv::Vec3b(150, 150, 150));
    EXPECT_EQ(doc.m_nBitsPerPixel, 24);
    EXPECT_EQ(doc.m_strImagePath, path);
    EXPECT_EQ(frame.m_strFileTypeText, " File Type is PGM");
    EXPECT_EQ(doc.m_strImageType, "PGM");
}

TEST_F(OpenImage, ExtensionDecidesTheTypeInAnyCase) {
    const cv::Mat picture(4, 6, CV_8UC3, cv::Scalar(0, 0, 255));
    for (const char* name : {"a.jpg", "b.JPG", "c.Jpg"}) {
        const std::string path = (folder.Path() / name).string();
        ASSERT_TRUE(cv::imwrite(path, picture, {}));
        ASSERT_TRUE(Open(path)) << name;
        EXPECT_EQ(doc.m_strImageType, "JPG");
        EXPECT_EQ(frame.m_strFileTypeText, " File Type is JPG");
    }
}

TEST_F(OpenImage, FilesThatAreNoImageAreRefusedWithTheirMessage) {
    const cv::Mat picture(30, 40, CV_8UC3, cv::Scalar(1, 2, 3));
    const std::string good = (folder.Path() / "good.png").string();
    ASSERT_TRUE(cv::imwrite(good, picture, {}));
    const std::string png = ReadBytes(good);
    const std::vector<uint8_t> cutJpeg = ReadFixture("windowmodel/chelsea-cut.jpg");
    const std::string unknown = "The Image format is not recognized or invalid !\nPlease use different image.";
    // Each case but the last exists on disk and fails on its content, even when empty. The missing
    // file never gets that far and has a message of its own that names the path.
    const std::pair<std::string, std::string> cases[] = {
        {WriteFile(folder, "notes.png", "these are not the pixels you are looking for\n"), unknown},
        {WriteFile(folder, "cut.png", png.substr(0, png.size() / 2)), unknown},
        {WriteFile(folder, "cut.jpg", std::string(cutJpeg.begin(), cutJpeg.end())), unknown},
        {WriteFile(folder, "empty.png", ""), unknown},
        {(folder.Path() / "missing.png").string(), "The file cannot be opened:\n" + (folder.Path() / "missing.png").string()},
    };
    for (const auto& [path, message] : cases) {
        EXPECT_FALSE(Open(path)) << path;
        EXPECT_EQ(told, std::vector<std::string>{message}) << path;
        EXPECT_TRUE(doc.m_matSource.empty());
    }
}

// A photo cut in half, as a download or a copy that stopped leaves it, is
// refused in every format the image library writes; whole, it opens.
TEST_F(OpenImage, PhotosCutShortAreRefusedInEveryFormat) {
    const std::vector<uint8_t> jpeg = ReadFixture("view/chelsea.jpg");
    const cv::Mat photo = cv::imdecode(jpeg, cv::IMREAD_COLOR);
    for (const char* extension : {".jpg", ".png", ".bmp", ".tif", ".webp", ".ppm"}) {
        SCOPED_TRACE(extension);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(cv::imencode(extension, photo, bytes));
        const std::string whole(bytes.begin(), bytes.end());
        ASSERT_TRUE(Open(WriteFile(folder, std::string("whole") + extension, whole)));
        EXPECT_TRUE(told.empty());
        // Only the size is compared, since formats such as JPEG do not give back the exact pixels.
        EXPECT_EQ(doc.m_matSource.size(), photo.size());
        EXPECT_FALSE(Open(WriteFile(folder, std::string("cut") + extension, whole.substr(0, whole.size() / 2))));
        EXPECT_EQ(told, std::vector<std::string>{
                            "The Image format is not recognized or invalid !\nPlease use different image."});
        // The whole photo was opened into this same document just before, so a refused file also
        // removes the earlier image.
        EXPECT_TRUE(doc.m_matSource.empty());
    }
}

// Cameras write bytes of their own after a photo's end marker.
TEST_F(OpenImage, PhotoWithBytesAfterItsEndOpens) {
    const std::vector<uint8_t> photo = ReadFixture("view/chelsea.jpg");
    // The length of 18 is given because the text starts with zero bytes, which would otherwise end
    // it at once. The tail closes with the bytes that begin a JPEG, so the file's last bytes are
    // not an end marker.
    const std::string path = WriteFile(folder, "camera.jpg", std::string(photo.begin(), photo.end()) +
                                                                 std::string("\0\0maker's notes\xFF\xD8\xFF", 18));
    ASSERT_TRUE(Open(path));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(doc.m_matSource.size(), cv::Size(300, 200));
}

TEST_F(OpenImage, PictureBeyondTheDecodersLimitsIsRefusedNotThrown) {
    // A well-formed PNG that claims 100000 x 100000 pixels and holds none.
    const std::string chunk = std::string("IHDR\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x02\x00\x00\x00", 17);
    // A PNG checksum covers the chunk's type and data but not its length, so the length of 13
    // (0x0d) is added outside `chunk`. With a correct checksum the header is intact and the
    // claimed size is what gets the file refused.
    const uint32_t crc = Crc32(chunk);
    // PNG stores numbers with the high byte first, hence the shifts from 24 down to 0. The
    // explicit lengths keep the zero bytes inside the literals.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12) + chunk +
                            std::string{char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)} +
                            std::string("\x00\x00\x00\x00IDAT\x35\xaf\x06\x1e", 12);
    EXPECT_FALSE(Open(WriteFile(folder, "huge.png", png)));
    EXPECT_EQ(told, std::vector<std::string>{
                        "The Image is too large or too damaged to be read !\nPlease use different image."});
    EXPECT_TRUE(doc.m_matSource.empty());
}

TEST_F(OpenImage, PictureAboveTheCapIsScaledDownWithOrWithoutTheMessage) {
    // 20000 x 5001 pixels compress to almost nothing when they are all black.
    const std::string path = (folder.Path() / "wide.png").string();
    ASSERT_TRUE(cv::imwrite(path, cv::Mat::zeros(5001, 20000, CV_8UC1), {}));
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(told, std::vector<std::string>{
                        "The Image is too large !\nIt will be resize to a total maximum of 10000 x 10000 pixels"});
    // 20000 x 5001 is 100020000 pixels, just over the cap. The height of 5000.5 drops to 5000, and
    // 5000 * 20000 / 5001 gives a width of 19996. The file was written with one channel and still
    // opens with three.
    EXPECT_EQ(doc.m_matSource.size(), cv::Size(19996, 5000));
    EXPECT_EQ(doc.m_matSource.type(), CV_8UC3);

    frame.m_bWarnImageResize = 0;
    // A new document is built after the flag is cleared, because the fixture's document took its
    // copy of the preference when it was made. The picture is scaled the same way; only the
    // message is left out.
    VelmoraDocData quiet(frame);
    ScopedMessageRecorder messages;
    ASSERT_TRUE(quiet.OpenImageFile(path, frame));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(quiet.m_matSource.size(), cv::Size(19996, 5000));
}
