// Images by resource number: icons and bitmap strips compiled in as Qt resources.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

namespace Win32xx {

// Resource files are named by number: ":/icon/<id>.svg" (or .png) and ":/bitmap/<id>.svg" (or .png).
// An icon resource; a null icon when there is none.
QIcon LoadIconResource(int id);
// An icon resource drawn at a square size in logical pixels; a null pixmap when there is none.
QPixmap LoadIconPixmap(int id, int size);
// A bitmap resource at its natural size; a null image when there is none.
QImage LoadBitmapResource(int id);
// Cuts a strip into square images of the given size; pixels of the mask colour become transparent.
QList<QPixmap> CutImageStrip(const QImage& strip, int size, QRgb maskColor);
// The standard large icon size of dialogs and banners.
constexpr int kLargeIconSize = 32;

} // namespace Win32xx
