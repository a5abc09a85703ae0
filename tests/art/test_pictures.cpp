/*
 * Tests the drawn pictures: each named icon at every listed size and at double scale, the stop
 * icon's colour, the arrow's contrast against button faces, and the three-lamp signal picture.
 * Pixels are sampled at logical points converted to device pixels, counted by alpha, and compared
 * through contrast ratios against kGraphicContrast.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <vector>

#include "art/pictures.h"
#include "ui/palette.h"

namespace {

using mitoran::pictures::signalLampCentre;
using mitoran::pictures::signalPicture;

// Pairs a name used in trace messages with a function that makes the icon.
struct NamedIcon {
    const char* name;
    std::function<QIcon()> make;
};

// Built once, on the first call. arrowIcon is wrapped in a lambda because it can also take a
// button colour, so it cannot be stored directly as a function with no arguments.
const std::vector<NamedIcon>& allIcons() {
    static const std::vector<NamedIcon> icons = {
        {"arrow", [] { return mitoran::pictures::arrowIcon(); }},
        {"scissors", mitoran::pictures::scissorsIcon},
        {"stop", mitoran::pictures::stopIcon},
        {"helpTour", mitoran::pictures::helpTourIcon},
        {"app", mitoran::pictures::appIcon},
    };
    return icons;
}

// Counts pixels that are fully transparent and pixels that are clearly visible.
std::pair<int, int> coverage(const QImage& image) {
    // Alpha 0 counts as clear and alpha above 200 as solid. Pixels in between count as neither, so
    // antialiased edges sway neither count.
    int clear = 0, solid = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha == 0) ++clear;
            if (alpha > 200) ++solid;
        }
    return {clear, solid};
}

// Scales the logical point by the device pixel ratio and rounds it; for example, (19.2, 32) on a
// ratio-2 pixmap reads device pixel (38, 64).
QColor pixelAt(const QPixmap& pixmap, QPointF logical) {
    const QImage image = pixmap.toImage();
    const QPoint device = (logical * pixmap.devicePixelRatio()).toPoint();
    return image.pixelColor(device);
}

TEST(Icons, EveryListedSizeIsDrawnWithRealContent) {
    for (const auto& [name, make] : allIcons()) {
        SCOPED_TRACE(name);
        const QIcon icon = make();
        ASSERT_FALSE(icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        for (int side : {16, 24, 32, 48, 64, 128, 256}) {
            SCOPED_TRACE(side);
            EXPECT_TRUE(sizes.contains(QSize(side, side)));
            const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
            ASSERT_EQ(pixmap.size(), QSize(side, side));
            // A shape on a transparent ground: neither blank nor a filled square.
            const auto [clear, solid] = coverage(pixmap.toImage());
            // Solid pixels must be more than a tenth of the area: at side 16, more than 25 of the
            // 256 pixels.
            EXPECT_GT(clear, 0);
            EXPECT_GT(solid, side * side / 10);
        }
    }
}

TEST(Icons, DoubleScalingGetsPixmapsOfTwiceTheSizeWithoutUpscaling) {
    for (const auto& [name, make] : allIcons()) {
        SCOPED_TRACE(name);
        const QIcon icon = make();
        for (int side : {16, 32, 256}) {
            const QPixmap sharp = icon.pixmap(QSize(side, side), 2.0);
            EXPECT_EQ(sharp.size(), QSize(2 * side, 2 * side));
            EXPECT_DOUBLE_EQ(sharp.devicePixelRatio(), 2.0);
            // The doubled request must be the drawing made at that size, not a blown-up copy.
            const QImage drawn = icon.pixmap(QSize(2 * side, 2 * side), 1.0).toImage();
            // The doubled pixmap is converted to the other image's format, so only the pixels are
            // compared.
            EXPECT_EQ(sharp.toImage().convertToFormat(drawn.format()), drawn);
        }
    }
}

TEST(Icons, AreDistinctPictures) {
    std::vector<QImage> images;
    // Each icon is drawn at 48 by 48 at the default scale, and every pair is compared once, with a
    // before b.
    for (const auto& icon : allIcons()) images.push_back(icon.make().pixmap(48, 48).toImage());
    for (size_t a = 0; a < images.size(); ++a)
        for (size_t b = a + 1; b < images.size(); ++b)
            EXPECT_NE(images[a], images[b]) << allIcons()[a].name << " vs " << allIcons()[b].name;
}

TEST(Icons, StopIsRedInTheMiddle) {
    // Pixel (32, 32) is the centre of the 64-pixel image.
    const QColor middle = mitoran::pictures::stopIcon().pixmap(64, 64).toImage().pixelColor(32, 32);
    EXPECT_GT(middle.red(), 180);
    EXPECT_LT(middle.green(), 90);
    EXPECT_LT(middle.blue(), 90);
}

TEST(Icons, TheArrowStandsOutFromTheFaceOfALightADarkAndAHighContrastButton) {
    // The four button faces run from light to black. The sample point lies 30% of the way across
    // and halfway down.
    for (QRgb face : {0xefefefu, 0xffffffu, 0x424245u, 0x000000u}) {
        const QColor button = QColor::fromRgb(face);
        const QPixmap arrow = mitoran::pictures::arrowIcon(button).pixmap(QSize(64, 64), 1.0);
        const QColor body = pixelAt(arrow, QPointF(64 * 0.3, 32));  // the shaft's middle
        // The style's gradient runs lighter and darker than the face's own colour.
        for (const QColor& shade : {button, button.lighter(150), button.darker(115)})
            EXPECT_GE(mitoran::contrastRatio(body, shade), mitoran::kGraphicContrast)
                << button.name().toStdString();
    }
}

TEST(Signal, TheHousingFollowsThePaletteAndALitLampStandsOutFromTheUnlitOnes) {
    QPalette dark;
    dark.setColor(QPalette::Button, QColor(0x42, 0x42, 0x45));
    dark.setColor(QPalette::WindowText, Qt::white);
    for (int lamp = 1; lamp <= 3; ++lamp) {
        const QPixmap picture = signalPicture(lamp, 96, dark);
        // Between the lamps: the housing in the button's colour.
        const QPointF between = (signalLampCentre(1, 96) + signalLampCentre(2, 96)) / 2;
        EXPECT_EQ(pixelAt(picture, between), QColor(0x42, 0x42, 0x45));
        const QColor lit = pixelAt(picture, signalLampCentre(lamp, 96));
        // The lit lamp is compared with lamp 1, or with lamp 2 when lamp 1 is the lit one.
        const QColor unlit = pixelAt(picture, signalLampCentre(lamp == 1 ? 2 : 1, 96));
        EXPECT_GE(mitoran::contrastRatio(lit, unlit), mitoran::kGraphicContrast) << lamp;
    }
}

TEST(Signal, OnlyTheChosenLampIsLitInItsColour) {
    for (int lamp = 1; lamp <= 3; ++lamp) {
        SCOPED_TRACE(lamp);
        const QPixmap picture = signalPicture(lamp, 96);
        ASSERT_FALSE(picture.isNull());
        // With no palette given, the picture's logical size is still signalSize(96).
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), mitoran::pictures::signalSize(96));
        const QColor lit = pixelAt(picture, signalLampCentre(lamp, 96));
        switch (lamp) {
            case 1:  // red
                EXPECT_GT(lit.red(), 200);
                EXPECT_LT(lit.green(), 100);
                EXPECT_LT(lit.blue(), 100);
                break;
            case 2:  // yellow: red and green strong, blue weak
                EXPECT_GT(lit.red(), 200);
                EXPECT_GT(lit.green(), 160);
                EXPECT_LT(lit.blue(), 100);
                break;
            case 3:  // green
                EXPECT_GT(lit.green(), 160);
                EXPECT_GT(lit.green(), lit.red() + 80);
                EXPECT_GT(lit.green(), lit.blue() + 40);
                break;
        }
        for (int other = 1; other <= 3; ++other) {
            if (other == lamp) continue;
            const QColor dim = pixelAt(picture, signalLampCentre(other, 96));
            // Unlit lamps must be grey, with channels within 16 of each other, and darker than the
            // lit lamp.
            EXPECT_LT(std::abs(dim.red() - dim.green()), 16) << "lamp " << other;
            EXPECT_LT(std::abs(dim.green() - dim.blue()), 16) << "lamp " << other;
            EXPECT_LT(dim.value(), lit.value()) << "lamp " << other;
        }
    }
}

TEST(Signal, ThreePicturesDifferAndLampsDoNotOverlap) {
    const QImage red = signalPicture(1).toImage();
    const QImage yellow = signalPicture(2).toImage();
    const QImage green = signalPicture(3).toImage();
    EXPECT_NE(red, yellow);
    EXPECT_NE(yellow, green);
    EXPECT_NE(red, green);
    for (int lamp = 1; lamp <= 3; ++lamp) {
        // Each centre must lie inside the picture. Neighbouring centres must also be more than 48
        // apart across the picture at height 96.
        const QPointF centre = signalLampCentre(lamp, 96);
        EXPECT_TRUE(QRectF(QPointF(0, 0), mitoran::pictures::signalSize(96)).contains(centre));
    }
    EXPECT_GT(std::abs(signalLampCentre(1, 96).x() - signalLampCentre(2, 96).x()), 48);
    EXPECT_GT(std::abs(signalLampCentre(2, 96).x() - signalLampCentre(3, 96).x()), 48);
}

TEST(Signal, FollowsTheRequestedHeightAndRefusesNonsense) {
    for (int height : {24, 48, 200}) {
        const QPixmap picture = signalPicture(2, height);
        // The logical height, once rounded, must equal the requested height.
        EXPECT_EQ(qRound(picture.deviceIndependentSize().height()), height);
        const QColor lit = pixelAt(picture, signalLampCentre(2, height));
        EXPECT_GT(lit.red(), 200) << height;
        EXPECT_LT(lit.blue(), 100) << height;
    }
    // A height of zero or below gives a null pixmap.
    EXPECT_TRUE(signalPicture(1, 0).isNull());
    EXPECT_TRUE(signalPicture(1, -5).isNull());
    // No lamp lit: every lamp stays grey.
    const QPixmap dark = signalPicture(0);
    for (int lamp = 1; lamp <= 3; ++lamp) {
        const QColor c = pixelAt(dark, signalLampCentre(lamp, 96));
        // Grey here means that red and blue are within 16 of each other.
        EXPECT_LT(std::abs(c.red() - c.blue()), 16);
    }
}

}  // namespace
