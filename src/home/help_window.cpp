/*
 * Rewrites the style sheet inside a help page to the window's palette before showing it, and keeps
 * at most one help window per owner and help file. displayTopic either reuses a window from a
 * static list of guarded pointers or builds one. The constructor loads the page from the
 * resources, and every HTML resource is passed through inColours on its way in. A palette change
 * reloads the page and keeps the scroll position. closeAll and openCount walk the same list, which
 * drops deleted windows each time it is fetched.
 */
#include "home/help_window.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QUrl>
#include <vector>

#include "ui/palette.h"
#include "ui/window_services.h"

namespace mitoran {
namespace {

// Each access first drops the entries whose window is already gone, whether closed with
// WA_DeleteOnClose or deleted with its owner. The loops below can then use the entries they get.
std::vector<QPointer<HelpWindow>>& openWindows() {
    static std::vector<QPointer<HelpWindow>> windows;
    std::erase_if(windows, [](const QPointer<HelpWindow>& w) { return w.isNull(); });
    return windows;
}

QString css(const QColor& c) { return c.name(QColor::HexRgb); }

// A background lighter than this is a tint of the page (a table head, a note, the contents);
// anything darker is a band of colour chosen for itself.
constexpr double kTintLightness = 0.7;

double lightness(const QColor& c) { return c.toHsl().lightnessF(); }

// One rule of the page's style sheet in the palette's colours.
QString recolourRule(const QString& selector, QString body, const QPalette& pal) {
    const QColor base = pal.color(QPalette::Base), field = pal.color(QPalette::AlternateBase);
    static const QRegularExpression backgroundDecl(
        QStringLiteral("background-color:\\s*(#[0-9a-fA-F]{6})"));
    static const QRegularExpression colourDecl(
        QStringLiteral("(^|[;\\s])color:\\s*(#[0-9a-fA-F]{6})"));
    QColor background = base;
    bool band = false;
    if (const auto m = backgroundDecl.match(body); m.hasMatch()) {
        const QColor own(m.captured(1));
        // A band needs HSL lightness under 0.7. For example, #336699 has lightness
        // (0x99+0x33)/2/255 = 0.4 and keeps its colour, while #f0f0f0 has 0.94 and becomes Base in
        // the body rule and AlternateBase in any other rule.
        band = lightness(own) < kTintLightness;
        background = band ? own : selector.trimmed() == QStringLiteral("body") ? base : field;
        // Each declaration kind is rewritten only at its first match in the rule. The edits are
        // made on the body in turn, so every later search sees the text already rewritten.
        body.replace(m.capturedStart(1), m.capturedLength(1), css(background));
    }
    static const QRegularExpression borderDecl(
        QStringLiteral("border-color:\\s*(#[0-9a-fA-F]{6})"));
    if (const auto m = borderDecl.match(body); m.hasMatch())
        body.replace(m.capturedStart(1), m.capturedLength(1),
                     css(readableOn(QColor(m.captured(1)), base, kGraphicContrast)));
    // The required start of text, semicolon or space before "color:" keeps this from matching
    // inside background-color or border-color. Text on a band is replaced only when its contrast
    // ratio falls short; elsewhere it always passes through readableOn against its background.
    if (const auto m = colourDecl.match(body); m.hasMatch()) {
        const QColor own(m.captured(2));
        QColor shown =
            selector.trimmed() == QStringLiteral("body") ? pal.color(QPalette::Text) : own;
        if (band) {
            if (contrastRatio(shown, background) < kTextContrast) shown = textOn(background);
        } else {
            shown = readableOn(shown, background, kTextContrast);
        }
        body.replace(m.capturedStart(2), m.capturedLength(2), css(shown));
    }
    return selector + QLatin1Char('{') + body + QLatin1Char('}');
}

}  // namespace

QString HelpWindow::inColours(const QString& html, const QPalette& palette) {
    // If there is no "<style", start is -1. If its '>' is missing, indexOf gives -1 and start
    // becomes 0. Either case, or a missing "</style>", returns the page unchanged.
    const qsizetype open = html.indexOf(QStringLiteral("<style"));
    const qsizetype start = open < 0 ? -1 : html.indexOf(QLatin1Char('>'), open) + 1;
    const qsizetype end = start <= 0 ? -1 : html.indexOf(QStringLiteral("</style>"), start);
    if (end < 0) return html;
    QString sheet;
    // The sheet is rebuilt only from the matched selector{body} pairs, so text between rules that
    // no match covers is not carried over.
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    for (auto it = rule.globalMatch(html.mid(start, end - start)); it.hasNext();) {
        const auto m = it.next();
        sheet += recolourRule(m.captured(1), m.captured(2), palette);
    }
    // Links take the desktop's link colour, which is made for its fields, not for the page's.
    const QColor base = palette.color(QPalette::Base);
    const QColor field = palette.color(QPalette::AlternateBase);
    // The link colour is checked against both Base and AlternateBase, in that order.
    QColor link = readableOn(palette.color(QPalette::Link), base, kTextContrast);
    link = readableOn(link, field, kTextContrast);
    sheet += QStringLiteral("\na { color: %1; }\n").arg(css(link));
    // This is the head up to the end of the opening style tag, then the new sheet, then everything
    // from "</style>" onward.
    QString page = html.left(start) + sheet + html.mid(end);
    // Small coloured marks in the text (the bar colours) stand out from the page as shapes.
    static const QRegularExpression mark(QStringLiteral("<font color=\"(#[0-9a-fA-F]{6})\""));
    // Both the match and the replacement are seven-character #rrggbb colours, so the page keeps
    // its length and capturedEnd stays a valid place to resume the search.
    for (qsizetype from = 0;;) {
        const auto m = mark.match(page, from);
        if (!m.hasMatch()) break;
        page.replace(m.capturedStart(1), m.capturedLength(1),
                     css(readableOn(QColor(m.captured(1)), base, kGraphicContrast)));
        from = m.capturedEnd(0);
    }
    return page;
}

QVariant HelpWindow::loadResource(int type, const QUrl& name) {
    QVariant data = QTextBrowser::loadResource(type, name);
    // Non-HTML resources, and loads that failed, are returned untouched. HTML may arrive as a
    // string or as bytes, and bytes are decoded as UTF-8.
    if (type != QTextDocument::HtmlResource || !data.isValid()) return data;
    const QString html = data.typeId() == QMetaType::QString
                             ? data.toString()
                             : QString::fromUtf8(data.toByteArray());
    return inColours(html, palette());
}

void HelpWindow::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    // A desktop that turns dark while the help is open: the page is laid out again in its colours.
    if (event->type() == QEvent::PaletteChange && !source().isEmpty()) {
        const int at = verticalScrollBar()->value();
        reload();
        verticalScrollBar()->setValue(at);
    }
}

QString HelpWindow::documentFor(const QString& helpFile) {
    // Only the directory and the last suffix are dropped: "dir/a.b.chm" gives ":/help/a.b.html".
    return QStringLiteral(":/help/") + QFileInfo(helpFile).completeBaseName() +
           QStringLiteral(".html");
}

HelpWindow::HelpWindow(QWidget* owner, const QString& helpFile)
    : QTextBrowser(owner), helpFile_(helpFile) {
    // A window of its own that still dies with its owner.
    setWindowFlag(Qt::Window, true);
    setAttribute(Qt::WA_DeleteOnClose, true);
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("ミトラン ヘルプ"));
    setOpenExternalLinks(true);
    resize(720, 600);
    const QString document = documentFor(helpFile);
    if (QFile::exists(document)) {
        // "qrc" + ":/help/x.html" gives the URL "qrc:/help/x.html".
        setSource(QUrl(QStringLiteral("qrc") + document));
    } else {
        setPlainText(QStringLiteral("ヘルプファイル ") + helpFile +
                     QStringLiteral(" が見つかりません。"));
    }
}

HelpWindow* HelpWindow::displayTopic(QWidget* owner, const QString& helpFile) {
    for (const QPointer<HelpWindow>& w : openWindows()) {
        // A window is reused only when both its owner and its help file match. home() returns it
        // to the first page it showed.
        if (w->parentWidget() == owner && w->helpFile_ == helpFile) {
            w->home();
            services().showWindow(w);
            return w;
        }
    }
    auto* window = new HelpWindow(owner, helpFile);
    openWindows().push_back(window);
    services().showWindow(window);
    return window;
}

void HelpWindow::closeAll() {
    // Copied first: closing deletes, which would change the list under the loop.
    const std::vector<QPointer<HelpWindow>> windows = openWindows();
    for (const QPointer<HelpWindow>& w : windows)
        if (w) w->close();
}

int HelpWindow::openCount() {
    int count = 0;
    // Hidden windows that still exist are not counted.
    for (const QPointer<HelpWindow>& w : openWindows())
        if (w->isVisible()) ++count;
    return count;
}

}  // namespace mitoran
