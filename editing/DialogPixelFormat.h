#pragma once
// A note that an image of fewer than 24 bits per pixel is converted to 24
// bits before it can be processed. It has no values and ends with OK.

#include "platform/qt/ModalDialog.h"

class CDialogPixelFormat : public ModalDialog {
    Q_OBJECT
public:
    explicit CDialogPixelFormat(QWidget* parent = nullptr);
};
