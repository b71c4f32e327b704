#pragma once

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

} // namespace quelt
