#pragma once
// Paints the background of the main window's MDI area (behind the document
// windows): a solid colour, optionally with a picture that is tiled (mode 0),
// centred (1), stretched (2) or placed at an origin (3). Keeps its settings in
// the profile section "MDIClient": read when it is attached to the area,
// written when the area goes.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>

class MdiArea;
class QPainter;

class CMDIClient {
public:
    CMDIClient();

    // Attaches to the area: the area paints through this object and tells it
    // when it goes. The profile section is read now.
    void SubclassWindow(MdiArea* area);

    void ResetBackground();
    // 0x00BBGGRR.
    void SetBackgroundColor(uint32_t color);
    // The picture from the program's own art; false leaves no picture.
    bool SetBackgroundBitmap(const QImage& picture);
    // A bitmap file; false keeps the current picture.
    bool SetBackgroundFile(const QString& path);
    void SetDisplayMode(int mode);

    int GetDisplayMode() const { return m_nDisplayMode; }
    uint32_t GetBackgroundColor() const { return m_clrBackground; }
    QString GetFileName() const { return m_strFileName; }
    QPoint GetOrigin() const { return m_ptOrigin; }
    QSize GetBitmapSize() const { return m_sizeBitmap; }

    void RestoreProfile();
    void SaveProfile();

    // The whole background of an area of the given size.
    void Paint(QPainter& painter, const QSize& area) const;

private:
    void PreSubclassWindow();
    void OnDestroy();
    void Repaint();

    QImage m_bitmap;
    uint32_t m_clrBackground = 0;
    int m_bAutoSaveRestore = 1;
    QString m_strFileName;
    QPoint m_ptOrigin;
    QSize m_sizeBitmap;
    int m_nDisplayMode = 0;
    MdiArea* m_pWnd = nullptr;
};
