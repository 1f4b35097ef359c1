#pragma once
// Controls of a dialog or panel page are known by their control numbers, which
// are unique only within their page: look them up per page.

class QWidget;

void SetControlId(QWidget* control, int id);
int GetControlId(const QWidget* control);
// The control of page with number id; null when the page has none.
QWidget* FindControl(const QWidget* page, int id);

// The control itself, numbered id: pages are built in one expression each.
template <class Control>
Control* WithId(Control* control, int id) {
    SetControlId(control, id);
    return control;
}
