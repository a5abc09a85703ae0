#pragma once
#include <QColor>

namespace mitoran {
// The 16-colour palette by index: 0 black, 1 navy, ... 12 red, 14 yellow, 15 white.
QColor paletteColour(int index);

// How far apart two colours stand for the eye, as WCAG 2 measures it: 1 (the same) to 21
// (black and white). Text needs 4.5, shapes a user must tell apart 3.
double contrastRatio(const QColor& a, const QColor& b);

constexpr double kTextContrast = 4.5;
constexpr double kGraphicContrast = 3.0;

// `colour` when it stands out from `background` by `ratio`, else the closest shade of it
// (towards black or towards white, whichever needs less) that does. A desktop's dark or
// high-contrast scheme thus keeps a picture's hue and its legibility.
QColor readableOn(const QColor& colour, const QColor& background, double ratio = kGraphicContrast);

// Black or white, whichever reads better on `background`: the text partner of a fixed colour.
QColor textOn(const QColor& background);
}  // namespace mitoran
