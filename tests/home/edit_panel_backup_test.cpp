// The edit panel keeps a copy of every history file with records before it empties, deletes or
// renames it, and stops when that copy cannot be written.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <map>
#include <memory>

#include "home/edit_panel.h"
#include "home/history_clearing.h"
#include "home/item_list_editor.h"
#include "home/restore_dialog.h"
#include "state/pctm.h"
#include "support/named_child.h"
#include "support/screen_texts.h"
#include "support/scripted_services.h"
#include "support/temp_folder.h"

namespace mitoran {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedServices;
using testing::TempFolder;
namespace edit = texts::edit;

using Files = std::map<std::string, std::string>;

// Every file under the working folder (paths relative to it) with its bytes.
Files filesOnDisk() { return TempFolder::allFiles(); }

// Keeps only paths that begin with "バックアップ/" (rfind at position 0 is a prefix test) and strips
// that prefix, so a key reads like "腕立て伏せ_20261207_193000.txt": the history file's stem, then the
// clock's date and time. As a map, two results compare equal whatever order the files were found
// in.
Files backups() {
    Files copies;
    for (const auto& [path, bytes] : filesOnDisk())
        if (path.rfind("バックアップ/", 0) == 0)
            copies[path.substr(std::string("バックアップ/").size())] = bytes;
    return copies;
}

// Every test starts from resetState and a scripted clock, three registered items, and history
// files whose exact bytes are kept in members, so copies and restores can be compared byte for
// byte with what was on disk.
class EditPanelBackupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetState();
        svc = &testing::installScriptedServices();
        // With the clock fixed, every copy taken in one step ends in _20261207_193000; tests move
        // the clock with advance or setNow before a later step, so a new copy there would get a
        // new name.
        svc->setNow(2026, 12, 7, 19, 30, 0);
        TempFolder::write("項目一覧.txt",
                          TempFolder::cp932("\"腕立て伏せ\",10,100\r\n\"腹筋\",20,200\r\n"
                                            "\"背筋\",30,300\r\n"));
        TempFolder::write("プレイ設定.txt", "0,0,15\r\n");
        // Bytes as they come: a torn last line and no final line break must be copied as they are.
        pushUps = TempFolder::cp932(
            "\"2026年12月06日\",\"07時05分09秒\",12\r\n"
            "\"2026年12月07日\",\"19時00分00秒\",8\r\n\"2026年12");
        // The quick history's record has four fields; the restore dialog later totals it as 25,
        // its last field.
        quickPushUps = TempFolder::cp932("\"2026年12月01日\",\"07時10分00秒\",30,25\r\n");
        sitUps = TempFolder::cp932("\"2026年12月05日\",\"08時00分00秒\",20\r\n");
        TempFolder::write("腕立て伏せ.txt", pushUps);
        TempFolder::write("クイック_腕立て伏せ.txt", quickPushUps);
        TempFolder::write("腹筋.txt", sitUps);
        // 背筋.txt exists but holds no record, so clearing all must empty it without leaving a copy.
        TempFolder::write("背筋.txt", "");  // no records: nothing to keep

        // A fatal assertion here stops SetUp, and gtest then skips the test body, so no test runs
        // against half-loaded state.
        ASSERT_TRUE(LoadItemList());
        ASSERT_TRUE(LoadPlaySettings());
        // The panel is built only after both files are loaded, and boxes shown while it opens are
        // dropped, so messageTexts holds only what each test's own steps showed.
        panel = std::make_unique<EditPanel>();
        panel->open();
        svc->boxes.clear();
    }

    template <class T>
    T* get(const char* name) {
        // Looks the widget up by object name through expectChild, so the tests drive the same
        // controls a user would.
        return testing::expectChild<T>(panel.get(), name);
    }
    void select(int row) { get<QListWidget>("lstKoumoku")->setCurrentRow(row); }
    // Writes the name into cboKoumoku's edit text; the clear action and the restore dialog take
    // their item from there.
    void chooseForClear(const char* name) {
        get<QComboBox>("cboKoumoku")->setEditText(QString::fromUtf8(name));
    }
    // Only the name box changes before cmdHozon_Click, so the save is a pure rename and the counts
    // stay as loaded.
    void rename(int row, const char* newName) {
        select(row);
        get<QLineEdit>("txtKoumoku")->setText(QString::fromUtf8(newName));
        panel->itemList()->cmdHozon_Click();
    }
    // The plain file バックアップ takes the folder's place, so no copy can be written.
    static void blockBackups() { TempFolder::write("バックアップ", "not a folder"); }
    // Checks that a step blocked by blockBackups left every file as it was and said why: the last
    // box has the save-error title, names the file that could not be copied and the folder, and
    // includes the text describeErrno gives for EEXIST.
    void expectStoppedByBackup(const Files& before, const char* file) {
        EXPECT_EQ(filesOnDisk(), before) << "nothing may change without its copy";
        // Asserted first because back() on an empty list would be undefined.
        ASSERT_FALSE(svc->messageBoxes().empty());
        const testing::RecordedBox told = svc->messageBoxes().back();
        EXPECT_EQ(told.title, edit::kSaveErrorTitle);
        EXPECT_TRUE(told.text.contains(QString::fromUtf8(file))) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains("バックアップ")) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QString::fromStdString(describeErrno(EEXIST))))
            << told.text.toStdString();
    }

    // The restore dialog of the panel, opened afresh (an earlier one is gone).
    RestoreDialog* openRestore() {
        // Deleting earlier dialogs first makes findChild return the one just opened, not one left
        // from a previous call.
        qDeleteAll(panel->findChildren<RestoreDialog*>());
        panel->historyClearing()->cmdRestore_Click();
        auto* dialog = panel->findChild<RestoreDialog*>();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }
    template <class T>
    static T* in(RestoreDialog* dialog, const char* name) {
        return testing::expectChild<T>(dialog, name);
    }
    // Flattens the table into one "cell|cell|…" string per row; here the cells are the history
    // kind, the copy's time, its record count with unreadable lines, first and last date, and the
    // total.
    static QStringList rows(RestoreDialog* dialog) {
        auto* list = in<QTableWidget>(dialog, "lstBackup");
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c) cells << list->item(r, c)->text();
            out << cells.join("|");
        }
        return out;
    }
    static void restoreRow(RestoreDialog* dialog, int row) {
        // The row is selected before cmdRestore is clicked, so the click acts on that copy.
        in<QTableWidget>(dialog, "lstBackup")->selectRow(row);
        in<QPushButton>(dialog, "cmdRestore")->click();
    }

    // Declared before panel, so the panel is destroyed first, while the folder it works in still
    // exists.
    TempFolder folder;
    ScriptedServices* svc = nullptr;
    std::unique_ptr<EditPanel> panel;
    // Exact bytes as written in SetUp, the torn last line of pushUps included.
    std::string pushUps, quickPushUps, sitUps;
};

// Clearing one item asks first, then reports; only 腕立て伏せ.txt is copied, while the same item's
// quick history is neither cleared nor copied.
TEST_F(EditPanelBackupTest, ClearingOneItemCopiesItsHistoryOnlyAndAsksAsBefore) {
    chooseForClear("腕立て伏せ");
    panel->historyClearing()->cmdClear_Click();
    EXPECT_EQ(svc->messageTexts(),
              QStringList({edit::askClear("腕立て伏せ"), edit::cleared("腕立て伏せ")}));
    EXPECT_EQ(TempFolder::read("腕立て伏せ.txt"), "");
    // The copy's name is the file stem plus the clock: 2026-12-07 19:30:00 gives
    // 腕立て伏せ_20261207_193000.txt.
    EXPECT_EQ(backups(), (Files{{"腕立て伏せ_20261207_193000.txt", pushUps}}));

    // A second clear of the now empty file has nothing to keep.
    svc->advance(5);
    // After the clock moved, any copy here would have a new name, so a count still at 1 shows the
    // empty file was not copied.
    panel->historyClearing()->cmdClear_Click();
    EXPECT_EQ(backups().size(), 1u);
}

// Three files have records and each gets a copy; 背筋.txt is emptied too but leaves no copy, since
// it held nothing.
TEST_F(EditPanelBackupTest, ClearingAllCopiesEveryFileWithRecordsBeforeEmptyingAny) {
    panel->historyClearing()->cmdAllClear_Click();
    EXPECT_EQ(svc->messageTexts(), QStringList({edit::kAskClearAll, edit::kClearedAll}));
    EXPECT_EQ(backups(), (Files{{"腕立て伏せ_20261207_193000.txt", pushUps},
                                {"クイック_腕立て伏せ_20261207_193000.txt", quickPushUps},
                                {"腹筋_20261207_193000.txt", sitUps}}));
    for (const char* file : {"腕立て伏せ.txt", "クイック_腕立て伏せ.txt", "腹筋.txt", "背筋.txt"})
        EXPECT_EQ(TempFolder::read(file), "") << file;
}

// Deleting row 0 asks once, then removes both of its history files, each copied first under its
// own name.
TEST_F(EditPanelBackupTest, DeletingCopiesBothFilesAndKeepsSharedOnesWithoutCopy) {
    select(0);
    panel->itemList()->cmdDel_Click();
    EXPECT_EQ(svc->messageTexts(), QStringList({edit::askDelete("腕立て伏せ")}));
    EXPECT_FALSE(TempFolder::exists("腕立て伏せ.txt"));
    EXPECT_FALSE(TempFolder::exists("クイック_腕立て伏せ.txt"));
    EXPECT_EQ(backups(), (Files{{"腕立て伏せ_20261207_193000.txt", pushUps},
                                {"クイック_腕立て伏せ_20261207_193000.txt", quickPushUps}}));

    // Two items of one name: deleting one destroys nothing, so nothing is copied.
    TempFolder::write("項目一覧.txt", TempFolder::cp932("\"腹筋\",20,200\r\n\"腹筋\",5,5\r\n"));
    // Reloading and reopening make the state and the panel show the rewritten list of two 腹筋
    // items.
    ASSERT_TRUE(LoadItemList());
    panel->open();
    select(1);
    panel->itemList()->cmdDel_Click();
    // The other 腹筋 item still uses 腹筋.txt, so the file keeps its bytes and the copy count stays at
    // the two from the first deletion.
    EXPECT_EQ(TempFolder::read("腹筋.txt"), sitUps);
    EXPECT_EQ(backups().size(), 2u);
}

TEST_F(EditPanelBackupTest, RenamingCopiesTheFilesUnderTheirOldNames) {
    rename(0, "腕立て");
    EXPECT_EQ(svc->messageTexts(), QStringList({edit::updated("腕立て")}));
    // The history moves under the new name with its bytes unchanged, while the copies keep the old
    // stem.
    EXPECT_EQ(TempFolder::read("腕立て.txt"), pushUps);
    EXPECT_EQ(backups(), (Files{{"腕立て伏せ_20261207_193000.txt", pushUps},
                                {"クイック_腕立て伏せ_20261207_193000.txt", quickPushUps}}));

    // Changing only the counts renames nothing and copies nothing.
    svc->advance(60);
    // After the advance any new copy would have its own name; editing txtKaisu alone keeps the
    // name, so nothing moves and the count stays 2.
    select(0);
    get<QLineEdit>("txtKaisu")->setText("11");
    panel->itemList()->cmdHozon_Click();
    EXPECT_EQ(backups().size(), 2u);
}

// One blocked folder stops all four destructive actions; each is checked against the same
// snapshot, so a step that wrote anything would also fail the later checks.
TEST_F(EditPanelBackupTest, ACopyThatCannotBeWrittenStopsEveryDestructiveStep) {
    blockBackups();
    const Files before = filesOnDisk();

    chooseForClear("腕立て伏せ");
    panel->historyClearing()->cmdClear_Click();
    expectStoppedByBackup(before, "腕立て伏せ.txt");
    // The history list still shows the two readable records of 腕立て伏せ.txt; the torn third line is
    // not listed.
    EXPECT_EQ(get<QListWidget>("lstRireki")->count(), 2);

    // With the boxes cleared, front() is this step's question: it is still asked before the copy
    // fails.
    svc->boxes.clear();
    panel->historyClearing()->cmdAllClear_Click();
    expectStoppedByBackup(before, "腕立て伏せ.txt");
    EXPECT_EQ(svc->messageTexts().front(), edit::kAskClearAll);

    svc->boxes.clear();
    select(1);
    panel->itemList()->cmdDel_Click();
    // Row 1 is 腹筋, so 腹筋.txt is the file named in the error.
    expectStoppedByBackup(before, "腹筋.txt");
    EXPECT_EQ(svc->messageTexts().front(), edit::askDelete("腹筋"));
    EXPECT_EQ(PCTM.ItemCount(), 3);
    EXPECT_EQ(get<QListWidget>("lstKoumoku")->count(), 3);

    svc->boxes.clear();
    rename(0, "腕立て");
    expectStoppedByBackup(before, "腕立て伏せ.txt");
    // ItemNames counts from 1, so row 0 of the list is ItemNames(1); both the state and the list
    // keep the old name.
    EXPECT_EQ(PCTM.ItemNames(1), "腕立て伏せ");
    EXPECT_EQ(get<QListWidget>("lstKoumoku")->item(0)->text(), "腕立て伏せ");
}

TEST_F(EditPanelBackupTest, ClearingAllEmptiesNothingWhenALaterCopyFails) {
    // The last item's quick file cannot be read, so it cannot be copied: the files before it,
    // already copied, must not be emptied either.
    fs::create_directory("クイック_背筋.txt");
    panel->historyClearing()->cmdAllClear_Click();
    EXPECT_EQ(TempFolder::read("腕立て伏せ.txt"), pushUps);
    EXPECT_EQ(TempFolder::read("クイック_腕立て伏せ.txt"), quickPushUps);
    EXPECT_EQ(TempFolder::read("腹筋.txt"), sitUps);
    ASSERT_FALSE(svc->messageBoxes().empty());
    EXPECT_EQ(svc->messageBoxes().back().title, edit::kSaveErrorTitle);
    // The save error names the quick file that could not be read, not one of the files copied
    // before it.
    EXPECT_TRUE(svc->messageBoxes().back().text.contains("クイック_背筋.txt"));
}

// The list is copied only while it holds lines the loader could not read; once rewritten whole,
// later rewrites take no copy.
TEST_F(EditPanelBackupTest, AnItemListWithUnreadableLinesIsCopiedBeforeItsFirstRewrite) {
    // A hand-edited line without its target is not an item, and a rewrite would drop it.
    const std::string list = TempFolder::cp932(
        "\"腕立て伏せ\",10,100\r\n\"スクワット\",30\r\n\"腹筋\",20,200\r\n\"背筋\",30,300\r\n");
    TempFolder::write("項目一覧.txt", list);
    ASSERT_TRUE(LoadItemList());
    // The two-field line is counted as unreadable, while the other three become items.
    EXPECT_EQ(PCTM.ItemListUnreadable, 1);
    panel->open();

    blockBackups();
    // Sorting rewrites the list, so with the folder blocked it must stop before writing.
    panel->itemList()->cmdSort_Click();
    EXPECT_EQ(TempFolder::read("項目一覧.txt"), list) << "no rewrite without the copy";
    ASSERT_FALSE(svc->messageBoxes().empty());
    EXPECT_TRUE(svc->messageBoxes().back().text.contains("項目一覧.txt"));

    // Removing the plain file lets the folder be made on the next try.
    fs::remove("バックアップ");
    svc->boxes.clear();
    panel->itemList()->cmdSort_Click();
    // The copy holds the list as it was, unreadable line included, while the rewritten file keeps
    // only the three items.
    EXPECT_EQ(TempFolder::read("バックアップ/項目一覧_20261207_193000.txt"), list);
    EXPECT_EQ(readItemList().records.size(), 3u);
    // The list now reads whole, so the next rewrite needs no copy.
    svc->setNow(2026, 12, 7, 19, 31, 0);
    panel->itemList()->cmdSort_Click();
    EXPECT_FALSE(TempFolder::exists("バックアップ/項目一覧_20261207_193100.txt"));
}

// ---- restoring a copy ----

TEST_F(EditPanelBackupTest, RestoringAfterAClearGivesBackTheExactBytesAndCanBeUndone) {
    // Clearing first leaves one copy stamped 19:30 and an empty file; the copy keeps that time
    // though the clock then moves to 19:45.
    chooseForClear("腕立て伏せ");
    panel->historyClearing()->cmdClear_Click();
    svc->setNow(2026, 12, 7, 19, 45, 0);
    svc->boxes.clear();

    RestoreDialog* dialog = openRestore();
    // The dialog opens on the item chosen in cboKoumoku.
    EXPECT_EQ(in<QComboBox>(dialog, "cboItem")->currentText(), "腕立て伏せ");
    // The row counts 2 records and 1 unreadable line, the torn third one, and totals 12 + 8 = 20
    // between the first and last record dates.
    EXPECT_EQ(rows(dialog), QStringList({"実績履歴|2026年12月07日 19時30分00秒|2件（読めない行 1）|"
                                         "2026年12月06日|2026年12月07日|20回"}));
    // fraAddBack stays hidden because the item is still registered.
    EXPECT_FALSE(in<QWidget>(dialog, "fraAddBack")->isVisibleTo(dialog));
    restoreRow(dialog, 0);
    // With the file empty, the question says it is simply replaced, and no copy of it is taken.
    EXPECT_EQ(svc->messageTexts(),
              QStringList({"「腕立て伏せ.txt」を 2026年12月07日 19時30分00秒 のバックアップ（記録 "
                           "2件、合計 20回）の内容に戻します。\n\n今のファイルは空か、ありません。"
                           "そのまま置き換えます。\n\nよろしいですか？",
                           "「腕立て伏せ.txt」をバックアップから復元しました。"}));
    EXPECT_EQ(TempFolder::read("腕立て伏せ.txt"), pushUps);
    EXPECT_EQ(get<QListWidget>("lstRireki")->count(), 2);

    // Restoring over content copies that content first, so the restore itself can be undone.
    ASSERT_TRUE(appendHistory("腕立て伏せ", svc->now(), 5).ok);
    const std::string extended = TempFolder::read("腕立て伏せ.txt");
    // At 20:00 the pre-restore copy is named _200000, apart from the 19:30 copy.
    svc->setNow(2026, 12, 7, 20, 0, 0);
    svc->boxes.clear();
    restoreRow(dialog, 0);
    EXPECT_EQ(
        svc->messageTexts().front(),
        "「腕立て伏せ.txt」を 2026年12月07日 19時30分00秒 のバックアップ（記録 2件、合計 "
        "20回）の内容に戻します。\n\n今の内容（記録 3件、合計 25回）はバックアップフォルダに"
        "保存してから置き換えます。それを復元すれば、今の内容に戻せます。\n\nよろしいですか？");
    EXPECT_EQ(svc->messageTexts().back(),
              "「腕立て伏せ.txt」をバックアップから復元しました。\n復元前の内容は「バックアップ/"
              "腕立て伏せ_20261207_200000.txt」に保存しました。");
    EXPECT_EQ(backups()["腕立て伏せ_20261207_200000.txt"], extended);
    EXPECT_EQ(TempFolder::read("腕立て伏せ.txt"), pushUps);
    // The new copy is listed first, so row 0 now holds the pre-restore content and restoring it
    // undoes the restore.
    ASSERT_EQ(rows(dialog).size(), 2);
    EXPECT_TRUE(rows(dialog).front().startsWith(
        "実績履歴|2026年12月07日 20時00分00秒|3件（読めない行 1）|"));
    restoreRow(dialog, 0);
    EXPECT_EQ(TempFolder::read("腕立て伏せ.txt"), extended);

    // Cancelling the question changes nothing.
    svc->boxAnswers = {MsgResult::Cancel};
    const Files before = filesOnDisk();
    restoreRow(dialog, 1);
    EXPECT_EQ(filesOnDisk(), before);
}

TEST_F(EditPanelBackupTest, ADeletedItemComesBackWithItsHistories) {
    // Deleting row 0 copies both histories of 腕立て伏せ and removes the item, leaving two.
    select(0);
    panel->itemList()->cmdDel_Click();
    ASSERT_EQ(PCTM.ItemCount(), 2);
    svc->boxes.clear();

    RestoreDialog* dialog = openRestore();
    auto* items = in<QComboBox>(dialog, "cboItem");
    // The dialog starts on the first registered item; deleted items follow with the （削除済み） suffix,
    // which puts 腕立て伏せ at index 2.
    EXPECT_EQ(items->currentText(), "腹筋");
    const int deleted = items->findText("腕立て伏せ（削除済み）");
    ASSERT_EQ(deleted, 2);
    items->setCurrentIndex(deleted);
    // The test calls cboItem_Click itself after setting the index, so the rows are filled for the
    // chosen item.
    dialog->cboItem_Click(deleted);
    // Both histories are listed; the quick one totals 25 from its single record's last field.
    EXPECT_EQ(rows(dialog),
              QStringList({"実績履歴|2026年12月07日 19時30分00秒|2件（読めない行 1）|"
                           "2026年12月06日|2026年12月07日|20回",
                           "クイックマッスル|2026年12月07日 19時30分00秒|1件|2026年12月01日|"
                           "2026年12月01日|25回"}));
    // For a deleted item the frame is shown whose boxes take the counts it is added back with.
    EXPECT_TRUE(in<QWidget>(dialog, "fraAddBack")->isVisibleTo(dialog));

    // What 新規 refuses is refused here too, before anything is asked or written.
    const struct {
        const char *instructed, *target, *title;
    } refused[] = {{"0", "100", "下限値制限"},
                   {"10", "", "下限値制限"},
                   {"1001", "100", "上限値制限"},
                   {"10", "2147483648", "上限値制限"}};
    const Files before = filesOnDisk();
    // Every case shows exactly one error box and leaves the disk as in the snapshot.
    for (const auto& r : refused) {
        svc->boxes.clear();
        in<QLineEdit>(dialog, "txtKaisu")->setText(r.instructed);
        in<QLineEdit>(dialog, "txtMokuhyo")->setText(r.target);
        restoreRow(dialog, 0);
        ASSERT_EQ(svc->messageBoxes().size(), 1u) << r.instructed << " " << r.target;
        EXPECT_EQ(svc->messageBoxes().front().title, r.title);
        EXPECT_EQ(filesOnDisk(), before);
    }

    svc->boxes.clear();
    in<QLineEdit>(dialog, "txtKaisu")->setText("12");
    in<QLineEdit>(dialog, "txtMokuhyo")->setText("600");
    restoreRow(dialog, 0);
    // One question covers both adding the item back with 12 and 600 and restoring its file.
    EXPECT_EQ(svc->messageTexts().front(),
              "「腕立て伏せ」を指定回数 12、目標回数 600 の項目として追加し直し、「腕立て伏せ.txt」"
              "を 2026年12月07日 19時30分00秒 のバックアップ（記録 2件、合計 20回）の内容に戻しま"
              "す。\n\n今のファイルは空か、ありません。そのまま置き換えます。\n\nよろしいですか？");
    EXPECT_EQ(TempFolder::read("腕立て伏せ.txt"), pushUps);
    // The item is appended as the third record, after the two left, with the counts typed into the
    // dialog.
    const Loaded<ItemRecord> list = readItemList();
    ASSERT_EQ(list.records.size(), 3u);
    EXPECT_EQ(list.records[2].name, "腕立て伏せ");
    EXPECT_EQ(list.records[2].instructed, 12);
    EXPECT_EQ(list.records[2].target, 600);
    EXPECT_EQ(PCTM.ItemCount(), 3);
    // The panel's list, combo and history list all follow the added item.
    EXPECT_EQ(get<QListWidget>("lstKoumoku")->item(2)->text(), "腕立て伏せ");
    EXPECT_EQ(get<QComboBox>("cboKoumoku")->currentText(), "腕立て伏せ");
    EXPECT_EQ(get<QListWidget>("lstRireki")->count(), 2);

    // Now registered: its quick history comes back without adding it again.
    EXPECT_EQ(items->currentText(), "腕立て伏せ");
    EXPECT_FALSE(in<QWidget>(dialog, "fraAddBack")->isVisibleTo(dialog));
    restoreRow(dialog, 1);
    EXPECT_EQ(TempFolder::read("クイック_腕立て伏せ.txt"), quickPushUps);
    EXPECT_EQ(readItemList().records.size(), 3u);
}

TEST_F(EditPanelBackupTest, ACopyThatCannotBeReadOrAFullListRestoresNothing) {
    // A folder named like a copy is listed in the dialog but cannot be read.
    fs::create_directory("バックアップ");
    fs::create_directory("バックアップ/腹筋_20261201_080000.txt");  // listed, but unreadable
    // ヨガ has a copy but no registered item, so the dialog offers it as deleted.
    TempFolder::write("バックアップ/ヨガ_20261201_080000.txt", sitUps);
    // The snapshot is taken after these are made, so it covers both failed restores below.
    const Files before = filesOnDisk();

    chooseForClear("腹筋");
    RestoreDialog* dialog = openRestore();
    ASSERT_EQ(rows(dialog).size(), 1);
    // The unreadable copy still gets a row, marked as unreadable.
    EXPECT_TRUE(rows(dialog).front().contains("読み込めません"));
    restoreRow(dialog, 0);
    // Restoring it shows a restore error instead of a question.
    EXPECT_EQ(svc->messageBoxes().back().title, "復元エラー");

    // Twenty items leave no room for one added back.
    std::vector<ItemRecord> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back({"項目" + std::to_string(i), 1, 1});
    // setItems fills the state with twenty items directly, the most the panel accepts.
    PCTM.setItems(twenty);
    chooseForClear("ヨガ");
    dialog = openRestore();
    EXPECT_EQ(in<QComboBox>(dialog, "cboItem")->currentText(), "ヨガ（削除済み）");
    in<QLineEdit>(dialog, "txtKaisu")->setText("10");
    in<QLineEdit>(dialog, "txtMokuhyo")->setText("100");
    svc->boxes.clear();
    restoreRow(dialog, 0);
    // The limit message is the only box: no question is asked and no file changes.
    EXPECT_EQ(svc->messageTexts(), QStringList({"登録できる項目数は２０項目までです。"}));
    EXPECT_EQ(filesOnDisk(), before);
}

}  // namespace
}  // namespace mitoran
