#pragma once
// Everything that lives for the whole run, its loaders, and the two small procedures all screens
// use. Everything starts zeroed; resetState() gives a fresh one. What a screen computes for
// itself (an analysis, the item it shows) is that screen's own, never kept here. Start-up is in
// app/startup.h.
#include <cstdint>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "state/list_sort.h"
#include "state/registered_items.h"

namespace mitoran {

// The registered items are the holder's own: PCTM.ItemNames(i), PCTM.ItemCount().
struct Pctm : RegisteredItems {
    // The play settings.
    std::int16_t LaunchMode = 0;  // 0 fixed, 1 random, 2 direct
    std::int16_t CountMode = 0;   // 0 instructed, 1 random
    float LaunchInterval = 0;     // minutes

    int ItemListUnreadable = 0;                // lines of the item list that could not be read
    std::vector<int> ItemListUnreadableLines;  // the numbers of the first few of them

    // The help tour switch, as the settings file stores it (0 off, anything else on).
    std::int16_t HelpTourOn = 0;

    // The training round.
    std::int16_t RoundPosition = 0;
    bool SingleItemMode = false;  // the next round trains SingleItemIndex alone
    std::int16_t SingleItemIndex = 0;
    bool WelcomeShown = false;
    bool RoundRestarted = false;
    // The prompt screen's FlashColourIndex of cmdNext and of cmdNowCut: they run on across rounds.
    int NextFlashColourIndex = 0;
    int NowCutFlashColourIndex = 0;

    // The history list's sort directions, kept across openings of the screen.
    SortToggles ListSort;
};

extern Pctm PCTM;

// Every value above as it starts, and no file counted as told of its unreadable lines. The
// screens are closed by resetRun() (app/screens.h), which calls this.
void resetState();

// Loaders: on success the targets are replaced completely; on failure they keep their values and
// the result says why (in Japanese).
IoResult LoadItemList();
IoResult LoadPlaySettings();
IoResult LoadSettings();

// Waits in the event loop (see WindowServices::waitSeconds).
void WaitSeconds(float seconds);

// Shows a help tour message, composed by the screen that shows it, in a box titled "ヘルプツアー"
// when the help tour is on.
void ShowHelpTourMessage(const std::string& HelpTourMessage);

}  // namespace mitoran
