/*
 * Shows one training item's history in a top-level window: summary labels, a four-column list and
 * a chart, for one of four series chosen by exclusive buttons. The item is chosen both by the
 * scroll bar, whose values start at 1, and by the combo box, whose indexes start at 0. SwitchItem
 * brings the combo box into line, sets CurrentItem, reloads the history into Analysis through
 * LoadHistoryDetail and redraws the chosen series. Form_Load fills the controls and then shows the
 * window. The close button, the Esc key and closing the window all emit closeWanted. followRename
 * and followItems keep the same item shown when the item list changes.
 */
#include "history/frmGraph.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "data/data_files.h"
#include "data/data_folder.h"
#include "state/pctm.h"
#include "ui/keyboard.h"
#include "ui/label_width.h"
#include "ui/qt_text.h"
#include "ui/window_services.h"
#include "ui_frmGraph.h"

namespace mitoran {
namespace {

const char* const kCrLf = "\r\n";

// Each entry is followed by CR LF, and by a second CR LF when blankAfter is set, e.g.
// "line1\r\n\r\nline2\r\n".
std::string screenHelpText() {
    // An entry ending in a blank line is followed by an empty line in the box.
    struct Line {
        const char* text;
        bool blankAfter;
    };
    static const Line lines[] = {
        {"これはトレーニング開始日から現在までの状況を参照できる機能です。", true},
        {"開始日や経過日数、セット数や回数など様々な情報を表示しています。", false},
        {"また各セットの回数を棒グラフで、累計を線グラフで表示します。", true},
        {"表示されているリストとグラフはボタンで切り替えることができます。", false},
        {"リストの任意の列でダブルクリックすると昇順と降順に並び替えて表示することが可能です。",
         true},
        {"下段にあるスクロールバーかコンボＢＯＸで表示するトレーニングの項目を切り替えることができ"
         "ます。",
         true},
        {"メイン画面に戻るにはＥＳＣキーを押すか、右上の×ボタンを押してください。", true},
    };
    std::string text;
    for (const Line& line : lines) {
        text += line.text;
        text += kCrLf;
        if (line.blankAfter) text += kCrLf;
    }
    return text;
}

}  // namespace

frmGraph::frmGraph(SortToggles& listSort, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmGraph>()),
      ListSort(listSort) {
    ui->setupUi(this);

    // The button ids 1 to 4 match the Option numbers; because the group is exclusive, at most one
    // mode is checked.
    modes_ = new QButtonGroup(this);
    modes_->setExclusive(true);
    modes_->addButton(ui->Option1, 1);
    modes_->addButton(ui->Option2, 2);
    modes_->addButton(ui->Option3, 3);
    modes_->addButton(ui->Option4, 4);
    tabToCheckedButton(modes_);

    // The column count is set before the two calls below, because fitListToTenRows adds up
    // columnWidth over every column.
    ui->msgList->setColumnCount(4);
    ui->msgList->setFixedColumns(1);
    SetUpHistoryList();
    fitListToTenRows();

    QFont big = ui->lblSet->font();
    big.setFamilies({QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAexMincho"),
                     QStringLiteral("IPAMincho"), QStringLiteral("serif")});
    big.setStyleHint(QFont::Serif);
    big.setPointSize(22);
    ui->lblSet->setFont(big);
    ui->lblTotal->setFont(big);

    // Each label gets the widest text it is expected to show. The date labels also cover the
    // no-data text, and the day counts cover five digits.
    const QString noData = QString::fromUtf8(noDataSummary().stDate);
    for (QLabel* date : {ui->lblStDate, ui->lblEdDate})
        reserveWidth(date, {QStringLiteral("0000/00/00"), noData});
    for (QLabel* days : {ui->lblDate_Sa, ui->lblJisshibi, ui->lblMiJisshibi})
        reserveWidth(days, {QStringLiteral("00000")});
    for (QLabel* figure : {ui->lblSet, ui->lblTotal})
        reserveWidth(figure, {QStringLiteral("0000000")});
    for (QLabel* figure : {ui->lblSetMax, ui->lblSetMin, ui->lblDayMax, ui->lblDayMin})
        reserveWidth(figure, {QStringLiteral("00000")});
    for (QLabel* average : {ui->lblSetAvg, ui->lblDayAvg})
        reserveWidth(average, {QStringLiteral("00000.00")});

    // Items are numbered from 1, so scroll bar value v stands for combo box index v − 1.
    ui->hsbData->setMinimum(1);
    // Without tracking a drag of the thumb changes the value only when it is released.
    ui->hsbData->setTracking(false);

    connect(ui->cmdModori, &QPushButton::clicked, this, &frmGraph::cmdModori_Click);
    connect(ui->cboKoumoku, &QComboBox::activated, this, &frmGraph::cboKoumoku_Click);
    connect(ui->hsbData, &QScrollBar::valueChanged, this, &frmGraph::hsbData_Change);
    connect(ui->Option1, &QPushButton::clicked, this, &frmGraph::Option1_Click);
    connect(ui->Option2, &QPushButton::clicked, this, &frmGraph::Option2_Click);
    connect(ui->Option3, &QPushButton::clicked, this, &frmGraph::Option3_Click);
    connect(ui->Option4, &QPushButton::clicked, this, &frmGraph::Option4_Click);
    connect(ui->msgList, &GridView::dblClick, this, &frmGraph::msgList_DblClick);
    ui->msgList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->msgList, &QWidget::customContextMenuRequested, this, &frmGraph::showSortMenu);

    // Esc must close the screen whatever control has the focus, so key presses are looked at
    // before any control of this window gets them.
    qApp->installEventFilter(this);

    // The window cannot be resized; it is its size hint, enlarged to at least 792 × 565.
    setFixedSize(sizeHint().expandedTo(QSize(792, 565)));
}

frmGraph::~frmGraph() = default;

// setChecked does not emit clicked, so Option1_Click is called directly to fill the list and chart
// with the per-set series. The scroll bar maximum is at least 1, even when there are no items.
void frmGraph::Form_Load() {
    ui->hsbData->setMaximum(std::max<int>(1, PCTM.ItemCount()));
    LoadHistoryDetail();
    ui->Option1->setChecked(true);
    Option1_Click();

    ui->cboKoumoku->clear();
    for (int i = 1; i <= PCTM.ItemCount(); ++i) ui->cboKoumoku->addItem(qs(PCTM.ItemNames(i)));
    if (ui->cboKoumoku->count() > 0) ui->cboKoumoku->setCurrentIndex(0);

    // The QPointer becomes null if the window is deleted while events are processed.
    QPointer<frmGraph> self(this);
    services().showWindow(this);
    services().processEvents();
    // The user may have closed the screen while events were processed.
    if (!self || !isVisible()) return;

    ShowHelpTourMessage(screenHelpText());
}

void frmGraph::fitListToTenRows() {
    // The header and nine data rows in view, and room for the vertical scroll bar beside the
    // columns, so that a long list never needs a horizontal one as well.
    GridView* list = ui->msgList;
    // The width is both frames plus the vertical scroll bar plus every column; the height is both
    // frames, the header and nine rows.
    int width = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < list->columnCount(); ++c) width += list->columnWidth(c);
    const int height = 2 * list->frameWidth() + list->horizontalHeader()->sizeHint().height() +
                       9 * list->verticalHeader()->defaultSectionSize();
    list->setMinimumSize(0, 0);
    list->setFixedSize(width, height);
}

// shownName_ is set even when the item does not exist. On a read error, or whenever loaded.ok() is
// false, `records` stays empty, so the analysis below finds no sets and the no-data summary is
// shown.
void frmGraph::LoadHistoryDetail() {
    HistoryRecords records;
    const int item = CurrentItem;
    shownName_ = PCTM.ItemNames(item);
    if (PCTM.hasItem(item)) {
        Loaded<HistoryRecord> loaded = readHistory(PCTM.ItemNames(item));
        if (loaded.status == ReadStatus::Error) {
            services().messageBox(qs("「" + PCTM.ItemNames(item) +
                                     "」の履歴ファイルを読み込めませんでした。\n" + loaded.reason),
                                  QStringLiteral("筋トレ実績詳細"), MsgIcon::Exclamation);
        }
        // The file is left as it is; the user is told why the figures may look short.
        if (auto notice = unreadableLinesNotice(historyFileName(PCTM.ItemNames(item)),
                                                loaded.skipped, loaded.skippedLines))
            services().messageBox(qs(*notice), QStringLiteral("筋トレ実績詳細"),
                                  MsgIcon::Exclamation);
        if (loaded.ok()) records = std::move(loaded.records);
    }
    Analysis = analyseHistory(records, services().now().date).analysis;

    // A history with no sets shows the no-data texts instead of figures.
    if (Analysis.SetTotal <= 0) {
        ShowNoData();
        return;
    }
    showSummary(summariseHistory(Analysis));
}

void frmGraph::ShowNoData() { showSummary(noDataSummary()); }

void frmGraph::showSummary(const HistorySummary& s) {
    ui->lblStDate->setText(qs(s.stDate));
    ui->lblEdDate->setText(qs(s.edDate));
    ui->lblDate_Sa->setText(qs(s.dateSa));
    ui->lblJisshibi->setText(qs(s.jisshibi));
    ui->lblMiJisshibi->setText(qs(s.miJisshibi));
    ui->lblSet->setText(qs(s.set));
    ui->lblTotal->setText(qs(s.total));
    ui->lblSetMax->setText(qs(s.setMax));
    ui->lblSetMin->setText(qs(s.setMin));
    ui->lblSetAvg->setText(qs(s.setAvg));
    ui->lblDayMax->setText(qs(s.dayMax));
    ui->lblDayMin->setText(qs(s.dayMin));
    ui->lblDayAvg->setText(qs(s.dayAvg));
}

// Combo box index 0 selects scroll bar value 1. setValue emits valueChanged only when the value
// changes, so choosing the item already shown reloads nothing.
void frmGraph::cboKoumoku_Click(int index) { ui->hsbData->setValue(index + 1); }

void frmGraph::hsbData_Change() {
    // While the thumb is held down, no reload is done; with tracking off, the change arrives on
    // release.
    if (ui->hsbData->isSliderDown()) return;
    SwitchItem();
}

void frmGraph::SwitchItem() {
    const int v = ui->hsbData->value();
    // The range check keeps the combo box index valid when it is empty or shorter than the scroll
    // bar range. With no items the maximum is still 1, so v = 1 would be out of range.
    if (v >= 1 && v <= ui->cboKoumoku->count()) ui->cboKoumoku->setCurrentIndex(v - 1);
    CurrentItem = static_cast<std::int16_t>(v);
    LoadHistoryDetail();
    showSelectedView();
}

// Looks up the shown item by name in the new list and falls back to item 1. For example, if the
// shown item moved from position 3 to 2, the bar is set to 2. Signals are blocked while both
// controls are refilled, so clear, setMaximum and setValue trigger no reloads; one explicit
// SwitchItem follows.
void frmGraph::followItems() {
    int item = 1;
    for (int i = 1; i <= PCTM.ItemCount(); ++i)
        if (PCTM.ItemNames(i) == shownName_) {
            item = i;
            break;
        }
    const int items = std::max<int>(1, PCTM.ItemCount());
    {
        const QSignalBlocker blockBar(ui->hsbData);
        const QSignalBlocker blockCombo(ui->cboKoumoku);
        ui->cboKoumoku->clear();
        for (int i = 1; i <= PCTM.ItemCount(); ++i) ui->cboKoumoku->addItem(qs(PCTM.ItemNames(i)));
        ui->hsbData->setMaximum(items);
        ui->hsbData->setValue(std::min(item, items));
    }
    SwitchItem();
}

void frmGraph::followRename(const QString& oldName, const QString& newName) {
    // Only the name is updated, so a later followItems can find the renamed item.
    if (qs(shownName_) == oldName) shownName_ = utf8(newName);
}

// If no mode button is checked, the view is left as it is.
void frmGraph::showSelectedView() {
    const HistoryAnalysis& a = Analysis;
    if (ui->Option1->isChecked())
        ShowSeriesView(a.SetSeries);
    else if (ui->Option2->isChecked())
        ShowSeriesView(a.DoneDaySeries);
    else if (ui->Option3->isChecked())
        ShowSeriesView(a.AllDaySeries);
    else if (ui->Option4->isChecked())
        ShowSeriesView(a.SetCountSeries);
}

// Leaves only the header row. Each heading's width is at least the given twips, widened where the
// sample text needs more. The sort label is reset because every refill starts from this call.
void frmGraph::SetUpHistoryList() {
    GridView* list = ui->msgList;
    list->clear();
    list->setFontSize(10);
    list->setHeaderFontSize(10);
    list->setRows(1);
    const auto atLeast = [list](int twips, const char* widest) {
        return list->twipsFitting(twips, QString::fromUtf8(widest));
    };
    list->setHeadings({{"№", atLeast(600, "00000")},
                       {"日付", atLeast(1340, "00年00月00日")},
                       {"回数", atLeast(600, "00000")},
                       {"累計", atLeast(790, "0000000")}});
    ui->lblSort->setText(QStringLiteral("日付 昇順"));
}

// Row 0 is the header, so data row i comes from rows[i − 1]. Chart series 1 gets the running
// totals and series 2 the counts.
void frmGraph::ShowSeriesView(const Series& s) {
    SetUpHistoryList();
    const std::vector<SeriesRow> rows = seriesRows(s);
    const int n = static_cast<int>(rows.size());
    ChartView* chart = ui->MSChart1;
    GridView* list = ui->msgList;
    chart->setCategoryCount(n);
    list->setRows(n + 1);
    for (int i = 1; i <= n; ++i) {
        const SeriesRow& row = rows[i - 1];
        chart->setValue(1, i, static_cast<double>(row.totalValue));
        chart->setValue(2, i, static_cast<double>(row.countValue));
        list->setText(i, kColNumber, qs(row.number));
        list->setText(i, kColDate, qs(row.date));
        list->setText(i, kColCount, qs(row.count));
        list->setText(i, kColTotal, qs(row.total));
    }
    chart->redraw();
    // With more than ten rows, the list scrolls to the last row so the newest entry is in view.
    if (list->rows() > 10) list->setFirstVisibleRow(list->rows() - 1);
}

void frmGraph::showModeHelp(const char* line1, const char* line2) {
    ShowHelpTourMessage(std::string(line1) + kCrLf + kCrLf + line2 + kCrLf);
}

// Unlike the other three modes, the per-set view shows no help message.
void frmGraph::Option1_Click() { ShowSeriesView(Analysis.SetSeries); }

void frmGraph::Option2_Click() {
    ShowSeriesView(Analysis.DoneDaySeries);
    showModeHelp(
        "「日ごとデータ（実施）ボタン」を押すと、日付毎にまとめたデータとして表示されます。",
        "なお、実施した日だけを表示します。");
}

void frmGraph::Option3_Click() {
    ShowSeriesView(Analysis.AllDaySeries);
    showModeHelp(
        "「日ごとデータ（全日）ボタン」を押すと、日付毎にまとめたデータとして表示されます。",
        "なお、実施しなかった日も含めて全てのデータを表示します。");
}

void frmGraph::Option4_Click() {
    ShowSeriesView(Analysis.SetCountSeries);
    showModeHelp("「セット数データボタン」を押すと、１日に行ったセット回数のデータになります。",
                 "実施した日だけを表示しています。");
}

// nextSort chooses the key and direction from the clicked column and the shared ListSort toggles.
// If it gives nothing, the rows stay as they are, but the list still scrolls back to the first
// data row.
void frmGraph::msgList_DblClick() {
    GridView* list = ui->msgList;
    if (auto step = nextSort(list->currentCol(), ListSort)) {
        list->sortRows(step->keyColumn, step->descending);
        ui->lblSort->setText(qs(step->label));
    }
    list->setFirstVisibleRow(1);
}

void frmGraph::showSortMenu(const QPoint& pos) {
    GridView* list = ui->msgList;
    // Opened from the keyboard the menu stands at the current cell, which a right click has
    // moved under the pointer anyway.
    const QModelIndex cell = list->currentIndex();
    const QPoint at = cell.isValid() ? list->visualRect(cell).center() : pos;
    // The row passed on is cell.row() + 1, or 0 when no cell is current. Each action hands that
    // row and its column to activateCell. The menu deletes itself when it closes.
    const int row = cell.isValid() ? cell.row() + 1 : 0;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("sortMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [col, text] :
         {std::pair{kColDate, "日付で並び替え"}, std::pair{kColCount, "回数で並び替え"},
          std::pair{kColTotal, "累計で並び替え"}}) {
        const int column = col;
        menu->addAction(QString::fromUtf8(text), this,
                        [list, row, column] { list->activateCell(row, column); });
    }
    menu->popup(list->viewport()->mapToGlobal(at));
}

void frmGraph::cmdModori_Click() { emit closeWanted(); }

// The filter is installed on the whole application. It acts only while this window is visible, and
// only on key presses aimed at a widget inside it. Esc is consumed so that no control also handles
// it.
bool frmGraph::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isVisible()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            emit closeWanted();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The close is accepted after closeWanted has been emitted.
void frmGraph::closeEvent(QCloseEvent* event) {
    emit closeWanted();
    event->accept();
}

}  // namespace mitoran
