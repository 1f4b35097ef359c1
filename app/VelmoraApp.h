#pragma once
// The application object: fixes the profile's location, creates the main
// frame and shows it, locates the help file and answers the application's
// own commands. One exists while the program runs.

#include <string>

#include "platform/qt/CommandTarget.h"

class CMainFrame;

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

    std::string m_strOpenFilter;

private:
    void SetupCommandManager();
    void LocateHelpFile();
    void OnAppExit();

    std::string m_strHelpFilePath;
};

// The running application object; null when none exists.
CVelmoraApp* AfxGetApp();

// "Help file not found:\r\n" and the path.
std::string HelpFileMissingText(const std::string& path);
