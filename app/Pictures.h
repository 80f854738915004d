// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures, read once from the resources.
#pragma once

#include <QImage>

// The program's pictures, read from its resources on first use and kept for the run. On a
// scaled screen the twice-as-fine version is read, so that they stay sharp; either way a
// picture's device-independent size is that of the design.
namespace Pictures {
const QImage& formula1();
const QImage& Splash();
// How many times a picture file was read; a second use reads nothing.
int reads();
} // namespace Pictures
