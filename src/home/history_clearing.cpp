/*
 * Lists the history records of one item and clears one history or all of them, or opens the
 * restore dialog. The item combo mirrors PCTM's names in order, so combo index i holds item i+1.
 * CurrentItem is the 1-based item whose history is listed. Callers keep the combo in step with
 * showFirstItem, addItem, renameItem, followReorder and followReload. Each change to disk is
 * announced with itemsChanged, and a restore also emits itemAddedBack and historyRestored.
 */
#include "home/history_clearing.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <utility>

#include "home/edit_panel_common.h"
#include "home/item_files.h"
#include "home/item_validation.h"
#include "home/restore_dialog.h"
#include "state/pctm.h"
#include "ui/qt_text.h"
#include "ui/window_services.h"
#include "ui_history_clearing.h"

namespace mitoran {

using namespace edit_panel;

HistoryClearing::HistoryClearing(QWidget* parent)
    : QGroupBox(parent), ui(std::make_unique<Ui::HistoryClearing>()) {
    ui->setupUi(this);  // names this box fraRireki
    // A typed name stays as typed: completing it to another item would clear the wrong history.
    ui->cboKoumoku->setCompleter(nullptr);
    ui->cboKoumoku->lineEdit()->setAccessibleName(QStringLiteral("履歴を表示する項目"));

    connect(ui->cboKoumoku, &QComboBox::activated, this, [this](int index) {
        // filling_ holds off any selection handling while fillItemCombo rebuilds the list.
        if (!filling_) cboKoumoku_Click(index);
    });
    connect(ui->cmdClear, &QPushButton::clicked, this, &HistoryClearing::cmdClear_Click);
    connect(ui->cmdAllClear, &QPushButton::clicked, this, &HistoryClearing::cmdAllClear_Click);
    connect(ui->cmdRestore, &QPushButton::clicked, this, &HistoryClearing::cmdRestore_Click);
}

HistoryClearing::~HistoryClearing() = default;

void HistoryClearing::showFirstItem() {
    fillItemCombo();
    ui->lstRireki->clear();
    if (PCTM.ItemCount() >= 1) {
        CurrentItem = 1;
        // The blocker keeps the index change from re-entering the handlers; the listing is then
        // done once, explicitly.
        const QSignalBlocker block(ui->cboKoumoku);
        ui->cboKoumoku->setCurrentIndex(0);
        ui->cboKoumoku->setEditText(qs(PCTM.ItemNames(1)));
        ShowItemHistoryList();
    } else {
        ui->cboKoumoku->setEditText(QString());
    }
}

void HistoryClearing::fillItemCombo() {
    filling_ = true;
    const QSignalBlocker block(ui->cboKoumoku);
    ui->cboKoumoku->clear();
    for (int i = 1; i <= PCTM.ItemCount(); ++i) ui->cboKoumoku->addItem(qs(PCTM.ItemNames(i)));
    filling_ = false;
}

void HistoryClearing::addItem(const QString& name) {
    // The first item added to an empty combo becomes current. Saving and restoring the edit text
    // keeps whatever the user typed.
    const QSignalBlocker block(ui->cboKoumoku);
    const QString comboText = ui->cboKoumoku->currentText();
    ui->cboKoumoku->addItem(name);
    ui->cboKoumoku->setEditText(comboText);
}

void HistoryClearing::renameItem(int item, const QString& oldName, const QString& newName) {
    {
        const QSignalBlocker block(ui->cboKoumoku);
        // The edit text follows the rename only when it showed the old name at that index; a name
        // the user typed stays.
        const bool listed =
            ui->cboKoumoku->currentIndex() == item - 1 && ui->cboKoumoku->currentText() == oldName;
        ui->cboKoumoku->setItemText(item - 1, newName);
        if (listed) ui->cboKoumoku->setEditText(newName);
    }
    // This runs outside the blocker and re-reads the history under the new name when that item is
    // the one selected.
    if (ui->cboKoumoku->currentIndex() == item - 1) cboKoumoku_Click(item - 1);
}

void HistoryClearing::followReorder() {
    const QString comboText = ui->cboKoumoku->currentText();
    fillItemCombo();
    const QSignalBlocker block(ui->cboKoumoku);
    // The selection follows the name to its new place. If "B" moves from third to first, listed is
    // 0 and CurrentItem becomes 1. If the name is not found, CurrentItem is left as it was.
    const int listed = ui->cboKoumoku->findText(comboText, Qt::MatchExactly);
    if (listed >= 0) {
        ui->cboKoumoku->setCurrentIndex(listed);
        CurrentItem = static_cast<std::int16_t>(listed + 1);
    }
    ui->cboKoumoku->setEditText(comboText);
}

void HistoryClearing::followReload() {
    fillItemCombo();
    CurrentItem = PCTM.ItemCount() >= 1 ? 1 : 0;
    ui->cboKoumoku->setEditText(PCTM.ItemCount() >= 1 ? qs(PCTM.ItemNames(1)) : QString());
    ShowItemHistoryList();
}

void HistoryClearing::ShowItemHistoryList() {
    // The list is cleared first, so a read error leaves it empty. Lines are numbered from 1, as "1
    // _ date _ time _ count".
    ui->lstRireki->clear();
    const int k = CurrentItem;
    if (!PCTM.hasItem(k)) return;
    const Loaded<HistoryRecord> history = readHistory(PCTM.ItemNames(k));
    if (history.status == ReadStatus::Error) {
        warn(qs("「" + PCTM.ItemNames(k) + "」の履歴を読み込めませんでした。\n" + history.reason),
             QStringLiteral("読み込みエラー"));
        return;
    }
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(history.records.size()));
    int number = 0;
    for (const HistoryRecord record : history.records)
        lines << QString::number(++number) + QStringLiteral(" _ ") + qs(record.date()) +
                     QStringLiteral(" _ ") + qs(record.time()) + QStringLiteral(" _ ") +
                     qs(record.countText());
    ui->lstRireki->addItems(lines);
}

void HistoryClearing::cboKoumoku_Click(int index) {
    // An index of -1 (no selection) or one past the item count is ignored.
    if (index < 0 || index >= PCTM.ItemCount()) return;
    CurrentItem = static_cast<std::int16_t>(index + 1);
    ShowItemHistoryList();
}

void HistoryClearing::cmdClear_Click() {
    const std::string typed = utf8(ui->cboKoumoku->currentText());
    if (isBlankText(typed)) return inform(kNoSelection, kTitleNoSelection);
    // A typed name must be a registered item: clearing anything else would leave a stray file.
    int item = 0;
    // An exact match wins over a case-insensitive one. With items "ABC" then "abc", typing "abc"
    // picks the second item.
    for (int i = 1; i <= PCTM.ItemCount() && item == 0; ++i)
        if (PCTM.ItemNames(i) == typed) item = i;
    for (int i = 1; i <= PCTM.ItemCount() && item == 0; ++i)
        if (equalsIgnoringAsciiCase(PCTM.ItemNames(i), typed)) item = i;
    if (item == 0)
        return inform(qs(typed) + QStringLiteral(" という項目は登録されていません"),
                      kTitleNoSelection);

    // The registered spelling is used from here on, not the typed one.
    const std::string name = PCTM.ItemNames(item);
    if (!confirm(qs(name) + QStringLiteral("の履歴データをクリアします。よろしいですか？"),
                 QStringLiteral("クリア確認")))
        return;
    const IoResult cleared = clearItemHistory(name, services().now());
    if (!cleared)
        return tellWriteFailure(qs("「" + name + "」の履歴データをクリアできませんでした。"),
                                cleared.reason);
    // The listing follows the cleared item even when the combo index points elsewhere. A failed
    // clear returns above without relisting or emitting.
    CurrentItem = static_cast<std::int16_t>(item);
    ShowItemHistoryList();
    emit itemsChanged();
    inform(qs(name) + QStringLiteral(" の履歴データをクリアしました"),
           QStringLiteral("クリア終了"));
}

void HistoryClearing::cmdAllClear_Click() {
    if (!confirm(QStringLiteral("全ての履歴データをクリアします。よろしいですか？"),
                 QStringLiteral("クリア確認")))
        return;
    const std::vector<std::string> names = PCTM.itemNames();
    const IoResult cleared = clearAllHistories(names, services().now());
    // What is left on disk after a failure, for the item the combo names; without one, nothing
    // is listed.
    ui->lstRireki->clear();
    cboKoumoku_Click(ui->cboKoumoku->currentIndex());
    emit itemsChanged();
    if (!cleared)
        return tellWriteFailure(QStringLiteral("履歴データをクリアできませんでした。"),
                                cleared.reason);
    inform(QStringLiteral("全ての履歴データをクリアしました"), QStringLiteral("クリア終了"));
}

void HistoryClearing::cmdRestore_Click() {
    std::vector<std::string> names = PCTM.itemNames();
    // Window-modal but not a nested loop: the panel's handler returns at once.
    auto* dialog = new RestoreDialog(std::move(names), utf8(ui->cboKoumoku->currentText()), this);
    // open() returns at once. The result comes only through restored, and the dialog deletes
    // itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &RestoreDialog::restored, this, &HistoryClearing::showRestored);
    dialog->open();
}

void HistoryClearing::showRestored(const ItemRecord& item, bool addedBack) {
    if (addedBack) {
        emit itemAddedBack(qs(item.name));
        {
            const QSignalBlocker block(ui->cboKoumoku);
            ui->cboKoumoku->addItem(qs(item.name));
        }
        // The list handed on is the current items with the restored one appended.
        std::vector<ItemRecord> written = PCTM.items();
        written.push_back(item);
        reloadItemsOrAssume(written);
    }
    // The history list shows the restored item.
    int n = 0;
    // The restored item is found ignoring ASCII case. If it is not found, the combo and the
    // listing are left unchanged.
    for (int i = 1; i <= PCTM.ItemCount() && n == 0; ++i)
        if (equalsIgnoringAsciiCase(PCTM.ItemNames(i), item.name)) n = i;
    if (n > 0) {
        const QSignalBlocker block(ui->cboKoumoku);
        ui->cboKoumoku->setCurrentIndex(n - 1);
        ui->cboKoumoku->setEditText(qs(PCTM.ItemNames(n)));
        cboKoumoku_Click(n - 1);
    }
    emit itemsChanged();
    emit historyRestored();
}

}  // namespace mitoran
