#pragma once
// Base of the application's dialogs. The caller fills the dialog's public
// value members, runs DoModal and reads the members back only when it ends
// with IDOK. OnInitDialog fills the controls from the members before the
// dialog shows.
//
// Tests install a runner in place of the modal loop: it receives the dialog
// after OnInitDialog, works its controls and presses OK or Cancel; DoModal
// then answers as the dialog ended (IDCANCEL when nothing closed it).

#include <QDialog>

#include <functional>

class ModalDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    explicit ModalDialog(QWidget* parent = nullptr);

    int DoModal();

    using Runner = std::function<void(ModalDialog&)>;
    // Null restores the modal loop.
    static void SetRunner(Runner runner);

protected:
    virtual void OnInitDialog() {}
};
