#include "data/history_records.h"

#include <gtest/gtest.h>

#include "data/cp932.h"
#include "data/data_files.h"

namespace mitoran {
namespace {

// Text as CP932 bytes; what is not UTF-8 text stays the raw bytes it is.
std::string cp932(std::string_view utf8) { return encodeCp932(utf8).value_or(std::string(utf8)); }

// Every record gives back exactly the texts it was read from, whether they were kept or are made
// again from the values; only records in another form than the program's own keep texts.
TEST(HistoryRecords, TextsComeBackExactlyAndOnlyOddRecordsKeepThem) {
    struct Case {
        const char* line;
        bool kept;
    };
    const Case cases[] = {
        {"\"2024年03月07日\",\"07時05分09秒\",12", false},
        {"\"0001年01月01日\",\"00時00分00秒\",-32768", false},
        {"\"9999年12月31日\",\"99時99分99秒\",32767", false},  // any two digits write back
        {"\"2024年3月7日\",\"07時05分09秒\",12", true},        // typed without leading zeros
        {"\"2024/03/07\",\"07時05分09秒\",12", true},
        {"\"2024年03月07日\",\"7時5分9秒\",12", true},
        {"\"2024年03月07日\",\"\",12", true},
        {"\"2024年03月07日\",\"07時05分09秒\",012", true},
        {"\"2024年03月07日\",\"07時05分09秒\",-0", true},
        {"\"2024年03月07日\",\"07時05分09秒\",12回", true},
        {"\"2024年03月07日\",\"07時05分09秒\",3.5", true},
        {"\"2024年03月07日\",\"a長い時刻の欄はそのまま取っておかれます\",1", true},
    };
    std::string text;
    for (const Case& c : cases) text += std::string(c.line) + "\r\n";
    const Loaded<HistoryRecord> loaded = parseHistory(text);
    ASSERT_EQ(loaded.skipped, 0);
    ASSERT_EQ(loaded.records.size(), std::size(cases));
    std::size_t i = 0;
    for (const HistoryRecord r : loaded.records) {
        const Case& c = cases[i];
        const std::string joined =
            "\"" + r.date().str() + "\",\"" + r.time().str() + "\"," + r.countText().str();
        EXPECT_EQ(joined, c.line) << i;
        EXPECT_EQ(parseHistory(c.line).records.keptCount(), c.kept ? 1u : 0u) << i;
        ++i;
    }
    EXPECT_LE(HistoryRecords::kPackedSize, 12u);
}

// Days are told apart by their texts: the same date spelt two ways is two texts, and a written
// text equals the same text kept beside an odd time.
TEST(HistoryRecords, SameDateTextComparesTheTextsAsStored) {
    const HistoryRecords r = parseHistory(
                                 "\"2024年03月07日\",\"07時05分09秒\",1\r\n"
                                 "\"2024年03月07日\",\"7時5分9秒\",1\r\n"
                                 "\"2024年3月7日\",\"07時05分09秒\",1\r\n"
                                 "\"2024年03月08日\",\"07時05分09秒\",1\r\n")
                                 .records;
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].sameDateText(r[1]));
    EXPECT_TRUE(r[1].sameDateText(r[0]));
    EXPECT_FALSE(r[0].sameDateText(r[2]));
    EXPECT_FALSE(r[2].sameDateText(r[1]));
    EXPECT_FALSE(r[0].sameDateText(r[3]));
    EXPECT_EQ(r[0].day(), r[2].day());
}

// Most lines are read straight from their CP932 bytes; lines close to the written form but not in
// it, among written ones, must come out as decoding the whole file first gives them.
TEST(HistoryRecords, TheBytesReadAsTheirDecodedTextParses) {
    const std::string written = "\"2024年03月07日\",\"07時05分09秒\",12\r\n";
    const char* const nearMisses[] = {
        "\"0000年03月07日\",\"07時05分09秒\",12",  // no year 0
        "\"2024年02月30日\",\"07時05分09秒\",12",  // no such day
        "\"2024年13月01日\",\"07時05分09秒\",12",
        "\"2024年03月07日\",\"07時05分09秒\",007",
        "\"2024年03月07日\",\"07時05分09秒\",-0",
        "\"2024年03月07日\",\"07時05分09秒\",+5",
        "\"2024年03月07日\",\"07時05分09秒\",32768",
        "\"2024年03月07日\",\"07時05分09秒\",-32768",
        "\"2024年03月07日\",\"07時05分09秒\",12 ",
        "\"2024年03月07日\",\"07時05分09秒\",",
        "\"2024年03月07日\",\"07時05分09秒\",1,2",
        "\"2024年03月07日\",\"7時05分09秒\",12",
        "\"2024年03月07日\",\"07時05分09分\",12",
        "\"2024年03月07日\",\"07時05分09秒\"\r,12",
        "",
        "   ",
        "\x81",  // a lead byte without its second byte
    };
    std::string bytes;
    for (const char* miss : nearMisses) bytes += cp932(written) + cp932(miss) + "\r\n";
    bytes +=
        "\x81\n" + cp932(written) + cp932("\"2024年03月08日\",\"23時59分59秒\",-3");  // no break
    const Loaded<HistoryRecord> direct = parseHistoryFileBytes(bytes);
    const Loaded<HistoryRecord> decoded = parseHistory(decodeCp932(bytes));
    EXPECT_EQ(direct.skipped, decoded.skipped);
    EXPECT_EQ(direct.skippedLines, decoded.skippedLines);
    EXPECT_EQ(direct.lines, decoded.lines);
    ASSERT_EQ(direct.records.size(), decoded.records.size());
    for (std::size_t i = 0; i < direct.records.size(); ++i) {
        const HistoryRecord a = direct.records[i], b = decoded.records[i];
        EXPECT_EQ(a.date(), b.date()) << i;
        EXPECT_EQ(a.day(), b.day()) << i;
        EXPECT_EQ(a.time(), b.time()) << i;
        EXPECT_EQ(a.count(), b.count()) << i;
        EXPECT_EQ(a.countText(), b.countText()) << i;
    }
    EXPECT_EQ(direct.records.back().count(), -3);
}

}  // namespace
}  // namespace mitoran
