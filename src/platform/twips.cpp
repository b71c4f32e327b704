/*
 * Converts between twips and pixels using the primary screen's logical DPI, falling back to 96
 * when there is no screen or it reports none. The plain conversions round to the nearest pixel
 * unchecked, while the length and place variants first raise InvalidPropertyValue for non-finite
 * or over-large values, and lengths also for negatives.
 */
#include "platform/twips.h"

#include "core/failure.h"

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

constexpr double kLargestMeasure = 1.0e6;

enum class Sign { NonNegative, Any };

int checkedPixels(double twips, Sign sign, double twipsPerPixel)
{
    if (!std::isfinite(twips) || std::fabs(twips) > kLargestMeasure || (sign == Sign::NonNegative && twips < 0))
        fail(err::InvalidPropertyValue);
    // Rounds halves away from zero: at 96 DPI (15 twips per pixel), 1440 twips gives 96 pixels,
    // 7.5 gives 1, and -7.5 gives -1.
    return int(std::lround(twips / twipsPerPixel));
}

} // namespace

double twipsPerPixelX() { return kTwipsPerInch / logicalDpi(true); }
double twipsPerPixelY() { return kTwipsPerInch / logicalDpi(false); }

int twipsToPixelsX(double twips) { return int(std::lround(twips / twipsPerPixelX())); }
int twipsToPixelsY(double twips) { return int(std::lround(twips / twipsPerPixelY())); }
double pixelsToTwipsX(int pixels) { return pixels * twipsPerPixelX(); }
double pixelsToTwipsY(int pixels) { return pixels * twipsPerPixelY(); }
int lengthToPixelsX(double twips) { return checkedPixels(twips, Sign::NonNegative, twipsPerPixelX()); }
int lengthToPixelsY(double twips) { return checkedPixels(twips, Sign::NonNegative, twipsPerPixelY()); }
int placeToPixelsX(double twips) { return checkedPixels(twips, Sign::Any, twipsPerPixelX()); }
int placeToPixelsY(double twips) { return checkedPixels(twips, Sign::Any, twipsPerPixelY()); }

QRect twipsRect(double left, double top, double width, double height)
{
    // All four values use the unchecked conversion, so a negative width or height passes through
    // unrejected.
    return {twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height)};
}

} // namespace quelt
