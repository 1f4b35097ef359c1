#pragma once
// Controls of a dialog or panel page are known by their control numbers, which
// are unique only within their page: look them up per page.

class QWidget;

void SetControlId(QWidget* control, int id);
int GetControlId(const QWidget* control);
// The control of page with number id; null when the page has none.
QWidget* FindControl(const QWidget* page, int id);
