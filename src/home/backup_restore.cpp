/*
 * Reads, describes and puts back the backup copies of one item's two history files.
 * listItemBackups gathers the copies of the item history and of the quick history, orders them
 * newest first and reads each one through readHistoryContent for its record count, first and last
 * dates and total. copyTimeText, contentText and restoreQuestion turn an entry into the text the
 * user confirms. restoreItemBackup and restoreDeletedItem then copy the chosen backup over the
 * item's file, and the latter also registers the item again. namesWithOnlyBackups finds names that
 * have backups but no registered item.
 */
#include "home/backup_restore.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "data/cp932.h"
#include "data/data_files.h"
#include "data/records.h"
#include "home/item_validation.h"

namespace mitoran {

namespace {

// Record and skipped counts always come from the parse. The dates and the total are set only when
// there is a record: they are the first and last records in file order, not sorted, and the sum of
// every count. With no records they keep the values `out` already had.
template <class Record, class DateOf, class CountOf>
void summarise(const Loaded<Record>& loaded, HistoryContent& out, DateOf dateOf, CountOf countOf) {
    out.records = static_cast<int>(loaded.records.size());
    out.skipped = loaded.skipped;
    if (loaded.records.empty()) return;
    out.firstDate = dateOf(loaded.records.front());
    out.lastDate = dateOf(loaded.records.back());
    for (const Record& r : loaded.records) out.total += countOf(r);
}

}  // namespace

std::string restoredFileName(BackupKind kind, std::string_view name) {
    return kind == BackupKind::Quick ? quickFileName(name) : historyFileName(name);
}

// A missing file returns the content as default-constructed. A read error marks it existing but
// unreadable and keeps the reason. Otherwise `bytes` is the raw size before decoding.
HistoryContent readHistoryContent(BackupKind kind, std::string_view path) {
    HistoryContent content;
    const ReadBytes raw = readWholeFile(path);
    if (raw.status == ReadStatus::Missing) return content;
    content.exists = true;
    if (raw.status == ReadStatus::Error) {
        content.readable = false;
        content.reason = raw.reason;
        return content;
    }
    content.bytes = raw.bytes.size();
    const std::string text = decodeDataFile(raw.bytes);
    // A quick record keeps its count as text, so leadingNumber reads the number at its start. A
    // history record's count is already a number and is widened to double.
    if (kind == BackupKind::Quick)
        summarise(
            parseQuickHistory(text), content, [](const QuickRecord& r) { return r.date; },
            [](const QuickRecord& r) { return leadingNumber(r.count); });
    else
        summarise(
            parseHistory(text), content, [](const HistoryRecord& r) { return r.date().str(); },
            [](const HistoryRecord& r) { return static_cast<double>(r.count()); });
    return content;
}

std::vector<BackupEntry> listItemBackups(std::string_view name) {
    std::vector<BackupEntry> entries;
    // History copies are pushed before quick copies. The stable sort below keeps that order among
    // equal keys.
    for (BackupKind kind : {BackupKind::History, BackupKind::Quick})
        for (BackupCopy& copy : listBackups(restoredFileName(kind, name)))
            entries.push_back({kind, std::move(copy), {}});
    // Newest first across both files; at equal times the item history comes first.
    std::stable_sort(
        entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
            // The key orders by date, then time, then copy number, and the comparison is
            // descending. Two copies made in the same second with numbers 1 and 2 list number 2
            // first.
            const auto key = [](const BackupEntry& e) {
                const LocalDateTime& t = e.copy.made;
                return std::tuple(
                    static_cast<int>(t.date.year()), static_cast<unsigned>(t.date.month()),
                    static_cast<unsigned>(t.date.day()), t.hour, t.minute, t.second, e.copy.number);
            };
            return key(a) > key(b);
        });
    // The contents are read only after sorting, and each copy is read in full.
    for (BackupEntry& entry : entries)
        entry.content = readHistoryContent(entry.kind, entry.copy.path);
    return entries;
}

std::vector<std::string> namesWithOnlyBackups(const std::vector<std::string>& registered) {
    std::set<std::string> names;
    for (const std::string& file : backedUpFiles()) {
        // Drops the four-character extension, then the quick prefix, so a quick copy and a history
        // copy of one item give the same stem. The std::set removes duplicates and returns the
        // names sorted.
        std::string stem = file.substr(0, file.size() - 4);
        if (stem.rfind(kQuickPrefix, 0) == 0) stem.erase(0, kQuickPrefix.size());
        // The item list file's own backups are not items. Comparison ignores ASCII case, so a
        // registered "Abc" hides a stem "abc".
        if (stem.empty() || equalsIgnoringAsciiCase(stem + ".txt", kItemListFile)) continue;
        const bool listed =
            std::any_of(registered.begin(), registered.end(),
                        [&](const std::string& r) { return equalsIgnoringAsciiCase(r, stem); });
        if (!listed) names.insert(std::move(stem));
    }
    return {names.begin(), names.end()};
}

std::string copyTimeText(const BackupCopy& copy) {
    return formatStoredDate(copy.made.date) + " " +
           formatStoredTime(copy.made.hour, copy.made.minute, copy.made.second);
}

std::string contentText(const HistoryContent& content) {
    if (content.records == 0) return "記録なし";
    return "記録 " + std::to_string(content.records) + "件、合計 " + formatNumber(content.total) +
           "回";
}

// A non-null `addedBack` puts the re-adding of the item, with its counts, at the front. Whether
// the current content is said to be saved first depends only on current.bytes being above zero.
std::string restoreQuestion(std::string_view name, const BackupEntry& entry,
                            const HistoryContent& current, const ItemRecord* addedBack) {
    std::string text;
    if (addedBack)
        text += "「" + std::string(name) + "」を指定回数 " + std::to_string(addedBack->instructed) +
                "、目標回数 " + std::to_string(addedBack->target) + " の項目として追加し直し、";
    text += "「" + restoredFileName(entry.kind, name) + "」を " + copyTimeText(entry.copy) +
            " のバックアップ（" + contentText(entry.content) + "）の内容に戻します。\n\n";
    if (current.bytes > 0)
        text += "今の内容（" + contentText(current) +
                "）はバックアップフォルダに保存してから置き換えます。" +
                "それを復元すれば、今の内容に戻せます。";
    else
        text += "今のファイルは空か、ありません。そのまま置き換えます。";
    return text + "\n\nよろしいですか？";
}

// The target is named from the entry's kind and the item name, not from the copy's own path.
IoResult restoreItemBackup(const BackupEntry& entry, std::string_view name,
                           const LocalDateTime& now, std::string* made) {
    return restoreBackup(entry.copy.path, restoredFileName(entry.kind, name), now, made);
}

IoResult restoreDeletedItem(const BackupEntry& entry, const ItemRecord& item,
                            const LocalDateTime& now, std::string* made, bool* leftRestored) {
    if (leftRestored) *leftRestored = false;
    const std::string file = restoredFileName(entry.kind, item.name);
    // The current bytes are kept so that a failed append below can put them back. A read error
    // stops before anything is written.
    const ReadBytes before = readWholeFile(file);
    if (before.status == ReadStatus::Error) return IoResult::failure(before.reason);
    std::string copy;
    if (IoResult restored = restoreBackup(entry.copy.path, file, now, &copy); !restored)
        return restored;
    if (IoResult added = appendItem(item); !added) {
        // Rollback: a file that did not exist before is removed, and any other file is rewritten
        // with its earlier bytes.
        const IoResult back = before.status == ReadStatus::Missing
                                  ? removeFile(file)
                                  : rewriteFile(file, before.bytes);
        // Once rolled back, the copy restoreBackup made of the old content is removed, since it
        // holds the same bytes as the file again.
        if (back && !copy.empty()) removeFile(copy);  // it only repeats the file again
        // When the rollback fails, the restored file stays. `made` and `leftRestored` tell the
        // caller that the copy of the earlier content is still there.
        if (!back) {
            if (made) *made = copy;
            if (leftRestored) *leftRestored = true;
            return IoResult::failure(added.reason + "\n「" + file + "」は復元したままです：" +
                                     back.reason);
        }
        return added;
    }
    // Every item has its history file from the start, as a new item does.
    createIfMissing(historyFileName(item.name));
    if (made) *made = copy;
    return IoResult::success();
}

}  // namespace mitoran
