#include "platform/twips.h"

#include "platform/failure.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace quelt {

namespace {

double logicalDpi(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

constexpr double kLargestLength = 1.0e6;

int checkedLength(double twips, double twipsPerPixel)
{
    if (!std::isfinite(twips) || twips < 0 || twips > kLargestLength)
        fail(err::InvalidPropertyValue);
    return int(std::lround(twips / twipsPerPixel));
}

} // namespace

double twipsPerPixelX() { return kTwipsPerInch / logicalDpi(true); }
double twipsPerPixelY() { return kTwipsPerInch / logicalDpi(false); }

int twipsToPixelsX(double twips) { return int(std::lround(twips / twipsPerPixelX())); }
int twipsToPixelsY(double twips) { return int(std::lround(twips / twipsPerPixelY())); }
double pixelsToTwipsX(int pixels) { return pixels * twipsPerPixelX(); }
double pixelsToTwipsY(int pixels) { return pixels * twipsPerPixelY(); }
int lengthToPixelsX(double twips) { return checkedLength(twips, twipsPerPixelX()); }
int lengthToPixelsY(double twips) { return checkedLength(twips, twipsPerPixelY()); }

QRect twipsRect(double left, double top, double width, double height)
{
    return {twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height)};
}

} // namespace quelt
