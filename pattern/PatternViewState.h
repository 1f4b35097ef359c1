#pragma once
// The members of a pattern view that the generation driver and the pattern
// renderers read and write. The view keeps them under these names; nothing
// here needs a window.
//
// Pattern rasters show the whole sheet at f = m_fDpiFactor x zoom pixels per
// length unit of the document: a hit at (x, y) from the sheet centre, y up,
// lies at column (m_fSheetWidth / 2 + x) x f and row (m_fSheetHeight / 2 - y) x f.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "pattern/SettingsSnapshot.h"
#include "pattern/ToolDataPrint.h"

// A rectangle in client coordinates, right and bottom exclusive.
struct ClientRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

struct PatternViewState {
    // Screen pixels per length unit at zoom 1; the pattern view shows the
    // sheet at a tenth of its size, so this is pixels per tenth of a
    // millimetre (or of an inch). Computed with ComputeDpiFactor.
    float m_fDpiFactor = 0.0f;
    float m_fZoomPattern = 1.0f;
    // Sheet size of the last generation (or of the view's first showing), in
    // the unit of m_snap: the document's until the preferences change it.
    float m_fSheetWidth = 0.0f;
    float m_fSheetHeight = 0.0f;
    cv::Size m_sizeRaster;        // the full pattern raster, pixels
    cv::Size m_sizeView;          // the shown content, pixels
    cv::Point m_ptPatternOrigin;  // client position of the full raster's top-left corner
    ClientRect m_rcRasterClip;    // the part of the full raster inside the client area
    int32_t m_nPatternViewMode = 1;  // 1..5: see PatternRenderer

    // Screen and print rasters: blue, green, red and a fourth channel kept 0,
    // so that rows can go to the screen as 32-bit pixels. The export raster
    // has three channels, the form image files are written from.
    cv::Mat m_matRaster;
    cv::Mat m_matPrintRaster;
    cv::Mat m_matExportRaster;

    std::vector<CToolDataPrint> m_arrToolPrint;  // one row per working tool of the last run
    SettingsSnapshot m_snap;

    // Set once the material of the snapshot was reported missing from the
    // material list; every generation clears it, so the message comes once
    // per generation and not at every repaint, pan or zoom.
    bool m_bMaterialMessageShown = false;
};

// (horizontal dpi + vertical dpi) / 508 in double precision, times 25.4 when
// the document unit is not millimetres (1), stored as float.
float ComputeDpiFactor(double dpiX, double dpiY, int32_t systemUnit);
