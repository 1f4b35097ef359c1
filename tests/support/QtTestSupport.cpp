/*
 * Lets widget tests run with nobody at the screen. TestApplication builds the one QApplication and
 * installs, for file, colour, print, modal and address requests, a default that fails the test. A
 * scoped object takes over one of these while it lives and on its end puts back the handler it
 * found or the default, so scopes have to end in reverse order. The scripts hand out queued
 * answers front first; a request that finds the queue empty fails the test, and so do answers left
 * over at the end.
 */
#include "support/QtTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>

#include <typeinfo>

#include "platform/core/DataFolder.h"
#include "platform/qt/Application.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DesktopLinks.h"
#include "platform/qt/Profile.h"
#include "platform/qt/SkinRadioButton.h"
#include "support/TestSupport.h"

namespace {

// A failure from ADD_FAILURE does not stop the test, so each method still has to answer. It
// answers nullopt, a cancel, and the code under test carries on from there.
class UnexpectedDialogs : public CommonDialogs {
public:
    std::optional<std::string> AskFile(const FileDialogRequest& request) override {
        ADD_FAILURE() << "unexpected file dialog: " << request.title;
        return std::nullopt;
    }
    std::optional<uint32_t> AskColor(uint32_t) override {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
};

// Static, because SetCommonDialogs gets its bare address and scoped scripts put that address back
// later.
UnexpectedDialogs g_unexpected;

class UnexpectedPrintDialogs : public PrintDialogs {
public:
    bool AskPrint(QPrinter&) override {
        ADD_FAILURE() << "unexpected print dialog";
        return false;
    }
    bool AskPageSetup(QPrinter&) override {
        ADD_FAILURE() << "unexpected page setup dialog";
        return false;
    }
};

UnexpectedPrintDialogs g_unexpectedPrint;

// The next answer of `answers` on printer; Cancel when none is left.
bool NextAnswer(std::deque<ScopedPrintScript::Answer>& answers, QPrinter& printer, const char* dialog) {
    if (answers.empty()) {
        ADD_FAILURE() << dialog << " dialog without a scripted answer";
        return false;
    }
    // Taken off the queue before it runs, so an answer that itself brings up a print dialog gets
    // the next answer and not itself again.
    ScopedPrintScript::Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer(printer);
}

// Presses nothing, which leaves the dialog cancelled. ScopedModalScript also calls it when its
// steps have run out.
void UnexpectedModal(ModalDialog& dialog) {
    ADD_FAILURE() << "unexpected dialog: " << dialog.windowTitle().toStdString();
}

bool UnexpectedAddress(const std::string& address) {
    ADD_FAILURE() << "unexpected address: " << address;
    return false;
}

}  // namespace

// The lambda runs on the first call only; later calls return the same object, which is never
// deleted.
QApplication& TestApplication() {
    static QApplication* application = [] {
        // QApplication keeps a reference to argc and goes on using argv, so both must live as long
        // as it does.
        static int argc = 1;
        static char name[] = "velmora-test";
        static char* argv[] = {name, nullptr};
        // Runs at once, so the profile folder is set before the Application is built, and again
        // whenever a test starts or ends.
        FollowDataFolder([] { profile::UseFolder(QString::fromStdString((data_folder::Path() / "profile").string())); });
        SetCommonDialogs(&g_unexpected);
        SetPrintDialogs(&g_unexpectedPrint);
        ModalDialog::SetRunner(UnexpectedModal);
        SetAddressOpener(UnexpectedAddress);
        return new Application(argc, argv);
    }();
    return *application;
}

ScopedDialogScript::ScopedDialogScript() : m_previous(GetCommonDialogs()) { SetCommonDialogs(this); }

ScopedDialogScript::~ScopedDialogScript() {
    SetCommonDialogs(m_previous);
    EXPECT_TRUE(m_files.empty()) << "file answers left unused";
    EXPECT_TRUE(m_colors.empty()) << "colour answers left unused";
}

// The request is recorded before the queue is checked, so FileRequests also lists one that had no
// answer.
std::optional<std::string> ScopedDialogScript::AskFile(const FileDialogRequest& request) {
    m_fileRequests.push_back(request);
    if (m_files.empty()) {
        ADD_FAILURE() << "file dialog without a scripted answer: " << request.title;
        return std::nullopt;
    }
    auto [answer, filter] = m_files.front();
    m_files.pop_front();
    // A cancel leaves the caller's filter as it was. After QueueFile("a.txt", 2) the caller reads
    // 2.
    if (answer && request.chosenFilter) *request.chosenFilter = filter;
    return answer;
}

// With no handler set, Qt's own chooser opens and blocks the calling code in its event loop. The
// timer still fires inside that loop, which is how Answer gets to run.
ScopedQtFileChooser::ScopedQtFileChooser(std::string folder)
    : m_previous(GetCommonDialogs()), m_folder(std::move(folder)), m_timer(std::make_unique<QTimer>()) {
    SetCommonDialogs(nullptr);
    m_timer->setInterval(5);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Answer(); });
    m_timer->start();
}

// m_timer is the last member declared and so the first destroyed, which ends the ticks before the
// queues that Answer uses are gone.
ScopedQtFileChooser::~ScopedQtFileChooser() {
    SetCommonDialogs(m_previous);
    EXPECT_TRUE(m_steps.empty()) << "file chooser steps left unused";
}

void ScopedQtFileChooser::Answer() {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // The same chooser can still be open at a later tick. The property keeps it from using up a
    // second step.
    if (!chooser || chooser->property("velmoraTestAnswered").toBool()) return;
    chooser->setProperty("velmoraTestAnswered", true);
    if (m_steps.empty()) {
        ADD_FAILURE() << "file chooser without a step: " << chooser->windowTitle().toStdString();
        chooser->reject();
        return;
    }
    const auto [typed, entry] = m_steps.front();
    m_steps.pop_front();
    if (!typed) {
        chooser->reject();
        return;
    }
    chooser->setDirectory(QString::fromStdString(m_folder));
    // These are the object names inside Qt's own chooser; a native one would not have them.
    auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
    auto* types = chooser->findChild<QComboBox*>("fileTypeCombo");
    if (!name || !types || entry > types->count()) {
        ADD_FAILURE() << "the chooser has no name edit or no type " << entry;
        chooser->reject();
        return;
    }
    // Inserting over the full selection replaces the proposed name, as typing would.
    if (!typed->empty()) {
        name->setFocus();
        name->selectAll();
        name->insert(QString::fromStdString(*typed));
    }
    if (entry > 0) {
        // Opens the list of types and picks one, as a click on it would.
        types->showPopup();
        // Entries count from 1 and rows from 0, so entry 2 picks row 1. The combo box takes the
        // row over only when Return is pressed.
        types->view()->setCurrentIndex(types->model()->index(entry - 1, 0));
        PressKey(types->view(), Qt::Key_Return);
        EXPECT_EQ(types->currentIndex(), entry - 1);
    }
    // Read after the type was picked, so it includes any change which that choice made to the
    // name.
    m_shown.push_back(name->text().toStdString());
    auto* buttons = chooser->findChild<QDialogButtonBox*>("buttonBox");
    // A chooser for opening has an Open button instead, so it ends in the failure below.
    QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
    if (!save || !save->isEnabled()) {
        ADD_FAILURE() << "the chooser's Save button cannot be pressed for " << *typed;
        chooser->reject();
        return;
    }
    save->click();
}

std::optional<uint32_t> ScopedDialogScript::AskColor(uint32_t initial) {
    m_colorRequests.push_back(initial);
    if (m_colors.empty()) {
        ADD_FAILURE() << "colour dialog without a scripted answer";
        return std::nullopt;
    }
    // The queued item is itself optional: a queued nullopt is a scripted cancel, unlike an empty
    // queue.
    std::optional<uint32_t> answer = m_colors.front();
    m_colors.pop_front();
    return answer;
}

ScopedModalScript::ScopedModalScript() {
    // The runner holds this, so the destructor must replace it. It sets the default, not an
    // earlier script, so these scripts are not to be nested.
    ModalDialog::SetRunner([this](ModalDialog& dialog) {
        ++m_shown;
        if (m_steps.empty()) {
            UnexpectedModal(dialog);
            return;
        }
        // Removed before it runs, so a step that opens a further dialog leaves the following step
        // to that one.
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step(dialog);
    });
}

ScopedModalScript::~ScopedModalScript() {
    ModalDialog::SetRunner(UnexpectedModal);
    EXPECT_TRUE(m_steps.empty()) << "dialog steps left unused";
}

ScopedPrintScript::ScopedPrintScript() : m_previous(GetPrintDialogs()) { SetPrintDialogs(this); }

ScopedPrintScript::~ScopedPrintScript() {
    SetPrintDialogs(m_previous);
    EXPECT_TRUE(m_print.empty()) << "print answers left unused";
    EXPECT_TRUE(m_pageSetup.empty()) << "page setup answers left unused";
}

bool ScopedPrintScript::AskPrint(QPrinter& printer) { return NextAnswer(m_print, printer, "print"); }

bool ScopedPrintScript::AskPageSetup(QPrinter& printer) { return NextAnswer(m_pageSetup, printer, "page setup"); }

void PressButton(ModalDialog& dialog, int button) {
    // A missing control and one that is not a button both give null here. The ASSERT leaves only
    // this function; the caller goes on.
    auto* pressed = qobject_cast<QAbstractButton*>(FindControl(&dialog, button));
    ASSERT_NE(pressed, nullptr) << "no button " << button;
    pressed->click();
}

void PressKey(QWidget* widget, int key) {
    // The event carries no text, so it suits keys that act by their code, such as Return, and not
    // the typing of letters.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

std::string Readable(const QString& text) { return QString(text).remove(QChar(0x200B)).toStdString(); }

void ExpectTypedTextRefusedAtOk(ModalDialog& dialog, QLineEdit* typed, const std::function<void()>& move,
                                QLineEdit* moved, const std::string& shows, int ok) {
    typed->setText("x");
    move();
    EXPECT_EQ(moved->text().toStdString(), shows);
    EXPECT_EQ(typed->text().toStdString(), "x");
    // Must exist before OK is pressed, or the refusal would reach the sink that fails the test.
    ScopedMessageRecorder messages;
    PressButton(dialog, ok);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter a number."});
    // Rejected is also a QDialog's starting result, so this shows that OK did not accept.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(typed->selectedText().toStdString(), "x");
    EXPECT_EQ(dialog.focusWidget(), typed);
}

ScopedAddressRecorder::ScopedAddressRecorder() {
    // taken is read at each call, so a test can change the answer between two addresses.
    SetAddressOpener([this](const std::string& address) {
        addresses.push_back(address);
        return taken;
    });
}

ScopedAddressRecorder::~ScopedAddressRecorder() { SetAddressOpener(UnexpectedAddress); }

void ExpectSkinnedRadioButtons(const QWidget& widget) {
    const char* name = typeid(widget).name();
    const QList<QRadioButton*> radios = widget.findChildren<QRadioButton*>();
    // Without this, a widget with no radio buttons would pass, as the loop would check nothing.
    EXPECT_FALSE(radios.isEmpty()) << name;
    for (QRadioButton* radio : radios) {
        auto* skinned = qobject_cast<CSkinRadioButton*>(radio);
        EXPECT_TRUE(skinned && skinned->m_nSkinBitmapId == CSkinRadioButton::kRadioSkin)
            << name << ": " << radio->text().toStdString();
    }
}
