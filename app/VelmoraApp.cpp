/*
 * Runs the application's start-up and end, its File, paste and About commands, and the messages
 * for links that cannot be opened. The constructor only registers the commands; InitInstance
 * builds the document template and the main frame that their handlers work with. The commands for
 * a new or pasted image first leave their choices in fields of the main frame and then call
 * OpenNewDocument, which takes no arguments. Other code reaches the application and the frame
 * through AfxGetApp and AfxGetMainWnd, both of which can return null.
 */
#include "VelmoraApp.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>

#include <filesystem>
#include <optional>
#include <vector>

#include "AboutVLM.h"
#include "DocumentTemplate.h"
#include "MainFrame.h"
#include "NewImageDialog.h"
#include "NewImageSizes.h"
#include "HelpFile.h"
#include "ChildFrame.h"
#include "document/VelmoraDoc.h"
#include "windowmodel/ResourceTables.h"
#include "editing/DialogParameterSource.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ReplacingFile.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/DesktopLinks.h"
#include "platform/qt/PrintDialogs.h"
#include "platform/qt/Profile.h"

namespace {

CVelmoraApp* g_app = nullptr;
// Guards the frame pointer: the frame deletes itself when its window closes.
QPointer<CMainFrame> g_mainFrame;

}  // namespace

CVelmoraApp* AfxGetApp() { return g_app; }

// Null until LoadFrame has succeeded, so also while the frame is still building itself, and null
// again once the frame is destroyed.
CMainFrame* AfxGetMainWnd() { return g_mainFrame.data(); }

std::string HelpFileMissingText(const std::string& path) { return "Help file not found:\r\n" + path; }

std::string HelpFileNotOpenedText(const std::string& path) {
    return "The manual could not be opened: no program to show web pages was found.\r\n"
           "You can open it with a web browser; it lies at:\r\n" +
           path;
}

std::string WebPageNotOpenedText(const std::string& address) {
    return "The web page could not be opened: no program to show web pages was found.\r\n"
           "You can open it with a web browser; its address is:\r\n" +
           address;
}

std::string MailNotWrittenText(const std::string& address) {
    return "The mail could not be written: no program for mail was found.\r\n"
           "You can write to:\r\n" +
           address;
}

void OpenAddressOrTell(const std::string& address) {
    if (OpenAddress(address)) return;
    constexpr std::string_view kMail = "mailto:";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The mail message then names the bare address, without "mailto:".
    const std::string text = address.rfind(kMail, 0) == 0 ? MailNotWrittenText(address.substr(kMail.size()))
                                                          : WebPageNotOpenedText(address);
    ShowMessage(text, MsgButtons::ok, MsgIcon::warning);
}

CVelmoraApp::CVelmoraApp() {
    g_app = this;
    OnCommand(res::ID_FILE_NEW_IMAGE, [this] { OnFileNew(); });
    OnCommand(res::ID_FILE_OPEN_FILE, [this] { OnFileOpen(); });
    OnCommand(res::ID_PASTE_FROM_PRINT_SCREEN, [this] { OnPasteFromPrintScreen(); });
    OnUpdate(res::ID_PASTE_FROM_PRINT_SCREEN, [this](CmdUI& ui) { OnUpdatePasteFromPrintScreen(ui); });
    // These two differ from the commands above: the new one asks for no size or name, and the open
    // one offers only the "All Files" filter.
    OnCommand(res::ID_FILE_NEW, [this] { OnFrameworkFileNew(); });
    OnCommand(res::ID_FILE_OPEN, [this] { OnFrameworkFileOpen(); });
    OnCommand(res::ID_APP_EXIT, [this] { OnAppExit(); });
    // The printer's choices hold for every later print and preview.
    OnCommand(res::ID_FILE_PRINT_SETUP, [] { GetPrintDialogs()->AskPageSetup(ApplicationPrinter()); });
    OnCommand(res::ID_APP_ABOUT, [this] { OnAppAbout(); });
}

CVelmoraApp::~CVelmoraApp() {
    // The frame goes first, while the template and g_app still exist for whatever its destruction
    // calls. If the window has already deleted itself, the guarded pointer is null and the delete
    // does nothing.
    delete g_mainFrame.data();
    m_pDocTemplate.reset();
    if (g_app == this) g_app = nullptr;
}

bool CVelmoraApp::InitInstance() {
    IgnoreFileSizeLimitSignal();
    // Before the data files are read: one that an interrupted save left
    // damaged is then read knowing where its old content is.
    CheckInterruptedSaves(data_folder::Path());
    SetupCommandManager();
    m_strOpenFilter = BuildOpenFilter();
    // The names are set before the frame exists, because its SetupRecentFileList reads the
    // profile.
    profile::SetNames(QStringLiteral("Brannock Sefton"), QStringLiteral("Velmora Corvessa version 7.0.0"));
    m_pDocTemplate = std::make_unique<DocumentTemplate>();
    // The image operations ask their parameters in their dialogs.
    SetParameterSource(&DialogParameterSource::Instance());

    auto* frame = new CMainFrame;
    // The frame is deleted by hand on failure, since g_mainFrame takes it only after it has
    // loaded. A false result here is the only way start-up fails.
    if (!frame->LoadFrame()) {
        delete frame;
        return false;
    }
    g_mainFrame = frame;
    // What the panels and the tooling page use of the main frame.
    ActiveViewFinder::Register(frame);
    ToolingFrame::Register(frame);
    ViewFrame::Register(frame);
    DocumentFrame::Register(frame);
    // The command line is parsed by Qt for its own options; a file named on it
    // is not opened, and no document exists after start-up.
    frame->ActivateFrame();
    // Comes after the frame is activated, since a missing manual brings up a message; start-up
    // goes on all the same.
    LocateHelpFile();
    return true;
}

CMainFrame* CVelmoraApp::GetMainWnd() const { return g_mainFrame.data(); }

int CVelmoraApp::ExitInstance(int exitCode) { return exitCode; }

void CVelmoraApp::SetupCommandManager() {
    // Menus fade in when they open.
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, true);
}

// Leaves a path in m_strHelpFilePath even when no file is found, namely the one in the first
// folder, which the message then names. help_file::Folders must give at least one folder, because
// front() needs an element.
void CVelmoraApp::LocateHelpFile() {
    const std::vector<std::filesystem::path> folders = help_file::Folders();
    if (const std::optional<std::filesystem::path> found = help_file::Find(folders, kHelpFileName)) {
        m_strHelpFilePath = found->string();
        return;
    }
    // Named where it is looked for first.
    m_strHelpFilePath = (folders.front() / kHelpFileName).string();
    ShowMessage(HelpFileMissingText(m_strHelpFilePath));
}

// The about box over the main window; its result is not used.
void CVelmoraApp::OnAppAbout() {
    CAboutVLM aboutDlg(AfxGetMainWnd());
    aboutDlg.DoModal();
}

void CVelmoraApp::OnAppExit() {
    // Closing the frame sends it a close event, which can still refuse, just as when the user
    // closes the window.
    if (CMainFrame* frame = AfxGetMainWnd()) frame->close();
}

void CVelmoraApp::OpenDocumentFile(const std::string& path) {
    CVelmoraDoc* doc = m_pDocTemplate->OpenDocumentFile(path);
    // The recent-file list gets the path the document reports, not the one passed in. A file that
    // fails to open leaves the list alone here, whereas CMainFrame::OpenRecentFile removes it.
    if (doc && GetMainWnd()) GetMainWnd()->AddToRecentFileList(doc->GetPathName());
}

// Without a template there are no documents to ask, so closing is allowed.
bool CVelmoraApp::CanCloseAllDocuments() const { return !m_pDocTemplate || m_pDocTemplate->CanCloseAllDocuments(); }

void CVelmoraApp::CloseAllDocuments() {
    if (m_pDocTemplate) m_pDocTemplate->CloseAllDocuments();
}

void CVelmoraApp::OnFileNew() {
    CMainFrame* frame = AfxGetMainWnd();
    NewImageDialog dialog(frame);
    // The number advances only after OK, so a cancelled dialog offers the same name the next time.
    dialog.m_strNewFileName = MakeNewImageName(frame->m_nNewDocCounter);
    if (dialog.DoModal() != ModalDialog::IDOK) return;
    // The dialog leaves the unit at pixels, so the size is merely truncated: 640.7 becomes 640.
    // The resolution would count only for the other two units.
    frame->m_nNewImageWidth = new_image::ToPixels(dialog.m_fNewWidth, dialog.m_nSizeUnit, dialog.m_fDpiX);
    frame->m_nNewImageHeight = new_image::ToPixels(dialog.m_fNewHeight, dialog.m_nSizeUnit, dialog.m_fDpiY);
    frame->m_clrNewImage = dialog.m_clrBackground;
    frame->m_strNewImageName = dialog.m_strNewFileName;
    ++frame->m_nNewDocCounter;
    m_pDocTemplate->OpenNewDocument();
}

void CVelmoraApp::OnFileOpen() { OpenChosenFile("Open file ", m_strOpenFilter); }

void CVelmoraApp::OpenChosenFile(const std::string& title, const std::string& filter) {
    FileDialogRequest request;
    request.kind = FileDialogKind::open;
    request.title = title;
    request.filter = filter;
    request.fileMustExist = true;
    // A cancelled dialog gives no path, and nothing is opened.
    if (std::optional<std::string> path = ChooseFile(request)) OpenDocumentFile(*path);
}

void CVelmoraApp::OnPasteFromPrintScreen() {
    CMainFrame* frame = AfxGetMainWnd();
    // The flag has to be set before OpenNewDocument runs. No size or colour is set here, and with
    // no dialog to cancel, the counter advances at once.
    frame->m_bPasteImage = 1;
    frame->m_strNewImageName = MakeNewImageName(frame->m_nNewDocCounter);
    ++frame->m_nNewDocCounter;
    m_pDocTemplate->OpenNewDocument();
}

void CVelmoraApp::OnUpdatePasteFromPrintScreen(CmdUI& ui) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // A missing clipboard or missing data counts as no image and disables the command.
    ui.Enable(data && data->hasImage());
}

// Sets none of the frame's fields for a new image and does not advance the counter.
void CVelmoraApp::OnFrameworkFileNew() { m_pDocTemplate->OpenNewDocument(); }

void CVelmoraApp::OnFrameworkFileOpen() { OpenChosenFile("Open", "All Files (*.*)|*.*||"); }

// The filter is a row of pairs, a shown text and its patterns, each part ended by "|", with one
// more "|" closing the list. The first pair repeats the patterns of the format pairs below it, so
// a new format belongs in both places.
std::string CVelmoraApp::BuildOpenFilter() {
    return "All Files Supported by Velmora (*.VLX;*.BMP;*.DIB;*.PBM;*.PGM;*.PPM;*.JPG;*.JPEG;*.JPE;"
           "*.TIF;*.TIFF;*.PNG)|*.vlx;*.bmp;*.dib;*.pbm;*.pgm;*.ppm;*.jpg;*.jpeg;*.jpe;*.tif;*.tiff;*.png|"
           "VLM Project Files (*.VLX)|*.vlx|"
           "Windows Bitmap (*.DIB;*.BMP)|*.dib;*.bmp|"
           "JPEG Files (*.JPG;*.JPEG;*.JPE)|*.jpg;*.jpeg;*.jpe|"
           "Portable Network Graphics (*.PNG)|*.png|"
           "Portable image format (*.PBM;*.PGM;*.PPM)|*.pbm;*.pgm;*.ppm|"
           "TIFF Files (*.TIF;*.TIFF)|*.tif;*.tiff|"
           "All Files (*.*)|*.*|"
           "|";
}

std::string CVelmoraApp::MakeNewImageName(int n) { return "Untittled" + std::to_string(n); }
