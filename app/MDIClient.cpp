/*
 * Draws the MDI area's background from a colour, an optional picture and a display mode.
 * SubclassWindow hooks the object into the area with two callbacks that hold its pointer, so it
 * has to outlive the area. Setters change fields and ask for a repaint; Paint reads those fields
 * when the area draws.
 */
#include "MDIClient.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include "WindowLayout.h"
#include "platform/qt/MdiArea.h"
#include "platform/qt/Profile.h"
#include "platform/qt/QtCommonDialogs.h"

namespace {

const char* const kSection = "MDIClient";

// The desktop's colour of an empty MDI work space.
uint32_t WorkspaceColor() {
    return RefFromColor(QApplication::palette().color(QPalette::Dark));
}

}  // namespace

CMDIClient::CMDIClient() {
    // No area is attached yet, so the repaints asked for in here do nothing.
    ResetBackground();
    m_bAutoSaveRestore = 1;
}

void CMDIClient::SubclassWindow(MdiArea* area) {
    m_pWnd = area;
    area->SetBackgroundPainter([this](QPainter& painter, const QSize& size) { Paint(painter, size); });
    area->SetDestroyHandler([this] { OnDestroy(); });
    PreSubclassWindow();
}

void CMDIClient::PreSubclassWindow() {
    if (m_bAutoSaveRestore == 1) RestoreProfile();
}

void CMDIClient::OnDestroy() {
    // Clearing m_pWnd afterwards turns later Repaint calls into no-ops, as the area is going.
    if (m_bAutoSaveRestore == 1) SaveProfile();
    m_pWnd = nullptr;
}

void CMDIClient::Repaint() {
    if (m_pWnd) m_pWnd->viewport()->update();
}

void CMDIClient::ResetBackground() {
    m_ptOrigin = QPoint(0, 0);
    m_sizeBitmap = QSize(0, 0);
    m_nDisplayMode = 0;
    m_strFileName.clear();
    SetBackgroundColor(WorkspaceColor());
    m_bitmap = QImage();
    Repaint();
}

void CMDIClient::SetBackgroundColor(uint32_t color) {
    m_clrBackground = color;
    Repaint();
}

bool CMDIClient::SetBackgroundBitmap(const QImage& picture) {
    m_bitmap = QImage();
    if (picture.isNull()) return false;
    m_bitmap = picture;
    m_sizeBitmap = picture.size();
    Repaint();
    return true;
}

bool CMDIClient::SetBackgroundFile(const QString& path) {
    // Loaded into a local first, so that a file that can't be read changes none of the fields.
    const QImage picture(path, "BMP");
    if (picture.isNull()) return false;
    m_bitmap = picture;
    Repaint();
    m_strFileName = path;
    m_sizeBitmap = picture.size();
    return true;
}

void CMDIClient::SetDisplayMode(int mode) {
    m_nDisplayMode = mode;
    Repaint();
}

void CMDIClient::RestoreProfile() {
    QSettings settings = profile::Settings();
    settings.beginGroup(kSection);
    m_nDisplayMode = settings.value("DisplayMode", 0).toInt();
    m_ptOrigin = QPoint(settings.value("OriginX", 0).toInt(), settings.value("OriginY", 0).toInt());
    // A missing key falls back to the desktop's colour rather than to black.
    SetBackgroundColor(settings.value("BkColor", WorkspaceColor()).toUInt());
    const QString file = settings.value("FileName", QString()).toString();
    if (!file.isEmpty()) SetBackgroundFile(file);
}

void CMDIClient::SaveProfile() {
    QSettings settings = profile::Settings();
    // The group puts the section name before the keys, as in "MDIClient/DisplayMode";
    // RestoreProfile has to use the same group and key names.
    settings.beginGroup(kSection);
    settings.setValue("DisplayMode", m_nDisplayMode);
    settings.setValue("BkColor", m_clrBackground);
    settings.setValue("FileName", m_strFileName);
    settings.setValue("OriginX", m_ptOrigin.x());
    settings.setValue("OriginY", m_ptOrigin.y());
}

void CMDIClient::Paint(QPainter& painter, const QSize& area) const {
    const QRect all(QPoint(0, 0), area);
    const QColor colour = ColorFromRef(m_clrBackground);
    // Without a picture the display mode doesn't matter.
    if (m_bitmap.isNull()) {
        painter.fillRect(all, colour);
        return;
    }
    switch (m_nDisplayMode) {
    case 0:
        // Tiles start at the top left corner and are cut off at the right and bottom edges.
        painter.drawTiledPixmap(all, QPixmap::fromImage(m_bitmap));
        break;
    case 1:
        // The picture may leave part of the area uncovered, so the colour goes down first.
        painter.fillRect(all, colour);
        painter.drawImage(QPoint(CentreOffset(area.width(), m_sizeBitmap.width()),
                                 CentreOffset(area.height(), m_sizeBitmap.height())),
                          m_bitmap);
        break;
    case 2:
        // Scales to the whole rectangle without keeping the proportions: a 100 x 100 picture in an
        // 800 x 400 area is drawn 800 wide and 400 high.
        painter.drawImage(all, m_bitmap);
        break;
    case 3:
        painter.fillRect(all, colour);
        painter.drawImage(m_ptOrigin, m_bitmap);
        break;
    default:
        // No picture in an unknown mode; the colour keeps the area clean.
        painter.fillRect(all, colour);
        break;
    }
}
