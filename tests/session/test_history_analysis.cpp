/*
 * Checks the history analysis that turns recorded sets into a per-set series, a per-training-day
 * series, a per-calendar-day series and a per-day set-count series, along with running figures and
 * the twelve prompt labels. Small fixed histories tie each series and figure to hand-worked
 * numbers: empty input, gaps, zero sets, dates that come back, hand-typed dates, counts above the
 * start markers, records out of order and a span capped at one million days. A seeded random test
 * then compares the calendar-day series with linearAnalyseHistory and checks that analysing into a
 * reused result equals a fresh one. The helpers below drop index 0 so expectations read as plain
 * lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

#include "session/history_analysis.h"
#include "session/linear_day_fill.h"
#include "support/history_records.h"

namespace mitoran {
namespace {

using namespace std::chrono;
using testing::expectFigures;
using testing::set;
using testing::ymd;

// Each series keeps a slot at index 0 ahead of its entries (linearFillAllDaySeries reads Total[0]
// as the total before any match), so these helpers copy from index 1, and an empty series gives an
// empty list.
std::vector<std::string> texts(const Series& s) {
    return {s.DateText.begin() + 1, s.DateText.end()};
}
std::vector<std::int32_t> counts(const Series& s) { return {s.Count.begin() + 1, s.Count.end()}; }
std::vector<std::int64_t> totals(const Series& s) { return {s.Total.begin() + 1, s.Total.end()}; }

using Texts = std::vector<std::string>;
using Counts = std::vector<std::int32_t>;
using Totals = std::vector<std::int64_t>;

// The prompt's twelve figures in the order the screen shows them.
const char* const kLabels[] = {"lblSet",       "lblSetTotalMax", "lblTodaySet", "lblSetSa",
                               "lblSetKaiAvg", "lblTotal",       "lblDayMax",   "lblTodayTotal",
                               "lblKaiSa",     "lblDayAvg",      "lblSetMax",   "lblSetAvg"};
// ASSERT_EQ on the sizes comes first so want[i] stays in range; each mismatch is tagged with its
// name from kLabels, whose order must match the list built here.
void expectLabels(const PromptStatistics& s, const Texts& want) {
    const Texts shown = {s.lblSet,       s.lblSetTotalMax, s.lblTodaySet, s.lblSetSa,
                         s.lblSetKaiAvg, s.lblTotal,       s.lblDayMax,   s.lblTodayTotal,
                         s.lblKaiSa,     s.lblDayAvg,      s.lblSetMax,   s.lblSetAvg};
    ASSERT_EQ(want.size(), shown.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(shown[i], want[i]) << kLabels[i];
}

// With no records the worst-set and worst-day figures stay at their start marker 30000 and the
// best ones at 0, no series has entries, and all twelve labels read "0".
TEST(HistoryAnalysis, EmptyHistoryHasNoDataMarkersAndZeroLabels) {
    const AnalysisResult r = analyseHistory({}, ymd(2024, 3, 7));
    const HistoryAnalysis& a = r.analysis;
    expectFigures(a, {.SetTotal = 0,
                      .TrainingDays = 0,
                      .CalendarDays = 0,
                      .BestSet = 0,
                      .WorstSet = 30000,
                      .BestDay = 0,
                      .WorstDay = 30000,
                      .GrandTotal = 0,
                      .TodayTotal = 0});
    for (const Series* s : {&a.SetSeries, &a.DoneDaySeries, &a.AllDaySeries, &a.SetCountSeries})
        EXPECT_EQ(s->length(), 0);
    expectLabels(promptLabels(r), Texts(std::size(kLabels), "0"));
}

// A single set of 8 on today's date: one set and one day, and both differences are zero because
// today is also the best and the busiest day.
TEST(HistoryAnalysis, OneSetToday) {
    expectLabels(promptLabels(analyseHistory({set("2024年03月07日", 8)}, ymd(2024, 3, 7))),
                 {"1", "1", "1", "0", "1.0", "8", "8", "8", "0", "8.0", "8", "8.0"});
}

// Two sets on 1 March, one on 3 March: the day in between has no set.
TEST(HistoryAnalysis, DaysWithAGapFillEverySeries) {
    // The three sets give running set totals 10, 22, 37; the first day sums to 22 with two sets,
    // the last to 15 with one.
    const AnalysisResult r = analyseHistory(
        {set("2024年03月01日", 10), set("2024年03月01日", 12), set("2024年03月03日", 15)},
        ymd(2024, 3, 3));
    const HistoryAnalysis& a = r.analysis;
    expectFigures(a, {.SetTotal = 3, .TrainingDays = 2, .CalendarDays = 3});
    EXPECT_EQ(totals(a.SetSeries), (Totals{10, 22, 37}));
    EXPECT_EQ(texts(a.DoneDaySeries), (Texts{"2024年03月01日", "2024年03月03日"}));
    EXPECT_EQ(counts(a.DoneDaySeries), (Counts{22, 15}));
    EXPECT_EQ(totals(a.DoneDaySeries), (Totals{22, 37}));
    EXPECT_EQ(texts(a.SetCountSeries), texts(a.DoneDaySeries));
    EXPECT_EQ(counts(a.SetCountSeries), (Counts{2, 1}));
    EXPECT_EQ(totals(a.SetCountSeries), (Totals{2, 3}));
    // The calendar series covers the whole span, the empty middle day included.
    EXPECT_EQ(texts(a.AllDaySeries), (Texts{"2024年03月01日", "2024年03月02日", "2024年03月03日"}));
    // The empty day gets count 0 and carries the running total 22 from the day before it.
    EXPECT_EQ(counts(a.AllDaySeries), (Counts{22, 0, 15}));
    EXPECT_EQ(totals(a.AllDaySeries), (Totals{22, 22, 37}));
    expectFigures(a,
                  {.BestSet = 15, .WorstSet = 10, .BestDay = 22, .WorstDay = 15, .GrandTotal = 37});
    EXPECT_EQ(r.mostSetsInDay, 2);

    // Worked labels: 37 over 2 days is 18.5 and over 3 sets is 12.33, shown as 12.3; 3 sets over 2
    // days is 1.5; -1 is today's 1 set against the busiest day's 2, and -7 is today's 15 against
    // the best day's 22.
    expectLabels(promptLabels(r),
                 {"3", "2", "1", "-1", "1.5", "37", "22", "15", "-7", "18.5", "15", "12.3"});
}

// A set of 0 is a set; a date that comes back after another date opens a second training day,
// and the calendar series takes the first of the two.
TEST(HistoryAnalysis, ZeroSetsCountAndRepeatedDatesFormNewDays) {
    // Four records give four training days because the day text changes at each record, even where
    // a text returns; the span runs from the first record's day to the last's, not to today, so it
    // is 3.
    const AnalysisResult r = analyseHistory({set("2024年03月01日", 5), set("2024年03月02日", 0),
                                             set("2024年03月01日", 7), set("2024年03月03日", 4)},
                                            ymd(2024, 3, 9));
    const HistoryAnalysis& a = r.analysis;
    // More training days than the span of 3: the series still hold them.
    expectFigures(a, {.SetTotal = 4,
                      .TrainingDays = 4,
                      .CalendarDays = 3,
                      .WorstSet = 0,
                      .BestDay = 7,
                      .WorstDay = 0});
    EXPECT_EQ(counts(a.DoneDaySeries), (Counts{5, 0, 7, 4}));
    // The first calendar day takes the first training day's 5, not the later 7; the middle day
    // matches the zero set, so it is a matched day with count 0.
    EXPECT_EQ(counts(a.AllDaySeries), (Counts{5, 0, 4}));
    // Totals: 5 after the first day, still 5 after the zero set, then 16 once the last day matches
    // training day 4, whose total already includes the repeated day's 7.
    EXPECT_EQ(totals(a.AllDaySeries), (Totals{5, 5, 16}));
    const PromptStatistics s = promptLabels(r);
    // Averages over the same history: 16 over 4 sets, 16 over 4 training days, and 4 sets over 4
    // days.
    EXPECT_EQ(s.lblSetAvg, "4.0");
    EXPECT_EQ(s.lblDayAvg, "4.0");
    EXPECT_EQ(s.lblSetKaiAvg, "1.0");
}

// Today is a calendar date, the day grouping is by text: a hand-written date without leading
// zeros counts for today but forms a day of its own, and calendar days match stored texts only.
TEST(HistoryAnalysis, TodayIsReadAsADateWhileDaysCompareTexts) {
    // Today's figures count both texts of today (4 + 5 = 9 over 2 sets), while the unpadded text
    // stays its own training day, giving 3; the calendar series spans 2 days and finds only the
    // padded text for the second, so its count is 5.
    const AnalysisResult r =
        analyseHistory({set("2024年03月06日", 3), set("2024年3月7日", 4), set("2024年03月07日", 5)},
                       ymd(2024, 3, 7));
    EXPECT_EQ(r.analysis.TodayTotal, 9);
    EXPECT_EQ(r.todaySets, 2);
    EXPECT_EQ(r.analysis.TrainingDays, 3);
    EXPECT_EQ(counts(r.analysis.AllDaySeries), (Counts{3, 5}));
}

TEST(HistoryAnalysis, CountsAboveTheMarkersNeitherWrapNorHideTheAverages) {
    // Forty sets of 1000 put one day at 40000, above the 30000 marker, and the next day's single
    // 31000 set is above it too.
    std::vector<RecordedSet> records(40, set("2024年03月07日", 1000));  // 40000 in one day
    records.push_back(set("2024年03月08日", 31000));
    const AnalysisResult r = analyseHistory(records, ymd(2024, 3, 7));
    const HistoryAnalysis& a = r.analysis;
    // The search for the worst day starts at its marker.
    expectFigures(a, {.BestSet = 31000,
                      .BestDay = 40000,
                      .WorstDay = 30000,
                      .GrandTotal = 71000,
                      .TodayTotal = 40000});
    const PromptStatistics s = promptLabels(r);
    EXPECT_EQ(s.lblTodayTotal, "40000");
    // Today equals the best day, so the difference is 0; the day average is 71000 / 2 and the set
    // average 71000 / 41 = 1731.7.
    EXPECT_EQ(s.lblKaiSa, "0");
    EXPECT_EQ(s.lblDayAvg, "35500.0");
    EXPECT_EQ(s.lblSetAvg, "1731.7");

    // A single hand-made set above every marker still shows its averages.
    const PromptStatistics one =
        promptLabels(analyseHistory({set("2024年03月07日", 31000)}, ymd(2024, 3, 7)));
    // A lone 31000 set gives averages of 31000 / 1 and 1 set over 1 day.
    EXPECT_EQ(one.lblSetAvg, "31000.0");
    EXPECT_EQ(one.lblDayAvg, "31000.0");
    EXPECT_EQ(one.lblSetKaiAvg, "1.0");

    // A day beyond 32 bits keeps exact running totals; its own count stops at the largest value.
    const std::vector<RecordedSet> huge(70000, set("2024年03月07日", 32767));
    // 70000 × 32767 = 2,293,690,000, more than the int32 maximum 2,147,483,647: the totals hold it
    // in 64 bits while the day's Count saturates.
    const HistoryAnalysis h = analyseHistory(huge, ymd(2024, 3, 7)).analysis;
    EXPECT_EQ(h.GrandTotal, 70000LL * 32767);
    EXPECT_EQ(h.TodayTotal, 70000LL * 32767);
    EXPECT_EQ(h.DoneDaySeries.Count[1], std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(h.AllDaySeries.Total[1], 70000LL * 32767);
}

// The first record's day lies after the last record's, so there is no calendar span and no
// calendar series, yet each text still opens a training day; the day average is 6 / 3.
TEST(HistoryAnalysis, RecordsOutOfOrderGiveAnEmptyOrShortSpan) {
    const AnalysisResult back = analyseHistory(
        {set("2024年03月05日", 1), set("2024年03月09日", 2), set("2024年03月01日", 3)},
        ymd(2024, 3, 9));
    EXPECT_EQ(back.analysis.CalendarDays, 0);
    EXPECT_EQ(back.analysis.AllDaySeries.length(), 0);
    EXPECT_EQ(back.analysis.TrainingDays, 3);
    EXPECT_EQ(counts(back.analysis.DoneDaySeries), (Counts{1, 2, 3}));
    EXPECT_EQ(promptLabels(back).lblDayAvg, "2.0");

    // Year 1900 next to year 9999: the calendar series stops at its bound instead of taking
    // millions of days.
    const AnalysisResult far =
        analyseHistory({set("1900年01月01日", 4), set("9999年12月31日", 6)}, ymd(2024, 3, 9));
    // Only the first calendar day matches within the million-day cap, so the running total at the
    // end stays at that day's 4.
    EXPECT_EQ(far.analysis.CalendarDays, 1'000'000);
    EXPECT_EQ(far.analysis.AllDaySeries.length(), 1'000'000);
    EXPECT_EQ(far.analysis.AllDaySeries.Total.back(), 4);
}

// Builds a date text without leading zeros from a Date, the hand-typed form the random test mixes
// in.
std::string unpadded(Date d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d年%u月%u日", int(d.year()), unsigned(d.month()),
                  unsigned(d.day()));
    return buf;
}

// Compares every element, index 0 included.
bool sameSeries(const Series& x, const Series& y) {
    return x.DateText == y.DateText && x.Count == y.Count && x.Total == y.Total;
}

// Equal when all four series, every figure and both set counts agree; used to compare a reused
// result with a fresh one.
bool sameAnalysis(const AnalysisResult& p, const AnalysisResult& q) {
    const HistoryAnalysis& x = p.analysis;
    const HistoryAnalysis& y = q.analysis;
    return sameSeries(x.SetSeries, y.SetSeries) && sameSeries(x.DoneDaySeries, y.DoneDaySeries) &&
           sameSeries(x.AllDaySeries, y.AllDaySeries) &&
           sameSeries(x.SetCountSeries, y.SetCountSeries) && x.SetTotal == y.SetTotal &&
           x.TrainingDays == y.TrainingDays && x.CalendarDays == y.CalendarDays &&
           x.BestSet == y.BestSet && x.WorstSet == y.WorstSet && x.BestDay == y.BestDay &&
           x.WorstDay == y.WorstDay && x.GrandTotal == y.GrandTotal &&
           x.TodayTotal == y.TodayTotal && p.todaySets == q.todaySets &&
           p.mostSetsInDay == q.mostSetsInDay;
}

// Histories as they come: runs of one day, gaps, clock changes back and forth, dates typed by
// hand. The lookup must give exactly what the day-by-day search gives.
TEST(HistoryAnalysis, CalendarLookupEqualsTheLinearSearchOnRandomHistories) {
    // A fixed seed makes each round reproducible; the failing round number is streamed with each
    // assertion.
    std::mt19937 rng(20240307);
    AnalysisResult reused;
    for (int round = 0; round < 300; ++round) {
        std::vector<RecordedSet> records;
        // One round in three starts in a random year from 1000 to 9989, the rest in a fixed year,
        // then moves up to 999 days in.
        const int startYear = round % 3 == 0 ? int(1000 + rng() % 8990) : 2020;
        sys_days d = sys_days{ymd(startYear, 1, 1)} + days{int(rng() % 1000)};
        // Up to 119 records; a round with none checks the empty case.
        const int n = int(rng() % 120);
        for (int i = 0; i < n; ++i) {
            // Of twenty outcomes: 8 keep the current day, 8 move forward 1 to 4 days, 2 move back
            // 1 to 10 days, and 2 jump to an earlier record's day, which brings a date back after
            // others.
            const unsigned step = rng() % 20;
            if (step < 8) {
            } else if (step < 16) {
                d += days{int(1 + rng() % 4)};
            } else if (step < 18) {
                d -= days{int(1 + rng() % 10)};
            } else if (!records.empty()) {
                d = sys_days{records[rng() % records.size()].day};
            }
            RecordedSet r = set(formatStoredDate(Date{d}), int(rng() % 60));
            // About one record in 15 gets the unpadded text of the same day.
            if (rng() % 15 == 0) r.date = unpadded(r.day);
            records.push_back(r);
        }
        // Today is taken from a record so today's figures are usually non-zero.
        const Date today = records.empty() ? ymd(2024, 1, 1) : records[rng() % records.size()].day;
        const AnalysisResult fresh = analyseHistory(records, today);
        const HistoryAnalysis& fast = fresh.analysis;
        const HistoryAnalysis slow = testing::linearAnalyseHistory(records, today).analysis;
        ASSERT_EQ(fast.AllDaySeries.DateText, slow.AllDaySeries.DateText) << round;
        ASSERT_EQ(fast.AllDaySeries.Count, slow.AllDaySeries.Count) << round;
        ASSERT_EQ(fast.AllDaySeries.Total, slow.AllDaySeries.Total) << round;
        // Written over the previous history's storage, the result is the same as a fresh one.
        analyseHistory(records, today, reused);
        ASSERT_TRUE(sameAnalysis(reused, fresh)) << round;

        // The closing invariants hold only for histories in day order with padded texts: then each
        // training day is a distinct calendar day, so there are no more training days than
        // calendar days, and each series ends at the grand total or the set total.
        const bool ascending = std::is_sorted(
            records.begin(), records.end(),
            [](const RecordedSet& x, const RecordedSet& y) { return x.day < y.day; });
        const bool padded = std::all_of(records.begin(), records.end(), [](const RecordedSet& x) {
            return x.date == formatStoredDate(x.day);
        });
        if (ascending && padded && !records.empty()) {
            ASSERT_LE(fast.TrainingDays, fast.CalendarDays);
            ASSERT_EQ(fast.AllDaySeries.Total.back(), fast.GrandTotal);
            ASSERT_EQ(fast.DoneDaySeries.Total.back(), fast.GrandTotal);
            ASSERT_EQ(fast.SetCountSeries.Total.back(), fast.SetTotal);
        }
    }
}

}  // namespace
}  // namespace mitoran
