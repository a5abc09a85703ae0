// The history detail screen driven as a user would: opened from the registry, switched, sorted
// by double clicks and left with Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "app/screens.h"
#include "data/data_files.h"
#include "history/frmGraph.h"
#include "home/frmSettei.h"
#include "state/pctm.h"
#include "support/history_records.h"
#include "support/named_child.h"
#include "support/screen_texts.h"
#include "support/scripted_services.h"
#include "support/temp_folder.h"
#include "ui/chart_view.h"
#include "ui/grid_view.h"

using namespace mitoran;
using mitoran::testing::ScriptedServices;
using mitoran::testing::TempFolder;
using mitoran::testing::ymd;
using namespace mitoran::texts::history;

namespace {

// Each test runs against scripted services with the clock fixed at 2024-03-20 and inside its own
// temporary folder.
class HistoryScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Services are installed before resetRun, so the reset and everything after it see the
        // scripted clock and message boxes.
        services_ = &mitoran::testing::installScriptedServices();
        services_->setNow(2024, 3, 20);
        resetRun();
    }

    void TearDown() override {
        // Closing a screen only schedules its deletion. Flushing DeferredDelete destroys the
        // windows now, so the next test's open() cannot find a stale one.
        if (auto* g = screens::historyScreen()) screens::closeScreen(g);
        if (auto* h = screens::homeScreen()) screens::closeScreen(h);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetRun();
    }

    // Registers items in memory and on disk, each with an empty history file.
    void setItems(const std::vector<std::string>& names) {
        std::vector<ItemRecord> items;
        for (const auto& n : names) {
            // Each item gets an empty history file, so the screen reads a file even for items
            // given no sets. The list is stored both in PCTM and on disk, so memory and file
            // agree.
            items.push_back({n, 10, 1000});
            ASSERT_TRUE(createIfMissing(historyFileName(n)).ok);
        }
        PCTM.setItems(items);
        ASSERT_TRUE(rewriteItemList(items).ok);
    }

    void addSet(const std::string& item, int y, int m, int d, int count, int hour = 12) {
        // Each set is stamped at minute and second zero of the given hour. Tests that put two sets
        // on one day give them different hours to fix their order.
        ASSERT_TRUE(appendHistory(item, LocalDateTime{ymd(y, m, d), hour, 0, 0},
                                  static_cast<std::int16_t>(count))
                        .ok);
    }

    frmGraph* open() { return screens::openHistoryScreen(); }

    struct Set {
        int y, m, d, count, hour = 12;
    };
    // The screen opened on one registered item with these sets.
    frmGraph* openOnOneItem(const std::string& item, std::initializer_list<Set> sets) {
        setItems({item});
        for (const Set& s : sets) addSet(item, s.y, s.m, s.d, s.count, s.hour);
        return open();
    }

    template <class T>
    T* child(const char* name) {
        return mitoran::testing::expectChild<T>(screens::historyScreen(), name);
    }
    // A missing child yields an empty text, so the comparison fails instead of dereferencing null.
    QString label(const char* name) {
        auto* l = child<QLabel>(name);
        return l ? l->text() : QString();
    }
    void expectLabels(std::initializer_list<std::pair<const char*, const char*>> expected) {
        for (const auto& [name, text] : expected) EXPECT_EQ(label(name), text) << name;
    }
    // The summary figures in the order the screen shows them, after the first and last date.
    static constexpr const char* kFigures[] = {
        "lblDate_Sa", "lblJisshibi", "lblMiJisshibi", "lblSet",    "lblTotal", "lblSetMax",
        "lblSetMin",  "lblSetAvg",   "lblDayMax",     "lblDayMin", "lblDayAvg"};
    void expectSummary(const char* first, const char* last, const QStringList& figures) {
        EXPECT_EQ(label("lblStDate"), first);
        EXPECT_EQ(label("lblEdDate"), last);
        // One figure text is needed per entry of kFigures, in that order. The size assert stops a
        // short list from being indexed past its end.
        ASSERT_EQ(figures.size(), static_cast<qsizetype>(std::size(kFigures)));
        for (std::size_t i = 0; i < std::size(kFigures); ++i)
            EXPECT_EQ(label(kFigures[i]), figures[static_cast<qsizetype>(i)]) << kFigures[i];
    }
    GridView* list() { return child<GridView>("msgList"); }
    ChartView* chart() { return child<ChartView>("MSChart1"); }

    // Texts of one column, data rows only.
    QStringList column(int col) {
        QStringList out;
        GridView* g = list();
        // Grid row 0 is the header row, so data starts at row 1.
        for (int r = 1; r < g->rows(); ++r) out << g->text(r, col);
        return out;
    }
    QStringList row(int r) {
        QStringList out;
        // The four columns are number, date, count and running total.
        for (int c = 0; c < 4; ++c) out << list()->text(r, c);
        return out;
    }
    static QVector<double> doubles(std::initializer_list<double> v) { return QVector<double>(v); }

    void clickMode(const char* name) {
        auto* b = child<QPushButton>(name);
        ASSERT_NE(b, nullptr);
        b->click();
    }

    // A double click on a visible data cell, as the mouse does it.
    void doubleClickCell(int gridRow, int col) {
        GridView* g = list();
        g->setFirstVisibleRow(gridRow);
        QCoreApplication::processEvents();
        // The model has no header row, so grid row N is model row N - 1. Scrolling the row to the
        // top and processing events first lays the view out; without that, visualRect of an
        // off-screen cell is invalid and the click would land nowhere.
        const QRect cell = g->visualRect(g->model()->index(gridRow - 1, col));
        ASSERT_TRUE(cell.isValid()) << "row " << gridRow << " col " << col;
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // A double click on a column of the first data row, and the order the caption then names.
    void expectDoubleClickSorts(int col, const QString& caption) {
        doubleClickCell(1, col);
        EXPECT_EQ(label("lblSort"), caption) << "column " << col;
    }

    void switchWithCombo(int index) {
        auto* cbo = child<QComboBox>("cboKoumoku");
        ASSERT_NE(cbo, nullptr);
        cbo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt raises only for user choices.
        // The signal is therefore emitted by hand so the screen's handler runs as it would for a
        // user pick.
        emit cbo->activated(index);
    }

    TempFolder folder_;
    ScriptedServices* services_ = nullptr;
};

// ---------------------------------------------------------------- summary panel

TEST_F(HistoryScreenTest, OneRecordGivesOneDayAndAveragesEqualToTheCount) {
    // With one set, first and last date agree, span and done days are both 1, and every maximum,
    // minimum and average equals 12.
    ASSERT_NE(openOnOneItem("腕立て", {{2024, 3, 5, 12}}), nullptr);

    expectSummary("2024/03/05", "2024/03/05",
                  {"1", "1", "0", "1", "12", "12", "12", "12.00", "12", "12", "12.00"});
    EXPECT_EQ(screens::historyScreen()->windowTitle(), "筋トレ実績詳細");
}

TEST_F(HistoryScreenTest, SpanCountsDaysWithoutSetsAndGroupsSetsOfOneDay) {
    // Sets of 7 at 8:00 and 5 at 9:00 on 3/1, and 15 on 3/3. That gives a span of 3 days, 2 days
    // done and 1 without sets; total 27, set max 15, set min 5, set avg 27/3 = 9.00; day totals 12
    // and 15, so day avg 27/2 = 13.50.
    ASSERT_NE(openOnOneItem("腹筋", {{2024, 3, 1, 7, 8}, {2024, 3, 1, 5, 9}, {2024, 3, 3, 15}}),
              nullptr);

    expectSummary("2024/03/01", "2024/03/03",
                  {"3", "2", "1", "3", "27", "15", "5", "9.00", "15", "12", "13.50"});

    const HistoryAnalysis& a = screens::historyScreen()->analysis();
    // The series are indexed from 1. Index 1 of the done-day series is 3/1 with 7 + 5 = 12. Index
    // 2 of the all-day series is 3/2, with count 0 and the running total 12 carried over from 3/1.
    ASSERT_EQ(a.DoneDaySeries.length(), 2);
    EXPECT_EQ(a.DoneDaySeries.Count[1], 12);
    ASSERT_EQ(a.SetCountSeries.length(), 2);
    EXPECT_EQ(a.SetCountSeries.Count[1], 2);
    ASSERT_EQ(a.AllDaySeries.length(), 3);
    EXPECT_EQ(a.AllDaySeries.DateText[2], "2024年03月02日");
    EXPECT_EQ(a.AllDaySeries.Count[2], 0);
    EXPECT_EQ(a.AllDaySeries.Total[2], 12);
}

TEST_F(HistoryScreenTest, LargeCountsKeepTheMinimumMarkerAndNeverWrap) {
    ASSERT_NE(openOnOneItem("スクワット",
                            {{2024, 3, 1, 30001}, {2024, 3, 2, 32767}, {2024, 3, 2, 32767}}),
              nullptr);

    // The smallest-value searches start at 30000, so no count above it is ever the minimum.
    // A day of two full sets exceeds 16 bits and must not wrap to a negative number.
    expectLabels({{"lblSetMin", "30000"},
                  {"lblDayMin", "30000"},
                  {"lblSetMax", "32767"},
                  {"lblDayMax", "65534"},
                  {"lblTotal", "95535"},
                  {"lblDayAvg", "47767.50"}});

    clickMode("Option2");
    // In the per-day view, row 2 is 3/2 with both sets added: 32767 + 32767 = 65534. Its running
    // total is 30001 + 65534 = 95535.
    EXPECT_EQ(row(2), QStringList({"2", "24年03月02日", "65534", "95535"}));
}

TEST_F(HistoryScreenTest, SwitchingToAnItemWithoutSetsClearsEverythingOfThePreviousItem) {
    // Twelve sets of 1 to 12 give the first item a total of 78 and 12 data rows under the header.
    setItems({"腕立て", "腹筋"});
    for (int d = 1; d <= 12; ++d) addSet("腕立て", 2024, 2, d, d);
    ASSERT_NE(open(), nullptr);
    // Each mode is tried so that clearing works whichever view is active at the moment of the
    // switch.
    for (const char* mode : {"Option1", "Option2", "Option3", "Option4"}) {
        SCOPED_TRACE(mode);
        clickMode(mode);
        switchWithCombo(1);
        auto* hsb = child<QScrollBar>("hsbData");
        // The scroll bar runs from 1 over the registered items, so value 2 selects the second
        // item.
        EXPECT_EQ(hsb->value(), 2);
        EXPECT_EQ(screens::historyScreen()->currentItem(), 2);
        expectSummary("データなし", "データなし", QStringList(std::size(kFigures), "0"));
        EXPECT_EQ(list()->rows(), 1);
        EXPECT_EQ(list()->text(0, 1), "日付");
        EXPECT_EQ(chart()->categoryCount(), 0);
        EXPECT_TRUE(chart()->values(1).isEmpty());
        EXPECT_EQ(screens::historyScreen()->analysis().SetSeries.length(), 0);
        EXPECT_EQ(screens::historyScreen()->analysis().AllDaySeries.length(), 0);

        // Back with the scroll bar: the combo follows and the same view is drawn again.
        hsb->setValue(1);
        EXPECT_EQ(child<QComboBox>("cboKoumoku")->currentText(), "腕立て");
        EXPECT_EQ(label("lblTotal"), "78");
        EXPECT_EQ(list()->rows(), 13);
        EXPECT_TRUE(child<QPushButton>(mode)->isChecked());
    }
}

TEST_F(HistoryScreenTest, DraggingTheThumbSwitchesOnlyWhenReleased) {
    setItems({"腕立て", "腹筋"});
    addSet("腕立て", 2024, 3, 1, 10);
    addSet("腹筋", 2024, 3, 1, 20);
    ASSERT_NE(open(), nullptr);
    auto* hsb = child<QScrollBar>("hsbData");
    ASSERT_NE(hsb, nullptr);
    // The range 1..2 matches the two registered items.
    EXPECT_EQ(hsb->minimum(), 1);
    EXPECT_EQ(hsb->maximum(), 2);

    // While the thumb is held, moving it leaves the first item shown. The switch to item 2 happens
    // only on release.
    hsb->setSliderDown(true);
    hsb->setSliderPosition(2);
    EXPECT_EQ(screens::historyScreen()->currentItem(), 1);
    EXPECT_EQ(label("lblTotal"), "10");
    hsb->setSliderDown(false);
    EXPECT_EQ(screens::historyScreen()->currentItem(), 2);
    EXPECT_EQ(label("lblTotal"), "20");
    EXPECT_EQ(child<QComboBox>("cboKoumoku")->currentText(), "腹筋");
}

TEST_F(HistoryScreenTest, HelpTourExplainsTheScreenOnOpeningAndModesButNotItemSwitches) {
    setItems({"腕立て", "腹筋"});
    addSet("腕立て", 2024, 3, 1, 10);
    PCTM.HelpTourOn = 1;
    ASSERT_NE(open(), nullptr);
    // Opening with HelpTourOn set shows exactly one box, whose title and text follow.
    ASSERT_EQ(services_->messageBoxes().size(), 1u);
    EXPECT_EQ(services_->messageBoxes()[0].title, texts::kHelpTourTitle);
    EXPECT_EQ(services_->messageBoxes()[0].text,
              "これはトレーニング開始日から現在までの状況を参照できる機能です。\r\n\r\n"
              "開始日や経過日数、セット数や回数など様々な情報を表示しています。\r\n"
              "また各セットの回数を棒グラフで、累計を線グラフで表示します。\r\n\r\n"
              "表示されているリストとグラフはボタンで切り替えることができます。\r\n"
              "リストの任意の列でダブルクリックすると昇順と降順に並び替えて表示することが可能で"
              "す。\r\n\r\n"
              "下段にあるスクロールバーかコンボＢＯＸで表示するトレーニングの項目を切り替えることが"
              "できます。\r\n\r\n"
              "メイン画面に戻るにはＥＳＣキーを押すか、右上の×ボタンを押してください。\r\n\r\n");
    // The box comes only after the window is up.
    EXPECT_GE(services_->processEventsCalls, 1);

    clickMode("Option3");
    ASSERT_EQ(services_->messageBoxes().size(), 2u);
    EXPECT_EQ(services_->messageBoxes()[1].text,
              "「日ごとデータ（全日）ボタン」を押すと、日付毎にまとめたデータとして表示されます。"
              "\r\n\r\nなお、実施しなかった日も含めて全てのデータを表示します。\r\n");
    // Neither the combo switch nor the scroll bar switch adds a box, and the count stays at two
    // after the Option1 click as well.
    switchWithCombo(1);
    child<QScrollBar>("hsbData")->setValue(1);
    clickMode("Option1");
    EXPECT_EQ(services_->messageBoxes().size(), 2u);

    // With HelpTourOn cleared, a mode click shows nothing.
    PCTM.HelpTourOn = 0;
    clickMode("Option2");
    EXPECT_EQ(services_->messageBoxes().size(), 2u);
}

TEST_F(HistoryScreenTest, RecordsOutOfDateOrderDoNotBreakAnyView) {
    // The sets are given out of date order. First and last records both fall on 3/5, a one-day
    // span, while two distinct days carry sets.
    ASSERT_NE(openOnOneItem("腕立て", {{2024, 3, 5, 10}, {2024, 3, 1, 11}, {2024, 3, 5, 12}}),
              nullptr);
    expectLabels({{"lblSet", "3"}, {"lblTotal", "33"}});
    // The days-without-sets figure must not go below zero when the done days exceed the span.
    EXPECT_FALSE(label("lblMiJisshibi").startsWith('-'));
    for (const char* mode : {"Option1", "Option2", "Option3", "Option4"}) {
        clickMode(mode);
        // In every mode, the chart has one category per data row.
        EXPECT_EQ(chart()->categoryCount(), list()->rows() - 1) << mode;
    }
    expectDoubleClickSorts(2, kByCountDown);
}

TEST_F(HistoryScreenTest, UnreadableRecordsAreToldAndLeftOutOfTheFiguresAndTheFile) {
    setItems({"腕立て"});
    addSet("腕立て", 2024, 3, 1, 10);
    const std::string broken =
        TempFolder::read("腕立て.txt") + TempFolder::cp932(
                                             "\"2024年02月30日\",\"12時00分00秒\",5\r\n"
                                             "\"2024年03月02日\",\"12時00分00秒\",abc\r\n");
    TempFolder::write("腕立て.txt", broken);
    addSet("腕立て", 2024, 3, 3, 20);
    // This snapshot is the file as it stands before opening; the screen must leave it byte for
    // byte unchanged.
    const std::string before = TempFolder::read("腕立て.txt");
    ASSERT_NE(open(), nullptr);
    // Only 10 and 20 are used: 2 sets, total 30.
    expectLabels({{"lblSet", "2"}, {"lblTotal", "30"}});
    ASSERT_EQ(services_->messageBoxes().size(), 1u);
    EXPECT_EQ(services_->messageBoxes()[0].text,
              "「腕立て.txt」の2行目・3行目は読み取れなかったため、使っていません。\n"
              "ファイルはそのまま残しています。");
    EXPECT_EQ(TempFolder::read("腕立て.txt"), before);
}

// ---------------------------------------------------------------- views

TEST_F(HistoryScreenTest, EachModeShowsItsSeriesInTheListAndTheChart) {
    ASSERT_NE(openOnOneItem("腕立て", {{2024, 3, 1, 10, 8}, {2024, 3, 1, 12, 9}, {2024, 3, 3, 15}}),
              nullptr);

    // Opening selects the per-set view. On the days of all dates a day without sets counts 0,
    // and the running total stays where the day before left it.
    struct View {
        const char *mode, *caption;
        const char* rows;         // №|date|count|running total; ...
        const char *line, *bars;  // the chart's running totals and counts
    };
    const View views[] = {
        {"Option1", "１セットデータ",
         "1|24年03月01日|10|10;2|24年03月01日|12|22;3|24年03月03日|15|37", "10,22,37", "10,12,15"},
        {"Option2", "日ごとデータ （実施）", "1|24年03月01日|22|22;2|24年03月03日|15|37", "22,37",
         "22,15"},
        {"Option3", "日ごとデータ （全日）",
         "1|24年03月01日|22|22;2|24年03月02日|0|22;3|24年03月03日|15|37", "22,22,37", "22,0,15"},
        {"Option4", "セット数データ", "1|24年03月01日|2|2;2|24年03月03日|1|3", "2,3", "2,1"}};
    // Values are joined with QString::number, so whole numbers print without decimals.
    const auto joined = [](const QVector<double>& values) {
        QStringList out;
        for (double v : values) out << QString::number(v);
        return out.join(',').toStdString();
    };
    EXPECT_EQ(row(0), QStringList({"№", "日付", "回数", "累計"}));
    for (const View& v : views) {
        SCOPED_TRACE(v.mode);
        // Opening already selects Option1, so only the other modes are clicked.
        if (v.mode != std::string("Option1")) clickMode(v.mode);
        EXPECT_EQ(child<QPushButton>(v.mode)->text(), v.caption);
        // Exactly one mode button is checked: the one for the current view.
        for (const char* other : {"Option1", "Option2", "Option3", "Option4"})
            EXPECT_EQ(child<QPushButton>(other)->isChecked(), other == std::string(v.mode))
                << other;
        QStringList rows;
        for (int r = 1; r < list()->rows(); ++r) rows << row(r).join('|');
        EXPECT_EQ(rows.join(';').toStdString(), v.rows);
        EXPECT_EQ(joined(chart()->values(1)), v.line);
        EXPECT_EQ(joined(chart()->values(2)), v.bars);
        // Every view starts in ascending date order.
        EXPECT_EQ(label("lblSort"), kByDateUp);
    }
}

TEST_F(HistoryScreenTest, TenDataRowsScrollToTheEndAndNineDoNot) {
    // Nine and ten sets give 10 and 11 grid rows once the header is counted.
    setItems({"九日", "十日"});
    for (int d = 1; d <= 9; ++d) addSet("九日", 2024, 3, d, d);
    for (int d = 1; d <= 10; ++d) addSet("十日", 2024, 3, d, d);
    ASSERT_NE(open(), nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(list()->rows(), 10);
    // Ten grid rows fit without scrolling, so the first data row stays at the top.
    EXPECT_EQ(list()->firstVisibleRow(), 1);

    switchWithCombo(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(list()->rows(), 11);
    // With eleven rows, showing the item scrolls the list to its end.
    EXPECT_GT(list()->firstVisibleRow(), 1);
    QScrollBar* bar = list()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// ---------------------------------------------------------------- sorting

TEST_F(HistoryScreenTest, CountColumnSortsDescendingFirstThenAscendingAndRowsKeepTheirNumber) {
    ASSERT_NE(openOnOneItem("腕立て", {{2024, 3, 1, 12}, {2024, 3, 2, 30}, {2024, 3, 3, 7}}),
              nullptr);

    // The first double click on the count column sorts descending.
    doubleClickCell(2, kColCount);
    EXPECT_EQ(label("lblSort"), kByCountDown);
    EXPECT_EQ(column(kColCount), QStringList({"30", "12", "7"}));
    // Rows move whole: the 30 row keeps number 2 and its date-order running total 12 + 30 = 42.
    EXPECT_EQ(row(1), QStringList({"2", "24年03月02日", "30", "42"}));
    EXPECT_EQ(column(kColNumber), QStringList({"2", "1", "3"}));

    // A second click on the same column sorts ascending. The 7 row keeps number 3 and total 12 +
    // 30 + 7 = 49.
    expectDoubleClickSorts(kColCount, kByCountUp);
    EXPECT_EQ(column(kColCount), QStringList({"7", "12", "30"}));
    EXPECT_EQ(row(1), QStringList({"3", "24年03月03日", "7", "49"}));
    // The chart keeps date order.
    EXPECT_EQ(chart()->values(2), doubles({12, 30, 7}));
}

TEST_F(HistoryScreenTest, DateAndRunningTotalShareOneToggle) {
    ASSERT_NE(openOnOneItem("腕立て", {{2024, 3, 1, 12}, {2024, 3, 2, 30}, {2024, 3, 4, 7}}),
              nullptr);

    // The list opens in ascending date order, so the first date click sorts descending.
    expectDoubleClickSorts(kColDate, kByDateDown);
    EXPECT_EQ(column(kColDate), QStringList({"24年03月04日", "24年03月02日", "24年03月01日"}));

    // The total click then sorts ascending, and the next date click descending again. The two
    // columns take turns on one toggle, while the count toggle stays 0.
    expectDoubleClickSorts(kColTotal, kByTotalUp);
    EXPECT_EQ(column(kColTotal), QStringList({"12", "42", "49"}));

    expectDoubleClickSorts(kColDate, kByDateDown);
    EXPECT_EQ(PCTM.ListSort.CountSortDescending, 0);
}

TEST_F(HistoryScreenTest, NumberColumnSortsNothingButScrollsBackToTheTop) {
    setItems({"腕立て"});
    // Counts run from 39 down to 20, so date order is also descending count order.
    for (int d = 1; d <= 20; ++d) addSet("腕立て", 2024, 3, d, 40 - d);
    ASSERT_NE(open(), nullptr);
    const QStringList before = column(kColCount);

    // Row 15 is scrolled to the top before the click, so a first visible row of 1 afterwards shows
    // the jump back.
    doubleClickCell(15, kColNumber);
    EXPECT_EQ(column(kColCount), before);
    EXPECT_EQ(label("lblSort"), kByDateUp);
    EXPECT_EQ(list()->firstVisibleRow(), 1);
    EXPECT_EQ(PCTM.ListSort.CountSortDescending, 0);
    EXPECT_EQ(PCTM.ListSort.TotalSortDescending, 0);

    // Any sort also shows the first data row again.
    doubleClickCell(15, kColCount);
    EXPECT_EQ(list()->firstVisibleRow(), 1);
    // This is the count column's first sort, so it is descending and 39 heads the list.
    EXPECT_EQ(list()->text(1, kColCount), "39");
}

TEST_F(HistoryScreenTest, TogglesSurviveModeItemAndReopening) {
    setItems({"腕立て", "腹筋"});
    addSet("腕立て", 2024, 3, 1, 12);
    addSet("腕立て", 2024, 3, 2, 30);
    addSet("腹筋", 2024, 3, 1, 5);
    addSet("腹筋", 2024, 3, 3, 8);
    ASSERT_NE(open(), nullptr);

    // The count toggle's first use sorts descending.
    expectDoubleClickSorts(kColCount, kByCountDown);

    // A new view starts in date order, but the toggle goes on from where it was.
    clickMode("Option2");
    EXPECT_EQ(label("lblSort"), kByDateUp);
    EXPECT_EQ(column(kColNumber), QStringList({"1", "2"}));
    // In the new view, the count toggle continues from descending to ascending.
    expectDoubleClickSorts(kColCount, kByCountUp);

    expectDoubleClickSorts(kColTotal, kByTotalDown);
    switchWithCombo(1);
    EXPECT_EQ(label("lblSort"), kByDateUp);
    EXPECT_EQ(column(kColCount), QStringList({"5", "8"}));
    // After the item switch, the date click sorts ascending, because it takes the next turn of the
    // toggle the total click left descending.
    expectDoubleClickSorts(kColDate, kByDateUp);
    expectDoubleClickSorts(kColCount, kByCountDown);

    // Flushing deferred deletes destroys the window, so the next open() builds a new screen.
    child<QPushButton>("cmdModori")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(screens::historyScreen(), nullptr);
    ASSERT_NE(open(), nullptr);
    // Reopening shows Option1 and the first item again. The toggles kept in PCTM.ListSort go on:
    // count goes up after down, and date goes down after up.
    EXPECT_TRUE(child<QPushButton>("Option1")->isChecked());
    EXPECT_EQ(child<QScrollBar>("hsbData")->value(), 1);
    EXPECT_EQ(label("lblSort"), kByDateUp);
    expectDoubleClickSorts(kColCount, kByCountUp);
    expectDoubleClickSorts(kColDate, kByDateDown);
}

TEST_F(HistoryScreenTest, KeysAndTheSortMenuSortAsTheDoubleClickDoes) {
    setItems({"腕立て"});
    // The counts (d * 7) % 13 for d = 1..12 are 7,1,8,2,9,3,10,4,11,5,12,6. All are distinct, so
    // any wrong order shows.
    for (int d = 1; d <= 12; ++d) addSet("腕立て", 2024, 3, d, (d * 7) % 13);
    // This snapshot of the folder must still match after all four runs: sorting writes no file.
    const auto files = TempFolder::allFiles();
    enum Way { DoubleClick, Return, Space, Menu };
    // Per sort: the label, the count column, the toggles and the first row in view.
    const auto runAll = [this](Way way) {
        QStringList seen;
        // Each way starts from cleared toggles and a freshly opened screen, so the runs are
        // comparable.
        PCTM.ListSort = SortToggles{};
        EXPECT_NE(open(), nullptr);
        GridView* g = list();
        // The count column is used twice to cover both directions, then date, total and number.
        for (int col : {kColCount, kColCount, kColDate, kColTotal, kColNumber}) {
            // Row 11 is scrolled to the top before each action, so the recorded first visible row
            // shows whether the action moved back to row 1.
            const int row = 11;
            if (way == DoubleClick) {
                doubleClickCell(row, col);
            } else {
                g->setFirstVisibleRow(row);
                // The model row is the grid row minus one, as in doubleClickCell.
                g->setCurrentIndex(g->model()->index(row - 1, col));
                // "№" sorts nothing and is not in the menu; its Enter still scrolls to the top.
                if (way == Menu && col != kColNumber) {
                    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                            g->mapToGlobal(QPoint(1, 1)));
                    QApplication::sendEvent(g, &event);
                    auto* menu = screens::historyScreen()->findChild<QMenu*>("sortMenu");
                    if (!menu) {
                        ADD_FAILURE() << "no menu";
                        return seen;
                    }
                    EXPECT_EQ(menu->actions().size(), 3);
                    // The menu holds three actions, and col - kColDate picks the one for this
                    // column. This relies on date, count and total being consecutive columns
                    // starting at kColDate.
                    menu->actions().at(col - kColDate)->trigger();
                    menu->close();
                    // Deletions posted by closing the menu are carried out before the next action.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                } else {
                    QTest::keyClick(g, way == Space ? Qt::Key_Space : Qt::Key_Return);
                }
            }
            // Each entry records the caption, the count column, both toggles and the first visible
            // row, so the runs are compared on all four.
            seen << label("lblSort") + ":" + column(kColCount).join(",") + ":" +
                        QString::number(PCTM.ListSort.CountSortDescending) +
                        QString::number(PCTM.ListSort.TotalSortDescending) + ":" +
                        QString::number(g->firstVisibleRow());
        }
        screens::closeScreen(screens::historyScreen());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return seen;
    };
    const QStringList byMouse = runAll(DoubleClick);
    ASSERT_EQ(byMouse.size(), 5);
    EXPECT_TRUE(byMouse[0].startsWith(kByCountDown)) << byMouse[0].toStdString();
    // Return, Space and the menu must give the same five entries as the mouse.
    for (Way way : {Return, Space, Menu}) EXPECT_EQ(runAll(way), byMouse) << way;
    EXPECT_EQ(TempFolder::allFiles(), files);
}

// ---------------------------------------------------------------- leaving

TEST_F(HistoryScreenTest, EscClosesFromTheListAndTheComboAndLeavesTheHomeScreenOpen) {
    setItems({"腕立て"});
    addSet("腕立て", 2024, 3, 1, 12);
    // The home screen is opened first, so the test can check that Esc on the history screen leaves
    // it in place.
    ASSERT_NE(screens::openHomeScreen(), nullptr);
    QWidget* home = screens::homeScreen();

    for (const char* focus : {"msgList", "cboKoumoku"}) {
        SCOPED_TRACE(focus);
        ASSERT_NE(open(), nullptr);
        auto* target = child<QWidget>(focus);
        ASSERT_NE(target, nullptr);
        // Other keys are the controls' own.
        QTest::keyClick(target, Qt::Key_Down);
        EXPECT_NE(screens::historyScreen(), nullptr);
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(screens::historyScreen(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The same home window is still there and visible; it was not recreated.
        ASSERT_EQ(screens::homeScreen(), home);
        EXPECT_TRUE(home->isVisible());
    }
}

TEST_F(HistoryScreenTest, BackButtonAndWindowFrameCloseTheScreen) {
    setItems({"腕立て"});
    ASSERT_NE(open(), nullptr);
    child<QPushButton>("cmdModori")->click();
    EXPECT_EQ(screens::historyScreen(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // QPointer turns null once the window is deleted, which shows that closing through the frame
    // destroys the screen rather than hiding it.
    QPointer<frmGraph> g = open();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isVisible());
    g->close();
    EXPECT_EQ(screens::historyScreen(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(g.isNull());
}

}  // namespace
