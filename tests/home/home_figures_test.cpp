// The home screen's figures without a window: totals, recorded-day lists, overview rows, delays.
#include "home/home_figures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "data/data_files.h"
#include "home/launch_delay.h"
#include "support/history_records.h"

namespace mitoran {
namespace {

using testing::set;
using testing::ymd;

// Moves each inner list into ItemHistories in order; the figures built from it are read from index
// 1, so the first list shows at index 1 and index 0 stays unused.
ItemHistories histories(std::vector<std::vector<RecordedSet>> perItem) {
    ItemHistories h;
    for (auto& records : perItem) h.records.push_back(std::move(records));
    return h;
}

// Fixed days keep the today columns independent of the clock; every call passes kToday explicitly.
const Date kToday = ymd(2024, 3, 7);
const Date kYesterday = ymd(2024, 3, 6);

// Item 1 totals 10 + 12 + 5 = 27 over 3 sets, but only the 5 dated kToday reaches the today
// columns; item 3 has no records and shows zeros.
TEST(ItemTotals, TodayColumnsTakeOnlyTodaysSetsWhileTotalsTakeEverySet) {
    const ItemHistories h = histories({
        {set(kYesterday, 10), set(kYesterday, 12), set(kToday, 5)},
        {set(kYesterday, 7)},
        {},
    });
    const ItemTotals t = ComputeItemTotals(h, kToday);
    EXPECT_EQ(t.ItemTotalCount[1], 27);
    EXPECT_EQ(t.ItemTotalSets[1], 3);
    EXPECT_EQ(t.ItemTodayCount[1], 5);
    EXPECT_EQ(t.ItemTodaySets[1], 1);

    EXPECT_EQ(t.ItemTotalCount[2], 7);
    EXPECT_EQ(t.ItemTotalSets[2], 1);
    EXPECT_EQ(t.ItemTodayCount[2], 0);
    EXPECT_EQ(t.ItemTodaySets[2], 0);

    EXPECT_EQ(t.ItemTotalCount[3], 0);
    EXPECT_EQ(t.ItemTotalSets[3], 0);
    // The panels index items 1..20 whatever the number of items.
    ASSERT_GE(t.ItemTotalCount.size(), 21u);
    EXPECT_EQ(t.ItemTotalCount[20], 0);
}

// 40000 sets exceed 32767, the largest signed 16-bit value, and 40000 × 1000 = 40,000,000 exceeds
// it far more, so any figure kept in 16 bits would wrap here.
TEST(ItemTotals, LongHistoriesDoNotWrapTheSixteenBitFigures) {
    std::vector<RecordedSet> many(40000, set(kToday, 1000));
    const ItemTotals t = ComputeItemTotals(histories({many}), kToday);
    EXPECT_EQ(t.ItemTotalSets[1], 40000);
    EXPECT_EQ(t.ItemTodaySets[1], 40000);
    EXPECT_EQ(t.ItemTodayCount[1], 40000000);
    EXPECT_EQ(t.ItemTotalCount[1], 40000000);
}

// Dates run a, a, b, a, c, c, b: each text is listed at its first appearance only, giving a, b, c
// and a count of 3, in record order rather than date order.
TEST(ItemDates, DistinctDatesInFirstAppearanceOrderEachOnce) {
    const Date a = ymd(2024, 3, 1), b = ymd(2024, 3, 3), c = ymd(2024, 2, 27);
    const ItemHistories h = histories({
        {set(a, 1), set(a, 2), set(b, 3), set(a, 4), set(c, 5), set(c, 6), set(b, 7)},
        {},
    });
    const ItemDateLists lists = BuildItemDates(h, kToday);
    EXPECT_EQ(lists.ItemDateCount[1], 3);
    EXPECT_EQ(lists.ItemDates[1].texts(),
              (std::vector<std::string>{"2024年03月01日", "2024年03月03日", "2024年02月27日"}));
    EXPECT_EQ(lists.ItemDateCount[2], 0);
    EXPECT_TRUE(lists.ItemDates[2].empty());
    EXPECT_TRUE(lists.ItemDates[0].empty());
    ASSERT_GE(lists.ItemDates.size(), 21u);
}

TEST(ItemDates, OutOfOrderFilesKeepEveryDateBeyondTheSpanOfFirstAndLast) {
    // First and last record on the same day: a span of 1, yet five distinct days.
    const Date d = ymd(2024, 3, 1);
    const ItemHistories h =
        histories({{set(d, 1), set(ymd(2023, 1, 1), 1), set(ymd(2022, 5, 5), 1),
                    set(ymd(2025, 1, 1), 1), set(ymd(2021, 1, 1), 1), set(d, 1)}});
    // MaxDateSpan comes from the first and last records only, while the date count has to find all
    // five distinct days; a count taken from the span would give 1.
    const ItemDateLists lists = BuildItemDates(h, kToday);
    EXPECT_EQ(lists.MaxDateSpan, 1);
    EXPECT_EQ(lists.ItemDateCount[1], 5);
}

TEST(ItemDates, TextsAreComparedExactlyAndAnyOrderGivesTheFirstAppearances) {
    // Two spellings of one day are two date texts.
    RecordedSet shortForm = set(ymd(2024, 3, 1), 1);
    // The same day written without zero padding is a different text.
    shortForm.date = "2024年3月1日";
    const ItemHistories spellings =
        histories({{set(ymd(2024, 3, 1), 1), shortForm, set(ymd(2024, 3, 1), 1), shortForm}});
    EXPECT_EQ(BuildItemDates(spellings, kToday).ItemDates[1].texts(),
              (std::vector<std::string>{"2024年03月01日", "2024年3月1日"}));

    // Runs forward in time broken by steps back, against the plain search of every earlier text.
    unsigned seed = 12345;
    // A linear congruential generator with a fixed seed, so every run checks the same 50
    // histories; the shift drops the low 16 bits of the state.
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 50; ++round) {
        std::vector<RecordedSet> records;
        Date d = ymd(2020, 1, 1);
        const int n = static_cast<int>(next() % 300);
        for (int k = 0; k < n; ++k) {
            // Six steps in ten stay on the same day, three move forward one to three days, and one
            // moves back up to 39 days, so dates repeat in runs and older days reappear.
            const unsigned step = next() % 10;
            if (step < 6)
                d = addDays(d, 0);
            else if (step < 9)
                d = addDays(d, static_cast<long>(next() % 3 + 1));
            else
                d = addDays(d, -static_cast<long>(next() % 40));
            records.push_back(set(d, 1));
        }
        // The reference answer: a linear search of every text kept so far, in record order.
        std::vector<std::string> expected;
        for (const RecordedSet& r : records)
            if (std::find(expected.begin(), expected.end(), r.date) == expected.end())
                expected.emplace_back(r.date);
        const ItemDateLists lists = BuildItemDates(histories({records}), kToday);
        ASSERT_EQ(lists.ItemDates[1].texts(), expected) << "round " << round;
        ASSERT_EQ(lists.ItemDateCount[1], static_cast<int>(expected.size()));
    }
}

// Spans count both end days: 1 to 10 February gives 10, and 31 January to 1 March 2024 gives 31
// because February 2024 has 29 days; the widest item sets MaxDateSpan.
TEST(ItemDates, SpanIsTheWidestItemAndAnEmptyHistoryCountsOneDay) {
    const ItemHistories h = histories({
        {set(ymd(2024, 2, 1), 1), set(ymd(2024, 2, 10), 1)},  // 10 days
        {},
        {set(ymd(2024, 1, 31), 1), set(ymd(2024, 3, 1), 1)},  // 31 days across February
    });
    EXPECT_EQ(BuildItemDates(h, kToday).MaxDateSpan, 31);
    EXPECT_EQ(BuildItemDates(histories({{}}), kToday).MaxDateSpan, 1);
}

// A working folder of its own, for the reader.
class HistoryFolder : public ::testing::Test {
  protected:
    // mkdtemp replaces the XXXXXX in the buffer with a unique suffix and creates the folder; the
    // working directory moves there so files made and checked by name belong to this test alone.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        char pattern[] = "/tmp/mitoran-home-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    // The old working directory comes back before the folder is removed, so the process never sits
    // in a deleted directory.
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    static void record(const std::string& item, Date d, std::int16_t count) {
        ASSERT_TRUE(appendHistory(item, LocalDateTime{d, 9, 30, 0}, count).ok);
    }
    std::filesystem::path previous_, dir_;
};

TEST_F(HistoryFolder, ReadingStopsAtTheFirstEmptyNameAndMissingFilesCountEmpty) {
    record("腕立て", kToday, 10);
    record("腹筋", kToday, 20);  // comes after the empty name: never read
    const std::vector<std::string> names{"", "腕立て", "スクワット", "", "腹筋"};
    // Reading starts at index 1 and stops at the empty name at index 3, so only 腕立て and スクワット are
    // looked at.
    const ItemHistories h = readItemHistories(names, 4);
    ASSERT_EQ(h.itemsLookedAt(), 2);
    EXPECT_EQ(h.records[1].size(), 1u);
    EXPECT_TRUE(h.records[2].empty());
    EXPECT_TRUE(h.unreadable.empty());
    // A missing history is not created by looking at it.
    EXPECT_FALSE(fileExists(historyFileName("スクワット")));

    const ItemTotals t = ComputeItemTotals(h, kToday);
    EXPECT_EQ(t.ItemTotalCount[1], 10);
    EXPECT_EQ(t.ItemTotalCount[4], 0);
    EXPECT_EQ(BuildItemDates(h, kToday).ItemDateCount[4], 0);
}

TEST_F(HistoryFolder, AnUnreadableHistoryIsNamedAndCountsAsEmpty) {
    record("腕立て", kToday, 10);
    std::filesystem::create_directory(historyFileName("腹筋"));  // cannot be read as a file
    const ItemHistories h = readItemHistories({"", "腹筋", "腕立て"}, 2);
    ASSERT_EQ(h.itemsLookedAt(), 2);
    EXPECT_TRUE(h.records[1].empty());
    EXPECT_EQ(h.records[2].size(), 1u);
    ASSERT_EQ(h.unreadable.size(), 1u);
    // rfind from position 0 returns 0 only when the text starts with the item name and a colon, so
    // this checks the prefix.
    EXPECT_EQ(h.unreadable[0].rfind("腹筋: ", 0), 0u);
}

TEST(OverviewRows, BandsLengthsAndTheGoalMessage) {
    // Past the target the message takes the colour's place.
    const struct {
        std::int64_t total;
        const char* rate;
        int bar;
        std::optional<int> colour;
        bool goal;
    } rows[] = {{45, "45.0%", 1215, 14, false},
                {100, "100.0%", 2700, 9, false},
                {101, "101.0%", 2700, std::nullopt, true},
                {0, "0.0%", 0, 12, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.total);
        // With a target of 100, 45 gives 45.0% and 45% of the 2700-unit bar, 1215; totals past the
        // target clamp the bar at 2700.
        const OverviewRow row = overviewRow(r.total, 100);
        EXPECT_EQ(row.rateText, r.rate);
        EXPECT_EQ(row.barLength, r.bar);
        EXPECT_EQ(row.colour, r.colour);
        EXPECT_EQ(row.goalReached, r.goal);
    }

    // Band edges: 40 % and 80 % open the next band.
    EXPECT_EQ(overviewRow(399, 1000).colour, 12);
    EXPECT_EQ(overviewRow(400, 1000).colour, 14);
    EXPECT_EQ(overviewRow(799, 1000).colour, 14);
    EXPECT_EQ(overviewRow(800, 1000).colour, 9);

    // Just above the target but less than one unit of bar: no message yet.
    EXPECT_FALSE(overviewRow(10003, 10000).goalReached);
    EXPECT_TRUE(overviewRow(10004, 10000).goalReached);
}

TEST(OverviewRows, TargetsThatCannotDivideShowADashAndNoBar) {
    // Zero and negative targets give no usable rate; both take the dash path with no bar, colour
    // or goal.
    for (std::int32_t target : {0, -5}) {
        const OverviewRow row = overviewRow(50, target);
        EXPECT_EQ(row.rateText, "-") << target;
        EXPECT_EQ(row.barLength, 0);
        EXPECT_FALSE(row.goalReached);
        EXPECT_FALSE(row.colour.has_value());
    }
    // Huge and negative totals stay within the bar.
    EXPECT_EQ(overviewRow(std::int64_t{1} << 40, 1).barLength, 2700);
    EXPECT_EQ(overviewRow(-30, 100).barLength, 0);
}

TEST(LaunchDelays, FixedDirectAndRandomModes) {
    // LaunchDelay returns seconds: a fixed interval of 15 minutes waits 900, and the draw is
    // ignored.
    EXPECT_EQ(LaunchDelay(kLaunchFixed, 15, 0.7f), 900);
    EXPECT_EQ(LaunchDelay(kLaunchFixed, 60, 0.0f), 3600);
    EXPECT_EQ(LaunchDelay(kLaunchDirect, 15, 0.7f), 0);
    // Any mode other than random and direct waits the fixed interval.
    EXPECT_EQ(LaunchDelay(7, 5, 0.7f), 300);

    // With an interval of 1, every draw in [0, 1) gives one whole minute; 0.99999994f is the
    // largest float below 1.
    for (float draw : {0.0f, 0.5f, 0.99999994f}) EXPECT_EQ(LaunchDelay(kLaunchRandom, 1, draw), 60);

    std::set<int> minutes;
    // 6000 evenly spaced draws across [0, 1) must give whole minutes only and reach each of 1 to
    // 60, so the random delay lies between one minute and the full interval, never zero.
    for (int k = 0; k < 6000; ++k) {
        const float draw = static_cast<float>(k) / 6000.0f;
        const double seconds = LaunchDelay(kLaunchRandom, 60, draw);
        ASSERT_EQ(std::fmod(seconds, 60.0), 0.0) << draw;
        minutes.insert(static_cast<int>(seconds / 60));
    }
    EXPECT_EQ(LaunchDelay(kLaunchRandom, 60, 0.99999994f), 3600);
    ASSERT_EQ(minutes.size(), 60u);
    EXPECT_EQ(*minutes.begin(), 1);
    EXPECT_EQ(*minutes.rbegin(), 60);
}

TEST(LaunchDelays, StartTimeIsTheClockTimeTheDelayEnds) {
    const struct {
        int h, m, s;
        double delay;
        const char* expected;
    } cases[] = {
        {19, 34, 59, 60, "19:35"},  // the seconds are dropped
        {9, 5, 0, 3600, "10:05"},   // two digits, leading zeros
        {23, 50, 0, 900, "00:05"},  // past midnight
        {12, 0, 0, 0, "12:00"},
        {12, 0, 0, -5, "12:00"},  // nonsense delays are no delay
        {12, 0, 0, std::numeric_limits<double>::quiet_NaN(), "12:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launchStartTime(LocalDateTime{Date{}, c.h, c.m, c.s}, c.delay), c.expected)
            << c.h << ":" << c.m << "+" << c.delay;
}

}  // namespace
}  // namespace mitoran
