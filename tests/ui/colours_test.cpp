// Colours under the desktop's schemes: shading a colour until it reads, the text partner of a
// fixed face, and the views that follow a palette changing while they are open.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QRegularExpression>

#include "home/help_window.h"
#include "ui/chart_view.h"
#include "ui/palette.h"

using namespace mitoran;

namespace {

// Builds a test palette from six colours. The one text colour fills WindowText, Text and
// ButtonText, so each scheme checks every text role against a single foreground.
QPalette scheme(QRgb window, QRgb text, QRgb base, QRgb alternate, QRgb button, QRgb link) {
    QPalette p;
    p.setColor(QPalette::Window, QColor::fromRgb(window));
    p.setColor(QPalette::WindowText, QColor::fromRgb(text));
    p.setColor(QPalette::Base, QColor::fromRgb(base));
    p.setColor(QPalette::AlternateBase, QColor::fromRgb(alternate));
    p.setColor(QPalette::Text, QColor::fromRgb(text));
    p.setColor(QPalette::Button, QColor::fromRgb(button));
    p.setColor(QPalette::ButtonText, QColor::fromRgb(text));
    p.setColor(QPalette::Link, QColor::fromRgb(link));
    return p;
}

// Light, dark (a desktop's "darker" scheme) and black on white.
const QPalette kSchemes[] = {
    scheme(0xefefef, 0x000000, 0xffffff, 0xf7f7f7, 0xefefef, 0x0000ff),
    scheme(0x222020, 0xffffff, 0x3d3d3d, 0x5c5b5a, 0x424245, 0x0986d3),
    scheme(0xffffff, 0x000000, 0xffffff, 0xffffff, 0xffffff, 0x0000ee),
};

// Pins contrastRatio to known points: black on white reaches the top value of 21, any colour
// against itself gives 1, and two mid-range pairs are held to two decimals.
TEST(Contrast, FollowsTheWcagFormula) {
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::red, Qt::red), 1.0);
    EXPECT_NEAR(contrastRatio(QColor(0xe0, 0x70, 0x20), Qt::white), 3.23, 0.01);
    EXPECT_NEAR(contrastRatio(QColor(0x22, 0x20, 0x20), QColor(0x2d, 0x31, 0x36)), 1.24, 0.01);
}

// Crosses sixteen palette indices with six backgrounds and both thresholds. readableOn must reach
// the asked ratio, and textOn must give a partner that reads at kTextContrast on the colour
// itself.
TEST(Contrast, AShadeReadsOnEveryBackgroundAndAReadableColourStaysItself) {
    for (int fg = 0; fg < 16; ++fg)
        for (QRgb bg : {0xffffffu, 0xefefefu, 0x222020u, 0x3d3d3du, 0x000000u, 0x808080u}) {
            const QColor background = QColor::fromRgb(bg);
            for (double ratio : {kGraphicContrast, kTextContrast}) {
                const QColor shade = readableOn(paletteColour(fg), background, ratio);
                EXPECT_GE(contrastRatio(shade, background), ratio)
                    << fg << " on " << background.name().toStdString();
                // The sameness check applies only when the palette colour already passes, so a
                // colour that had to be shaded is not expected to equal its source.
                if (contrastRatio(paletteColour(fg), background) >= ratio) {
                    EXPECT_EQ(shade, paletteColour(fg));
                }
            }
            EXPECT_GE(contrastRatio(textOn(paletteColour(fg)), paletteColour(fg)), kTextContrast);
        }
}

// Every colour the recoloured page sets against the background it sets it on.
void expectPageReads(const QString& page, const QPalette& p) {
    // The rule pattern takes a selector without braces or angle brackets, plus its declaration
    // block. The colour pattern needs a start, semicolon or space before "color:" so that
    // "background-color:" is not read as a text colour.
    static const QRegularExpression rule(QStringLiteral("([^{}<>]+)\\{([^}]*)\\}"));
    static const QRegularExpression colour(QStringLiteral("(?:^|[;\\s])color:\\s*(#[0-9a-f]{6})"));
    static const QRegularExpression ground(QStringLiteral("background-color:\\s*(#[0-9a-f]{6})"));
    // The first section keeps only what comes before the first </style>. The loop below then drops
    // everything up to "<style", so only the style sheet itself is scanned.
    const QString sheet = page.section(QStringLiteral("</style>"), 0, 0);
    int checked = 0;
    for (auto it = rule.globalMatch(sheet.section(QStringLiteral("<style"), 1)); it.hasNext();) {
        const auto m = it.next();
        const auto c = colour.match(m.captured(2));
        if (!c.hasMatch()) continue;
        const auto g = ground.match(m.captured(2));
        // A rule that sets no background of its own is taken to sit on the palette's Base colour.
        const QColor behind = g.hasMatch() ? QColor(g.captured(1)) : p.color(QPalette::Base);
        const double r = contrastRatio(QColor(c.captured(1)), behind);
        // Links stand on the page and on the tinted contents alike.
        const double also =
            m.captured(1).trimmed() == QStringLiteral("a")
                ? contrastRatio(QColor(c.captured(1)), p.color(QPalette::AlternateBase))
                : r;
        // For the a selector, the smaller of the two ratios has to pass. Every other rule is held
        // to its own single ratio.
        EXPECT_GE(std::min(r, also), kTextContrast) << m.captured(0).toStdString();
        ++checked;
    }
    // At least eight coloured rules must have been checked, so a sheet the patterns fail to parse
    // cannot pass by checking nothing.
    EXPECT_GE(checked, 8);
}

// Loads the help page from the Qt resource and recolours it for each scheme. It checks readable
// text, a Base-coloured ground, and font marks that reach the graphic threshold.
TEST(HelpPage, EveryTextReadsInEachSchemeAndTheFileKeepsItsOwnColours) {
    QFile file(QStringLiteral(":/help/ZovHelp.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    for (const QPalette& p : kSchemes) {
        SCOPED_TRACE(p.color(QPalette::Window).name().toStdString());
        const QString page = HelpWindow::inColours(html, p);
        expectPageReads(page, p);
        // The page's own ground is the desktop's, its coloured marks stand out from it as shapes,
        // and nothing but colours changes.
        EXPECT_TRUE(
            page.contains(QStringLiteral("background-color: ") + p.color(QPalette::Base).name()));
        static const QRegularExpression mark(QStringLiteral("<font color=\"(#[0-9a-fA-F]{6})\""));
        int marks = 0;
        for (auto it = mark.globalMatch(page); it.hasNext(); ++marks)
            EXPECT_GE(contrastRatio(QColor(it.next().captured(1)), p.color(QPalette::Base)),
                      kGraphicContrast);
        EXPECT_GT(marks, 0);
        QString body = page.section(QStringLiteral("</style>"), 1);
        QString original = html.section(QStringLiteral("</style>"), 1);
        // Stripping every `<font color="#...."` prefix from both bodies and comparing them shows
        // that, after the style sheet, only those colour values differ.
        EXPECT_EQ(body.remove(mark), original.remove(mark));
    }
    // A page with no style block comes back exactly as it was given.
    EXPECT_EQ(HelpWindow::inColours(QStringLiteral("<p>no style</p>"), kSchemes[1]),
              QStringLiteral("<p>no style</p>"));
}

// The chart is filled and shown before the palette is switched, so each change reaches an open
// view.
TEST(Chart, FollowsThePaletteWhenTheDesktopChangesIt) {
    ChartView chart;
    chart.setCategoryCount(3);
    for (int c = 1; c <= 3; ++c) {
        chart.setValue(1, c, c * 10);
        chart.setValue(2, c, 10);
    }
    chart.redraw();
    chart.show();
    const QPalette before = QApplication::palette();
    for (const QPalette& p : kSchemes) {
        QApplication::setPalette(p);
        // Lets the palette-change events be handled before the axis background, tick labels, grid
        // pen and first graph pen are read back.
        QApplication::processEvents();
        const QColor ground = chart.plot()->axisRect()->backgroundBrush().color();
        EXPECT_EQ(ground, p.color(QPalette::Base));
        EXPECT_EQ(chart.plot()->xAxis->tickLabelColor(), p.color(QPalette::Text));
        EXPECT_GE(contrastRatio(chart.plot()->xAxis->grid()->pen().color(), ground),
                  kGraphicContrast);
        EXPECT_GE(contrastRatio(chart.plot()->graph(0)->pen().color(), ground), kGraphicContrast);
    }
    // Restores the application palette so later tests in the same process start from the original.
    QApplication::setPalette(before);
}

}  // namespace
