#pragma once
// The history list's sort directions: kept from one opening of the history screen to the next.
#include <cstdint>

namespace mitoran {

// Which way the last sort through each toggle went (1 descending, 0 ascending). The date column
// shares the running-total toggle because it is sorted through that column.
struct SortToggles {
    std::int16_t CountSortDescending = 0;
    std::int16_t TotalSortDescending = 0;
};

}  // namespace mitoran
