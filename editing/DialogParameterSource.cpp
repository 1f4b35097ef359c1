/*
 * Answers each request for parameters with a new modal dialog that lives on the stack for the
 * length of the call. Starting values, where a request has them, are copied in before DoModal, and
 * results are copied out after it. When the dialog ends with anything but IDOK, the method returns
 * false before it writes to the caller's structure, so the old values survive a cancel.
 */
#include "DialogParameterSource.h"

#include "DialogDiffusion.h"
#include "DialogFilter1.h"
#include "DialogFilter1B.h"
#include "DialogFilter1C.h"
#include "DialogFilter1E.h"
#include "DialogFilter2.h"
#include "DialogFilter3.h"
#include "DialogFilter4.h"
#include "DialogFilterEdMatrix.h"
#include "DialogFilterGrayscale.h"
#include "DialogNoise.h"
#include "DialogResize.h"
#include "DialogTextAngle.h"
#include "DialogTextSize.h"

namespace {

// DoModal returns once the dialog has ended, so the members read after this call are the final
// ones.
bool Confirmed(ModalDialog& dialog) { return dialog.DoModal() == ModalDialog::IDOK; }

}  // namespace

// The object is built at the first call, and each later call returns the same one.
DialogParameterSource& DialogParameterSource::Instance() {
    static DialogParameterSource source;
    return source;
}

// The flag goes in only: it decides the title and whether OK brings the angle within one turn. A
// typed -90 comes back as 270 when the flag is 1 and as -90 otherwise.
bool DialogParameterSource::AskTextAngle(TextAngleValues& v) {
    CDialogTextAngle dialog;
    dialog.m_bTextAngle = static_cast<uint8_t>(v.m_bTextAngle);
    dialog.m_nAngle = v.m_nAngle;
    if (!Confirmed(dialog)) return false;
    v.m_nAngle = dialog.m_nAngle;
    return true;
}

bool DialogParameterSource::AskTextSize(TextSizeValues& v) {
    CDialogTextSize dialog;
    dialog.m_nTextSize = v.m_nTextSize;
    if (!Confirmed(dialog)) return false;
    v.m_nTextSize = dialog.m_nTextSize;
    return true;
}

// The mode goes in and only the value comes back; the caller's old m_fValue is not shown to the
// dialog.
bool DialogParameterSource::AskFilter1(Filter1Values& v) {
    CDialogFilter1 dialog;
    dialog.m_nMode = v.m_nMode;
    if (!Confirmed(dialog)) return false;
    v.m_fValue = dialog.m_fValue;
    return true;
}

// Nothing is copied in, so the dialog opens with its own initial values whatever v holds.
bool DialogParameterSource::AskFilter1B(Filter1BValues& v) {
    CDialogFilter1B dialog;
    if (!Confirmed(dialog)) return false;
    v.m_nPixels = dialog.m_nPixels;
    v.m_bGrayscale = dialog.m_bGrayscale;
    return true;
}

// The image size is input only; side and pixels are the results.
bool DialogParameterSource::AskFilter1C(Filter1CValues& v) {
    CDialogFilter1C dialog;
    dialog.m_nImageWidth = v.m_nImageWidth;
    dialog.m_nImageHeight = v.m_nImageHeight;
    if (!Confirmed(dialog)) return false;
    v.m_nSide = dialog.m_nSide;
    v.m_nPixels = dialog.m_nPixels;
    return true;
}

bool DialogParameterSource::AskFilter1E(Filter1EValues& v) {
    CDialogFilter1E dialog;
    if (!Confirmed(dialog)) return false;
    v.m_nDirection = dialog.m_nDirection;
    v.m_nPixels = dialog.m_nPixels;
    return true;
}

bool DialogParameterSource::AskFilter2(Filter2Values& v) {
    CDialogFilter2 dialog;
    if (!Confirmed(dialog)) return false;
    v.m_nPixelHeight = dialog.m_nPixelHeight;
    v.m_nPixelWidth = dialog.m_nPixelWidth;
    return true;
}

bool DialogParameterSource::AskFilter3(Filter3Values& v) {
    CDialogFilter3 dialog;
    if (!Confirmed(dialog)) return false;
    v.m_nRange = dialog.m_nRange;
    v.m_nElevation = dialog.m_nElevation;
    v.m_nAzimuth = dialog.m_nAzimuth;
    return true;
}

// The dialog's colour members are not copied, as no control can change them.
bool DialogParameterSource::AskFilter4(Filter4Values& v) {
    CDialogFilter4 dialog;
    if (!Confirmed(dialog)) return false;
    v.m_nSaturation = dialog.m_nSaturation;
    return true;
}

// The dialog opens with its own defaults, direction 2 and mask 1, and not with the numbers in v.
bool DialogParameterSource::AskFilterEdMatrix(FilterEdMatrixValues& v) {
    CDialogFilterEdMatrix dialog;
    if (!Confirmed(dialog)) return false;
    v.m_nDirection = dialog.m_nDirection;
    v.m_nMask = dialog.m_nMask;
    return true;
}

// Each request starts again at 100 percent and method 1, so an earlier choice is not remembered
// here.
bool DialogParameterSource::AskFilterGrayscale(FilterGrayscaleValues& v) {
    CDialogFilterGrayscale dialog;
    if (!Confirmed(dialog)) return false;
    v.m_nMethod = dialog.m_nMethod;
    v.m_nScaling = dialog.m_nScaling;
    return true;
}

// The image size must be set before DoModal, because OnInitDialog already shows values that depend
// on it. Both pairs of results are copied in either mode, and m_bByPercent tells the caller which
// pair to use.
bool DialogParameterSource::AskResize(ResizeValues& v) {
    CDialogResize dialog;
    dialog.m_nImageWidth = v.m_nImageWidth;
    dialog.m_nImageHeight = v.m_nImageHeight;
    if (!Confirmed(dialog)) return false;
    v.m_bByPercent = dialog.m_bByPercent;
    v.m_fWidthPercent = dialog.m_fWidthPercent;
    v.m_dHeightPercent = dialog.m_dHeightPercent;
    v.m_nNewWidth = dialog.m_nNewWidth;
    v.m_nNewHeight = dialog.m_nNewHeight;
    return true;
}

// All three members go both ways, so the caller decides what the dialog opens with.
bool DialogParameterSource::AskNoise(NoiseValues& v) {
    CDialogNoise dialog;
    dialog.m_nNoiseType = v.m_nNoiseType;
    dialog.m_fParam1 = v.m_fParam1;
    dialog.m_fParam2 = v.m_fParam2;
    if (!Confirmed(dialog)) return false;
    v.m_nNoiseType = dialog.m_nNoiseType;
    v.m_fParam1 = dialog.m_fParam1;
    v.m_fParam2 = dialog.m_fParam2;
    return true;
}

// The preset goes in only, so v.m_nPreset keeps the caller's number even if other weights come
// back.
bool DialogParameterSource::AskDiffusion(DiffusionValues& v) {
    CDialogDiffusion dialog;
    dialog.m_nPreset = v.m_nPreset;
    dialog.m_fWeightFactor = v.m_fWeightFactor;
    if (!Confirmed(dialog)) return false;
    v.m_fWeightFactor = dialog.m_fWeightFactor;
    v.m_fWeight = dialog.m_fWeight;
    return true;
}
