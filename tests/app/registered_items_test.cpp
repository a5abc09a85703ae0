/*
 * Checks that RegisteredItems reads items by a one-based index, and that any index outside
 * 1..ItemCount reads as no item, with an empty name and zero figures. It also checks that setItem
 * ignores such an index and replaces an item only when the index is in range.
 */
#include "state/registered_items.h"

#include <gtest/gtest.h>

namespace mitoran {
namespace {

// An index left over from before an edit must read as no item, never past the end.
TEST(RegisteredItems, AnIndexThatIsNoItemReadsEmptyAndChangesNothing) {
    RegisteredItems items;
    items.setItems({{"腕立て", 10, 500}, {"腹筋", 20, 1000}});
    // Each row pairs an index with what must be read there. Indexes -1, 0, 3 and 32767 fall
    // outside the two items, so each reads as absent, with an empty name and zeros.
    const struct {
        int index;
        bool present;
        std::string name;
        std::int16_t instructed;
        std::int32_t target;
    } rows[] = {{-1, false, "", 0, 0},       {0, false, "", 0, 0}, {1, true, "腕立て", 10, 500},
                {2, true, "腹筋", 20, 1000}, {3, false, "", 0, 0}, {32767, false, "", 0, 0}};
    for (const auto& r : rows) {
        EXPECT_EQ(items.hasItem(r.index), r.present) << r.index;
        EXPECT_EQ(items.ItemNames(r.index), r.name) << r.index;
        EXPECT_EQ(items.ItemInstructed(r.index), r.instructed) << r.index;
        EXPECT_EQ(items.ItemTarget(r.index), r.target) << r.index;
    }

    // Writing to 0, or to 3 (one past the last of two items), must neither add an item nor change
    // one. Only the write to 2 replaces 腹筋, so the count stays 2.
    for (int stale : {0, 3}) items.setItem(stale, {"背筋", 1, 1});
    items.setItem(2, {"背筋", 30, 900});
    EXPECT_EQ(items.items(), (std::vector<ItemRecord>{{"腕立て", 10, 500}, {"背筋", 30, 900}}));
    EXPECT_EQ(items.ItemCount(), 2);
}

}  // namespace
}  // namespace mitoran
