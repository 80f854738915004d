#pragma once

#include <QImage>

// The program's pictures, read from its resources on first use and kept for the run.
namespace Pictures {
const QImage& formula1();
const QImage& Splash();
// How many times a picture file was read; a second use reads nothing.
int reads();
} // namespace Pictures
