/*
 * Tests the data-file layer: writers that store records as CP932 CSV lines ending in CR LF,
 * readers that parse them back and count the lines they skip, and helpers that create, empty,
 * rename, remove and look up files by name. Each test opens a ScratchFolder and uses plain
 * relative paths, so every file it names lands inside that folder. Checks compare exact bytes on
 * disk and the folder's entries, so an extra or leftover file fails a test as surely as wrong
 * content does. FileSizeLimit forces writes to fail part-way and undoes itself when it goes out of
 * scope.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "data/cp932.h"
#include "data/data_files.h"
#include "scratch_folder.h"

namespace mitoran {
namespace {

using testing::ScratchFolder;
using namespace std::chrono;

// Takes value() unchecked, so only texts that CP932 can encode may be passed in when building
// expected bytes.
std::string cp932(std::string_view utf8) { return encodeCp932(utf8).value(); }

// Always March 2024. For example, at(7, 7, 5, 9) is stored as "2024年03月07日","07時05分09秒", as the
// first history test expects.
LocalDateTime at(int d, int h, int m, int s) {
    return {Date{year{2024}, month{3}, day{static_cast<unsigned>(d)}}, h, m, s};
}

// Files larger than `limit` bytes cannot be written while this lives; it fails writes even for
// root, which permission tricks do not.
class FileSizeLimit {
  public:
    // Ignores SIGXFSZ first, so a write past the limit fails with an error instead of killing the
    // test process. Only the soft limit is lowered, which lets the destructor raise it back to the
    // saved value.
    explicit FileSizeLimit(rlim_t limit) {
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lower = old_;
        lower.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Restores in the reverse order of setup: the limit before the signal handler.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

  private:
    // Full limit pair read before lowering, put back whole by the destructor.
    rlimit old_{};
    // Handler that was active before SIG_IGN was installed.
    void (*oldHandler_)(int) = nullptr;
};

TEST(DataFiles, WrittenFilesEndWithCrLfAndReadBackRecordForRecord) {
    ScratchFolder folder;
    const std::vector<ItemRecord> items = {
        {"腕立て,伏せ", 8, 500}, {"腹筋", 20, 5000}, {"ｾｯﾄ①№", 1000, 2147483647}};
    // The name holding a comma comes back quoted, and the target 2147483647 is written in full.
    ASSERT_TRUE(rewriteItemList(items));
    const std::string bytes = ScratchFolder::bytes("項目一覧.txt");
    EXPECT_EQ(bytes, cp932("\"腕立て,伏せ\",8,500\r\n\"腹筋\",20,5000\r\n"
                           "\"ｾｯﾄ①№\",1000,2147483647\r\n"));
    ASSERT_TRUE(appendItem({"懸垂", 5, 800}));
    // The append after the rewrite shows up as the fourth record, after the three rewritten ones.
    const auto read = readItemList();
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.skipped, 0);
    ASSERT_EQ(read.records.size(), 4u);
    EXPECT_EQ(read.records[0].name, "腕立て,伏せ");
    EXPECT_EQ(read.records[2].name, "ｾｯﾄ①№");
    EXPECT_EQ(read.records[3].target, 800);

    ASSERT_TRUE(appendHistory("腹筋", at(7, 7, 5, 9), 12));
    ASSERT_TRUE(appendHistory("腹筋", at(7, 23, 59, 59), 0));
    EXPECT_EQ(ScratchFolder::bytes("腹筋.txt"), cp932("\"2024年03月07日\",\"07時05分09秒\",12\r\n"
                                                      "\"2024年03月07日\",\"23時59分59秒\",0\r\n"));
    // Ties encodeHistoryRecord to the bytes appendHistory actually writes.
    const std::string first = encodeHistoryRecord(at(7, 7, 5, 9), 12);
    EXPECT_EQ(ScratchFolder::bytes("腹筋.txt").substr(0, first.size()), first);
    EXPECT_EQ(readHistory("腹筋").records.size(), 2u);

    // Any non-zero switch is stored as 1, as the expected bytes show for -1.
    ASSERT_TRUE(writeSettings(-1));
    EXPECT_EQ(ScratchFolder::bytes("設定.txt"), cp932("\"ヘルプツアー\",1\r\n"));
    ASSERT_TRUE(writePlaySettings({0, 1, 2.5f}));
    // Play settings are plain numbers with no quoted fields; 2.5f is written as "2.5".
    EXPECT_EQ(ScratchFolder::bytes("プレイ設定.txt"), "0,1,2.5\r\n");
    ASSERT_TRUE(appendQuick("腹筋", at(30, 14, 5, 33), 60, 35));
    // A whole count stays "35", while 12.5 keeps its decimal.
    ASSERT_TRUE(appendQuick("腹筋", at(30, 14, 9, 0), 60, 12.5));
    EXPECT_EQ(ScratchFolder::bytes("クイック_腹筋.txt"),
              cp932("\"2024年03月30日\",\"14時05分33秒\",60,35\r\n"
                    "\"2024年03月30日\",\"14時09分00秒\",60,12.5\r\n"));
    EXPECT_EQ(readQuickHistory("腹筋").records.size(), 2u);
}

TEST(DataFiles, TextsThatCannotBeStoredAreRefusedAndNothingIsWritten) {
    ScratchFolder folder;
    const auto emoji = appendItem({"筋トレ😀", 8, 500});
    // The emoji has no CP932 form, so the append is refused and its reason names the character.
    EXPECT_FALSE(emoji);
    EXPECT_NE(emoji.reason.find("😀"), std::string::npos);
    EXPECT_FALSE(fileExists(kItemListFile));

    ASSERT_TRUE(rewriteItemList({{"腹筋", 20, 5000}}));
    const std::string before = ScratchFolder::bytes("項目一覧.txt");
    // Each refused rewrite or append must leave the list byte-for-byte as it was.
    EXPECT_FALSE(rewriteItemList({{"腹筋", 20, 5000}, {"a\"b", 1, 1}}));
    EXPECT_FALSE(rewriteItemList({{"腹筋", 20, 5000}, {"¥100", 1, 1}}));
    EXPECT_FALSE(appendItem({"改行\r\nあり", 1, 1}));
    EXPECT_EQ(ScratchFolder::bytes("項目一覧.txt"), before);
    // A name that climbs out of the folder is refused; the entries check shows nothing was created
    // anywhere in the folder.
    EXPECT_FALSE(appendHistory("../外", at(7, 7, 5, 9), 1));
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"項目一覧.txt"}));
}

TEST(DataFiles, ReadersTolerateDamagedFilesAndNeverChangeThem) {
    ScratchFolder folder;
    const std::string good = cp932("\"2024年03月07日\",\"07時05分09秒\",12");
    const struct {
        std::string bytes;
        std::size_t records;
        int skipped;
    } cases[] = {
        {good, 1, 0},                                                     // no final line break
        {good + "\n" + good + "\n", 2, 0},                                // lone LF
        {good + "\r\n\r\n\r\n" + good + "\r\n", 2, 0},                    // blank lines
        {good + "\r\n" + good.substr(0, 20), 1, 1},                       // torn last line
        {good + "\r\n\"x\",\"y\r\n" + good + "\r\n", 2, 1},               // malformed record
        {"\xEF\xBB\xBF\"2024年03月07日\",\"07時05分09秒\",1\r\n", 1, 0},  // UTF-8 with a mark
        {std::string("\0\0\0\0", 4), 0, 1},                               // zeros after a crash
    };
    // Each case is written raw, then read; the reader must neither repair the file nor leave other
    // files behind.
    for (const auto& c : cases) {
        ScratchFolder::put("腹筋.txt", c.bytes);
        const auto h = readHistory("腹筋");
        EXPECT_TRUE(h.ok());
        EXPECT_EQ(h.records.size(), c.records) << c.bytes;
        EXPECT_EQ(h.skipped, c.skipped) << c.bytes;
        EXPECT_EQ(ScratchFolder::bytes("腹筋.txt"), c.bytes);
        EXPECT_EQ(folder.entries(), (std::set<std::string>{"腹筋.txt"}));
    }
    // A missing file reports Missing, and reading it does not create it.
    EXPECT_EQ(readHistory("ない").status, ReadStatus::Missing);
    EXPECT_FALSE(fileExists("ない.txt"));
}

TEST(DataFiles, LongFilesReadTheSameAsTheirWholeText) {
    ScratchFolder folder;
    // Long enough to be read in several pieces, with a bad record and bad bytes among them.
    std::string bytes;
    Date date{year{1990}, month{1}, day{1}};
    // Dates advance one day from 1990-01-01, and i % 24 and i % 60 always give valid times. Counts
    // up to 2999 fit in int16.
    for (int i = 0; i < 3000; ++i) {
        bytes += encodeHistoryRecord({date, i % 24, i % 60, i % 60}, static_cast<std::int16_t>(i));
        // Not a record, so record indexes are not shifted; it is the single skip both readers must
        // report.
        if (i == 1500) bytes += "\"\x81\",\"\x85\x90\",1\r\n";
        date = addDays(date, 1);
    }
    ASSERT_TRUE(rewriteFile("腹筋.txt", bytes));
    const auto read = readHistory("腹筋");
    // Parsing the whole decoded text is the reference the file reader must match record for
    // record.
    const auto whole = parseHistory(decodeCp932(bytes));
    EXPECT_EQ(read.skipped, 1);
    EXPECT_EQ(whole.skipped, 1);
    ASSERT_EQ(read.records.size(), 3000u);
    ASSERT_EQ(whole.records.size(), 3000u);
    for (std::size_t i = 0; i < 3000; ++i) {
        EXPECT_EQ(read.records[i].date(), whole.records[i].date());
        EXPECT_EQ(read.records[i].day(), whole.records[i].day());
        EXPECT_EQ(read.records[i].time(), whole.records[i].time());
        EXPECT_EQ(read.records[i].count(), static_cast<std::int16_t>(i));
    }

    // Saved as UTF-8 by an editor, then appended to by the program: both kinds of line count.
    std::string mixed = "\xEF\xBB\xBF";
    for (int i = 0; i < 1500; ++i) mixed += "\"2024年03月07日\",\"07時05分09秒\",1\r\n";
    ScratchFolder::put("背筋.txt", mixed);
    // skipped == 0 after 1500 appends shows each appended line matched the encoding of the lines
    // already there.
    for (int i = 0; i < 1500; ++i) ASSERT_TRUE(appendHistory("背筋", at(8, 7, 0, 0), 2));
    const auto both = readHistory("背筋");
    EXPECT_EQ(both.skipped, 0);
    ASSERT_EQ(both.records.size(), 3000u);
    EXPECT_EQ(both.records.front().date(), "2024年03月07日");
    EXPECT_EQ(both.records.back().date(), "2024年03月08日");
}

// The append takes the encoding from the read before it only while the file is still the one
// that was read: a file an editor saved in the other encoding in between gets its own.
TEST(DataFiles, AnAppendFollowsTheEncodingTheFileHasWhenItIsWritten) {
    ScratchFolder folder;
    const std::string line = "\"2024年03月07日\",\"07時05分09秒\",1\r\n";
    const std::string added = "\"2024年03月08日\",\"07時00分00秒\",2\r\n";
    // All four pairs of encoding at read time and encoding on disk at append time.
    for (const bool utf8WhenRead : {true, false})
        for (const bool utf8WhenWritten : {true, false}) {
            SCOPED_TRACE(std::to_string(utf8WhenRead) + std::to_string(utf8WhenWritten));
            ScratchFolder::put("腹筋.txt", utf8WhenRead ? line : cp932(line));
            ASSERT_EQ(readHistory("腹筋").records.size(), 1u);
            const std::string now = utf8WhenWritten ? line + line : cp932(line + line);
            // Replaces the file between the read and the append, so the append must follow the
            // bytes now on disk rather than what was read.
            ScratchFolder::put("腹筋.txt", now);
            ASSERT_TRUE(appendHistory("腹筋", at(8, 7, 0, 0), 2));
            EXPECT_EQ(ScratchFolder::bytes("腹筋.txt"),
                      now + (utf8WhenWritten ? added : cp932(added)));
            // Read, then appended to with nothing in between: the encoding read is kept.
            ASSERT_EQ(readHistory("腹筋").records.size(), 3u);
            // Read, then append with nothing in between: the append keeps the encoding just read.
            ASSERT_TRUE(appendHistory("腹筋", at(8, 7, 0, 0), 2));
            EXPECT_EQ(readHistory("腹筋").records.size(), 4u);
            EXPECT_EQ(ScratchFolder::bytes("腹筋.txt"),
                      now + (utf8WhenWritten ? added + added : cp932(added + added)));
        }
}

TEST(DataFiles, AppendCompletesAnUnfinishedLastLineFirst) {
    ScratchFolder folder;
    const std::string good = cp932("\"2024年03月07日\",\"07時05分09秒\",12");
    ScratchFolder::put("腹筋.txt", good);
    // A last line with no break is finished with CR LF before the new record is added.
    ASSERT_TRUE(appendHistory("腹筋", at(8, 8, 0, 0), 3));
    EXPECT_EQ(ScratchFolder::bytes("腹筋.txt"),
              good + "\r\n" + encodeHistoryRecord(at(8, 8, 0, 0), 3));
    // Only the missing LF is added, so the result matches the unbroken case rather than leaving a
    // doubled CR.
    ScratchFolder::put("背筋.txt", good + "\r");  // torn between CR and LF
    ASSERT_TRUE(appendHistory("背筋", at(8, 8, 0, 0), 3));
    EXPECT_EQ(ScratchFolder::bytes("背筋.txt"),
              good + "\r\n" + encodeHistoryRecord(at(8, 8, 0, 0), 3));
    for (std::string_view item : {"腹筋", "背筋"}) {
        const auto h = readHistory(item);
        EXPECT_EQ(h.records.size(), 2u);
        EXPECT_EQ(h.skipped, 0);
    }
}

TEST(DataFiles, FailedWritesLeaveTheOldBytesAndSayWhy) {
    ScratchFolder folder;
    ASSERT_TRUE(rewriteItemList({{"腹筋", 20, 5000}}));
    ASSERT_TRUE(appendHistory("腹筋", at(7, 7, 5, 9), 12));
    const std::string list = ScratchFolder::bytes("項目一覧.txt");
    const std::string history = ScratchFolder::bytes("腹筋.txt");
    const auto before = folder.entries();
    {
        // The new content does not fit: the rewrite fails part-way through its temporary file,
        // and the append is cut short after a few bytes.
        FileSizeLimit limit(history.size() + 5);
        // Fifty records far exceed the five spare bytes, so the rewrite fails while filling its
        // temporary file.
        std::vector<ItemRecord> many(50, ItemRecord{"スクワット", 10, 1000});
        const auto rewrite = rewriteItemList(many);
        EXPECT_FALSE(rewrite);
        EXPECT_NE(rewrite.reason.find("項目一覧.txt"), std::string::npos);
        // One record is more than five bytes, so this append is cut short; the checks below
        // require the file back at its old length.
        EXPECT_FALSE(appendHistory("腹筋", at(8, 7, 5, 9), 13));
    }
    EXPECT_EQ(ScratchFolder::bytes("項目一覧.txt"), list);
    EXPECT_EQ(ScratchFolder::bytes("腹筋.txt"), history);
    // Equal entries show that no temporary file is left after the failed rewrite.
    EXPECT_EQ(folder.entries(), before);

    // A folder where the file should be: refused, never a crash, the folder untouched.
    ASSERT_EQ(::mkdir("背筋.txt", 0755), 0);
    // With a directory under the file's name, every operation must refuse and the directory must
    // survive.
    EXPECT_FALSE(appendHistory("背筋", at(7, 7, 5, 9), 1));
    EXPECT_FALSE(emptyFile("背筋.txt"));
    EXPECT_FALSE(rewriteFile("背筋.txt", "x"));
    EXPECT_FALSE(createIfMissing("背筋.txt"));
    EXPECT_FALSE(removeFile("背筋.txt"));
    EXPECT_EQ(readHistory("背筋").status, ReadStatus::Error);
    EXPECT_FALSE(readHistory("背筋").reason.empty());
    EXPECT_TRUE(std::filesystem::is_directory("背筋.txt"));

    // A folder that does not exist.
    const auto nowhere = rewriteFile("ない/項目一覧.txt", "x");
    EXPECT_FALSE(nowhere);
    // The reason carries the errno text, here the one for ENOENT.
    EXPECT_NE(nowhere.reason.find(describeErrno(ENOENT)), std::string::npos);

    // A pipe under a data file's name must not hang a reader.
    ASSERT_EQ(::mkfifo("懸垂.txt", 0644), 0);
    // A FIFO with no writer must be reported as an Error, not waited on.
    EXPECT_EQ(readHistory("懸垂").status, ReadStatus::Error);
    EXPECT_FALSE(appendHistory("懸垂", at(7, 7, 5, 9), 1));
}

TEST(DataFiles, ReadOnlyFolderRefusesRewritesKeepingTheOldFile) {
    // Root ignores permission bits, so the refusal cannot be tested as root.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    ScratchFolder folder;
    ASSERT_TRUE(writeSettings(1));
    const std::string old = ScratchFolder::bytes("設定.txt");
    // With the folder read-only, the rewrite cannot make its temporary file; the reason uses the
    // EACCES wording.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    const auto r = writeSettings(0);
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("書き込みの権限がありません"), std::string::npos);
    EXPECT_EQ(ScratchFolder::bytes("設定.txt"), old);
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"設定.txt"}));
}

TEST(DataFiles, RewritesRespectAReadOnlyFileAndWriteThroughALink) {
    ScratchFolder folder;
    ASSERT_TRUE(writeSettings(1));
    const std::string old = ScratchFolder::bytes("設定.txt");
    // Under root the read-only case is skipped, but the link checks below still run.
    if (::geteuid() != 0) {
        // The folder stays writable; only the file is read-only. The rewrite must still refuse
        // instead of writing around the file's mode.
        ASSERT_EQ(::chmod("設定.txt", 0444), 0);
        const auto r = writeSettings(0);
        EXPECT_FALSE(r);
        EXPECT_NE(r.reason.find("書き込みの権限がありません"), std::string::npos) << r.reason;
        EXPECT_EQ(ScratchFolder::bytes("設定.txt"), old);
        // Restored so that later steps can overwrite the settings.
        ASSERT_EQ(::chmod("設定.txt", 0644), 0);
    }

    // The item list kept in another folder through a link: the real file gets the new bytes
    // and the link stays a link.
    std::filesystem::create_directory("elsewhere");
    ScratchFolder::put("elsewhere/list.txt", cp932("\"腹筋\",20,5000\r\n"));
    // The link's target is resolved relative to the link's own folder, so it points into
    // "elsewhere".
    std::filesystem::create_symlink("elsewhere/list.txt", "項目一覧.txt");
    ASSERT_TRUE(rewriteItemList({{"背筋", 30, 300}}));
    EXPECT_TRUE(std::filesystem::is_symlink("項目一覧.txt"));
    EXPECT_EQ(ScratchFolder::bytes("elsewhere/list.txt"), cp932("\"背筋\",30,300\r\n"));
    EXPECT_EQ(readItemList().records.size(), 1u);

    // A link that leads nowhere is not turned into a file.
    std::filesystem::create_symlink("elsewhere/missing.txt", "設定.txt.link");
    std::filesystem::remove("設定.txt");
    // Puts a dangling link in place of the settings file.
    std::filesystem::rename("設定.txt.link", "設定.txt");
    // The write fails instead of creating the missing target or replacing the link.
    EXPECT_FALSE(writeSettings(0));
    EXPECT_TRUE(std::filesystem::is_symlink("設定.txt"));
}

TEST(DataFiles, NamesAreFoundIgnoringTheCaseOfLatinLettersOnly) {
    ScratchFolder folder;
    ScratchFolder::put("項目一覧.TXT", cp932("\"Push-up\",10,100\r\n"));
    // resolveName returns the spelling already on disk when a name differs only in Latin case.
    EXPECT_EQ(resolveName("項目一覧.txt"), "項目一覧.TXT");
    ASSERT_EQ(readItemList().records.size(), 1u);
    // Writers keep the spelling already on disk rather than making a second file.
    ASSERT_TRUE(appendItem({"腹筋", 20, 5000}));
    ASSERT_TRUE(rewriteItemList({{"腹筋", 20, 5000}}));
    ScratchFolder::put("Push-Up.Txt", "");
    // "PUSH-UP" reaches the existing Push-Up.Txt, so no second history file appears.
    ASSERT_TRUE(appendHistory("PUSH-UP", at(7, 7, 5, 9), 1));
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"項目一覧.TXT", "Push-Up.Txt"}));
    EXPECT_EQ(readHistory("push-up").records.size(), 1u);
    EXPECT_EQ(ScratchFolder::bytes("項目一覧.TXT"), cp932("\"腹筋\",20,5000\r\n"));

    ScratchFolder::put("腕立て.txt", "");
    EXPECT_EQ(resolveName("腕立て.TXT"), "腕立て.txt");
    ScratchFolder::put("ＡＢＣ.txt", "");  // full-width letters are other characters
    // No match, so the name is returned as given.
    EXPECT_EQ(resolveName("ａｂｃ.txt"), "ａｂｃ.txt");
    EXPECT_FALSE(fileExists("ａｂｃ.txt"));
    // New files get the name as given.
    ASSERT_TRUE(writeSettings(0));
    EXPECT_TRUE(folder.entries().count("設定.txt"));
}

TEST(DataFiles, CreatingEmptyingRemovingAndRenaming) {
    ScratchFolder folder;
    ScratchFolder::put("腹筋.txt", "keep");
    // An existing file is left with its content.
    ASSERT_TRUE(createIfMissing("腹筋.txt"));
    EXPECT_EQ(ScratchFolder::bytes("腹筋.txt"), "keep");
    ASSERT_TRUE(createIfMissing("背筋.txt"));
    EXPECT_TRUE(fileExists("背筋.txt"));
    EXPECT_EQ(ScratchFolder::bytes("背筋.txt"), "");
    // The case-differing name reaches 腹筋.txt and empties it.
    ASSERT_TRUE(emptyFile("腹筋.TXT"));
    EXPECT_EQ(ScratchFolder::bytes("腹筋.txt"), "");
    // A missing file is created empty.
    ASSERT_TRUE(emptyFile("新規.txt"));
    EXPECT_TRUE(fileExists("新規.txt"));

    ScratchFolder::put("A.txt", "a");
    // Renaming onto an existing file is refused.
    EXPECT_FALSE(renameFile("A.txt", "背筋.txt"));
    // A target that differs only in case counts as existing.
    EXPECT_FALSE(renameFile("A.txt", "新規.TXT"));  // the same file for every reader
    EXPECT_FALSE(renameFile("ない.txt", "どこか.txt"));
    // The source is found case-insensitively, since "a.TXT" matches A.txt.
    ASSERT_TRUE(renameFile("a.TXT", "B.txt"));
    EXPECT_EQ(ScratchFolder::bytes("B.txt"), "a");
    // Allowed because the target resolves to the source itself.
    ASSERT_TRUE(renameFile("B.txt", "b.txt"));  // only the case changes
    EXPECT_EQ(ScratchFolder::bytes("b.txt"), "a");

    ASSERT_TRUE(removeFile("B.TXT"));
    // Removing a file that does not exist counts as success.
    EXPECT_TRUE(removeFile("ない.txt"));
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"腹筋.txt", "背筋.txt", "新規.txt"}));
}

TEST(DataFiles, ReasonsAreJapanese) {
    // EACCES and EPERM share one message, and unknown numbers fall back to "エラー番号 N".
    EXPECT_EQ(describeErrno(EACCES), "書き込みの権限がありません");
    EXPECT_EQ(describeErrno(EPERM), "書き込みの権限がありません");
    EXPECT_EQ(describeErrno(ENOSPC), "ディスクの空き容量が足りません");
    EXPECT_EQ(describeErrno(9999), "エラー番号 9999");
    // Each listed error must have its own wording, not the numeric fallback.
    for (int err : {EROFS, EDQUOT, EISDIR, ENOENT, EIO})
        EXPECT_EQ(describeErrno(err).find("エラー番号"), std::string::npos) << err;
}

}  // namespace
}  // namespace mitoran
