/*
 * Colours for the screens: a fixed 16-entry palette, plus contrast arithmetic that compares two
 * colours by relative luminance. When a colour is too faint on a background, a bisection search
 * finds the smallest mix towards black or white that reaches the asked ratio.
 */
#include "ui/palette.h"

#include <array>
#include <cmath>

namespace mitoran {

QColor paletteColour(int index) {
    // Out-of-range indices wrap rather than fail: -1 gives entry 15 and 17 gives entry 1.
    static constexpr std::array<QRgb, 16> colours = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    // Only the low four bits select a colour, as in the 16-colour palette the screens were made
    // for.
    return QColor::fromRgb(colours[static_cast<unsigned>(index) & 15u]);
}

namespace {

// Undoes the sRGB gamma of one 0..255 channel, giving 0 for 0 and 1 for 255.
double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

QColor mix(const QColor& from, const QColor& to, double t) {
    const QColor a = from.toRgb(), b = to.toRgb();
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

// The least mix of `colour` towards `end` that reaches `ratio` on `background`, if any does.
std::pair<bool, double> shadeNeeded(const QColor& colour, const QColor& end,
                                    const QColor& background, double ratio) {
    // If the end colour itself falls short of the ratio, no mix is tried.
    if (contrastRatio(end, background) < ratio) return {false, 1.0};
    double lo = 0, hi = 1;  // contrast grows along the way once it passes the background
    // Twelve halvings narrow t to 1/4096. hi always passes, since it starts at the end colour
    // checked above, so the returned mix meets the ratio.
    for (int step = 0; step < 12; ++step) {
        const double t = (lo + hi) / 2;
        (contrastRatio(mix(colour, end, t), background) >= ratio ? hi : lo) = t;
    }
    return {true, hi};
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The weights in luminance sum to 1, so white has luminance 1 and black 0, giving (1 + 0.05) /
    // (0 + 0.05) = 21 for black against white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& background, double ratio) {
    if (contrastRatio(colour, background) >= ratio) return colour;
    const auto [darkens, dark] = shadeNeeded(colour, Qt::black, background, ratio);
    const auto [lightens, light] = shadeNeeded(colour, Qt::white, background, ratio);
    // Ties go to darkening.
    if (darkens && (!lightens || dark <= light)) return mix(colour, Qt::black, dark);
    if (lightens) return mix(colour, Qt::white, light);
    // Neither end reaches the ratio here, as when the ratio exceeds what black or white gives on a
    // mid grey; textOn then picks the better of the two.
    return textOn(background);
}

QColor textOn(const QColor& background) {
    return contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background)
               ? QColor(Qt::black)
               : QColor(Qt::white);
}

}  // namespace mitoran
