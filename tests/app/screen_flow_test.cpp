// An open history screen shows the truth whatever another screen does meanwhile: for the screen
// open on each item and each action elsewhere, every view of it is compared with the figures of
// the item's file as it is afterwards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/screens.h"
#include "data/data_files.h"
#include "history/frmGraph.h"
#include "history/history_detail.h"
#include "home/edit_panel.h"
#include "home/frmSettei.h"
#include "home/history_clearing.h"
#include "home/item_list_editor.h"
#include "home/restore_dialog.h"
#include "home/today_panel.h"
#include "session/frmMain.h"
#include "state/pctm.h"
#include "support/named_child.h"
#include "support/scripted_services.h"
#include "support/temp_folder.h"
#include "ui/grid_view.h"

namespace mitoran {
namespace {

using testing::expectChild;
using testing::TempFolder;

// Three items are used. start gives the first two sets and leaves the third with an empty history
// file; item k is always kItems[k - 1].
const std::vector<std::string> kItems = {"腕立て伏せ", "腹筋", "背筋"};

// Home is where the actions happen; history is the screen that must stay open and keep showing its
// item.
struct Screens {
    frmSettei* home;
    frmGraph* history;
};

// Shorthand for expectChild, naming both the child and the type it is expected to have.
template <class T = QWidget>
T* in(QWidget* w, const char* name) {
    return expectChild<T>(w, name);
}

// Delivers pending DeferredDelete events, so objects already scheduled for deletion are destroyed
// before the next step looks for screens.
void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Opens the edit panel by clicking cmdMaster and returns it. findChild gives null if no child
// named fraSettei exists.
EditPanel* editPanel(frmSettei* home) {
    in<QAbstractButton>(home, "cmdMaster")->click();
    return home->findChild<EditPanel*>("fraSettei");
}

// Items are counted from one here, but list rows from zero, so item 1 is row 0.
void selectItem(EditPanel* panel, int item) {
    in<QListWidget>(panel, "lstKoumoku")->setCurrentRow(item - 1);
}

// Names the item that the clear and restore actions work on by typing it into the combo's edit
// text.
void chooseForClearing(EditPanel* panel, const std::string& name) {
    in<QComboBox>(panel, "cboKoumoku")->setEditText(QString::fromStdString(name));
}

// What one action does, and the name the history screen open on item k must show afterwards.
struct Action {
    const char* name;
    std::function<void(Screens&, int k)> run;
    // By default the history screen must still show the name it opened on. Only rename and delete
    // supply their own expectation.
    std::function<std::string(int k)> shown = [](int k) { return kItems[k - 1]; };
};

// Another item than k, one that has sets on `day`.
int otherItem(int k) { return k == 2 ? 1 : 2; }
// start writes item 1's sets on the 1st and item 2's on the 5th, so the date chosen always has
// sets for the item it is paired with.
const char* dayOf(int item) { return item == 1 ? "2024年03月01日" : "2024年03月05日"; }

// Each action runs once for every k from 1 to 3, each time in a freshly started folder.
const Action kActions[] = {
    {"today panel with a date",
     [](Screens& s, int k) {
         in<QAbstractButton>(s.home, "cmdToday")->click();
         auto* today = s.home->findChild<TodayPanel*>("fraToday");
         ASSERT_NE(today, nullptr);
         // The today panel is moved to the other item before a date is picked, so the home
         // screen's selection differs from the history screen's item.
         in<QScrollBar>(today, "hsbData")->setValue(otherItem(k));
         in<QComboBox>(today, "cboDate")->setEditText(QString::fromUtf8(dayOf(otherItem(k))));
         today->cboDate_Click();
     }},
    {"a round",
     [](Screens& s, int) {
         // LaunchMode is set before cmdAgain_Click. The loop presses next at most three times and
         // stops as soon as no prompt screen is open.
         PCTM.LaunchMode = 2;
         s.home->cmdAgain_Click();
         for (int i = 0; i < 3 && screens::promptScreen(); ++i)
             screens::promptScreen()->cmdNext_Click();
         flush();
     }},
    {"a single-item round",
     [](Screens& s, int k) {
         // Selects the other item's row in the home grid (row = item - 1) and presses Return. A
         // prompt screen must then be open for a single-item round.
         GridView* grid = in<GridView>(s.home, "msgIchiran");
         grid->setCurrentIndex(grid->model()->index(otherItem(k) - 1, 0));
         QTest::keyClick(grid, Qt::Key_Return);
         ASSERT_NE(screens::promptScreen(), nullptr);
         screens::promptScreen()->cmdNext_Click();
         flush();
     }},
    {"reorder",
     [](Screens& s, int k) {
         EditPanel* panel = editPanel(s.home);
         selectItem(panel, k);
         // Moves item k one place down, or up when it is the last, then sorts. The name stays the
         // same, but its position changes, and expectShowsItem checks that position through
         // hsbData.
         panel->itemList()->lstKoumoku_MoveByKey(k < 3 ? 1 : -1);
         panel->itemList()->cmdSort_Click();
     }},
    {"rename",
     [](Screens& s, int k) {
         EditPanel* panel = editPanel(s.home);
         selectItem(panel, k);
         // Appends 改 to item k's name. The matching shown function expects the history screen to
         // follow the new name.
         in<QLineEdit>(panel, "txtKoumoku")->setText(QString::fromStdString(kItems[k - 1] + "改"));
         panel->itemList()->cmdHozon_Click();
     },
     [](int k) { return kItems[k - 1] + "改"; }},
    {"delete the first item",
     [](Screens& s, int) {
         EditPanel* panel = editPanel(s.home);
         // After item 1 is deleted, a screen that was on item 1 must show the next item, 腹筋, while
         // screens on items 2 or 3 keep their names.
         selectItem(panel, 1);
         panel->itemList()->cmdDel_Click();
     },
     [](int k) { return kItems[k == 1 ? 1 : k - 1]; }},
    {"add",
     [](Screens& s, int) {
         // Queues answers for the input prompts raised while adding, in order: a name and then two
         // numbers. The cast relies on SetUp having installed ScriptedServices.
         auto& inputs = static_cast<testing::ScriptedServices&>(services()).inputAnswers;
         inputs = {QStringLiteral("懸垂"), QStringLiteral("10"), QStringLiteral("100")};
         editPanel(s.home)->itemList()->cmdNew_Click();
     }},
    {"restore",
     [](Screens& s, int k) {
         // Writes a backup of item k holding two earlier sets, then restores it through the
         // dialog. Item k's file therefore changes under the open history screen.
         std::filesystem::create_directory("バックアップ");
         TempFolder::write("バックアップ/" + kItems[k - 1] + "_20240301_120000.txt",
                           TempFolder::cp932("\"2024年02月01日\",\"07時00分00秒\",7\r\n"
                                             "\"2024年02月03日\",\"07時00分00秒\",9\r\n"));
         EditPanel* panel = editPanel(s.home);
         chooseForClearing(panel, kItems[k - 1]);
         panel->historyClearing()->cmdRestore_Click();
         auto* dialog = panel->findChild<RestoreDialog*>();
         ASSERT_NE(dialog, nullptr);
         // Row 0 is the only backup written in this case's fresh folder.
         in<QTableWidget>(dialog, "lstBackup")->selectRow(0);
         in<QPushButton>(dialog, "cmdRestore")->click();
     }},
    {"個別クリア",
     [](Screens& s, int k) {
         EditPanel* panel = editPanel(s.home);
         chooseForClearing(panel, kItems[k - 1]);
         panel->historyClearing()->cmdClear_Click();
     }},
    {"一括クリア",
     [](Screens& s, int) { editPanel(s.home)->historyClearing()->cmdAllClear_Click(); }},
};

std::string text(QWidget* w, const char* label) {
    return in<QLabel>(w, label)->text().toStdString();
}

// Every view of the open history screen against the figures of `name`'s file.
void expectShowsItem(frmGraph* g, const std::string& name) {
    // The combo must list exactly PCTM's current names, in order, so an add, delete, rename or
    // reorder made elsewhere must show here too.
    std::vector<std::string> listed;
    auto* combo = in<QComboBox>(g, "cboKoumoku");
    for (int i = 0; i < combo->count(); ++i) listed.push_back(combo->itemText(i).toStdString());
    EXPECT_EQ(listed, PCTM.itemNames()) << "the item box lists the items as they are now";
    EXPECT_EQ(combo->currentText().toStdString(), name);
    // Finds the name's one-based position among the registered items, taking the last match. The
    // scroll bar must stand there, and a name no longer registered fails the check at once.
    int position = 0;
    for (int i = 1; i <= PCTM.ItemCount(); ++i)
        if (PCTM.ItemNames(i) == name) position = i;
    ASSERT_NE(position, 0) << name << " is not registered";
    EXPECT_EQ(in<QScrollBar>(g, "hsbData")->value(), position);

    // The expected figures are worked out afresh from the file as it reads now, using the scripted
    // clock's date. Figures kept from before an action would not match if the action changed the
    // file.
    const HistoryAnalysis a =
        analyseHistory(readHistory(name).records, services().now().date).analysis;
    // An item with no sets must show the no-data summary rather than a summary built from nothing.
    const HistorySummary s = a.SetTotal > 0 ? summariseHistory(a) : noDataSummary();
    const std::pair<const char*, std::string> labels[] = {
        {"lblStDate", s.stDate},     {"lblEdDate", s.edDate},         {"lblDate_Sa", s.dateSa},
        {"lblJisshibi", s.jisshibi}, {"lblMiJisshibi", s.miJisshibi}, {"lblSet", s.set},
        {"lblTotal", s.total},       {"lblSetMax", s.setMax},         {"lblSetMin", s.setMin},
        {"lblSetAvg", s.setAvg},     {"lblDayMax", s.dayMax},         {"lblDayMin", s.dayMin},
        {"lblDayAvg", s.dayAvg}};
    for (const auto& [label, expected] : labels) EXPECT_EQ(text(g, label), expected) << label;

    // Each option button switches msgList to one series. The grid has one more row than the
    // series, and row 0 is skipped, so grid row r holds seriesRows entry r - 1.
    const std::pair<const char*, const Series*> views[] = {{"Option1", &a.SetSeries},
                                                           {"Option2", &a.DoneDaySeries},
                                                           {"Option3", &a.AllDaySeries},
                                                           {"Option4", &a.SetCountSeries}};
    for (const auto& [option, series] : views) {
        in<QAbstractButton>(g, option)->click();
        GridView* list = in<GridView>(g, "msgList");
        const std::vector<SeriesRow> rows = seriesRows(*series);
        ASSERT_EQ(list->rows(), static_cast<int>(rows.size()) + 1) << option;
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
            const SeriesRow& row = rows[r - 1];
            const std::vector<std::string> expected = {row.number, row.date, row.count, row.total};
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(list->text(r, c).toStdString(), expected[c])
                    << option << " row " << r << " column " << c;
        }
    }
}

class ScreenFlowTest : public ::testing::Test {
  protected:
    // A fixed clock makes the analysis of the dates in the files come out the same on every run.
    void SetUp() override {
        svc_ = &testing::installScriptedServices();
        svc_->setNow(2024, 3, 7, 12, 0, 0);
    }

    // A fresh folder and run: three items, the first two with sets, the home screen open and the
    // history screen open on item k.
    Screens start(int k) {
        resetRun();
        flush();
        std::vector<ItemRecord> items;
        // Every item gets the same figures, 10 and 100000; the items differ only in name and
        // history.
        for (const std::string& name : kItems) items.push_back({name, 10, 100000});
        EXPECT_TRUE(rewriteItemList(items).ok);
        EXPECT_TRUE(writePlaySettings({0, 0, 15}).ok);
        EXPECT_TRUE(writeSettings(0).ok);
        // Appends one set of count at 09:00 on day d to the named item's file, failing the test if
        // the write fails.
        const auto set = [](const std::string& name, int d, int count) {
            EXPECT_TRUE(
                appendHistory(name,
                              LocalDateTime{Date{std::chrono::year{2024}, std::chrono::month{3},
                                                 std::chrono::day{static_cast<unsigned>(d)}},
                                            9, 0, 0},
                              static_cast<std::int16_t>(count))
                    .ok);
        };
        for (const auto& [d, count] : {std::pair{1, 10}, {1, 12}, {3, 15}, {7, 8}})
            set(kItems[0], d, count);
        for (const auto& [d, count] : {std::pair{5, 20}, {5, 21}, {5, 22}, {7, 5}})
            set(kItems[1], d, count);
        // The third item's history file exists but is empty, so its screen shows the no-data
        // summary.
        EXPECT_TRUE(createIfMissing(historyFileName(kItems[2])).ok);
        // The loaders run after every file is written, so PCTM holds exactly what is on disk.
        EXPECT_TRUE(LoadItemList());
        EXPECT_TRUE(LoadPlaySettings());
        EXPECT_TRUE(LoadSettings());

        // The history screen is opened from home through cmdGraph, then switched to item k by
        // combo index k - 1. A null history screen is passed back for the test to catch.
        Screens s{screens::openHomeScreen(), nullptr};
        in<QAbstractButton>(s.home, "cmdGraph")->click();
        s.history = screens::historyScreen();
        if (s.history) s.history->cboKoumoku_Click(k - 1);
        return s;
    }

    void TearDown() override {
        resetRun();
        flush();
    }

    testing::ScriptedServices* svc_ = nullptr;
};

TEST_F(ScreenFlowTest, AnOpenHistoryScreenShowsItsItemsFileWhateverAnotherScreenDoes) {
    for (int k = 1; k <= 3; ++k) {
        for (const Action& action : kActions) {
            SCOPED_TRACE(std::string(action.name) + ", history screen open on item " +
                         std::to_string(k));
            // The folder is declared before start writes into it. Each case gets its own folder
            // and run, so one action's files and screens do not reach the next.
            TempFolder folder;
            Screens s = start(k);
            ASSERT_NE(s.home, nullptr);
            ASSERT_NE(s.history, nullptr);
            expectShowsItem(s.history, kItems[k - 1]);
            action.run(s, k);
            // An action may leave no home screen open. Reopening it restores the usual state
            // before the check that the history screen itself was not replaced.
            if (!screens::homeScreen()) screens::openHomeScreen();
            ASSERT_EQ(screens::historyScreen(), s.history) << "the history screen stays open";
            expectShowsItem(s.history, action.shown(k));
            // Screens are reset and deletions flushed before the TempFolder destructor runs at the
            // end of the iteration.
            resetRun();
            flush();
        }
    }
}

}  // namespace
}  // namespace mitoran
