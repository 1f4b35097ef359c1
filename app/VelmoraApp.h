#pragma once
// The application object: fixes the profile's location, creates the main
// frame and shows it, locates the help file and answers the application's
// own commands. One exists while the program runs.

#include <memory>
#include <string>

#include "platform/qt/CommandTarget.h"

class CMainFrame;
class DocumentTemplate;

class CVelmoraApp : public CommandTarget {
public:
    CVelmoraApp();
    ~CVelmoraApp() override;
    CVelmoraApp(const CVelmoraApp&) = delete;
    CVelmoraApp& operator=(const CVelmoraApp&) = delete;

    // The start-up sequence; false when the main window could not be built.
    bool InitInstance();
    // The exit code of the message loop, unchanged.
    int ExitInstance(int exitCode);

    // The filter of the File > Open dialog.
    static std::string BuildOpenFilter();
    // "Untittled" followed by n.
    static std::string MakeNewImageName(int n);

    // The main frame while its window exists.
    CMainFrame* GetMainWnd() const;
    const std::string& GetHelpFilePath() const { return m_strHelpFilePath; }

    // The documents; made by InitInstance.
    DocumentTemplate& GetDocumentTemplate() const { return *m_pDocTemplate; }
    // Opens the file at path, or activates its document when it is open already.
    void OpenDocumentFile(const std::string& path);
    // Whether every open document may close (see DocumentTemplate).
    bool CanCloseAllDocuments() const;
    // Closes every open document.
    void CloseAllDocuments();

    std::string m_strOpenFilter;

private:
    void SetupCommandManager();
    void LocateHelpFile();
    void OnAppAbout();
    void OnAppExit();
    void OnFileNew();
    void OnFileOpen();
    void OnPasteFromPrintScreen();
    void OnUpdatePasteFromPrintScreen(CmdUI& ui);
    // The framework's own New and Open: a new document from the request as it
    // stands, and a file chosen among all files.
    void OnFrameworkFileNew();
    void OnFrameworkFileOpen();
    // Opens the file that the user picks in an open dialog.
    void OpenChosenFile(const std::string& title, const std::string& filter);

    std::string m_strHelpFilePath;
    std::unique_ptr<DocumentTemplate> m_pDocTemplate;
};

// The running application object; null when none exists.
CVelmoraApp* AfxGetApp();

// The user manual, an HTML page that the build puts beside the executable
// and the desktop's browser shows (help_file tells where it is looked for).
constexpr const char* kHelpFileName = "helpmanual.html";

// "Help file not found:\r\n" and the path.
std::string HelpFileMissingText(const std::string& path);
// The message when the desktop has no program to show the manual.
std::string HelpFileNotOpenedText(const std::string& path);
// The message when the desktop has no program to show a web page.
std::string WebPageNotOpenedText(const std::string& address);
// The message when the desktop has no program to write a mail to address.
std::string MailNotWrittenText(const std::string& address);
// Hands a web or "mailto:" address to the desktop; a desktop without a
// program for it would leave the user without any answer, so the address is
// given to the user instead.
void OpenAddressOrTell(const std::string& address);
