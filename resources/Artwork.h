#pragma once
// The application's pictures, drawn in code: the start-up picture, the emblem
// on the MDI background and the toolbar icons.

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace artwork {

constexpr int kSplashWidth = 800;
constexpr int kSplashHeight = 337;
constexpr int kEmblemSize = 350;

// The product's name and version over a perforated sheet.
QImage SplashPicture();
// The product's emblem embossed on a grey ground.
QImage Emblem();
// The icon of a toolbar command; a null icon for commands without one.
QIcon CommandIcon(int id);
// The cursors of the view's pan and zoom-window tools.
QCursor PanCursor();
QCursor ZoomWindowCursor();
// The same drawing on a square of `size` pixels; a null pixmap for commands without one.
QPixmap CommandPixmap(int id, int size);
// The face of the text size button for a size of no fixed choice: its
// number, drawn as the fixed sizes draw theirs.
QIcon TextSizeIcon(int pixels);

}  // namespace artwork
