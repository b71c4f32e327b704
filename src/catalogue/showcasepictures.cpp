/*
 * Decodes the showcase background and the ten product pictures from resources into RGB32 images.
 * The decoding runs either on a task started early or on the spot when no task was started. A
 * single function-local future holds the pending task. Taking the pictures consumes that future,
 * so a later take decodes afresh.
 */
#include "catalogue/showcasepictures.h"

#include <future>

namespace quelt {

namespace {

// The product pictures by picture index.
const char *const kProductFiles[10] = {
    "vendrake_database", "vendrake_professional", "vendrake_server", "squeezel", "fetchwick",
    "creepling",         "postwing",              "roamlet",         "cardwhist", "sketchet",
};

QImage decode(const QString &path)
{
    // Converted here, so that making a pixmap of it on screen copies nothing.
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

ShowcasePictures decodeAll()
{
    ShowcasePictures pictures;
    pictures.background = decode(QStringLiteral(":/pictures/showcase_background.png"));
    for (int i = 0; i < 10; ++i)
        pictures.products[i] = decode(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(kProductFiles[i])));
    return pictures;
}

std::future<ShowcasePictures> &preload()
{
    static std::future<ShowcasePictures> pending;
    return pending;
}

} // namespace

void preloadShowcasePictures()
{
    // A task starts only when none is pending, so a second call before the take does nothing.
    if (!preload().valid())
        preload() = std::async(std::launch::async, decodeAll);
}

ShowcasePictures takeShowcasePictures()
{
    if (preload().valid())
        return preload().get();
    return decodeAll();
}

} // namespace quelt
