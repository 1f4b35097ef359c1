#pragma once
// One record of a document's edit history: a named image operation with its
// parameters and the selection that restricted it, or a crop (kind 1), or an
// element burnt into the image (kind 0). A record holds everything its replay
// needs; it is filled before it enters the history and never changed there.
// Despite its name the class holds a single record.

#include <cstdint>
#include <memory>
#include <string>

#include <opencv2/core.hpp>

#include "TaldorElement.h"

class CUndoRedoList {
public:
    CUndoRedoList() = default;
    CUndoRedoList(const CUndoRedoList&) = delete;
    CUndoRedoList& operator=(const CUndoRedoList&) = delete;

    void SetOrigin(int x, int y) { m_ptOrigin = {x, y}; }
    void SetZoom(float zoom) { m_fZoom = zoom; }
    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    std::string GetOperationName() const { return m_strOperationName; }
    void SetOperationName(std::string name) { m_strOperationName = std::move(name); }
    cv::Point GetCropTopLeft() const { return m_ptCropTopLeft; }
    void SetCropTopLeft(int x, int y) { m_ptCropTopLeft = {x, y}; }
    cv::Point GetCropBottomRight() const { return m_ptCropBottomRight; }
    void SetCropBottomRight(int x, int y) { m_ptCropBottomRight = {x, y}; }
    cv::Point GetSelStart() const { return m_ptSelStart; }
    void SetSelStart(int x, int y) { m_ptSelStart = {x, y}; }
    cv::Point GetSelEnd() const { return m_ptSelEnd; }
    void SetSelEnd(int x, int y) { m_ptSelEnd = {x, y}; }
    int IsSelCircle() const { return m_bSelCircle; }
    void SetSelCircle(int circle) { m_bSelCircle = circle; }
    int GetSelection() const { return m_bSelection; }
    void SetSelection(int selection) { m_bSelection = selection; }
    int GetSelRadius() const { return m_nSelRadius; }
    void SetSelRadius(int radius) { m_nSelRadius = radius; }
    uint32_t GetRandomSeed() const { return m_nRandomSeed; }
    void SetRandomSeed(uint32_t seed) { m_nRandomSeed = seed; }

    cv::Point m_ptOrigin;          // the view's image origin when the record was made
    float m_fZoom = 1.0f;          // the view's image zoom then
    int32_t m_nKind = 1;           // 1 named operation, 0 drawing element
    std::string m_strOperationName;  // the undo name of a kind-1 record
    cv::Point m_ptCropTopLeft;     // crop: the kept rectangle, image pixels
    cv::Point m_ptCropBottomRight;
    cv::Point m_ptSelStart;        // selection: centre of a circle, first corner of a rectangle
    cv::Point m_ptSelEnd;          // opposite corner of a rectangle
    int32_t m_bSelCircle = 0;      // 1 circle, 0 rectangle
    int32_t m_bSelection = 0;      // 1 when the operation was restricted to the selection
    int32_t m_nSelRadius = 0;      // image pixels
    // The operation's parameters as they were passed to it, after every
    // conversion (which operation reads which field: the replay table).
    float m_fParam1 = 0.0f, m_fParam2 = 0.0f, m_fParam3 = 0.0f, m_fParam4 = 0.0f, m_fParam5 = 0.0f;
    float m_fParam6 = 0.0f, m_fParam7 = 0.0f, m_fParam8 = 0.0f, m_fParam9 = 0.0f, m_fParam10 = 0.0f;
    float m_fParam11 = 0.0f, m_fParam12 = 0.0f, m_fParam13 = 0.0f;
    int32_t m_nParam1 = 1, m_nParam3 = 1, m_nParam4 = 1, m_nParam5 = 1;
    // The operations that draw random numbers (noise, shear) draw them from
    // the shared generator seeded with this value, at the first application
    // and at every replay, so an edit always gives the same pixels.
    uint32_t m_nRandomSeed = 0;
    std::unique_ptr<overlay::CTaldorElement> m_pElement;  // kind 0: the drawn element
};
