#pragma once
// Working the parameter dialogs in tests: their controls by number, slider
// page clicks and drags, spin arrows, and one scripted modal run.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <functional>
#include <ostream>

#include "platform/qt/ControlIds.h"
#include "platform/qt/SpinButtons.h"
#include "support/QtTestSupport.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

template <class Control>
Control* ControlOf(const QWidget& dialog, int id) {
    auto* control = qobject_cast<Control*>(FindControl(&dialog, id));
    EXPECT_NE(control, nullptr) << "no control " << id;
    return control;
}

inline QLineEdit* EditOf(const QWidget& dialog, int id) { return ControlOf<QLineEdit>(dialog, id); }
inline QSlider* SliderOf(const QWidget& dialog, int id) { return ControlOf<QSlider>(dialog, id); }
inline QString TextOf(const QWidget& dialog, int id) { return ControlOf<QLabel>(dialog, id)->text(); }

// A click in the slider's channel on the upper or the lower side of the thumb.
inline void PageUpper(QSlider* slider) { slider->triggerAction(QAbstractSlider::SliderPageStepAdd); }
inline void PageLower(QSlider* slider) { slider->triggerAction(QAbstractSlider::SliderPageStepSub); }
// Dragging the thumb to position.
inline void DragTo(QSlider* slider, int position) { slider->setSliderPosition(position); }

inline void SpinArrow(const QWidget& dialog, int id, bool up) {
    SpinButtons* spin = ControlOf<SpinButtons>(dialog, id);
    (up ? spin->UpButton() : spin->DownButton())->click();
}

inline void ClickRadio(const QWidget& dialog, int id) { ControlOf<QAbstractButton>(dialog, id)->click(); }

// Runs dialog (made after TestApplication()) through step (the dialog filled as it opens); DoModal's answer.
template <class Dialog>
int RunDialog(Dialog& dialog, const std::function<void(Dialog&)>& step) {
    ScopedModalScript script;
    script.Queue([&](ModalDialog& shown) { step(static_cast<Dialog&>(shown)); });
    return dialog.DoModal();
}
