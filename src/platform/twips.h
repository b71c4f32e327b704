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

// A control's place given in twips, in pixels.
QRect twipsRect(double left, double top, double width, double height);

} // namespace quelt
