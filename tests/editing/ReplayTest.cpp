/*
 * Checks that the undo history can rebuild the image at every step. One long scripted session
 * applies edits through a TestEditor, with CannedParameters answering in place of the parameter
 * dialogs, and keeps a copy of the image after each recorded edit; undo and redo must then meet
 * those copies exactly. The shorter tests cover the selection after an undo, counts that do not
 * match the history, refused crops and elements, and the zoom and position of the image
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditingTestSupport.h"
#include "editing/ElementShapes.h"
#include "history/ImageOperations.h"
#include "editing/SelectionMask.h"
#include "history/UndoRedoList.h"
#include "platform/core/CrtRandom.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"
#include "windowmodel/ResourceTables.h"

namespace {

// One step of the session. The name is more than a label: a step whose name contains "selection"
// is expected to add no undo record, and any other step exactly one. A new edit must therefore
// avoid that word, as "blur inside it" does.
struct Step {
    std::string what;
    std::function<void(TestEditor&, CannedParameters&)> edit;
};

void Apply(TestEditor& e, int code) { e.ApplyImageOperation(code); }

// Draws an element from two image points (the editor maps client points 1:1).
void Draw(TestEditor& e, int code, cv::Point p1, cv::Point p2) {
    auto element = e.CreateElement(code, p1, p2);
    // A failed ASSERT leaves only this helper, not the test that runs the step. The test notices
    // it again by the missing undo record.
    ASSERT_TRUE(e.AddElementToImage(*element));
}

// Every operation code that gives the same pixels for the same parameters,
// several inside selections, a crop, a rotation followed by a masked edit,
// drawn shapes with an arc and a text, and the random noise and shear edits.
std::vector<Step> ScriptedEdits() {
    using D = CannedParameters;
    // The order matters, since each step works on the image, selection and document settings left
    // by the ones before it.
    return {
        {"invert", [](TestEditor& e, D&) { Apply(e, IMAGEOP_INVERT); }},
        {"solid rectangle", [](TestEditor& e, D&) { Draw(e, overlay::kCodeRectangleSolid, {10, 10}, {40, 30}); }},
        {"rectangle selection", [](TestEditor& e, D&) { e.Select(17, {20, 50}, {70, 15}); }},
        {"blur inside it",
         [](TestEditor& e, D& d) {
             // The answer must be laid ready before the operation that asks for it. filter1 serves
             // several operations, so its answer names the operation along with the value.
             d.filter1.Ok({IMAGEOP_BLUR, 2.0f});
             Apply(e, IMAGEOP_BLUR);
         }},
        {"Gaussian noise inside it",
         [](TestEditor& e, D& d) {
             // The answer holds the noise type and its two parameters: type 5 is Gaussian, with 50
             // for both.
             d.noise.Ok({5, 50, 50});
             Apply(e, IMAGEOP_NOISE);
         }},
        {"mirror left to right", [](TestEditor& e, D&) { Apply(e, IMAGEOP_FLIP_VERTICAL); }},
        {"mirror top to bottom", [](TestEditor& e, D&) { Apply(e, IMAGEOP_FLIP_HORIZONTAL); }},
        {"quarter turn counter-clockwise", [](TestEditor& e, D&) { Apply(e, IMAGEOP_ROTATE_90_CCW); }},
        {"solarize inside the rectangle at the new size", [](TestEditor& e, D&) { Apply(e, IMAGEOP_SOLARIZE); }},
        {"circle selection", [](TestEditor& e, D&) { e.Select(18, {40, 45}, {40, 25}); }},
        {"emboss inside it",
         [](TestEditor& e, D& d) {
             // These are the same three values that the quick emboss filter records.
             d.filter3.Ok({128, 30, 150});
             Apply(e, IMAGEOP_EMBOSS);
         }},
        {"shear inside it", [](TestEditor& e, D&) { Apply(e, IMAGEOP_SHEAR); }},
        {"salt and pepper inside it",
         [](TestEditor& e, D& d) {
             // Type 2 is salt and pepper noise, which uses only the first parameter, so the second
             // is left at 0.
             d.noise.Ok({2, 20, 0});
             Apply(e, IMAGEOP_NOISE);
         }},
        {"wave inside it",
         [](TestEditor& e, D& d) {
             d.filter1.Ok({IMAGEOP_WAVE, 4.0f});
             Apply(e, IMAGEOP_WAVE);
         }},
        {"edges one way inside it",
         [](TestEditor& e, D& d) {
             d.edMatrix.Ok({1, 2});
             Apply(e, IMAGEOP_EDGE_MATRIX);
         }},
        {"no selection", [](TestEditor& e, D&) { e.m_pSelection.reset(); }},
        {"half turn", [](TestEditor& e, D&) { Apply(e, IMAGEOP_ROTATE_180); }},
        {"quarter turn clockwise", [](TestEditor& e, D&) { Apply(e, IMAGEOP_ROTATE_90_CW); }},
        {"rotation by 17 degrees",
         [](TestEditor& e, D& d) {
             d.textAngle.Ok({0, 17});
             Apply(e, IMAGEOP_ROTATE_ARBITRARY);
         }},
        {"crop", [](TestEditor& e, D&) { ASSERT_TRUE(e.CropWorkingImage({6, 4, 70, 50}, {800, 600})); }},
        {"arc",
         [](TestEditor& e, D&) {
             // CreateElement takes two points only, so the arc's third point and its stage are set
             // by hand before it is added.
             auto arc = e.CreateElement(overlay::kCodeArc, {30, 25}, {50, 25});
             arc->m_ptThird = {30, 5};
             arc->m_nStage = 2;
             ASSERT_TRUE(e.AddElementToImage(*arc));
         }},
        {"text",
         [](TestEditor& e, D&) {
             // A text element has no argument for its string, size, colour or angle, so these are
             // put into the document before the element is created.
             e.Doc().m_strText = "Replay";
             e.Doc().m_nLineWidth = 14;
             e.Doc().m_clrText = 0x0000FF00;
             e.Doc().m_fTextAngle = 30.0f;
             auto text = e.CreateElement(overlay::kCodeText, {8, 40}, {0, 0});
             ASSERT_TRUE(e.AddElementToImage(*text));
         }},
        {"solid star", [](TestEditor& e, D&) { Draw(e, overlay::kCodeStarSolid, {20, 20}, {28, 14}); }},
        {"hexagon in another colour and width",
         [](TestEditor& e, D&) {
             // No later step sets this colour and width back, so the shapes drawn after the
             // hexagon have them too. A replay must give each shape the settings it was drawn
             // with.
             e.Doc().m_clrForeground = 0x00FF0000;
             e.Doc().m_nPixelSize = 2;
             Draw(e, overlay::kCodeHexagon, {50, 20}, {58, 22});
         }},
        {"solid triangle", [](TestEditor& e, D&) { Draw(e, overlay::kCodeTriangleSolid, {40, 40}, {45, 30}); }},
        {"solid rotatable rectangle",
         [](TestEditor& e, D&) { Draw(e, overlay::kCodeRotateRectSolid, {15, 40}, {22, 44}); }},
        {"circle", [](TestEditor& e, D&) { Draw(e, overlay::kCodeCircle, {60, 40}, {66, 40}); }},
        {"line", [](TestEditor& e, D&) { Draw(e, overlay::kCodeLine, {5, 5}, {60, 45}); }},
        {"skew",
         [](TestEditor& e, D& d) {
             d.filter1.Ok({IMAGEOP_SKEW, 10.0f});
             Apply(e, IMAGEOP_SKEW);
         }},
        {"trim",
         [](TestEditor& e, D& d) {
             // The first two numbers are the image size, 74 x 50 at this point. Taking 6 rows off
             // leaves 74 x 44, the size given to the resize step that follows. A change of size in
             // an earlier step means new numbers in both.
             d.filter1C.Ok({74, 50, 2, 6});
             Apply(e, IMAGEOP_TRIM);
         }},
        {"resize by percent",
         [](TestEditor& e, D& d) {
             // The dialog gives back the image size it was shown with.
             d.resize.Ok({74, 44, 1, 90.0f, 110.0, 0, 0});
             Apply(e, IMAGEOP_RESIZE);
         }},
        {"sphere", [](TestEditor& e, D& d) { d.filter1.Ok({IMAGEOP_SPHERE, 1.5f}); Apply(e, IMAGEOP_SPHERE); }},
        {"back-warp", [](TestEditor& e, D& d) { d.filter1.Ok({IMAGEOP_BACKWARP, 8.0f}); Apply(e, IMAGEOP_BACKWARP); }},
        {"swirl", [](TestEditor& e, D& d) { d.filter1.Ok({IMAGEOP_SWIRL, 0.03f}); Apply(e, IMAGEOP_SWIRL); }},
        {"saturation", [](TestEditor& e, D& d) { d.filter4.Ok({-35}); Apply(e, IMAGEOP_SATURATION); }},
        {"pixelate", [](TestEditor& e, D& d) { d.filter2.Ok({3, 5}); Apply(e, IMAGEOP_PIXELATE); }},
        {"dither", [](TestEditor& e, D& d) { d.filter1B.Ok({6, 0}); Apply(e, IMAGEOP_DITHER); }},
        {"stripping", [](TestEditor& e, D& d) { d.filter1E.Ok({0, 4}); Apply(e, IMAGEOP_STRIPPING); }},
        {"sharpen", [](TestEditor& e, D& d) { d.filter1.Ok({IMAGEOP_SHARPEN, 2.0f}); Apply(e, IMAGEOP_SHARPEN); }},
        {"brightness",
         [](TestEditor& e, D& d) {
             d.filter1.Ok({IMAGEOP_BRIGHTNESS, -20.0f});
             Apply(e, IMAGEOP_BRIGHTNESS);
         }},
        {"moire", [](TestEditor& e, D& d) { d.filter1.Ok({IMAGEOP_MOIRE, 3.0f}); Apply(e, IMAGEOP_MOIRE); }},
        {"contrast stretch", [](TestEditor& e, D&) { Apply(e, IMAGEOP_CONTRAST_STRETCH); }},
        {"histogram equalisation", [](TestEditor& e, D&) { Apply(e, IMAGEOP_HISTOGRAM_EQUALIZE); }},
        {"a second rectangle selection", [](TestEditor& e, D&) { e.Select(17, {5, 5}, {40, 30}); }},
        {"diffusion inside it",
         [](TestEditor& e, D& d) {
             // Preset 1 with a factor of 80 and the Floyd-Steinberg weights, whose 7, 3, 5 and 1
             // sixteenths add up to 1.
             d.diffusion.Ok({1, 80.0f, {7.0f / 16, 0, 0, 0, 0, 0, 3.0f / 16, 5.0f / 16, 1.0f / 16, 0, 0, 0}});
             Apply(e, IMAGEOP_DIFFUSION);
         }},
        {"uniform noise inside it", [](TestEditor& e, D& d) { d.noise.Ok({4, 30, 20}); Apply(e, IMAGEOP_NOISE); }},
        {"gamma noise inside it", [](TestEditor& e, D& d) { d.noise.Ok({3, 5, 40}); Apply(e, IMAGEOP_NOISE); }},
        {"random noise inside it", [](TestEditor& e, D& d) { d.noise.Ok({1, 0, 0}); Apply(e, IMAGEOP_NOISE); }},
        {"quick emboss inside it", [](TestEditor& e, D&) { ASSERT_TRUE(e.ApplyQuickFilter(res::ID_QUICK_EMBOSS)); }},
        {"no selection again", [](TestEditor& e, D&) { e.m_pSelection.reset(); }},
        {"homogeneous edges", [](TestEditor& e, D&) { Apply(e, IMAGEOP_EDGE_HOMOGEN); }},
        {"contrast", [](TestEditor& e, D& d) { d.filter1.Ok({IMAGEOP_CONTRAST, 30.0f}); Apply(e, IMAGEOP_CONTRAST); }},
        {"edges both ways", [](TestEditor& e, D& d) { d.edMatrix.Ok({3, 1}); Apply(e, IMAGEOP_EDGE_MATRIX); }},
        {"grey scale", [](TestEditor& e, D& d) { d.grayscale.Ok({1, 200}); Apply(e, IMAGEOP_GRAYSCALE); }},
        {"black and white", [](TestEditor& e, D&) { Apply(e, IMAGEOP_BLACK_WHITE); }},
    };
}

}  // namespace

// Every step of an edit session is given back exactly by undo, one step at a
// time down to the source image, and by redo up to the end. The random edits
// give the same pixels at every replay, whatever was undone after them.
TEST(Replay, UndoAndRedoGiveBackEveryStep) {
    TestApplication();
    CannedParameters dialogs;
    TestEditor editor(TestPicture(72, 56));
    // Seeded once, so that the random edits draw the same numbers in each run of the test. It is
    // not seeded again before the replays, which have to repeat those edits without help from
    // here.
    crt::srand(7);
    // kept[n] is the image after n recorded edits, and kept[0] the source. The clone is needed
    // because copying a cv::Mat shares its pixels, and a later edit could change the kept image.
    std::vector<cv::Mat> kept = {editor.m_matImage.clone()};
    for (const Step& step : ScriptedEdits()) {
        SCOPED_TRACE(step.what);
        const int before = editor.Doc().GetUndoListCount();
        step.edit(editor, dialogs);
        const int added = editor.Doc().GetUndoListCount() - before;
        // Selection steps are told by their names and must leave the history as it is.
        ASSERT_EQ(added, step.what.find("selection") == std::string::npos ? 1 : 0);
        // A step without a record gets no entry in kept, or the index would no longer equal the
        // undo count.
        if (!added) continue;
        // An edit without visible effect would let a broken undo or redo of it pass unnoticed.
        EXPECT_FALSE(SameImage(editor.m_matImage, kept.back())) << "the edit changed nothing";
        kept.push_back(editor.m_matImage.clone());
    }
    const int edits = editor.Doc().GetUndoListCount();
    // One image more than edits, because the source image comes first.
    ASSERT_EQ(static_cast<int>(kept.size()), edits + 1);
    ASSERT_EQ(editor.Doc().m_nUndoCount, edits);

    // Each undo moves one record over to the redo side, so the two counts add up to edits the
    // whole way down. At n = 0 the image must be the source again.
    for (int n = edits - 1; n >= 0; --n) {
        // Draws between the replays must not reach the random edits.
        crt::rand();
        editor.UndoEdit();
        ASSERT_EQ(editor.Doc().m_nUndoCount, n);
        ASSERT_EQ(editor.Doc().m_nRedoCount, edits - n);
        ASSERT_TRUE(SameImage(editor.m_matImage, kept[static_cast<size_t>(n)])) << "undo to " << n;
    }
    // With the undo count at 0 another undo must not raise the redo count beyond the number of
    // edits.
    editor.UndoEdit();  // nothing left to undo
    EXPECT_EQ(editor.Doc().m_nRedoCount, edits);
    // The selections are gone by now, so edits made inside one can only come out right if their
    // records bring it along.
    for (int n = 1; n <= edits; ++n) {
        editor.RedoEdit();
        ASSERT_EQ(editor.Doc().m_nUndoCount, n);
        ASSERT_TRUE(SameImage(editor.m_matImage, kept[static_cast<size_t>(n)])) << "redo to " << n;
    }
    editor.RedoEdit();  // nothing left to redo
    EXPECT_EQ(editor.Doc().m_nUndoCount, edits);
}

// Records are replayed with the selection they were made in, also once the
// selection itself is gone; undo drops the selection.
TEST(Replay, UndoDropsTheSelection) {
    TestEditor editor(TestPicture(40, 30));
    // 18 selects a circle by its centre and a point on its rim: from (20, 15) to (28, 15) the
    // radius is 8, the value given to BuildSelectionMask below.
    editor.Select(18, {20, 15}, {28, 15});
    editor.ApplyImageOperation(IMAGEOP_INVERT);
    editor.ApplyImageOperation(IMAGEOP_SOLARIZE);
    // Takes back the solarize only. The invert stays and must still be confined to the circle,
    // though the selection itself is dropped.
    editor.UndoEdit();
    EXPECT_EQ(editor.m_pSelection, nullptr);
    cv::Mat mask;
    BuildSelectionMask(mask, editor.m_matImage, 20, 15, 28, 15, 8, 1);
    // Builds the expected image by hand: the source, with its inverted pixels copied in only where
    // the mask is set.
    cv::Mat expected = editor.Doc().m_matSource.clone(), inverted;
    cv::bitwise_not(expected, inverted);
    inverted.copyTo(expected, mask);
    EXPECT_TRUE(SameImage(editor.m_matImage, expected));
    // The next edit acts on the whole image.
    editor.ApplyImageOperation(IMAGEOP_INVERT);
    // Inverting the whole image turns the circle back to the source's pixels and leaves the
    // surroundings inverted.
    cv::bitwise_not(expected, expected);
    EXPECT_TRUE(SameImage(editor.m_matImage, expected));
}

// Counts that do not fit the history are reported; undo then leaves the
// counts and the image as they were.
TEST(Replay, InconsistentCountsAreReportedAndChangeNothing) {
    TestEditor editor(TestPicture(40, 30));
    editor.ApplyImageOperation(IMAGEOP_INVERT);
    editor.ApplyImageOperation(IMAGEOP_FLIP_VERTICAL);
    const cv::Mat before = editor.m_matImage.clone();
    // The history holds two records, so an undo count of 5 cannot be right.
    editor.Doc().m_nUndoCount = 5;
    ScopedMessageRecorder messages;
    editor.UndoEdit();
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{
                  "The UndoCount have more than the total number in the list. Please check algorithm again!"});
    EXPECT_EQ(editor.Doc().m_nUndoCount, 5);
    EXPECT_EQ(editor.Doc().m_nRedoCount, 0);
    EXPECT_TRUE(SameImage(editor.m_matImage, before));
    EXPECT_TRUE(editor.m_matOriginal.empty());
}

// A crop of less than one image pixel is refused and changes nothing.
TEST(Replay, CropOfLessThanAPixelIsRefused) {
    TestEditor editor(TestPicture(40, 30));
    // No width, no height, and a rectangle that starts at x = 50, beyond the 40 columns of the
    // image.
    for (const cv::Rect& rect : {cv::Rect(5, 5, 0, 10), cv::Rect(5, 5, 10, 0), cv::Rect(50, 5, 10, 10)}) {
        // A new recorder for each rectangle, so one message is counted per refusal.
        ScopedMessageRecorder messages;
        EXPECT_FALSE(editor.CropWorkingImage(rect, {800, 600}));
        EXPECT_EQ(messages.Texts().size(), 1u);
    }
    EXPECT_EQ(editor.Doc().GetUndoListCount(), 0);
    EXPECT_TRUE(SameImage(editor.m_matImage, editor.Doc().m_matSource));
    // A crop is centred at the current zoom and recorded with its corners.
    editor.m_fZoomImage = 2.0f;
    // At zoom 2 the cropped 20 x 10 pixels are shown as 40 x 20. Centred in 800 x 600 this puts
    // the origin at (760 / 2, 580 / 2) = (380, 290).
    ASSERT_TRUE(editor.CropWorkingImage({4, 6, 20, 10}, {800, 600}));
    EXPECT_EQ(editor.m_matImage.size(), cv::Size(20, 10));
    EXPECT_EQ(editor.m_ptImageOrigin, cv::Point(380, 290));
    const CUndoRedoList& r = editor.Doc().GetUndoRecord(0);
    EXPECT_EQ(r.GetOperationName(), "TransformCropping");
    EXPECT_EQ(r.GetCropTopLeft(), cv::Point(4, 6));
    // The recorded corner is the top left plus the size, 4 + 20 and 6 + 10, so it lies just past
    // the last pixel kept.
    EXPECT_EQ(r.GetCropBottomRight(), cv::Point(24, 16));
    EXPECT_EQ(r.m_ptOrigin, cv::Point(380, 290));
}

// An element beside the image is refused and not recorded.
TEST(Replay, ElementOutsideTheImageIsRefused) {
    TestEditor editor(TestPicture(40, 30));
    // The image ends at column 39 and this rectangle starts at 60, so no part of it touches the
    // image.
    auto beside = editor.CreateElement(overlay::kCodeRectangle, {60, 5}, {90, 25});
    ScopedMessageRecorder messages;
    EXPECT_FALSE(editor.AddElementToImage(*beside));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"element is not added because it is not in the image area"});
    EXPECT_EQ(editor.Doc().GetUndoListCount(), 0);
    // Starts at column 30 and runs out past the right edge. Touching the image in part is enough
    // to be added.
    auto crossing = editor.CreateElement(overlay::kCodeRectangle, {30, 5}, {90, 25});
    EXPECT_TRUE(editor.AddElementToImage(*crossing));
    EXPECT_EQ(editor.Doc().GetUndoRecord(0).GetKind(), 0);
    EXPECT_FALSE(SameImage(editor.m_matImage, editor.Doc().m_matSource));
}

// After undo and redo an image that fits is shown at 100 % and centred, a
// larger one at the zoom that fits.
TEST(Replay, RefitAfterUndo) {
    // The zoom is the smallest of 800 / width, 600 / height and 1. For 1000 x 300 that is 0.8,
    // shown as 800 x 240 with (600 - 240) / 2 = 180 above it; for 100 x 1200 it is 0.5, shown as
    // 50 x 600 with 375 to its left.
    const struct {
        cv::Size image;
        float zoom;
        cv::Size shown;
        cv::Point origin;
    } cases[] = {
        {{400, 300}, 1.0f, {400, 300}, {200, 150}},
        {{1000, 300}, 0.8f, {800, 240}, {0, 180}},
        {{800, 600}, 1.0f, {800, 600}, {0, 0}},
        {{100, 1200}, 0.5f, {50, 600}, {375, 0}},
    };
    for (const auto& c : cases) {
        TestEditor editor(cv::Mat(c.image, CV_8UC3, cv::Scalar::all(0)));
        // Starts from a zoom that none of the cases expects, so even the 100 % results prove that
        // it was set anew.
        editor.m_fZoomImage = 3.0f;
        editor.RefitToClient(800, 600);
        EXPECT_FLOAT_EQ(editor.m_fZoomImage, c.zoom);
        EXPECT_EQ(editor.m_sizeView, c.shown);
        EXPECT_EQ(editor.m_ptImageOrigin, c.origin);
    }
}
