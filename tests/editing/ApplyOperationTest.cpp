/*
 * Runs image operations through a test editor and checks what they leave behind: the picture, the
 * undo record, the undo and redo counts, and the messages shown. A table of cases feeds canned
 * dialog answers to the editor and compares the newest record's name and parameters with worked
 * values. Other tests cover the starting values of dialogs, the size limit of a resize, operations
 * that throw, and how selections, cancelling and zoom interact with an edit. An answer has to be
 * set before the operation that asks for it runs. One test ties the recorded names to the replay
 * table, so that a name without a row there shows up here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditingTestSupport.h"
#include "history/ImageOperations.h"
#include "windowmodel/QuickFilters.h"
#include "editing/SelectionMask.h"
#include "history/UndoRedoList.h"
#include "support/TestSupport.h"

namespace {

// The fixture gives a test an editor on a picture 64 wide and 48 high, plus the canned answers.
// The expected sizes further down, such as 48 x 64 after a quarter turn, rest on these two
// numbers.
class ApplyOperation : public ::testing::Test {
protected:
    ApplyOperation() : editor(TestPicture(64, 48)) {}

    // Takes the record at the end of the list, which is the newest edit only while nothing is
    // undone: undone records stay in the list until a new edit drops them. The list must not be
    // empty, or the index becomes -1.
    const CUndoRedoList& Last() {
        VelmoraDocData& doc = editor.Doc();
        return doc.GetUndoRecord(doc.GetUndoListCount() - 1);
    }

    // The editor is never handed this object; its existence is enough for dialogs to be answered.
    // The test that creates an editor without it sees its dialog operation end as cancelled.
    CannedParameters dialogs;
    TestEditor editor;
};

// One row of the table: the dialog answer that goes in, and the record that must come out.
struct MappingCase {
    const char* what;
    int code;
    // Called for every row before the operation runs, so an operation without a dialog still needs
    // a callable here, and its row gives an empty lambda. An empty std::function would throw when
    // called.
    std::function<void(CannedParameters&)> answer;
    const char* undoName;
    // Looks just at the parameters the row is about; the name and kind of the record are compared
    // by the loop that runs the table.
    std::function<void(const CUndoRedoList&)> check;
};

// The worked values: each dialog answer becomes the arguments of the
// operation, recorded after every conversion.
const std::vector<MappingCase>& MappingCases() {
    // The rows run in this order on one editor, so each starts from the picture the rows before it
    // left. The trim and the quarter turn change its size, which is harmless as the checks read
    // parameters and not pixels.
    static const std::vector<MappingCase> cases = {
        {"grey 150 % is an exponent of 1", IMAGEOP_GRAYSCALE, [](CannedParameters& d) { d.grayscale.Ok({2, 150}); },
         "ColorGrayScale",
         [](const CUndoRedoList& r) {
             // The first answer, 2, is kept as it is. The percentage is divided by 100 and loses
             // its fraction: 150 gives 1, where 1.5 would be the exact quotient, and the next rows
             // give 2 for 250 and 5 for 500.
             EXPECT_EQ(r.m_nParam3, 2);
             EXPECT_FLOAT_EQ(r.m_fParam1, 1.0f);
         }},
        {"grey 250 %", IMAGEOP_GRAYSCALE, [](CannedParameters& d) { d.grayscale.Ok({1, 250}); }, "ColorGrayScale",
         [](const CUndoRedoList& r) { EXPECT_FLOAT_EQ(r.m_fParam1, 2.0f); }},
        {"grey 500 %", IMAGEOP_GRAYSCALE, [](CannedParameters& d) { d.grayscale.Ok({1, 500}); }, "ColorGrayScale",
         [](const CUndoRedoList& r) { EXPECT_FLOAT_EQ(r.m_fParam1, 5.0f); }},
        {"saturation is kept in tenths", IMAGEOP_SATURATION, [](CannedParameters& d) { d.filter4.Ok({-35}); },
         "ColorSaturation", [](const CUndoRedoList& r) { EXPECT_FLOAT_EQ(r.m_fParam1, -3.5f); }},
        {"skew truncates", IMAGEOP_SKEW, [](CannedParameters& d) { d.filter1.Ok({6, -12.7f}); }, "TransformSkew",
         [](const CUndoRedoList& r) { EXPECT_EQ(r.m_nParam3, -12); }},
        {"noise at the dialog's defaults", IMAGEOP_NOISE, [](CannedParameters& d) { d.noise.Ok({5, 50, 50}); },
         "ColorNoiseGaussian",
         [](const CUndoRedoList& r) {
             // Two equal answers of 50 end up on different scales: one is multiplied by ten to
             // 500, the other divided by ten to 5.
             EXPECT_FLOAT_EQ(r.m_fParam1, 500.0f);
             EXPECT_FLOAT_EQ(r.m_fParam2, 5.0f);
         }},
        {"uniform noise", IMAGEOP_NOISE, [](CannedParameters& d) { d.noise.Ok({4, 50, 50}); }, "ColorNoiseUniform",
         [](const CUndoRedoList& r) {
             // The same answers as for Gaussian noise, scaled differently: 50 / 10 is 5 and 50 /
             // 100 is 0.5. The scale therefore depends on the noise type, the first number of the
             // answer.
             EXPECT_FLOAT_EQ(r.m_fParam1, 5.0f);
             EXPECT_FLOAT_EQ(r.m_fParam2, 0.5f);
         }},
        {"gamma noise", IMAGEOP_NOISE, [](CannedParameters& d) { d.noise.Ok({3, 12, 57}); }, "ColorNoiseGamma",
         [](const CUndoRedoList& r) {
             // 12 x 10 is 120, kept as a float. 57 / 10 is 5.7, but it goes to an integer field
             // and is cut to 5.
             EXPECT_FLOAT_EQ(r.m_fParam1, 120.0f);
             EXPECT_EQ(r.m_nParam3, 5);
         }},
        {"salt and pepper", IMAGEOP_NOISE, [](CannedParameters& d) { d.noise.Ok({2, 35, 50}); },
         "ColorNoiseSaltPepper", [](const CUndoRedoList& r) { EXPECT_FLOAT_EQ(r.m_fParam1, 3.5f); }},
        {"random noise", IMAGEOP_NOISE, [](CannedParameters& d) { d.noise.Ok({1, 50, 50}); }, "ColorNoiseRandom",
         [](const CUndoRedoList& r) { EXPECT_FLOAT_EQ(r.m_fParam1, 0.0f); }},
        {"diffusion: the factor in hundredths, the weights in reading order", IMAGEOP_DIFFUSION,
         [](CannedParameters& d) {
             // Each box holds the number of its cell in reading order.
             d.diffusion.Ok({1, 50.0f, {1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9}});
         },
         "ColorDiffusionEngine",
         [](const CUndoRedoList& r) {
             // Gathers the twelve separate fields in the order of their numbers so that a loop can
             // compare them. The answer lists its boxes as 1, 10, 11, 12, 2 and so on, so copying
             // them straight across would put 10 in the second field and fail.
             const float weights[] = {r.m_fParam1, r.m_fParam2, r.m_fParam3, r.m_fParam4,  r.m_fParam5,  r.m_fParam6,
                                      r.m_fParam7, r.m_fParam8, r.m_fParam9, r.m_fParam10, r.m_fParam11, r.m_fParam12};
             for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(weights[i], float(i + 1));
             EXPECT_FLOAT_EQ(r.m_fParam13, 0.5f);
         }},
        {"edges both ways with Kirsch", IMAGEOP_EDGE_MATRIX, [](CannedParameters& d) { d.edMatrix.Ok({3, 3}); },
         "ColorCEdgeDetection3X3",
         [](const CUndoRedoList& r) {
             // The first number of the answer picks the direction and with it the recorded name: 3
             // gives the name without HV, while 1 and 2 give the HV name. The second number is the
             // matrix and lands in m_nParam3.
             EXPECT_EQ(r.m_nParam3, 3);
             EXPECT_EQ(r.m_nParam1, 1);
         }},
        {"horizontal edges", IMAGEOP_EDGE_MATRIX, [](CannedParameters& d) { d.edMatrix.Ok({1, 2}); },
         "ColorCEdgeDetectionHV3X3",
         [](const CUndoRedoList& r) {
             // With the HV name m_nParam1 tells the directions apart: 1 here for horizontal, 0 in
             // the next row for vertical.
             EXPECT_EQ(r.m_nParam3, 2);
             EXPECT_EQ(r.m_nParam1, 1);
         }},
        {"vertical edges", IMAGEOP_EDGE_MATRIX, [](CannedParameters& d) { d.edMatrix.Ok({2, 5}); },
         "ColorCEdgeDetectionHV3X3", [](const CUndoRedoList& r) { EXPECT_EQ(r.m_nParam1, 0); }},
        {"pixelate", IMAGEOP_PIXELATE, [](CannedParameters& d) { d.filter2.Ok({4, 9}); }, "ColorPixelate",
         [](const CUndoRedoList& r) {
             EXPECT_EQ(r.m_nParam3, 4);
             EXPECT_EQ(r.m_nParam4, 9);
             // The answer holds just 4 and 9; the 100 is supplied by the operation itself.
             EXPECT_EQ(r.m_nParam5, 100);
         }},
        {"dithering always at the plain level", IMAGEOP_DITHER, [](CannedParameters& d) { d.filter1B.Ok({8, 1}); },
         "ColorDithering",
         [](const CUndoRedoList& r) {
             EXPECT_EQ(r.m_nParam3, 8);
             // This 100 does not come from the answer either, which is {8, 1}: the 8 goes to
             // m_nParam3 and the 1 to m_nParam1.
             EXPECT_EQ(r.m_nParam4, 100);
             EXPECT_EQ(r.m_nParam1, 1);
         }},
        {"stripping", IMAGEOP_STRIPPING, [](CannedParameters& d) { d.filter1E.Ok({1, 6}); }, "ColorStripping",
         [](const CUndoRedoList& r) {
             EXPECT_EQ(r.m_nParam1, 1);
             EXPECT_EQ(r.m_nParam3, 6);
         }},
        {"emboss", IMAGEOP_EMBOSS, [](CannedParameters& d) { d.filter3.Ok({128, 30, 150}); }, "ColorEmboss",
         [](const CUndoRedoList& r) {
             EXPECT_FLOAT_EQ(r.m_fParam1, 128);
             EXPECT_FLOAT_EQ(r.m_fParam2, 30);
             EXPECT_FLOAT_EQ(r.m_fParam3, 150);
         }},
        {"trim", IMAGEOP_TRIM, [](CannedParameters& d) { d.filter1C.Ok({64, 48, 3, 5}); }, "TransformTrimming",
         [](const CUndoRedoList& r) {
             // The first two numbers of the answer, 64 and 48, are the image size the dialog
             // holds; the trim amounts are the last two.
             EXPECT_EQ(r.m_nParam3, 3);
             EXPECT_EQ(r.m_nParam4, 5);
         }},
        {"rotation by whole degrees", IMAGEOP_ROTATE_ARBITRARY, [](CannedParameters& d) { d.textAngle.Ok({0, 33}); },
         "TransformRotate", [](const CUndoRedoList& r) { EXPECT_FLOAT_EQ(r.m_fParam1, 33.0f); }},
        {"brightness", IMAGEOP_BRIGHTNESS, [](CannedParameters& d) { d.filter1.Ok({26, 12.5f}); },
         "ColorCBrightness", [](const CUndoRedoList& r) { EXPECT_FLOAT_EQ(r.m_fParam1, 12.5f); }},
        {"blur passes", IMAGEOP_BLUR, [](CannedParameters& d) { d.filter1.Ok({21, 3.9f}); },
         "ColorCBlur3X3Gaussian", [](const CUndoRedoList& r) { EXPECT_EQ(r.m_nParam3, 3); }},
        {"contrast stretch without a dialog", IMAGEOP_CONTRAST_STRETCH, [](CannedParameters&) {},
         "ColorContrastStretching",
         [](const CUndoRedoList& r) {
             // With no dialog to ask, all three values are fixed by the operation.
             EXPECT_EQ(r.m_nParam1, 0);
             EXPECT_EQ(r.m_nParam3, 1);
             EXPECT_FLOAT_EQ(r.m_fParam1, 1.0f);
         }},
        {"mirror top to bottom", IMAGEOP_FLIP_HORIZONTAL, [](CannedParameters&) {}, "TransformMirror",
         [](const CUndoRedoList& r) { EXPECT_EQ(r.m_nParam1, 1); }},
        {"mirror left to right", IMAGEOP_FLIP_VERTICAL, [](CannedParameters&) {}, "TransformMirror",
         [](const CUndoRedoList& r) { EXPECT_EQ(r.m_nParam1, 0); }},
        {"quarter turn clockwise", IMAGEOP_ROTATE_90_CW, [](CannedParameters&) {}, "Transform90Rotate",
         [](const CUndoRedoList& r) { EXPECT_EQ(r.m_nParam1, 0); }},
    };
    return cases;
}

}  // namespace

TEST_F(ApplyOperation, ParametersAreRecordedAsTheOperationReceivesThem) {
    for (const MappingCase& c : MappingCases()) {
        SCOPED_TRACE(c.what);
        c.answer(dialogs);
        editor.ApplyImageOperation(c.code);
        // Equal counts mean that no undone record is left at the end of the list, so Last() really
        // is the edit just made.
        ASSERT_EQ(editor.Doc().m_nUndoCount, editor.Doc().GetUndoListCount());
        EXPECT_EQ(Last().GetOperationName(), c.undoName);
        EXPECT_EQ(Last().GetKind(), 1);
        c.check(Last());
    }
}

// What the routine sets in its dialogs before showing them.
TEST_F(ApplyOperation, DialogsOpenWithTheRoutinesValues) {
    // Every dialog is cancelled, so the picture stays 64 x 48 for all six operations and the sizes
    // read below are those of the untouched image.
    dialogs.textAngle.Cancel();
    dialogs.filter1.Cancel();
    dialogs.filter1C.Cancel();
    dialogs.resize.Cancel();
    dialogs.noise.Cancel();
    dialogs.diffusion.Cancel();
    for (int code : {IMAGEOP_ROTATE_ARBITRARY, IMAGEOP_MOIRE, IMAGEOP_TRIM, IMAGEOP_RESIZE, IMAGEOP_NOISE,
                     IMAGEOP_DIFFUSION})
        editor.ApplyImageOperation(code);
    EXPECT_EQ(dialogs.textAngle.Asked().at(0).m_bTextAngle, 0);
    // Several operations share this dialog, among them skew, brightness and blur, so its mode has
    // to say which one is asking. The at(0) throws, and so fails the test, if the dialog was never
    // shown.
    EXPECT_EQ(dialogs.filter1.Asked().at(0).m_nMode, IMAGEOP_MOIRE);
    EXPECT_EQ(dialogs.filter1C.Asked().at(0).m_nImageWidth, 64);
    EXPECT_EQ(dialogs.filter1C.Asked().at(0).m_nImageHeight, 48);
    EXPECT_EQ(dialogs.resize.Asked().at(0).m_nImageWidth, 64);
    EXPECT_EQ(dialogs.resize.Asked().at(0).m_nImageHeight, 48);
    EXPECT_EQ(dialogs.noise.Asked().at(0).m_nNoiseType, 5);
    EXPECT_FLOAT_EQ(dialogs.noise.Asked().at(0).m_fParam2, 50.0f);
    EXPECT_EQ(dialogs.diffusion.Asked().at(0).m_nPreset, 1);
    EXPECT_FLOAT_EQ(dialogs.diffusion.Asked().at(0).m_fWeightFactor, 50.0f);
    EXPECT_EQ(editor.Doc().GetUndoListCount(), 0);
}

// Percent: at least one pixel a side. Pixels: exactly the typed size. Above
// 100000004 pixels the size is reduced, keeping its aspect, after a message.
TEST(ResizeTarget, SizesAndTheLimit) {
    const std::string limit =
        "The New Image size is too large !\nIt will be resize to a total maximum of 10000 x 10000 pixels";
    // The values are the old width and height, a flag that is 1 for percent and 0 for pixels, the
    // two percentages, and the typed width and height. 20000 x 10000 is 200000000 pixels and comes
    // down to 14142 x 7071, just under 100000000. 50000 x 50000 is 2500000000 pixels, more than a
    // signed 32-bit integer holds, so the count needs a wider type. 60000000 x 2 keeps its ratio
    // at 30000000 x 1, since a height of 2 would bring back all 120000000 pixels.
    const struct {
        ResizeValues values;
        cv::Size size;
        bool message;
    } cases[] = {
        {{400, 300, 1, 50.0f, 50.0, 0, 0}, {200, 150}, false},
        {{20000, 10000, 1, 100.0f, 100.0, 0, 0}, {14142, 7071}, true},
        {{3, 5, 0, 0.0f, 0.0, 7, 11}, {7, 11}, false},
        {{50, 30, 1, 1.0f, 1.0, 0, 0}, {1, 1}, false},
        {{1, 1, 0, 0.0f, 0.0, 2, 50000002}, {2, 50000002}, false},  // 100000004 pixels
        {{1, 1, 0, 0.0f, 0.0, 5, 20000001}, {5, 20000000}, true},  // 100000005 pixels
        {{100, 100, 0, 0.0f, 0.0, 50000, 50000}, {10000, 10000}, true},
        // Beyond the aspect the cap can keep, the short side stays one pixel
        // and the long side holds the whole allowance.
        {{3, 3, 0, 0.0f, 0.0, 200000000, 1}, {100000000, 1}, true},
        {{3, 3, 0, 0.0f, 0.0, 1, 200000000}, {1, 100000000}, true},
        {{3, 3, 0, 0.0f, 0.0, 300000000, 2}, {100000000, 1}, true},
        {{2, 1, 1, 1.0e11f, 100.0, 0, 0}, {100000000, 1}, true},
        {{1, 2, 1, 100.0f, 1.0e11, 0, 0}, {1, 100000000}, true},
        // Within it, the aspect rule holds even where one pixel is left.
        {{3, 3, 0, 0.0f, 0.0, 60000000, 2}, {30000000, 1}, true},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case keeps one case's message from counting for the next, and
        // comparing the whole list also catches a message shown twice.
        ScopedMessageRecorder messages;
        EXPECT_EQ(ResizeTarget(c.values), c.size) << c.values.m_nNewWidth << " x " << c.values.m_nNewHeight;
        EXPECT_EQ(messages.Texts(), c.message ? std::vector<std::string>{limit} : std::vector<std::string>{});
    }
}

// An operation that throws (here on an image of a depth the operations do
// not take) is reported and ends nothing: the image and the history stay as
// they were, and a redo whose replay throws stays where it was.
TEST(ImageOperationFailure, IsReportedAndChangesNothing) {
    const cv::Mat deep(4, 5, CV_16UC3, cv::Scalar(1000, 2000, 3000));
    TestEditor editor(deep);
    VelmoraDocData& doc = editor.Doc();
    const std::string failed = "The image operation ColorHistogramEqualization cannot be done:\n";
    {
        ScopedMessageRecorder messages;
        editor.ApplyImageOperation(IMAGEOP_HISTOGRAM_EQUALIZE);
        // Stops the test here if there is no message, since the next line reads the first one.
        // Only the start of the text is compared; what follows it is the reason for the failure.
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0].substr(0, failed.size()), failed);
    }
    EXPECT_EQ(doc.GetUndoListCount(), 0);
    EXPECT_EQ(doc.m_nUndoCount, 0);
    EXPECT_TRUE(SameImage(editor.m_matImage, deep));

    // The failed edit recorded nothing, so a record to redo is made by hand. Setting the redo
    // count to 1 while the undo count is 0 marks it as undone, and RedoEdit then replays it on the
    // same unsuitable image.
    auto record = std::make_unique<CUndoRedoList>();
    record->SetKind(1);
    record->SetOperationName("ColorHistogramEqualization");
    doc.AddUndoRecord(std::move(record));
    doc.m_nRedoCount = 1;
    {
        ScopedMessageRecorder messages;
        editor.RedoEdit();
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0].substr(0, failed.size()), failed);
    }
    EXPECT_EQ(doc.m_nUndoCount, 0);
    EXPECT_EQ(doc.m_nRedoCount, 1);
    EXPECT_TRUE(SameImage(editor.m_matImage, deep));
}

// Every name that an operation, a quick filter or a crop records has its
// replay row.
TEST(ReplayTable, EveryRecordedNameHasARow) {
    // Listed by hand because a search by code does not yield them: cropping is not in the range of
    // codes, and noise and edge detection choose their names from the dialog answer.
    std::vector<std::string> names = {"TransformCropping",      "ColorCEdgeDetectionHV3X3", "ColorCEdgeDetection3X3",
                                      "ColorNoiseRandom",       "ColorNoiseSaltPepper",     "ColorNoiseGamma",
                                      "ColorNoiseUniform",      "ColorNoiseGaussian"};
    for (int code = -1; code <= 36; ++code)
        if (const ImageOperation* op = FindImageOperation(code); op && op->undoName) names.push_back(op->undoName);
    for (const QuickFilter& filter : QuickFilters()) names.push_back(filter.undoName);
    // Guards the loops above against quietly finding too little: 8 names by hand, 32 from the
    // operations and 9 from the quick filters. Repeats count, as both mirror operations record
    // TransformMirror. An added operation or filter changes this sum.
    EXPECT_EQ(names.size(), 8u + 32u + 9u);
    for (const std::string& name : names) EXPECT_NE(FindReplayRow(name), nullptr) << name;
    // The lookup respects upper and lower case.
    EXPECT_EQ(FindReplayRow("colorinvert"), nullptr);
    for (int code : {14, 15, -1, 36}) EXPECT_EQ(FindImageOperation(code), nullptr) << code;
}

TEST_F(ApplyOperation, InvertWithoutSelectionActsOnTheWholeImage) {
    editor.ApplyImageOperation(IMAGEOP_INVERT);
    cv::Mat inverted;
    // m_matSource still holds the picture as it was before the edit, so the expected result can be
    // computed from it.
    cv::bitwise_not(editor.Doc().m_matSource, inverted);
    EXPECT_TRUE(SameImage(editor.m_matImage, inverted));
    EXPECT_EQ(Last().GetSelection(), 0);
    EXPECT_TRUE(editor.m_matSelectionMask.empty());
    EXPECT_EQ(editor.Doc().m_nUndoCount, 1);
    EXPECT_EQ(editor.m_nRefreshes, 1);
}

// The selection's float points and radius go to the mask and the record truncated.
TEST_F(ApplyOperation, CircleSelectionIsTruncated) {
    editor.Select(18, {0, 0}, {1, 1});
    // Replaces the whole-number points with fractions that rounding and truncation treat
    // differently: 10.7 must become 10, not 11, and 30.9 must become 30.
    editor.m_pSelection->m_fX = {10.7f, 30.9f, 0};
    editor.m_pSelection->m_fY = {20.2f, 20.2f, 0};
    editor.m_pSelection->m_fRadius = 20.2f;
    editor.ApplyImageOperation(IMAGEOP_INVERT);
    const CUndoRedoList& r = Last();
    EXPECT_EQ(r.GetSelection(), 1);
    EXPECT_EQ(r.GetSelStart(), cv::Point(10, 20));
    EXPECT_EQ(r.GetSelEnd(), cv::Point(30, 20));
    EXPECT_EQ(r.GetSelRadius(), 20);
    EXPECT_EQ(r.IsSelCircle(), 1);
    cv::Mat mask;
    BuildSelectionMask(mask, editor.m_matImage, 10, 20, 30, 20, 20, 1);
    // A largest difference of 0 means that the masks agree in every pixel, so the mask was built
    // from the truncated numbers too.
    EXPECT_EQ(cv::norm(editor.m_matSelectionMask, mask, cv::NORM_INF), 0);
    // The clone matters: a plain cv::Mat copy shares its pixels, and the masked copyTo below would
    // then write into the document's source picture.
    cv::Mat expected = editor.Doc().m_matSource.clone();
    cv::Mat inverted;
    cv::bitwise_not(expected, inverted);
    inverted.copyTo(expected, mask);
    EXPECT_TRUE(SameImage(editor.m_matImage, expected));
}

// A geometric operation ignores the selection and keeps it for later edits.
TEST_F(ApplyOperation, GeometricOperationKeepsTheSelection) {
    editor.Select(17, {5, 5}, {20, 20});
    editor.ApplyImageOperation(IMAGEOP_ROTATE_90_CW);
    EXPECT_EQ(editor.m_matImage.size(), cv::Size(48, 64));
    EXPECT_NE(editor.m_pSelection, nullptr);
    EXPECT_TRUE(editor.m_matSelectionMask.empty());
    // The record says that no selection was used, although the editor still has one.
    EXPECT_EQ(Last().GetSelection(), 0);
    EXPECT_EQ(Last().m_nParam1, 0);
}

// Cancel leaves everything, the redo records included; a completed edit
// drops them.
TEST_F(ApplyOperation, CancelKeepsRedoAndAnEditDropsIt) {
    // Three edits and two undos leave one record applied and two waiting for redo, the state that
    // the cancelled dialog must not disturb.
    for (int i = 0; i < 3; ++i) editor.ApplyImageOperation(IMAGEOP_INVERT);
    editor.UndoEdit();
    editor.UndoEdit();
    const cv::Mat before = editor.m_matImage.clone();
    dialogs.filter1.Cancel();
    editor.ApplyImageOperation(IMAGEOP_BRIGHTNESS);
    EXPECT_EQ(editor.Doc().m_nUndoCount, 1);
    EXPECT_EQ(editor.Doc().m_nRedoCount, 2);
    EXPECT_TRUE(SameImage(editor.m_matImage, before));

    dialogs.filter1.Ok({26, 20.0f});
    editor.ApplyImageOperation(IMAGEOP_BRIGHTNESS);
    EXPECT_EQ(editor.Doc().m_nUndoCount, 2);
    EXPECT_EQ(editor.Doc().m_nRedoCount, 0);
    // One applied record plus the new one: the two undone records have left the list itself, not
    // just the redo count.
    EXPECT_EQ(editor.Doc().GetUndoListCount(), 2);
    EXPECT_EQ(Last().GetOperationName(), "ColorCBrightness");
}

// Codes that name no operation say so and change nothing.
TEST_F(ApplyOperation, UnknownCodesAreRefused) {
    editor.ApplyImageOperation(IMAGEOP_INVERT);
    // Leaves one record to redo and the source picture on screen, so a refused code that dropped
    // the redo or touched the image would be noticed.
    editor.UndoEdit();
    for (int code : {14, 15, -1, 36}) {
        ScopedMessageRecorder messages;
        editor.ApplyImageOperation(code);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unrecognized Filter !"}) << code;
    }
    EXPECT_EQ(editor.Doc().m_nRedoCount, 1);
    EXPECT_TRUE(SameImage(editor.m_matImage, editor.Doc().m_matSource));
}

// Without a parameter source no dialog can be shown: as if cancelled.
TEST(ApplyOperationWithoutDialogs, EndsAsCancelled) {
    // Uses TEST with its own suite name because the fixture would bring canned answers along, and
    // GoogleTest does not allow TEST and TEST_F in one suite.
    TestEditor editor(TestPicture(20, 10));
    editor.ApplyImageOperation(IMAGEOP_BRIGHTNESS);
    EXPECT_EQ(editor.Doc().GetUndoListCount(), 0);
    // Solarize asks nothing, so it completes and is recorded even without a parameter source.
    editor.ApplyImageOperation(IMAGEOP_SOLARIZE);
    EXPECT_EQ(editor.Doc().GetUndoListCount(), 1);
}

// A resize keeps the zoom; the image is shown at the zoom it had.
TEST_F(ApplyOperation, ResizeKeepsTheZoom) {
    editor.m_fZoomImage = 1.5f;
    editor.m_ptImageOrigin = {7, 9};
    // The 0 in third place selects pixels, so the percentages are ignored and the last two
    // numbers, 32 x 20, are the new size.
    dialogs.resize.Ok({64, 48, 0, 0.0f, 0.0, 32, 20});
    editor.ApplyImageOperation(IMAGEOP_RESIZE);
    EXPECT_EQ(editor.m_matImage.size(), cv::Size(32, 20));
    EXPECT_FLOAT_EQ(editor.m_fZoomImage, 1.5f);
    EXPECT_EQ(editor.m_ptImageOrigin, cv::Point(7, 9));
    // The record carries the zoom and origin as well as the editor, so both places are checked.
    EXPECT_FLOAT_EQ(Last().m_fZoom, 1.5f);
    EXPECT_EQ(Last().m_ptOrigin, cv::Point(7, 9));
}
