// The replay table: each undo name with the call it stands for, made from the
// record's fields. Every recorded name has its row here.

#include "history/ImageOperations.h"
#include "SelectionMask.h"
#include "history/UndoRedoList.h"
#include "platform/core/CrtRandom.h"

namespace {

using R = CUndoRedoList;

// The sub-rectangle between the crop corners, clipped to the image.
void Crop(const CImageCV&, cv::Mat& image, const cv::Mat&, const R& r) {
    // OpenCV builds the rectangle from two opposite corners in either order, with the right and
    // bottom edges left out, and & intersects it with the image. In a 100 x 80 image, corners
    // (90,70) and (120,100) keep 10 x 10 pixels.
    const cv::Rect kept = cv::Rect(r.m_ptCropTopLeft, r.m_ptCropBottomRight) & cv::Rect(0, 0, image.cols, image.rows);
    // The clone gives the result its own pixels instead of a view into the larger image. When
    // nothing overlaps, the image stays as it is.
    if (kept.width > 0 && kept.height > 0) image = image(kept).clone();
}

// Each row holds the undo name, what happens to the mask, whether the random generator is seeded
// first, and the call. The names must match those that the operation table and its Ask functions
// record, and each call must read the fields they filled. The image is passed as both source and
// destination, so a call replaces it.
const ReplayRow kReplayRows[] = {
    {"TransformCropping", MaskUse::kept, false, Crop},
    {"ColorInvert", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R&) { cv.ColorInvert(im, im, m); }},
    {"ColorContrast", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) { cv.ColorContrast(im, im, r.m_fParam1, m); }},
    {"ColorSolarize", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R&) { cv.ColorSolarize(im, im, m); }},
    {"ColorGrayScale", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         // Method first, then the exponent that AskGrayscale already divided by 100.
         cv.ColorGrayScale(im, im, r.m_nParam3, r.m_fParam1, m);
     }},
    {"ColorContrastStretching", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         // A record made by PlainStretch arrives here as false, 1 and 1.0.
         cv.ColorContrastStretching(im, im, r.m_nParam1 != 0, r.m_nParam3, r.m_fParam1, m);
     }},
    {"ColorHistogramEqualization", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R&) { cv.ColorHistogramEqualization(im, im, m); }},
    {"ColorBlackAndWhite", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R&) { cv.ColorBlackAndWhite(im, im, m); }},
    {"DislocationShear", MaskUse::record, true,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R&) { cv.DislocationShear(im, im, m); }},
    {"TransformMirror", MaskUse::none, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat&, const R& r) { cv.TransformMirror(im, im, r.m_nParam1 != 0); }},
    {"Transform180Rotate", MaskUse::none, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat&, const R&) { cv.Transform180Rotate(im, im); }},
    {"Transform90Rotate", MaskUse::none, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat&, const R& r) {
         // True turns counter-clockwise, as set by FlagOn.
         cv.Transform90Rotate(im, im, r.m_nParam1 != 0);
     }},
    {"DislocationWave", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) { cv.DislocationWave(im, im, r.m_nParam3, m); }},
    {"DislocationSphere", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         // Sphere, back warp and swirl take the float from AskFloatValue, untruncated.
         cv.DislocationSphere(im, im, r.m_fParam1, m);
     }},
    {"DislocationBackWarp", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         cv.DislocationBackWarp(im, im, r.m_fParam1, m);
     }},
    {"DislocationSwirl", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         cv.DislocationSwirl(im, im, r.m_fParam1, m);
     }},
    {"DislocationMoire", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         // Like wave, this takes the whole number that AskWholeValue stored in m_nParam3.
         cv.DislocationMoire(im, im, r.m_nParam3, m);
     }},
    {"ColorEdgeDetectionHomogen", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R&) { cv.ColorEdgeDetectionHomogen(im, im, m); }},
    {"ColorCEdgeDetectionHV3X3", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         // The mask number comes first, then the flag, which is true for dialog direction 1 and
         // false for 2.
         cv.ColorCEdgeDetectionHV3X3(im, im, r.m_nParam3, r.m_nParam1 != 0, m);
     }},
    {"ColorCEdgeDetection3X3", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         cv.ColorCEdgeDetection3X3(im, im, r.m_nParam3, m);
     }},
    // The amount is recorded untruncated.
    {"ColorSaturation", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         // The truncation happens here and not when recording: 2.5 runs as 2, and -2.5 as -2.
         cv.ColorSaturation(im, im, static_cast<int>(r.m_fParam1), m);
     }},
    {"ColorCSharpen3X3", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         cv.ColorCSharpen3X3(im, im, r.m_nParam3, m);
     }},
    {"ColorCBlur3X3Gaussian", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         cv.ColorCBlur3X3Gaussian(im, im, r.m_nParam3, m);
     }},
    {"ColorEmboss", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         cv.ColorEmboss(im, im, r.m_fParam1, r.m_fParam2, r.m_fParam3, m);
     }},
    {"TransformRotate", MaskUse::none, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat&, const R& r) { cv.TransformRotate(im, im, r.m_fParam1); }},
    {"TransformTrimming", MaskUse::none, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat&, const R& r) {
         // The side number, then the count of pixels to remove from it.
         cv.TransformTrimming(im, im, r.m_nParam3, r.m_nParam4);
     }},
    {"ColorPixelate", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         // Block height, block width, then the fixed 100 from AskPixelate.
         cv.ColorPixelate(im, im, r.m_nParam3, r.m_nParam4, r.m_nParam5, m);
     }},
    {"ColorDithering", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         // m_nParam1 is the grayscale flag and goes after the two numbers.
         cv.ColorDithering(im, im, r.m_nParam3, r.m_nParam4, r.m_nParam1 != 0, m);
     }},
    {"ColorCBrightness", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         cv.ColorCBrightness(im, im, r.m_fParam1, m);
     }},
    {"TransformScale", MaskUse::none, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat&, const R& r) {
         // Width, then height, both already in pixels and capped by ResizeTarget, so the result
         // does not depend on percentages again.
         cv.TransformScale(im, im, r.m_nParam3, r.m_nParam4);
     }},
    {"TransformSkew", MaskUse::none, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat&, const R& r) { cv.TransformSkew(im, im, r.m_nParam3); }},
    {"ColorStripping", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         // Here the flag from m_nParam1 goes before the pixel count, unlike in dithering.
         cv.ColorStripping(im, im, r.m_nParam1 != 0, r.m_nParam3, m);
     }},
    {"ColorNoiseRandom", MaskUse::record, true,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R&) { cv.ColorNoiseRandom(im, im, m); }},
    {"ColorNoiseGamma", MaskUse::record, true,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         // The second parameter is a whole number for gamma, so it comes from m_nParam3 and not
         // from m_fParam2 as for uniform and Gaussian noise.
         cv.ColorNoiseGamma(im, im, r.m_fParam1, r.m_nParam3, m);
     }},
    {"ColorNoiseSaltPepper", MaskUse::record, true,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         cv.ColorNoiseSaltPepper(im, im, r.m_fParam1, m);
     }},
    {"ColorNoiseUniform", MaskUse::record, true,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         cv.ColorNoiseUniform(im, im, r.m_fParam1, r.m_fParam2, m);
     }},
    {"ColorNoiseGaussian", MaskUse::record, true,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         cv.ColorNoiseGaussian(im, im, r.m_fParam1, r.m_fParam2, m);
     }},
    {"ColorDiffusionEngine", MaskUse::record, false,
     [](const CImageCV& cv, cv::Mat& im, const cv::Mat& m, const R& r) {
         // The twelve weights, then the factor as a fraction. The order must stay that of the
         // pointer array in AskDiffusion, or weights would move to other cells.
         cv.ColorDiffusionEngine(im, im, r.m_fParam1, r.m_fParam2, r.m_fParam3, r.m_fParam4, r.m_fParam5, r.m_fParam6,
                                 r.m_fParam7, r.m_fParam8, r.m_fParam9, r.m_fParam10, r.m_fParam11, r.m_fParam12,
                                 r.m_fParam13, m);
     }},
};

}  // namespace

// Compares the whole name, case included, and returns a pointer into the constant table, or null
// when no row has it.
const ReplayRow* FindReplayRow(const std::string& name) {
    for (const ReplayRow& row : kReplayRows)
        if (name == row.undoName) return &row;
    return nullptr;
}

// Runs one record on image, which is changed in place. The mask belongs to the caller and carries
// over between calls only for a row marked kept; the steps below prepare it, then seed, then run.
bool RunRecord(const CUndoRedoList& record, cv::Mat& image, cv::Mat& mask, const CImageCV& cv) {
    const ReplayRow* row = FindReplayRow(record.m_strOperationName);
    // An unknown name returns before the image or the mask has been touched.
    if (!row) return false;
    // Drops what an earlier record left, so that its selection does not limit this operation. The
    // cropping row is the one that keeps the mask.
    if (row->mask != MaskUse::kept) mask.release();
    // Built before the run, while the image still has the size it had when the operation started.
    // Without a selection the mask stays empty.
    if (row->mask == MaskUse::record && record.m_bSelection == 1)
        BuildSelectionMask(mask, image, record.m_ptSelStart.x, record.m_ptSelStart.y, record.m_ptSelEnd.x,
                           record.m_ptSelEnd.y, record.m_nSelRadius, record.m_bSelCircle == 1 ? 1 : 0);
    // Restarting from the recorded seed makes the operation draw the same random numbers each time
    // the record is run. It has to come right before the call, so that nothing else draws in
    // between.
    if (row->random) crt::srand(record.m_nRandomSeed);
    // A row marked none gets an empty matrix in the mask's place, which its call ignores.
    row->run(cv, image, row->mask == MaskUse::none ? cv::Mat() : mask, record);
    return true;
}
