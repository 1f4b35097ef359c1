#pragma once
// The editing side of the view, without a window: image operations applied
// to the working image inside the active selection, quick filters, crops and
// burnt-in elements, each recorded in the document's history; undo and redo,
// which rebuild the working image by replaying the history onto the
// document's source image; and the fit of the image after them.
//
// Every edit first discards the undone records, then changes the working
// image, raises the undo count and appends one record. Undo and redo move the
// counts and replay the first undo-count records onto a copy of the source.

#include <memory>

#include <opencv2/core.hpp>

#include "history/TaldorElement.h"
#include "Tools/ImageCV/ImageCV.h"
#include "windowmodel/ImageViewState.h"

class CUndoRedoList;
class VelmoraDocData;

class ImageEditor : public ImageViewState {
public:
    virtual ~ImageEditor();

    // The document being edited; null when there is none (nothing is done then).
    virtual VelmoraDocData* EditedDocument() const = 0;

    // A new element of the code from two client points with the document's
    // drawing settings, mapped with the drawing origin and the image zoom.
    // Null, after a message, for a code that makes no element.
    std::unique_ptr<overlay::CTaldorElement> CreateElement(int code, cv::Point p1, cv::Point p2) const;

    // The operation of the code, with the parameters its dialog gives
    // (GetParameterSource); nothing when the dialog is cancelled. Codes that
    // name no operation get "Unrecognized Filter !". An operation that
    // fails (it throws) is reported and leaves the image and the history
    // as they were.
    void ApplyImageOperation(int code);
    // The quick filter of the command; false for a command that is none.
    bool ApplyQuickFilter(int command);

    // Cuts the working image to rect (image pixels, clipped to the image),
    // drops the selection and centres the result in a client area of the
    // given size at the current zoom. A rect less than one pixel wide or high
    // is refused with a message. False when nothing was cropped.
    bool CropWorkingImage(cv::Rect rect, cv::Size client);

    // Burns the element into the working image at image scale.
    void DrawElementIntoImage(const overlay::CTaldorElement& element);
    // A finished drawing: its image coordinates are taken with the drawing
    // origin and the image zoom; when it reaches into the image it is burnt
    // in and recorded with a fresh element made from its defining points,
    // otherwise it is refused with a message. False when refused.
    bool AddElementToImage(overlay::CTaldorElement& preview);

    // m_matOriginal := the source image with the first nCount records of the
    // history applied. False, after a message and with nothing changed, when
    // the history holds no such count or a record's operation fails.
    bool ReplayUndoList(int nCount);
    // One step back or forward in the history; the selection is dropped.
    // The counts move only once the replay succeeded.
    void UndoEdit();
    void RedoEdit();
    // After undo and redo: an image that fits a client area of W x H at
    // 100 % is shown at 100 % and centred; a larger one at the zoom that
    // fits. Nothing for a client area without size.
    void RefitToClient(int W, int H);

    cv::Mat m_matSelectionMask;  // the mask of the last masked operation; empty: whole image
    cv::Mat m_matOriginal;       // the replay target, empty outside undo and redo
    // The active selection (code 17 rectangle or 18 circle) that restricts
    // the masked operations.
    std::unique_ptr<overlay::CTaldorElement> m_pSelection;
    CImageCV m_imageCV;

protected:
    // The working image changed: the view takes over its size and repaints.
    virtual void OnWorkingImageChanged() = 0;

private:
    // A record stamped with the image zoom and origin.
    std::unique_ptr<CUndoRedoList> NewRecord(int kind) const;
    // The steps common to the operations and quick filters: the redo records
    // go, the record's operation runs on the working image (masked
    // operations inside the selection), and the record is kept.
    void ApplyRecord(VelmoraDocData& doc, std::unique_ptr<CUndoRedoList> record, bool geometric);
    // Undo (-1) or redo (+1).
    void StepHistory(int direction);
};
