#pragma once
// The vocabulary of image edits: the operation codes that menus and navigator
// pages send, with their undo names, and the replay table that runs an edit
// from its history record. The apply routine fills a record from the
// operation's parameters and runs it through the same replay row, so the
// first application and every replay make the same call.

#include <string>

#include <opencv2/core.hpp>

#include "Tools/ImageCV/ImageCV.h"

class CUndoRedoList;
class ParameterSource;

enum ImageOperationCode : int {
    IMAGEOP_FLIP_VERTICAL = 0,    // mirrors left to right
    IMAGEOP_FLIP_HORIZONTAL = 1,  // mirrors top to bottom
    IMAGEOP_ROTATE_ARBITRARY = 2,
    IMAGEOP_ROTATE_180 = 3,
    IMAGEOP_ROTATE_90_CCW = 4,
    IMAGEOP_ROTATE_90_CW = 5,
    IMAGEOP_SKEW = 6,
    IMAGEOP_TRIM = 7,
    IMAGEOP_WAVE = 8,
    IMAGEOP_SPHERE = 9,
    IMAGEOP_BACKWARP = 10,
    IMAGEOP_SWIRL = 11,
    IMAGEOP_EDGE_HOMOGEN = 12,
    IMAGEOP_EDGE_MATRIX = 13,
    IMAGEOP_PIXELATE = 16,
    IMAGEOP_DITHER = 17,
    IMAGEOP_STRIPPING = 18,
    IMAGEOP_EMBOSS = 19,
    IMAGEOP_SHARPEN = 20,
    IMAGEOP_BLUR = 21,
    IMAGEOP_SOLARIZE = 22,
    IMAGEOP_INVERT = 23,
    IMAGEOP_BLACK_WHITE = 24,
    IMAGEOP_GRAYSCALE = 25,
    IMAGEOP_BRIGHTNESS = 26,
    IMAGEOP_SATURATION = 27,
    IMAGEOP_RESIZE = 28,
    IMAGEOP_MOIRE = 29,
    IMAGEOP_SHEAR = 30,
    IMAGEOP_CONTRAST_STRETCH = 31,
    IMAGEOP_HISTOGRAM_EQUALIZE = 32,
    IMAGEOP_CONTRAST = 33,
    IMAGEOP_NOISE = 34,
    IMAGEOP_DIFFUSION = 35,
};

// Fills a kind-1 record's undo name and parameters for an operation code,
// asking the source for the dialog's values where the operation has a
// dialog (source may be null: no dialog can be shown). imageSize is the
// working image's. False when the parameters were not given (Cancel).
using OperationParameters = bool (*)(int code, ParameterSource* source, cv::Size imageSize, CUndoRedoList& record);

struct ImageOperation {
    int code;
    // Geometric operations act on the whole image, may change its size and
    // record no selection; the others act inside the active selection.
    bool geometric;
    // Null where the parameters choose it (edge detection, noise).
    const char* undoName;
    bool hasDialog;
    OperationParameters parameters;
};

// The row of a code; null for 14, 15 and every value outside 0 .. 35.
const ImageOperation* FindImageOperation(int code);

struct ResizeValues;
// The new size of a resize: by percent each side at least 1 pixel, by pixels
// exactly the typed size. A size of more than 100000004 pixels is reduced,
// keeping its aspect, to about 10000 x 10000 pixels after a message; where
// the aspect would leave the short side under one pixel, it keeps one and
// the long side is cut to 100000000 pixels.
cv::Size ResizeTarget(const ResizeValues& values);

// How a replay row treats the view's selection mask.
enum class MaskUse {
    record,  // rebuilt from the record's selection (empty: the whole image)
    none,    // emptied; the operation takes no mask
    kept,    // untouched
};

struct ReplayRow {
    const char* undoName;
    MaskUse mask;
    // Draws random numbers: the shared generator is seeded with the
    // record's seed right before the operation.
    bool random;
    void (*run)(const CImageCV& cv, cv::Mat& image, const cv::Mat& mask, const CUndoRedoList& record);
};

// The row whose undo name equals name exactly; null when none does.
const ReplayRow* FindReplayRow(const std::string& name);

// Runs the operation of a kind-1 record on image (source and destination),
// treating mask as its row says. False, with nothing changed, when no row
// holds the record's name.
bool RunRecord(const CUndoRedoList& record, cv::Mat& image, cv::Mat& mask, const CImageCV& cv);
