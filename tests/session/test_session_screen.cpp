/*
 * Drives the prompt screen frmMain through a scripted services object and real item files in a
 * temporary folder, checking what the user sees, which message boxes appear and what is appended
 * to each item's file. Every test starts from three items with instructed counts 10, 20 and 30,
 * the help tour off, count mode 0 and a fixed service clock; a test may rewrite the files or set
 * PCTM fields before calling open. FlashWatch records the window colour at each wait, and that
 * record is what the flash order and name contrast are checked against. TearDown closes both
 * screens and flushes deferred deletes so no window carries into the next test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <functional>

#include "app/screens.h"
#include "data/data_files.h"
#include "home/frmSettei.h"
#include "session/frmMain.h"
#include "state/pctm.h"
#include "support/screen_texts.h"
#include "support/scripted_services.h"
#include "support/temp_folder.h"
#include "ui/grid_view.h"
#include "ui/palette.h"
#include "ui/window_watch.h"

namespace mitoran {
namespace {

using testing::ScriptedServices;
using testing::TempFolder;
namespace prompt = texts::prompt;

// Notes the window colour whenever the screen waits, which is while its flash is showing.
struct FlashWatch : ScriptedServices {
    // One entry per wait that happened while a prompt screen existed, in order; paletteIndex maps
    // each back to a palette slot.
    std::vector<QColor> colours;
    std::vector<double> nameContrast;  // the item's name against each flash
    // Runs once, at the next wait: std::exchange clears it before the call, so an action that
    // itself leads to a wait does not run again.
    std::function<void()> duringWait;
    // Records before running the action, so the colour is the one the flash put up; the base call
    // still logs the wait in waits.
    void waitSeconds(double seconds) override {
        if (frmMain* p = screens::promptScreen()) {
            colours.push_back(p->palette().color(QPalette::Window));
            const QColor name =
                p->findChild<QLabel*>("lblKoumoku")->palette().color(QPalette::WindowText);
            // Contrast of the item name label against the window colour just recorded.
            nameContrast.push_back(contrastRatio(name, colours.back()));
        }
        if (auto act = std::exchange(duringWait, nullptr)) act();
        ScriptedServices::waitSeconds(seconds);
    }
};

// Index of c among the 16 palette colours, or -1 when it is none of them.
int paletteIndex(const QColor& c) {
    for (int i = 0; i < 16; ++i)
        if (paletteColour(i) == c) return i;
    return -1;
}

class SessionScreen : public ::testing::Test {
  protected:
    // setServices takes ownership; svc keeps a raw pointer so tests can script answers, clock and
    // random draws and read what was recorded.
    void SetUp() override {
        auto s = std::make_unique<FlashWatch>();
        svc = s.get();
        setServices(std::move(s));
        // The clock is set before anything opens, so records written without a later setNow carry
        // this time.
        svc->setNow(2024, 3, 7, 21, 5, 9);
        resetRun();
        setUpFiles({{"腕立て", 10}, {"腹筋", 20}, {"スクワット", 30}}, 0, 0);
    }
    void TearDown() override {
        if (frmMain* p = screens::promptScreen()) screens::closeScreen(p);
        if (frmSettei* h = screens::homeScreen()) screens::closeScreen(h);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Rewrites the item list, settings and play settings; each item gets its name, instructed
    // count and a third field of 500. ASSERT_TRUE here returns only from this helper, so a failed
    // write is reported but the test goes on. PCTM.HelpTourOn is set alongside the settings file.
    void setUpFiles(const std::vector<std::pair<std::string, int>>& items, int helpTour,
                    int countMode) {
        std::vector<ItemRecord> list;
        for (const auto& [name, instructed] : items)
            list.push_back({name, static_cast<std::int16_t>(instructed), 500});
        ASSERT_TRUE(rewriteItemList(list).ok);
        ASSERT_TRUE(writeSettings(static_cast<std::int16_t>(helpTour)).ok);
        ASSERT_TRUE(writePlaySettings({0, static_cast<std::int16_t>(countMode), 5}).ok);
        PCTM.HelpTourOn = static_cast<std::int16_t>(helpTour);
    }

    // Returns null when the screen does not open, as with an empty item list.
    frmMain* open() { return screens::openPromptScreen(Qt::WindowNoState); }
    template <class T>
    T* child(const char* name) {
        frmMain* p = screens::promptScreen();
        return p ? p->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    QScrollBar* bar() { return child<QScrollBar>("hsbKaisu"); }
    // A key of a user who has read the prompt: past the guard that follows each activation.
    void key(Qt::Key k) {
        // A second added before every key is well beyond the 0.81 s that the activation test shows
        // is enough.
        svc->monotonic += 1;
        QTest::keyClick(bar(), k);
    }
    void enter() { key(Qt::Key_Return); }
    // Clicks the arrow button, which in these tests moves to the next position without writing the
    // current set.
    void arrow() { QTest::mouseClick(child<QPushButton>("cmdNowCut"), Qt::LeftButton); }
    // Text colour of plan label i; the tests expect palette colour 12 on the current position and
    // 15 on the others they check.
    QColor planColour(int i) {
        return child<QLabel>(qPrintable(QStringLiteral("lblSnd_%1").arg(i)))
            ->palette()
            .color(QPalette::WindowText);
    }
    // The exact bytes of one appended line: quoted date, quoted time, count and CRLF, converted by
    // TempFolder::cp932 so file contents compare as bytes.
    static std::string record(const char* date, const char* time, int count) {
        return TempFolder::cp932(std::string("\"") + date + "\",\"" + time + "\"," +
                                 std::to_string(count) + "\r\n");
    }
    // Counts the message boxes shown so far with the given title.
    int boxesTitled(const QString& title) {
        int n = 0;
        for (const auto& b : svc->boxes) n += b.title == title;
        return n;
    }

    TempFolder folder;
    FlashWatch* svc = nullptr;
};

TEST_F(SessionScreen, TheHelpTourWelcomesAndTheFirstPositionIsShown) {
    // Help tour on: opening shows exactly one box, the welcome, before any key.
    setUpFiles({{"腕立て", 10}, {"腹筋", 20}, {"スクワット", 30}}, 1, 0);
    frmMain* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), texts::kWindowTitle);
    ASSERT_EQ(svc->boxes.size(), 1u);
    EXPECT_EQ(svc->boxes[0].title, texts::kHelpTourTitle);
    EXPECT_TRUE(svc->boxes[0].text.startsWith(QStringLiteral("ミトラン に興味を")));
    EXPECT_TRUE(svc->boxes[0].text.endsWith(QStringLiteral("保存されます。 ")));

    EXPECT_EQ(child<QPushButton>("cmdNext")->text(), prompt::kNext);
    EXPECT_EQ(text("lblKoumoku"), QStringLiteral("腕立て"));
    EXPECT_EQ(text("lblKaisu"), QStringLiteral("10"));
    // The bar starts at the first item's instructed count.
    EXPECT_EQ(bar()->value(), 10);
    EXPECT_EQ(text("lblSnd_3"), QStringLiteral("3.スクワット"));
    EXPECT_FALSE(child<QLabel>("lblSnd_3")->isHidden());
    // Plan labels beyond the item count are hidden.
    EXPECT_TRUE(child<QLabel>("lblSnd_4")->isHidden());
    EXPECT_EQ(planColour(1), paletteColour(12));
    EXPECT_EQ(planColour(2), paletteColour(15));
    EXPECT_TRUE(TempFolder::exists("腕立て.txt"));  // the analysis creates the missing file
}

TEST_F(SessionScreen, EachConfirmedSetIsWrittenAtOnceAndTheNextPositionExplained) {
    setUpFiles({{"腕立て", 10}, {"腹筋", 20}, {"スクワット", 30}}, 1, 0);
    ASSERT_NE(open(), nullptr);
    // Per confirmation: when, the record written, then the next position and its tour text;
    // no next position: the round is over.
    struct Step {
        int day, hour, minute, second;
        const char *file, *date, *time;
        int count;
        const char *next, *instructed;  // the item shown next and its instructed count
        QString caption;
        const char *tourStart, *tourEnd;
    };
    // The third step crosses midnight, so its record carries the next day's text; its null next
    // ends the loop because that confirmation closes the round.
    const Step steps[] = {
        {7, 21, 5, 9, "腕立て.txt", "2024年03月07日", "21時05分09秒", 10, "腹筋", "20",
         prompt::kNext, "同様に次のトレーニング", "クリックします\r\n"},
        {7, 21, 6, 0, "腹筋.txt", "2024年03月07日", "21時06分00秒", 20, "スクワット", "30",
         prompt::kLast, "指示数の下に", ""},
        // The last position's text comes once more, after the home screen opened.
        {8, 0, 0, 1, "スクワット.txt", "2024年03月08日", "00時00分01秒", 30, nullptr, nullptr,
         QString(), "指示数の下に", ""},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(s.file);
        svc->setNow(2024, 3, s.day, s.hour, s.minute, s.second);
        enter();
        // The whole file is compared, so each confirmation appends exactly one line.
        EXPECT_EQ(TempFolder::read(s.file), record(s.date, s.time, s.count));
        EXPECT_TRUE(svc->boxes.back().text.startsWith(QString::fromUtf8(s.tourStart)));
        EXPECT_TRUE(svc->boxes.back().text.endsWith(QString::fromUtf8(s.tourEnd)));
        if (!s.next) break;
        ASSERT_NE(screens::promptScreen(), nullptr);
        EXPECT_EQ(child<QPushButton>("cmdNext")->text(), s.caption);
        EXPECT_EQ(text("lblKoumoku"), QString::fromUtf8(s.next));
        EXPECT_EQ(text("lblKaisu"), QString::fromUtf8(s.instructed));
        // After confirming step i the finished position goes back to 15 and the new current one
        // turns 12.
        EXPECT_EQ(planColour(static_cast<int>(i) + 1), paletteColour(15));
        EXPECT_EQ(planColour(static_cast<int>(i) + 2), paletteColour(12));
    }
    // The first file still holds only its own line: later confirmations wrote to other files.
    EXPECT_EQ(TempFolder::read("腕立て.txt"), record("2024年03月07日", "21時05分09秒", 10));
    EXPECT_EQ(screens::promptScreen(), nullptr);
    EXPECT_NE(screens::homeScreen(), nullptr);
    // Two waits for three confirmations, because the one that ends the round shows no flash; the
    // recorded value equals float 0.1 widened to double, not double 0.1.
    EXPECT_EQ(svc->waits, (std::vector<double>{0.1f, 0.1f}));
}

TEST_F(SessionScreen, AZeroCountAsksFirstAndIsWrittenOnlyOnceConfirmed) {
    setUpFiles({{"腕立て", 10}, {"腹筋", 20}, {"スクワット", 30}}, 1, 0);
    frmMain* form = open();
    ASSERT_NE(form, nullptr);
    // The first confirmation moves to the second item, whose count starts at 20.
    enter();
    // Twenty-five steps left from 20 stop at 0, so the bar's lower end is 0.
    for (int i = 0; i < 25; ++i) key(Qt::Key_Left);
    EXPECT_EQ(text("lblKaisu"), QStringLiteral("0"));
    // Answers are used in order: the zero prompt of this confirmation gets Cancel, the one at the
    // next confirmation gets Ok.
    svc->boxAnswers = {MsgResult::Cancel, MsgResult::Ok};
    enter();
    EXPECT_EQ(svc->boxes.back().text,
              QStringLiteral("回数ゼロで次へ進もうとしていますがよろしいですか？"));
    EXPECT_EQ(svc->boxes.back().title, QStringLiteral("確認"));
    EXPECT_EQ(svc->boxes.back().buttons, MsgButtons::OkCancel);
    // After Cancel nothing is written, the item stays and focus returns to the bar.
    EXPECT_EQ(TempFolder::read("腹筋.txt"), "");
    EXPECT_EQ(text("lblKoumoku"), QStringLiteral("腹筋"));
    EXPECT_EQ(form->focusWidget(), bar());
    EXPECT_EQ(svc->waits.size(), 1u) << "a refused zero does not flash";

    // A new clock time shows that the record is stamped at the confirmation that succeeds.
    svc->setNow(2024, 3, 7, 21, 6, 0);
    enter();
    EXPECT_EQ(TempFolder::read("腹筋.txt"), record("2024年03月07日", "21時06分00秒", 0));
    EXPECT_EQ(text("lblKoumoku"), QStringLiteral("スクワット"));
}

// Help tour off: three confirmations show no box, yet the welcome state is still marked.
TEST_F(SessionScreen, WithoutTheHelpTourNoTextIsShown) {
    ASSERT_NE(open(), nullptr);
    enter();
    enter();
    enter();
    EXPECT_TRUE(svc->boxes.empty());
    EXPECT_TRUE(PCTM.WelcomeShown);  // prepared all the same
    EXPECT_EQ(TempFolder::read("腹筋.txt"), record("2024年03月07日", "21時05分09秒", 20));
}

// One item gives the single caption; the scissors end the round without writing, and reopening
// within the same run shows no second welcome.
TEST_F(SessionScreen, WelcomeComesOncePerRunAndNeverAfterARestart) {
    setUpFiles({{"腕立て", 10}}, 1, 0);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(boxesTitled(texts::kHelpTourTitle), 1);
    EXPECT_EQ(child<QPushButton>("cmdNext")->text(), prompt::kSingle);
    QTest::mouseClick(child<QPushButton>("cmdCut"), Qt::LeftButton);
    EXPECT_EQ(TempFolder::read("腕立て.txt"), "");  // the scissors record nothing
    const int afterFirst = boxesTitled(texts::kHelpTourTitle);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(boxesTitled(texts::kHelpTourTitle), afterFirst);

    screens::closeScreen(screens::promptScreen());
    // After resetRun with RoundRestarted set, the welcome is neither shown nor marked even though
    // the tour is on.
    resetRun();
    PCTM.HelpTourOn = 1;
    PCTM.RoundRestarted = true;
    svc->boxes.clear();
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(boxesTitled(texts::kHelpTourTitle), 0);
    EXPECT_FALSE(PCTM.WelcomeShown);
}

TEST_F(SessionScreen, FlashColoursRunOnAcrossRoundsWithOneCounterPerButton) {
    // Six items of count 1; each 'n' in a key string confirms and any other letter takes the
    // arrow, so a six-letter string completes one round.
    setUpFiles({{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}}, 0, 0);
    const QColor face = QGuiApplication::palette().color(QPalette::Button);
    auto roundOf = [&](const std::string& keys) {
        ASSERT_NE(open(), nullptr);
        for (char k : keys) {
            k == 'n' ? enter() : arrow();
            if (frmMain* p = screens::promptScreen()) {
                // After each action the window is back to the button face: the flash shows only
                // during the wait.
                EXPECT_EQ(p->palette().color(QPalette::Window), face);
            }
        }
        EXPECT_EQ(screens::promptScreen(), nullptr);
    };
    roundOf("nnnnnn");
    roundOf("annnan");
    roundOf("nnnnnn");
    roundOf("nnnnnn");
    std::vector<int> seen;
    for (const QColor& c : svc->colours) seen.push_back(paletteIndex(c));
    // Each round of six presses gives five flashes, as the press that ends a round does not wait.
    // Confirmations draw from one counter that runs on across rounds and wraps from 15 to 0, while
    // the arrow draws from its own, giving 0 and then 1 in the second round.
    EXPECT_EQ(seen, (std::vector<int>{0,  1,  2,  3,  4,  // first round
                                      0,  5,  6,  9,  1,  // arrow's own counter
                                      10, 11, 12, 13, 14, 15, 0, 1, 2, 3}));
    // Whatever the flash colour, the name on it stays readable.
    for (std::size_t i = 0; i < svc->nameContrast.size(); ++i)
        EXPECT_GE(svc->nameContrast[i], kTextContrast) << "flash " << seen[i];
}

TEST_F(SessionScreen, ASecondConfirmationDuringTheFlashIsIgnored) {
    ASSERT_NE(open(), nullptr);
    // While the first flash shows, another Enter and an arrow click arrive; neither acts, so the
    // round is at position 2 with only the first file written and one wait.
    svc->duringWait = [&] {
        key(Qt::Key_Enter);
        arrow();
    };
    enter();
    EXPECT_EQ(PCTM.RoundPosition, 2);
    EXPECT_EQ(TempFolder::read("腕立て.txt"), record("2024年03月07日", "21時05分09秒", 10));
    EXPECT_EQ(TempFolder::read("腹筋.txt"), "");
    EXPECT_EQ(svc->waits.size(), 1u);

    // Cut while the flash shows: the round ends there, the screen goes away under the handler.
    frmMain* form = screens::promptScreen();
    svc->duringWait = [&] { QTest::mouseClick(child<QPushButton>("cmdCut"), Qt::LeftButton); };
    // Called directly, so no key guard is involved; the second item is written before its flash,
    // and because the scissors end the round during that flash the position never advances past 2.
    form->cmdNext_Click();
    EXPECT_EQ(PCTM.RoundPosition, 2);
    EXPECT_EQ(TempFolder::read("腹筋.txt"), record("2024年03月07日", "21時05分09秒", 20));
    EXPECT_EQ(screens::promptScreen(), nullptr);
    EXPECT_NE(screens::homeScreen(), nullptr);

    // The colour shown under the cut was used: the next round's flash takes the one after it.
    ASSERT_NE(open(), nullptr);
    enter();
    ASSERT_EQ(svc->colours.size(), 3u);
    // Colours 0 and 1 were shown before; the next round's first flash takes 2.
    EXPECT_EQ(paletteIndex(svc->colours.back()), 2);
}

TEST_F(SessionScreen, KeysRightAfterEachActivationDoNothingButAClickWorks) {
    frmMain* form = open();
    ASSERT_NE(form, nullptr);
    QCoreApplication::processEvents();  // the platform's own activation of the shown window
    // Sends a window activation and then advances the clock, so each case's key comes that many
    // seconds after the activation.
    const auto activateAndWait = [&](double seconds) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(form, &activate);
        svc->monotonic += seconds;
    };
    // Traced: keys at 0 s and 0.79 s do nothing; at 0.81 s Left lowers 10 to 9; a new activation
    // blocks Return again at 0 s, and at 0.81 s Return records 9 and moves to position 2 with
    // count 20.
    const struct {
        double after;
        Qt::Key key;
        int position, value;  // where the round stands after the key
    } cases[] = {
        {0.0, Qt::Key_Return, 1, 10}, {0.0, Qt::Key_Left, 1, 10},  {0.79, Qt::Key_Return, 1, 10},
        {0.81, Qt::Key_Left, 1, 9},   {0.0, Qt::Key_Return, 1, 9}, {0.81, Qt::Key_Return, 2, 20},
    };
    for (const auto& c : cases) {
        activateAndWait(c.after);
        QTest::keyClick(bar(), c.key);
        EXPECT_EQ(PCTM.RoundPosition, c.position) << c.after << " " << c.key;
        EXPECT_EQ(bar()->value(), c.value) << c.after << " " << c.key;
    }
    // Only the set confirmed 0.81 s after activation was written, with the count lowered to 9.
    EXPECT_EQ(TempFolder::read("腕立て.txt"), record("2024年03月07日", "21時05分09秒", 9));

    activateAndWait(0);
    // Clicked 0 s after an activation, yet it confirms and moves to position 3.
    QTest::mouseClick(child<QPushButton>("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(PCTM.RoundPosition, 3) << "a click is no stray key";
}

TEST_F(SessionScreen, SingleItemModeRecordsOneSetAndTheArrowLeavesTheModeAlone) {
    setUpFiles({{"腕立て", 10}, {"腹筋", 20}, {"スクワット", 30}}, 1, 0);
    // WelcomeShown is set so no welcome box comes first; SingleItemIndex counts from 1, so 2 picks
    // the second item.
    PCTM.WelcomeShown = true;
    PCTM.SingleItemMode = true;
    PCTM.SingleItemIndex = 2;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(child<QPushButton>("cmdNext")->text(), prompt::kSingle);
    EXPECT_EQ(text("lblKoumoku"), QStringLiteral("腹筋"));
    // The chosen item is marked current in the plan and the other labels stay visible.
    EXPECT_EQ(planColour(2), paletteColour(12));
    EXPECT_FALSE(child<QLabel>("lblSnd_3")->isHidden());
    enter();
    EXPECT_EQ(TempFolder::read("腹筋.txt"), record("2024年03月07日", "21時05分09秒", 20));
    EXPECT_FALSE(TempFolder::exists("腕立て.txt"));
    EXPECT_FALSE(TempFolder::exists("スクワット.txt"));
    // One confirmation records the set, clears the mode and hands over to the home screen, with no
    // flash and no next-position tour text.
    EXPECT_FALSE(PCTM.SingleItemMode);
    EXPECT_EQ(screens::promptScreen(), nullptr);
    EXPECT_NE(screens::homeScreen(), nullptr);
    EXPECT_EQ(svc->colours.size(), 0u);
    for (const auto& b : svc->boxes) EXPECT_FALSE(b.text.startsWith(QStringLiteral("同様に")));

    screens::closeScreen(screens::homeScreen());
    PCTM.SingleItemMode = true;
    PCTM.SingleItemIndex = 1;
    ASSERT_NE(open(), nullptr);
    // In single-item mode the arrow moves to the next item without writing and keeps the mode on.
    arrow();
    EXPECT_EQ(text("lblKoumoku"), QStringLiteral("腹筋"));
    EXPECT_TRUE(PCTM.SingleItemMode);
    EXPECT_EQ(TempFolder::read("腕立て.txt"), "");

    // A chosen item that no longer exists gives an ordinary round.
    screens::closeScreen(screens::promptScreen());
    // Index 7 with three items is out of range: the screen opens an ordinary round at the first
    // item and clears the mode.
    PCTM.SingleItemIndex = 7;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(text("lblKoumoku"), QStringLiteral("腕立て"));
    EXPECT_EQ(child<QPushButton>("cmdNext")->text(), prompt::kNext);
    EXPECT_FALSE(PCTM.SingleItemMode);
}

TEST_F(SessionScreen, RandomCountsStayWithinTheInstructedCountAndTheBar) {
    // Count mode 1 draws one random value per item. Worked from the table: the count is floor(r ×
    // instructed) + 1, so 0.5 gives 10 + 1 = 11 for 20 and 750 + 1 = 751 for 1500; an instructed 0
    // gives 1, and 0.99999994 × 1500 gives 1500, shown as 1000.
    setUpFiles({{"一", 1}, {"二十", 20}, {"零", 0}, {"千五百", 1500}}, 0, 1);
    const float justBelowOne = 0.99999994f;
    const std::vector<std::pair<float, std::vector<int>>> cases = {
        {0.0f, {1, 1, 1, 1}},
        {0.05f, {1, 2, 1, 76}},
        {0.5f, {1, 11, 1, 751}},
        {justBelowOne, {1, 20, 1, 1000}},
    };
    for (const auto& [r, expected] : cases) {
        svc->randomDraws = {r, r, r, r};
        ASSERT_NE(open(), nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(text("lblKaisu"), QString::number(expected[i])) << r << " item " << i + 1;
            EXPECT_EQ(bar()->value(), expected[i]);
            if (i < 3) arrow();
        }
        screens::closeScreen(screens::promptScreen());
    }
    // All sixteen queued draws were used, one per item across the four opens.
    EXPECT_TRUE(svc->randomDraws.empty());

    // Instructed mode proposes the count itself, but never more than the bar can show.
    ASSERT_TRUE(writePlaySettings({0, 0, 5}).ok);
    ASSERT_NE(open(), nullptr);
    for (int i = 0; i < 3; ++i) arrow();
    EXPECT_EQ(text("lblKaisu"), QStringLiteral("1000"));
    svc->setNow(2024, 3, 7, 21, 5, 9);
    enter();
    EXPECT_EQ(TempFolder::read("千五百.txt"), record("2024年03月07日", "21時05分09秒", 1000));
}

TEST_F(SessionScreen, TwentyItemsFillThePlanAndNamesAreSizedByLength) {
    // The first four names have 5 to 8 characters; the loop adds sixteen more so all twenty plan
    // labels are used.
    std::vector<std::pair<std::string, int>> items = {
        {"あいうえお", 5}, {"あいうえおか", 6}, {"あいうえおかき", 7}, {"あいうえおかきく", 8}};
    for (int i = 5; i <= 20; ++i) items.push_back({"項目" + std::to_string(i), i});
    setUpFiles(items, 0, 0);
    ASSERT_NE(open(), nullptr);
    for (int i = 1; i <= 20; ++i)
        EXPECT_FALSE(child<QLabel>(qPrintable(QStringLiteral("lblSnd_%1").arg(i)))->isHidden());
    EXPECT_EQ(text("lblSnd_20"), QStringLiteral("20.項目20"));
    // Name font sizes for 5, 6, 7 and 8 characters are 85, 65, 65 and 55 points, checked while the
    // arrow steps through.
    for (int points : {85, 65, 65, 55}) {
        EXPECT_EQ(child<QLabel>("lblKoumoku")->font().pointSize(), points);
        arrow();
    }
}

TEST_F(SessionScreen, NoItemsHandsOverToTheHomeScreen) {
    // An empty item list: open returns null after an exclamation box, and the home screen is
    // opened instead.
    setUpFiles({}, 0, 0);
    EXPECT_EQ(open(), nullptr);
    ASSERT_FALSE(svc->boxes.empty());
    EXPECT_EQ(svc->boxes[0].text, QStringLiteral("先にトレーニング項目を設定してください"));
    EXPECT_EQ(svc->boxes[0].title, QStringLiteral("項目無し"));
    EXPECT_EQ(svc->boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(screens::promptScreen(), nullptr);
    EXPECT_NE(screens::homeScreen(), nullptr);
}

TEST_F(SessionScreen, ASetThatCannotBeWrittenIsNotRecorded) {
    std::filesystem::create_directory("腕立て.txt");  // no append can succeed on it
    ASSERT_NE(open(), nullptr);
    // Boxes from opening are cleared so back() is the warning about the failed write.
    svc->boxes.clear();
    enter();
    ASSERT_FALSE(svc->boxes.empty());
    EXPECT_TRUE(svc->boxes.back().text.contains(QStringLiteral("保存されませんでした")));
    EXPECT_EQ(svc->boxes.back().icon, MsgIcon::Exclamation);
    // A failed write keeps position, item and count, and shows no flash.
    EXPECT_EQ(PCTM.RoundPosition, 1);
    EXPECT_EQ(text("lblKoumoku"), QStringLiteral("腕立て"));
    EXPECT_EQ(text("lblKaisu"), QStringLiteral("10"));
    EXPECT_TRUE(svc->waits.empty());

    // With the directory gone, the same confirmation writes and moves on.
    std::filesystem::remove("腕立て.txt");
    enter();
    EXPECT_EQ(TempFolder::read("腕立て.txt"), record("2024年03月07日", "21時05分09秒", 10));
    EXPECT_EQ(PCTM.RoundPosition, 2);
}

TEST_F(SessionScreen, LeavingASingleItemRoundAnyWayMakesTheNextRoundWhole) {
    // Three ways out of a single-item round on the third item.
    const std::vector<std::pair<const char*, std::function<void()>>> exits = {
        {"scissors", [&] { QTest::mouseClick(child<QPushButton>("cmdCut"), Qt::LeftButton); }},
        {"frame", [&] { screens::promptScreen()->close(); }},
        {"arrow past the end", [&] { arrow(); }},
    };
    // Each exit must clear the mode, so the next open starts an ordinary round at the first item;
    // the loop closes both screens and flushes deferred deletes before trying the next exit.
    for (const auto& [how, leave] : exits) {
        PCTM.SingleItemMode = true;
        PCTM.SingleItemIndex = 3;
        ASSERT_NE(open(), nullptr) << how;
        leave();
        EXPECT_EQ(screens::promptScreen(), nullptr) << how;
        EXPECT_FALSE(PCTM.SingleItemMode) << how;
        ASSERT_NE(open(), nullptr) << how;
        EXPECT_EQ(text("lblKoumoku"), QStringLiteral("腕立て")) << how;
        EXPECT_EQ(child<QPushButton>("cmdNext")->text(), prompt::kNext) << how;
        screens::closeScreen(screens::promptScreen());
        screens::closeScreen(screens::homeScreen());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // None of the exits wrote the chosen item's set.
    EXPECT_EQ(TempFolder::read("スクワット.txt"), "");
}

TEST_F(SessionScreen, TheSecondClickOfADoubleClickOnTheScissorsStartsNoRound) {
    // The guard is installed on the whole application for the double click and removed before the
    // checks.
    HandOverGuard guard;
    qApp->installEventFilter(&guard);
    ASSERT_NE(open(), nullptr);
    QTest::mouseClick(child<QPushButton>("cmdCut"), Qt::LeftButton);
    frmSettei* home = screens::homeScreen();
    ASSERT_NE(home, nullptr);
    // The second click lands on the overview opened under the pointer.
    auto* grid = home->findChild<GridView*>(QStringLiteral("msgIchiran"));
    ASSERT_NE(grid, nullptr);
    const QRect row = grid->visualRect(grid->model()->index(0, 0));
    // The double click lands on the first row of the overview grid of the home screen that the
    // scissors opened.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row.center());
    qApp->removeEventFilter(&guard);
    // No round starts from it, the same home screen stays and single-item mode stays off.
    EXPECT_EQ(screens::promptScreen(), nullptr);
    EXPECT_EQ(screens::homeScreen(), home);
    EXPECT_FALSE(PCTM.SingleItemMode);
}

// Closing the window frame ends the round as the scissors do: home screen open and the first
// item's file empty.
TEST_F(SessionScreen, ClosingTheFrameEndsTheRoundLikeTheScissors) {
    frmMain* form = open();
    ASSERT_NE(form, nullptr);
    form->close();
    EXPECT_EQ(screens::promptScreen(), nullptr);
    EXPECT_NE(screens::homeScreen(), nullptr);
    EXPECT_EQ(TempFolder::read("腕立て.txt"), "");
}

}  // namespace
}  // namespace mitoran
