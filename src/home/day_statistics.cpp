/*
 * Derives one item's sets on one day from its history records and turns them into the today
 * panel's labels and grid rows. ComputeDayStatistics fills the shared analysis first, and
 * dayLabels and dayRows only read it afterwards.
 */
#include "home/day_statistics.h"

#include <algorithm>

#include "data/number_format.h"

namespace mitoran {

void ComputeDayStatistics(const HistoryRecords& records, std::optional<Date> day,
                          HistoryAnalysis& analysis) {
    Series& series = analysis.SetSeries;
    series.reset();
    analysis.SetTotal = 0;
    analysis.BestSet = 0;
    // 30000 sits above any count, so the first set's count replaces it. It stays when the day has
    // no set.
    analysis.WorstSet = 30000;
    analysis.GrandTotal = 0;
    if (!day) return;

    for (const HistoryRecord r : records) {
        if (r.day() != *day) continue;
        const std::int16_t count = r.count();
        series.DateText.push_back(r.date());
        series.Count.push_back(count);
        // Each running total is the previous one plus this count: counts 10 then 15 give totals 10
        // and 25.
        series.Total.push_back(series.Total.back() + count);
        analysis.BestSet = std::max<std::int32_t>(analysis.BestSet, count);
        analysis.WorstSet = std::min<std::int32_t>(analysis.WorstSet, count);
    }
    analysis.SetTotal = series.length();
    analysis.GrandTotal = series.Total.back();
}

DayLabels dayLabels(const HistoryAnalysis& analysis) {
    const int n = analysis.SetTotal;
    // The guard also keeps the average below from dividing by zero.
    if (n <= 0) return {"0", "0", "0", "0", "0"};
    return {std::to_string(n), std::to_string(analysis.GrandTotal),
            std::to_string(analysis.BestSet), std::to_string(analysis.WorstSet),
            formatFixed(static_cast<double>(analysis.GrandTotal) / n, 2)};
}

std::vector<DayRow> dayRows(const HistoryAnalysis& analysis) {
    const Series& s = analysis.SetSeries;
    // Taking the smaller value keeps k within the series even if SetTotal claims more sets than it
    // holds.
    const int n = std::min(analysis.SetTotal, s.length());
    std::vector<DayRow> rows;
    rows.reserve(std::max(n, 0));
    for (int k = 1; k <= n; ++k) {
        // A date text that does not parse is shown as it is stored.
        const std::optional<Date> d = parseDate(s.DateText[k]);
        rows.push_back({std::to_string(k), d ? formatStoredDate(*d) : s.DateText[k].str(),
                        std::to_string(s.Count[k]), std::to_string(s.Total[k])});
    }
    return rows;
}

}  // namespace mitoran
