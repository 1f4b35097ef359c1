#pragma once
// The start-up picture that stands in the middle of the screen while the main
// window builds its bars, with one status line that the main window changes at
// each stage.

#include <memory>
#include <string>

class QWidget;
class SplashScreen;

class CSimpleSplashWnd {
public:
    // Creates and shows the window over parent; the picture is on the screen
    // when the constructor returns.
    explicit CSimpleSplashWnd(QWidget* parent);
    // Destroys a window that is still there.
    ~CSimpleSplashWnd();
    CSimpleSplashWnd(const CSimpleSplashWnd&) = delete;
    CSimpleSplashWnd& operator=(const CSimpleSplashWnd&) = delete;

    void SetStatusText(const std::string& text);
    // Hides the window, lets the windows behind repaint, then destroys it.
    void DestroyWindow();

    // The window while it exists (null afterwards).
    QWidget* GetWindow() const;

private:
    std::unique_ptr<SplashScreen> m_wnd;
};
