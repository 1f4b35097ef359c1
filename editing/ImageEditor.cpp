/*
 * Applies edits to an image in memory and keeps them as records that can be run again, so undo and
 * redo need no stored copies of earlier images. Operations and quick filters go through
 * ApplyRecord; crops and drawn elements change the image and file their own records.
 * ReplayUndoList reruns records from the source image into m_matOriginal, for StepHistory and for
 * recovery after a failed operation. The undo count must match the records that make up
 * m_matImage.
 */
#include "ImageEditor.h"

#include <algorithm>
#include <exception>
#include <new>

#include "ElementShapes.h"
#include "history/ImageOperations.h"
#include "windowmodel/ParameterSource.h"
#include "windowmodel/QuickFilters.h"
#include "history/UndoRedoList.h"
#include "windowmodel/VelmoraDocData.h"
#include "platform/core/CrtRandom.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ShortNames.h"
#include "windowmodel/ZoomMath.h"

using overlay::CTaldorElement;

namespace {

// Runs a record's operation. One that throws (memory runs out, OpenCV
// refuses a size) is reported and ends nothing; false then, and the image
// may be half done.
bool TryRunRecord(const CUndoRedoList& record, cv::Mat& image, cv::Mat& mask, const CImageCV& cv) {
    // bad_alloc is caught first because it derives from std::exception, whose handler would
    // otherwise take it. OpenCV's cv::Exception also derives from std::exception and lands in the
    // second handler.
    try {
        RunRecord(record, image, mask, cv);
        return true;
    } catch (const std::bad_alloc&) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
    } catch (const std::exception& error) {
        ShowMessage("The image operation " + QuotedText(record.m_strOperationName) + " cannot be done:\n" + error.what());
    }
    return false;
}

}  // namespace

ImageEditor::~ImageEditor() = default;

std::unique_ptr<CTaldorElement> ImageEditor::CreateElement(int code, cv::Point p1, cv::Point p2) const {
    const VelmoraDocData* doc = EditedDocument();
    if (!doc) return nullptr;
    return overlay::CreateElement(code, p1, p2, *doc, m_ptDrawOrigin, m_fZoomImage);
}

// Kind 0 marks a drawn element and kind 1 an operation; ReplayUndoList chooses by it how to repeat
// the record.
std::unique_ptr<CUndoRedoList> ImageEditor::NewRecord(int kind) const {
    auto record = std::make_unique<CUndoRedoList>();
    record->SetZoom(m_fZoomImage);
    record->SetOrigin(m_ptImageOrigin.x, m_ptImageOrigin.y);
    record->SetKind(kind);
    return record;
}

void ImageEditor::ApplyImageOperation(int code) {
    VelmoraDocData* doc = EditedDocument();
    if (!doc) return;
    const ImageOperation* op = FindImageOperation(code);
    if (!op) {
        ShowMessage("Unrecognized Filter !");
        return;
    }
    std::unique_ptr<CUndoRedoList> record = NewRecord(1);
    if (op->undoName) record->SetOperationName(op->undoName);
    if (!op->parameters(code, GetParameterSource(), m_matImage.size(), *record)) return;
    ApplyRecord(*doc, std::move(record), op->geometric);
}

bool ImageEditor::ApplyQuickFilter(int command) {
    VelmoraDocData* doc = EditedDocument();
    const QuickFilter* filter = FindQuickFilter(command);
    if (!doc || !filter) return false;
    std::unique_ptr<CUndoRedoList> record = NewRecord(1);
    record->SetOperationName(filter->undoName);
    filter->parameters(*record);
    ApplyRecord(*doc, std::move(record), false);
    return true;
}

// The selection's float image coordinates are recorded truncated, and the
// mask is built from the record, as every replay of it will.
void ImageEditor::ApplyRecord(VelmoraDocData& doc, std::unique_ptr<CUndoRedoList> record, bool geometric) {
    // A geometric operation runs without the selection even when one is active. The casts cut
    // toward zero, so 12.9 is recorded as 12.
    if (!geometric && m_pSelection) {
        const CTaldorElement& s = *m_pSelection;
        record->SetSelection(1);
        record->SetSelStart(static_cast<int>(s.m_fX[0]), static_cast<int>(s.m_fY[0]));
        record->SetSelEnd(static_cast<int>(s.m_fX[1]), static_cast<int>(s.m_fY[1]));
        record->SetSelRadius(static_cast<int>(s.m_fRadius));
        record->SetSelCircle(s.m_nCode == overlay::kCodeCircleSelection ? 1 : 0);
    }
    const ReplayRow* row = FindReplayRow(record->m_strOperationName);
    // The seed is kept in the record so that a replay can repeat the same random result. Draws of
    // 1 and 2 give 1 x 32768 + 2 = 32770.
    if (row && row->random) {
        // Thirty bits from two draws of the shared generator.
        const auto high = static_cast<uint32_t>(crt::rand()), low = static_cast<uint32_t>(crt::rand());
        record->SetRandomSeed(high << 15 | low);
    }
    if (!TryRunRecord(*record, m_matImage, m_matSelectionMask, m_imageCV)) {
        // A failed operation leaves the history as it was; the working image
        // is rebuilt from it, in case the operation had begun on it.
        if (ReplayUndoList(doc.m_nUndoCount)) m_matImage = m_matOriginal;
        m_matOriginal = cv::Mat();
        OnWorkingImageChanged();
        return;
    }
    // The undone records are given up once the operation has succeeded; discarding them earlier
    // would lose redo on a failure.
    doc.DiscardRedoRecords();
    // The count is raised before the record is in the list, so an override of
    // OnWorkingImageChanged must not replay the history: the new record is still absent from it.
    doc.m_nUndoCount += 1;
    OnWorkingImageChanged();
    doc.AddUndoRecord(std::move(record));
}

bool ImageEditor::CropWorkingImage(cv::Rect rect, cv::Size client) {
    VelmoraDocData* doc = EditedDocument();
    if (!doc) return false;
    const cv::Rect kept = rect & cv::Rect(0, 0, m_matImage.cols, m_matImage.rows);
    if (kept.width < 1 || kept.height < 1) {
        ShowMessage("The image is not cropped because the crop area is less than one pixel wide or high.");
        return false;
    }
    m_pSelection.reset();
    doc->DiscardRedoRecords();
    // Without the clone the crop would be a view into the old pixels and keep the whole former
    // image in memory.
    m_matImage = m_matImage(kept).clone();
    doc->m_nUndoCount += 1;
    // With a client 800 wide, 300 kept pixels at zoom 2 start at (800 - 600) / 2 = 100. A result
    // wider than the client gets a negative origin.
    m_ptImageOrigin = {
        static_cast<int>((static_cast<float>(client.width) - static_cast<float>(kept.width) * m_fZoomImage) / 2),
        static_cast<int>((static_cast<float>(client.height) - static_cast<float>(kept.height) * m_fZoomImage) / 2)};
    OnWorkingImageChanged();
    // Made after the recentring, so that it is stamped with the new origin. The recorded
    // bottom-right corner is exclusive: x 10 and width 40 give 50.
    std::unique_ptr<CUndoRedoList> record = NewRecord(1);
    record->SetOperationName("TransformCropping");
    record->SetCropTopLeft(kept.x, kept.y);
    record->SetCropBottomRight(kept.x + kept.width, kept.y + kept.height);
    doc->AddUndoRecord(std::move(record));
    return true;
}

void ImageEditor::DrawElementIntoImage(const CTaldorElement& element) {
    element.DrawIntoImage(m_matImage, 1.0f, cv::Point(0, 0));
}

bool ImageEditor::AddElementToImage(CTaldorElement& preview) {
    VelmoraDocData* doc = EditedDocument();
    if (!doc) return false;
    preview.SetImageCoords(m_ptDrawOrigin.x, m_ptDrawOrigin.y, m_fZoomImage);
    if (!preview.IsInImageArea(m_matImage.cols, m_matImage.rows)) {
        ShowMessage("element is not added because it is not in the image area");
        return false;
    }
    doc->DiscardRedoRecords();
    DrawElementIntoImage(preview);
    std::unique_ptr<CUndoRedoList> record = NewRecord(0);
    // The record gets an element of its own, since the preview belongs to the caller. It is built
    // before OnWorkingImageChanged, whose override may change the zoom or origin used for the
    // mapping.
    record->m_pElement = CreateElement(preview.m_nCode, preview.m_ptStart, preview.m_ptEnd);
    // The replay draws the arc through the same third point.
    if (record->m_pElement && preview.m_nCode == overlay::kCodeArc) {
        record->m_pElement->m_ptThird = preview.m_ptThird;
        record->m_pElement->m_nStage = 2;
        // CreateElement was given just two points, so the image coordinates are taken again once
        // the third is set.
        record->m_pElement->SetImageCoords(m_ptDrawOrigin.x, m_ptDrawOrigin.y, m_fZoomImage);
    }
    doc->AddUndoRecord(std::move(record));
    doc->m_nUndoCount += 1;
    OnWorkingImageChanged();
    return true;
}

bool ImageEditor::ReplayUndoList(int nCount) {
    const VelmoraDocData* doc = EditedDocument();
    if (!doc) return false;
    if (nCount > doc->GetUndoListCount() || nCount < 0) {
        ShowMessage("The UndoCount have more than the total number in the list. Please check algorithm again!");
        return false;
    }
    m_matOriginal.release();
    // Assigning a cv::Mat shares its pixels, so without the clone the replay would draw into the
    // document's source. A count of 0 ends with this plain copy.
    m_matOriginal = doc->m_matSource.clone();
    for (int i = 0; i < nCount; ++i) {
        const CUndoRedoList& record = doc->GetUndoRecord(i);
        if (record.m_nKind == 0 && record.m_pElement)
            record.m_pElement->DrawIntoImage(m_matOriginal, 1.0f, cv::Point(0, 0));
        else if (record.m_nKind == 1 && !TryRunRecord(record, m_matOriginal, m_matSelectionMask, m_imageCV)) {
            m_matOriginal.release();
            return false;
        }
    }
    return true;
}

void ImageEditor::UndoEdit() { StepHistory(-1); }

void ImageEditor::RedoEdit() { StepHistory(+1); }

void ImageEditor::StepHistory(int direction) {
    m_pSelection.reset();
    VelmoraDocData* doc = EditedDocument();
    if (!doc) return;
    if ((direction < 0 ? doc->m_nUndoCount : doc->m_nRedoCount) < 1) return;
    // With 3 undo and 1 redo steps, an undo replays 2 records and leaves 2 and 2; a redo replays 4
    // and leaves 4 and 0.
    if (!ReplayUndoList(doc->m_nUndoCount + direction)) return;
    doc->m_nUndoCount += direction;
    doc->m_nRedoCount -= direction;
    // Hands the pixels over without copying them; the next line drops the second reference. The
    // view's zoom and sizes are left to RefitToClient.
    m_matImage = m_matOriginal;
    m_matOriginal = cv::Mat();
}

void ImageEditor::RefitToClient(int W, int H) {
    const int w = m_matImage.cols, h = m_matImage.rows;
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return;
    m_sizeImage = {w, h};
    if (W > w && H > h) {
        m_fZoomImage = 1.0f;
        m_ptImageOrigin = zoom::CentredOriginAt1(static_cast<float>(w), static_cast<float>(h), W, H);
        m_sizeView = {w, h};
        return;
    }
    // At least one side has no room to spare here, so the smaller ratio is at most 1. A 1000 x 500
    // image in a 500 x 400 client gets min(0.5, 0.8) = 0.5.
    m_fZoomImage =
        std::min(static_cast<float>(W) / static_cast<float>(w), static_cast<float>(H) / static_cast<float>(h));
    m_sizeView = ScaledImageSize();
    m_ptImageOrigin = zoom::CentredOrigin(m_sizeView, W, H);
}
