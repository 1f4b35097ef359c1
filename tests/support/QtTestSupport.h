#pragma once
// Helpers for tests with widgets: the process's QApplication (offscreen, with
// the profile in the test's data folder), a script that answers the common
// dialogs and one that works the application's own dialogs. A dialog that no
// script expects fails the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/CommonDialogs.h"
#include "platform/qt/ModalDialog.h"
#include "platform/qt/PrintDialogs.h"

class QApplication;
class QString;
class QTimer;
class QLineEdit;
class QWidget;

// Made on first use; the profile lives in the data folder of the running
// test, so each test starts from an empty one.
QApplication& TestApplication();

class ScopedDialogScript : public CommonDialogs {
public:
    ScopedDialogScript();
    ~ScopedDialogScript() override;
    ScopedDialogScript(const ScopedDialogScript&) = delete;
    ScopedDialogScript& operator=(const ScopedDialogScript&) = delete;

    // Answers in order; nullopt cancels. A file answer is given with the
    // number (from 1) of the filter entry it was chosen under.
    void QueueFile(std::optional<std::string> path, int filter = 1) {
        m_files.push_back({std::move(path), filter});
    }
    void QueueColor(std::optional<uint32_t> color) { m_colors.push_back(color); }

    const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }
    const std::vector<uint32_t>& ColorRequests() const { return m_colorRequests; }

    std::optional<std::string> AskFile(const FileDialogRequest& request) override;
    std::optional<uint32_t> AskColor(uint32_t initial) override;

private:
    CommonDialogs* m_previous;
    std::deque<std::pair<std::optional<std::string>, int>> m_files;
    std::deque<std::optional<uint32_t>> m_colors;
    std::vector<FileDialogRequest> m_fileRequests;
    std::vector<uint32_t> m_colorRequests;
};

// While alive, the file choosers are Qt's own, worked as a user would: each
// one shown takes the next step in order. A step types its name into the
// chooser (in the folder given; an empty name keeps the one proposed), then
// picks type `entry` (from 1; 0 picks none) from the chooser's list of types,
// then presses Save; a step without a name cancels. A chooser shown with no step left is cancelled and fails
// the test.
class ScopedQtFileChooser {
public:
    explicit ScopedQtFileChooser(std::string folder);
    ~ScopedQtFileChooser();
    ScopedQtFileChooser(const ScopedQtFileChooser&) = delete;
    ScopedQtFileChooser& operator=(const ScopedQtFileChooser&) = delete;

    void Queue(std::optional<std::string> typed, int entry = 0) { m_steps.push_back({std::move(typed), entry}); }
    // The names the choosers showed, without their folder, when Save was pressed.
    const std::vector<std::string>& Shown() const { return m_shown; }

private:
    void Answer();

    CommonDialogs* m_previous;
    std::string m_folder;
    std::deque<std::pair<std::optional<std::string>, int>> m_steps;
    std::vector<std::string> m_shown;
    std::unique_ptr<QTimer> m_timer;
};

// Works the next modal dialogs in order: each step gets the dialog after it
// was filled, sets its controls and presses OK or Cancel (a step that presses
// neither cancels).
class ScopedModalScript {
public:
    ScopedModalScript();
    ~ScopedModalScript();
    ScopedModalScript(const ScopedModalScript&) = delete;
    ScopedModalScript& operator=(const ScopedModalScript&) = delete;

    void Queue(std::function<void(ModalDialog&)> step) { m_steps.push_back(std::move(step)); }
    int Shown() const { return m_shown; }

private:
    std::deque<std::function<void(ModalDialog&)>> m_steps;
    int m_shown = 0;
};

// Answers the print and page setup dialogs in order. An answer gets the
// printer, may set its choices (a PDF file to print into, the paper) and
// returns true for OK or Print, false for Cancel.
class ScopedPrintScript : public PrintDialogs {
public:
    using Answer = std::function<bool(QPrinter&)>;

    ScopedPrintScript();
    ~ScopedPrintScript() override;
    ScopedPrintScript(const ScopedPrintScript&) = delete;
    ScopedPrintScript& operator=(const ScopedPrintScript&) = delete;

    void QueuePrint(Answer answer) { m_print.push_back(std::move(answer)); }
    void QueuePageSetup(Answer answer) { m_pageSetup.push_back(std::move(answer)); }

    bool AskPrint(QPrinter& printer) override;
    bool AskPageSetup(QPrinter& printer) override;

private:
    PrintDialogs* m_previous;
    std::deque<Answer> m_print;
    std::deque<Answer> m_pageSetup;
};

// Records the addresses handed to the desktop (web pages, mail, the help
// file) while alive; outside one, an address fails the test.
class ScopedAddressRecorder {
public:
    ScopedAddressRecorder();
    ~ScopedAddressRecorder();
    ScopedAddressRecorder(const ScopedAddressRecorder&) = delete;
    ScopedAddressRecorder& operator=(const ScopedAddressRecorder&) = delete;

    std::vector<std::string> addresses;
    bool taken = true;  // the answer: whether a handler took the address
};

// Presses the dialog's OK (control 1) or Cancel (control 2) button.
void PressButton(ModalDialog& dialog, int button);
// Presses key (a Qt::Key) on widget, as the user would while it has the focus.
void PressKey(QWidget* widget, int key);

// The text as it reads: without the zero-width spaces that let its long runs
// wrap (platform/qt/WrappableText.h).
std::string Readable(const QString& text);

// Types "x" into the plain edit typed, then makes move (of another value,
// whose edit moved then shows shows) and expects the "x" to be left as it
// was typed; the dialog's OK (control ok) then refuses it: "Enter a number.",
// the dialog stays open, and typed has the focus with its "x" selected.
void ExpectTypedTextRefusedAtOk(ModalDialog& dialog, QLineEdit* typed, const std::function<void()>& move,
                                QLineEdit* moved, const std::string& shows, int ok = ModalDialog::IDOK);

// Expects widget to hold radio buttons and every one of them to draw its
// mark from the dialogs' skin (a CSkinRadioButton with skin
// CSkinRadioButton::kRadioSkin); failures name the widget's class and the
// plain buttons' captions.
void ExpectSkinnedRadioButtons(const QWidget& widget);
