#include "VelmoraApp.h"

#include <QApplication>
#include <QPointer>

#include <filesystem>

#include "MainFrame.h"
#include "ResourceTables.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/Profile.h"

namespace {

CVelmoraApp* g_app = nullptr;
// Guards the frame pointer: the frame deletes itself when its window closes.
QPointer<CMainFrame> g_mainFrame;

}  // namespace

CVelmoraApp* AfxGetApp() { return g_app; }

CMainFrame* AfxGetMainWnd() { return g_mainFrame.data(); }

std::string HelpFileMissingText(const std::string& path) { return "Help file not found:\r\n" + path; }

CVelmoraApp::CVelmoraApp() {
    g_app = this;
    OnCommand(res::ID_APP_EXIT, [this] { OnAppExit(); });
}

CVelmoraApp::~CVelmoraApp() {
    delete g_mainFrame.data();
    if (g_app == this) g_app = nullptr;
}

bool CVelmoraApp::InitInstance() {
    SetupCommandManager();
    m_strOpenFilter = BuildOpenFilter();
    profile::SetNames(QStringLiteral("Brannock Sefton"), QStringLiteral("Velmora Corvessa version 7.0.0"));

    auto* frame = new CMainFrame;
    if (!frame->LoadFrame()) {
        delete frame;
        return false;
    }
    g_mainFrame = frame;
    // The command line is parsed by Qt for its own options; a file named on it
    // is not opened, and no document exists after start-up.
    frame->ActivateFrame();
    LocateHelpFile();
    return true;
}

CMainFrame* CVelmoraApp::GetMainWnd() const { return g_mainFrame.data(); }

int CVelmoraApp::ExitInstance(int exitCode) { return exitCode; }

void CVelmoraApp::SetupCommandManager() {
    // Menus fade in when they open.
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, true);
}

void CVelmoraApp::LocateHelpFile() {
    m_strHelpFilePath = data_folder::File("helpmanual.chm").string();
    std::error_code ec;
    if (!std::filesystem::exists(m_strHelpFilePath, ec))
        ShowMessage(HelpFileMissingText(m_strHelpFilePath));
}

void CVelmoraApp::OnAppExit() {
    if (CMainFrame* frame = AfxGetMainWnd()) frame->close();
}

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
