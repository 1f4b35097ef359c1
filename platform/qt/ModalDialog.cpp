/*
 * Runs a dialog through one runner shared by all dialogs, or through Qt's modal loop when none is
 * set.
 */
#include "ModalDialog.h"

namespace {

ModalDialog::Runner& CurrentRunner() {
    static ModalDialog::Runner runner;
    return runner;
}

}  // namespace

ModalDialog::ModalDialog(QWidget* parent) : QDialog(parent) {}

void ModalDialog::SetRunner(Runner runner) { CurrentRunner() = std::move(runner); }

int ModalDialog::DoModal() {
    OnInitDialog();
    // Clears an earlier run's result, which a runner that closes nothing would otherwise return.
    setResult(QDialog::Rejected);
    if (const Runner& runner = CurrentRunner()) {
        runner(*this);
        return result() == QDialog::Accepted ? IDOK : IDCANCEL;
    }
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
