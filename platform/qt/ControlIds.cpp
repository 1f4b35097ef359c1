/*
 * The number is kept as a dynamic property on the control itself, and FindControl searches all
 * descendants of the page for it, nested ones included.
 */
#include "ControlIds.h"

#include <QWidget>

namespace {
const char* const kControlIdProperty = "velmoraControlId";
}

void SetControlId(QWidget* control, int id) { control->setProperty(kControlIdProperty, id); }

int GetControlId(const QWidget* control) {
    const QVariant v = control->property(kControlIdProperty);
    // A control never given a number answers 0, so 0 cannot single one out.
    return v.isValid() ? v.toInt() : 0;
}

QWidget* FindControl(const QWidget* page, int id) {
    for (QWidget* child : page->findChildren<QWidget*>())
        if (GetControlId(child) == id) return child;
    return nullptr;
}
