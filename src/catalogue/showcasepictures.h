#pragma once

#include <QImage>
#include <array>

namespace quelt {

// The showcase's artwork, decoded and in the screen's pixel format.
struct ShowcasePictures {
    QImage background;
    std::array<QImage, 10> products; // by picture index
};

// Starts decoding the showcase's pictures on a thread of their own, so that the
// frame is built meanwhile; call it once, early in start-up.
void preloadShowcasePictures();

// The pictures: those decoded by the preload (waiting for it to finish), or, without
// one, decoded now.
ShowcasePictures takeShowcasePictures();

} // namespace quelt
