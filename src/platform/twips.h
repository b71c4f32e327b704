#pragma once

#include <QRect>
#include <QtGlobal>

namespace quelt {

inline constexpr double kTwipsPerInch = 1440.0;

// Twips per pixel from the primary screen's logical DPI (15 at 96 DPI).
double twipsPerPixelX();
double twipsPerPixelY();

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);

// A window's or control's length in twips as pixels. A negative, infinite or
// absurd length raises "Invalid property value": no window can take it.
int lengthToPixelsX(double twips);
int lengthToPixelsY(double twips);
// A window's place in twips as pixels: it may be negative (off the left or top),
// but not infinite or absurd.
int placeToPixelsX(double twips);
int placeToPixelsY(double twips);
// A control's place given in twips, in pixels.
QRect twipsRect(double left, double top, double width, double height);

} // namespace quelt
