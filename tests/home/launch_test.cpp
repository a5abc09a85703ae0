// Starting the next round from the home screen in the three launch modes, and a single-item
// round from the overview, with the real prompt screen and the scripted clock.
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <map>

#include "home_fixture.h"
#include "session/frmMain.h"

namespace mitoran::testing {
namespace {

// Each test starts with two items, 腕立て first and 腹筋 second, so item index 2 and screen row 2 mean
// 腹筋 unless a test sets its own list.
class HomeLaunch : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        addItem("腕立て", 100);
        addItem("腹筋", 100);
    }

    // Sets the launch mode and interval both in the shared state and in the play settings file,
    // keeping the current count mode; the ASSERT ends the helper with a failure if the write
    // reports it did not succeed.
    void setPlay(std::int16_t mode, float interval) {
        PCTM.LaunchMode = mode;
        PCTM.LaunchInterval = interval;
        ASSERT_TRUE(writePlaySettings({mode, PCTM.CountMode, interval}).ok);
    }

    // The last window state the code asked for the prompt screen.
    Qt::WindowState lastPromptState() const {
        // Walks the recorded requests from the newest back, so the latest request for the prompt
        // screen wins over earlier ones and entries for other windows are skipped.
        for (auto it = svc->windowStates.rbegin(); it != svc->windowStates.rend(); ++it)
            if (it->first == screens::promptScreen()) return it->second;
        // With no request for the prompt screen at all, -1 comes back, which equals none of the
        // states the tests compare with, so such a test fails rather than passing on a default.
        return static_cast<Qt::WindowState>(-1);
    }

    // Presses the start button and lets the closed home screen go.
    void start(frmSettei* home) {
        click(home, "cmdAgain");
        // The click closes the home screen; flushing the deferred deletes makes
        // screens::homeScreen() return null afterwards.
        flushDeletes();
    }

    // The prompt screen is away while it waits, brought up (and announced) at the delay's end.
    bool waitingAway() const {
        frmMain* p = screens::promptScreen();
        // All four must hold, and the latest waiting entry must belong to this very prompt, so an
        // entry left from an earlier prompt does not count.
        return p && p->isWaiting() && p->isMinimized() && !svc->waitings.empty() &&
               svc->waitings.back().window == p;
    }
    bool broughtUpAndAnnounced() const {
        frmMain* p = screens::promptScreen();
        // The notification list must equal exactly one announcement, so a missing or a second
        // notice fails the check.
        return p && !p->isWaiting() && !svc->bringUps.empty() && svc->bringUps.back() == p &&
               svc->notifications == QStringList{"ミトラン|トレーニングを開始します。"};
    }

    // The user takes the minimised prompt screen up from the task bar, a while after it went.
    void takeUp(frmMain* prompt, double afterSeconds = 10) {
        // The scripted clock moves first, so the restore lands that many seconds into the delay,
        // 10 by default.
        svc->advance(afterSeconds);
        prompt->setWindowState(Qt::WindowNoState);
        // A state change plus an activation is what a restore from the task bar delivers;
        // sendEvent delivers it at once, so the prompt has reacted when the helper returns.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(prompt, &activate);
    }

    // Ends the prompt screen without a round, as if the round had been cut short elsewhere.
    void dropPrompt() {
        // Closing and flushing deletes leaves screens::promptScreen() null for the next pass or
        // check.
        screens::closeScreen(screens::promptScreen());
        flushDeletes();
    }
};

TEST_F(HomeLaunch, DirectModeShowsThePromptAtOnceInNormalState) {
    // Mode 2 ignores the 15-minute interval: the prompt shows at once and no single-shot timer is
    // left pending.
    setPlay(2, 15);
    start(openHome());
    EXPECT_EQ(screens::homeScreen(), nullptr);
    ASSERT_NE(screens::promptScreen(), nullptr);
    EXPECT_TRUE(screens::promptScreen()->isVisible());
    EXPECT_EQ(lastPromptState(), Qt::WindowNoState);
    EXPECT_EQ(svc->pendingSingleShots(), 0);
    EXPECT_TRUE(PCTM.RoundRestarted);
}

TEST_F(HomeLaunch, FixedModeWaitsExactlyTheIntervalEvenAcrossMidnight) {
    setPlay(0, 15);
    // 23:50 plus 15 minutes is 00:05 the next day; the expected start text and the 900-second
    // delay both come out right across the date change.
    svc->setNow(2024, 3, 7, 23, 50, 0);
    start(openHome());
    EXPECT_EQ(screens::homeScreen(), nullptr);
    ASSERT_NE(screens::promptScreen(), nullptr);
    EXPECT_TRUE(waitingAway());
    EXPECT_EQ(svc->waitings.back().startTime, "00:05");
    EXPECT_DOUBLE_EQ(svc->nextSingleShotIn(), 900);

    // Half a second before the end nothing has happened; the last half second brings the prompt
    // up, so the timer fires at exactly 900 seconds.
    svc->advance(899.5);
    EXPECT_TRUE(waitingAway());
    EXPECT_TRUE(svc->notifications.isEmpty());
    svc->advance(0.5);
    EXPECT_TRUE(broughtUpAndAnnounced());
    EXPECT_TRUE(screens::promptScreen()->isVisible());
    EXPECT_FALSE(screens::promptScreen()->isMinimized());
    EXPECT_EQ(svc->pendingSingleShots(), 0);
    // The clock has passed midnight, so the date is now the next day.
    EXPECT_EQ(svc->now().date, ymd(2024, 3, 8));

    svc->waitings.back().quit();  // the tray menu's 終了
    EXPECT_EQ(svc->endProcessCalls, 1);
}

TEST_F(HomeLaunch, RandomModeWaitsWholeMinutesFromOneToTheInterval) {
    setPlay(1, 60);
    // The expected delays fit one plus the whole part of draw times the interval, in minutes: 0.0
    // gives 1 minute (60 s), 0.5 gives 31 (1860 s), 0.99999994 gives 60 (3600 s), so the largest
    // draw reaches the interval without passing it.
    svc->randomDraws = {0.0f, 0.5f, 0.99999994f};
    std::vector<double> delays;
    for (int round = 0; round < 3; ++round) {
        // A fresh home screen each pass; clearing the notifications and dropping the prompt keeps
        // one pass's announcement from satisfying the next.
        start(reopenHome());
        ASSERT_NE(screens::promptScreen(), nullptr);
        EXPECT_TRUE(waitingAway());
        delays.push_back(svc->nextSingleShotIn());
        svc->advance(delays.back());
        EXPECT_TRUE(broughtUpAndAnnounced());
        svc->notifications.clear();
        dropPrompt();
    }
    EXPECT_EQ(delays, (std::vector<double>{60, 1860, 3600}));
}

TEST_F(HomeLaunch, OnlyAnIntervalStoredWithEnterIsTheNextDelay) {
    setPlay(0, 15);
    // The same steps twice: the scroll bar only moved, then moved and confirmed with Enter.
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "with Enter" : "moved only");
        frmSettei* home = reopenHome();
        click(home, "cmdMaster");
        auto* hsb = child<QScrollBar>(home, "hsbTime");
        ASSERT_NE(hsb, nullptr);
        EXPECT_EQ(hsb->value(), 15);
        const std::string before = TempFolder::read(kPlaySettingsFile);
        hsb->setValue(30);
        // Moving the bar alone leaves the settings file exactly as it was.
        EXPECT_EQ(TempFolder::read(kPlaySettingsFile), before);
        if (enter) {
            hsb->setFocus();
            QTest::keyClick(hsb, Qt::Key_Return);
            EXPECT_EQ(PCTM.LaunchInterval, 30);
        }
        start(home);
        // Only the Enter pass stored 30 minutes, giving 1800 seconds; the other keeps 15 minutes,
        // 900 seconds.
        EXPECT_DOUBLE_EQ(svc->nextSingleShotIn(), enter ? 1800 : 900);
        dropPrompt();
    }
}

TEST_F(HomeLaunch, APromptUsedBeforeTheDelayEndsIsStillBroughtUpAtItsEnd) {
    // A five-minute interval: the delay ends at 300 seconds.
    setPlay(0, 5);
    start(openHome());
    frmMain* prompt = screens::promptScreen();
    ASSERT_NE(prompt, nullptr);
    // The user restores it from the task bar, does the first set, and puts it away again.
    takeUp(prompt);
    // Restored at 10 seconds, the prompt has stopped waiting.
    EXPECT_FALSE(prompt->isWaiting());
    prompt->cmdNext_Click();
    svc->advance(60);
    ASSERT_EQ(screens::promptScreen(), prompt);
    prompt->setWindowState(Qt::WindowMinimized);
    // 10 + 60 + 240 = 310 seconds passes the 300-second end, so the used and again minimised
    // prompt is still brought up and announced, and it is the same window.
    svc->advance(240);
    EXPECT_TRUE(broughtUpAndAnnounced());
    EXPECT_EQ(screens::promptScreen(), prompt);
}

TEST_F(HomeLaunch, TheWindowManagersAnswerToPuttingThePromptAwayIsNoRestore) {
    setPlay(0, 5);
    // Put away at the start, and again a minute on (out of a tray that went away).
    for (const double awayAgainAfter : {0.0, 60.0}) {
        start(reopenHome());
        frmMain* prompt = screens::promptScreen();
        ASSERT_NE(prompt, nullptr);
        // Cleared so only this pass's bring-ups count.
        svc->bringUps.clear();
        if (awayAgainAfter > 0) {
            svc->advance(awayAgainAfter);
            prompt->hide();
            prompt->showMinimized();
        }
        // Mapped, focused and reported normal for a moment before it is iconified.
        takeUp(prompt, 0.05);
        // Minimised 0.05 seconds after looking restored: the prompt keeps waiting and is not
        // brought up, as the brief normal state was not a restore by the user.
        prompt->setWindowState(Qt::WindowMinimized);
        EXPECT_TRUE(waitingAway()) << awayAgainAfter;
        EXPECT_TRUE(svc->bringUps.empty()) << awayAgainAfter;
        dropPrompt();
    }
}

TEST_F(HomeLaunch, ARoundFinishedEarlyLeavesNothingForTheDelaysEnd) {
    setPlay(0, 5);
    // Three ways to bring the prompt up before the delay ends: a task-bar restore, the tray menu's
    // start-now entry, and a second start that brings the running screen forward.
    const std::pair<const char*, std::function<void(frmMain*)>> ways[] = {
        {"from the task bar", [this](frmMain* p) { takeUp(p); }},
        {"from the tray menu", [this](frmMain*) { svc->waitings.back().startNow(); }},
        {"by a second start", [](frmMain*) { screens::bringForward(); }},
    };
    for (const auto& [way, takeItUp] : ways) {
        // Cleared each pass so the later size check sees only this pass's bring-up.
        svc->bringUps.clear();
        start(reopenHome());
        frmMain* prompt = screens::promptScreen();
        ASSERT_NE(prompt, nullptr) << way;
        ASSERT_TRUE(waitingAway()) << way;
        takeItUp(prompt);
        EXPECT_FALSE(prompt->isWaiting()) << way;
        EXPECT_FALSE(prompt->isMinimized()) << way;
        EXPECT_EQ(svc->bringUps, std::vector<QWidget*>{prompt}) << way;
        // Cutting the round short ends the prompt and brings the home screen back.
        prompt->cmdCut_Click();
        flushDeletes();
        frmSettei* home = screens::homeScreen();
        ASSERT_NE(home, nullptr) << way;

        // 300 seconds is the delay's end: nothing is left to fire, so no prompt, the same home
        // screen, no second bring-up and no announcement.
        svc->advance(300);
        EXPECT_EQ(screens::promptScreen(), nullptr) << way;
        EXPECT_EQ(screens::homeScreen(), home) << way;
        EXPECT_EQ(svc->bringUps.size(), 1u) << way;
        EXPECT_TRUE(svc->notifications.isEmpty()) << way;
    }
}

TEST_F(HomeLaunch, APromptClosedDuringTheDelayTakesTheDelayWithIt) {
    setPlay(0, 5);
    start(openHome());
    // The single pending timer is the delay; closing the prompt removes it with the prompt.
    ASSERT_EQ(svc->pendingSingleShots(), 1);
    dropPrompt();
    EXPECT_EQ(svc->pendingSingleShots(), 0);
    svc->advance(300);
    EXPECT_EQ(screens::promptScreen(), nullptr);
}

TEST_F(HomeLaunch, WithoutItemsTheStartEndsAtOnceWithoutShowingThePromptAgain) {
    setPlay(0, 15);
    // The list emptied behind the home screen's back: the prompt screen refuses when it loads.
    ASSERT_TRUE(rewriteItemList({}).ok);
    start(openHome());
    // Nothing is scheduled: the refusal, its message and the home screen's return all happen at
    // once, and an hour later still no prompt appears.
    EXPECT_EQ(svc->pendingSingleShots(), 0);
    EXPECT_EQ(screens::promptScreen(), nullptr);
    EXPECT_TRUE(svc->messageTexts().contains("先にトレーニング項目を設定してください"));
    ASSERT_NE(screens::homeScreen(), nullptr) << "the refusal brings the home screen back";
    svc->advance(3600);
    EXPECT_EQ(screens::promptScreen(), nullptr);
}

TEST_F(HomeLaunch, ADoubleClickedRowTrainsThatItemAloneAndTheOverviewReturnsRecomputed) {
    setPlay(1, 60);  // no launch delay applies here whatever the mode
    // 30 done today for 腕立て and none for 腹筋 before the round.
    record("腕立て", today, 30);
    frmSettei* home = openHome();
    GridView* g = grid(home);
    ASSERT_EQ(g->text(2, 2), "0");

    const QRect cell = g->visualRect(g->model()->index(1, 0));  // screen row 2: 腹筋
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    flushDeletes();
    // SingleItemIndex counts items from 1: 腹筋 is the second.
    EXPECT_EQ(PCTM.SingleItemIndex, 2);
    EXPECT_EQ(screens::homeScreen(), nullptr);
    auto* prompt = screens::promptScreen();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(lastPromptState(), Qt::WindowNoState);
    // A single-item round shows the prompt in normal state with no delay timer, even in random
    // mode.
    EXPECT_EQ(svc->pendingSingleShots(), 0);

    // One set ends the single-item round, closes the prompt and reopens the home screen with the
    // totals read again.
    prompt->cmdNext_Click();
    flushDeletes();
    EXPECT_EQ(screens::promptScreen(), nullptr);
    home = screens::homeScreen();
    ASSERT_NE(home, nullptr);
    g = grid(home);
    EXPECT_EQ(g->text(1, 2), "30");
    EXPECT_EQ(g->text(2, 2), "10") << "one set of the instructed count";
    EXPECT_EQ(g->text(2, 5), "1");
    // The set is stored once in 腹筋's history, and single-item mode is off again on return.
    EXPECT_EQ(readHistory("腹筋").records.size(), 1u);
    EXPECT_FALSE(PCTM.SingleItemMode);
}

TEST_F(HomeLaunch, EnterOrSpaceOnARowStartsWhatItsDoubleClickStarts) {
    setPlay(1, 60);
    struct Way {
        const char* name;
        int key;  // 0: the double click
        Qt::KeyboardModifiers modifiers;
    };
    const Way ways[] = {{"double click", 0, {}},
                        {"Return", Qt::Key_Return, {}},
                        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                        {"Space", Qt::Key_Space, {}}};
    // The files written after the double click; each key pass must leave exactly the same files.
    std::map<std::string, std::string> filesAfterClick;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Reset each pass, so the SingleItemMode check proves this pass set it.
        PCTM.SingleItemMode = false;
        frmSettei* home = openHome();
        GridView* g = grid(home);
        // Column 3 rather than 0: any cell of the row starts its item.
        const QModelIndex cell = g->model()->index(1, 3);  // screen row 2: 腹筋
        if (way.key == 0) {
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
        } else {
            g->setCurrentIndex(cell);
            // The keypad Enter carries the keypad modifier, as a real keypad press does.
            QTest::keyClick(g, Qt::Key(way.key), way.modifiers);
        }
        flushDeletes();
        EXPECT_EQ(screens::homeScreen(), nullptr);
        ASSERT_NE(screens::promptScreen(), nullptr);
        EXPECT_TRUE(PCTM.SingleItemMode);
        EXPECT_EQ(PCTM.SingleItemIndex, 2);
        EXPECT_EQ(lastPromptState(), Qt::WindowNoState);
        EXPECT_EQ(svc->pendingSingleShots(), 0);
        if (way.key == 0)
            filesAfterClick = TempFolder::allFiles();
        else
            EXPECT_EQ(TempFolder::allFiles(), filesAfterClick);
        dropPrompt();
    }

    // Without a current cell there is no row to start.
    frmSettei* home = openHome();
    grid(home)->setCurrentIndex({});
    QTest::keyClick(grid(home), Qt::Key_Return);
    // Return with no current index leaves the home screen open and starts nothing.
    EXPECT_EQ(screens::homeScreen(), home);
    EXPECT_EQ(screens::promptScreen(), nullptr);
}

TEST_F(HomeLaunch, ARunningQuickChallengeIsNotEndedByARoundOrAnEdit) {
    frmSettei* home = openHome();
    // Opens the quick panel and starts a challenge; the round, graph and edit buttons are then
    // disabled.
    click(home, "cmdQuick");
    click(home, "cmdStart2");
    for (const char* button : {"cmdAgain", "cmdGraph", "cmdMaster"})
        EXPECT_FALSE(child<QAbstractButton>(home, button)->isEnabled()) << button;

    // Back on the main view, a double click on the first item's row must not start a round while
    // the challenge runs.
    click(home, "cmdMain");
    GridView* g = grid(home);
    const QRect cell = g->visualRect(g->model()->index(0, 0));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    flushDeletes();
    EXPECT_EQ(screens::homeScreen(), home) << "the challenge's screen stays";
    EXPECT_EQ(screens::promptScreen(), nullptr);
    EXPECT_FALSE(PCTM.SingleItemMode);
}

TEST_F(HomeLaunch, AStartDuringTheLoadStopsTheLoadOfTheClosingScreen) {
    setPlay(0, 15);
    // The help tour is on and each item has 11 of a goal of 10 today, so loading the home screen
    // raises goal messages and a help text.
    PCTM.HelpTourOn = 1;
    PCTM.setItems({{"腕立て", 10, 10}, {"腹筋", 10, 10}});
    ASSERT_TRUE(rewriteItemList({{"腕立て", 10, 10}, {"腹筋", 10, 10}}).ok);
    record("腕立て", today, 11);
    record("腹筋", today, 11);
    // The start button is pressed while the first goal message is up.
    bool pressed = false;
    // On the first box shown while the home screen exists, the hook presses start; pressed keeps
    // it from pressing a second time.
    svc->onBox = [&](const RecordedBox&) {
        if (pressed || !screens::homeScreen()) return;
        pressed = true;
        screens::homeScreen()->cmdAgain_Click();
    };
    // openHomeScreen returns null because its screen closed during its own load; the hook is
    // removed at once so later boxes are left alone.
    frmSettei* home = screens::openHomeScreen();
    svc->onBox = nullptr;
    ASSERT_TRUE(pressed);
    EXPECT_EQ(boxTitles().count("目標回数達成！"), 1) << "the second item's message is not shown";
    for (const QString& text : svc->messageTexts())
        EXPECT_FALSE(text.startsWith("一通りのトレーニング")) << "nor the home screen's help text";
    EXPECT_EQ(home, nullptr);
    EXPECT_EQ(screens::homeScreen(), nullptr);
    ASSERT_NE(screens::promptScreen(), nullptr);
    // The start still schedules the fixed 15-minute delay, 900 seconds.
    EXPECT_DOUBLE_EQ(svc->nextSingleShotIn(), 900);
}

TEST_F(HomeLaunch, ADoubleClickOnTheHeaderStartsNothing) {
    frmSettei* home = openHome();
    emit grid(home)->dblClick();  // the header row: current row 0
    EXPECT_EQ(screens::promptScreen(), nullptr);
    EXPECT_EQ(screens::homeScreen(), home);
    EXPECT_FALSE(PCTM.SingleItemMode);
}

}  // namespace
}  // namespace mitoran::testing
