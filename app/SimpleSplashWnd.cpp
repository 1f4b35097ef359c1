/*
 * Owns the start-up window from its creation to its end: the constructor places and shows it, and
 * DestroyWindow or the destructor removes it. After DestroyWindow m_wnd is null, and a later
 * SetStatusText or DestroyWindow does nothing.
 */
#include "SimpleSplashWnd.h"

#include <QGuiApplication>
#include <QScreen>

#include "resources/Artwork.h"
#include "WindowLayout.h"
#include "platform/qt/SplashScreen.h"

CSimpleSplashWnd::CSimpleSplashWnd(QWidget* parent) {
    const QPixmap picture = QPixmap::fromImage(artwork::SplashPicture());
    const LayoutRect text = SplashTextRect(picture.width(), picture.height());
    m_wnd = std::make_unique<SplashScreen>(
        picture, QRect(text.left, text.top, text.Width(), text.Height()),
        QStringLiteral("Initializing ..."), parent);
    m_wnd->setWindowTitle(QStringLiteral("Velmora Vantry initizlizing ..."));
    // Centred in the work area of the screen, wherever that area lies.
    QPoint topLeft;
    // Without a screen the window goes to (0, 0).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        // The far edges are computed from the size because QRect::right() and bottom() lie one
        // pixel short: a width of 1920 from 0 gives right() 1919.
        const LayoutRect place = CentredIn({work.left(), work.top(), work.left() + work.width(),
                                            work.top() + work.height()},
                                           picture.width(), picture.height());
        topLeft = QPoint(place.left, place.top);
    }
    m_wnd->ShowAt(topLeft);
}

// Defined here, where SplashScreen is a complete type, which unique_ptr needs to delete it.
CSimpleSplashWnd::~CSimpleSplashWnd() = default;

void CSimpleSplashWnd::SetStatusText(const std::string& text) {
    if (m_wnd) m_wnd->SetStatusText(QString::fromStdString(text));
}

void CSimpleSplashWnd::DestroyWindow() {
    if (!m_wnd) return;
    m_wnd->HideAndFlush();
    m_wnd.reset();
}

QWidget* CSimpleSplashWnd::GetWindow() const { return m_wnd.get(); }
