/*
 * Exercises the Qt window services: waits that pump the event loop, timers tied to an owner
 * object, modal message and input boxes, random draws, and putting away and bringing up a waiting
 * window. A modal box blocks the calling test, so whenBoxOpens polls from a timer for the active
 * modal widget and drives it as a user would. The test then checks what the service call returned.
 * Event-loop effects are observed through queued calls, elapsed time and counted events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/qt_window_services.h"

namespace mitoran {
namespace {

// Acts on the modal box as soon as it is up, as a user would.
void whenBoxOpens(std::function<void(QWidget*)> act) {
    // The poll timer is parented to qApp, so it outlives this function and runs inside the modal
    // box's own event loop. It fires every 10 ms, and stops and deletes itself at the first modal
    // widget it sees, so act runs once.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(box);
        }
    });
    poll->start(10);
}

// Finds a button by its shown label, so the tests depend on the labels "OK" and "キャンセル". It
// returns null when none matches, which callers assert against.
QPushButton* buttonWithText(QWidget* box, const QString& text) {
    for (auto* b : box->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// A queued call runs only when events are processed. Waits of zero or less leave it pending, while
// processEvents runs it.
TEST(QtWindowServices, WaitOfZeroOrLessProcessesNoEvents) {
    QtWindowServices s;
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    s.waitSeconds(0);
    s.waitSeconds(-1);
    EXPECT_FALSE(ran);
    s.processEvents();
    EXPECT_TRUE(ran);
}

TEST(QtWindowServices, WaitOfATenthProcessesEventsAndTakesATenth) {
    QtWindowServices s;
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    QElapsedTimer t;
    t.start();
    s.waitSeconds(0.1);
    const qint64 ms = t.elapsed();
    EXPECT_TRUE(ran);
    // The lower bound of 99 ms allows for timer rounding on a 0.1 s wait. The 1000 ms upper bound
    // only rules out a wait that hangs.
    EXPECT_GE(ms, 99);
    EXPECT_LT(ms, 1000);
}

TEST(QtWindowServices, TimersRunUntilStoppedOrTheirOwnerIsGone) {
    QtWindowServices s;
    auto owner = std::make_unique<QObject>();
    int ticks = 0, shots = 0, orphanShots = 0;
    auto repeating = s.startRepeatingTimer(owner.get(), "tmrStart", 20, [&] { ++ticks; });
    auto shot = s.startSingleShot(owner.get(), "launch", 0.05, [&] { ++shots; });
    auto doomedOwner = std::make_unique<QObject>();
    // This owner is destroyed before its 0.05 s shot can fire. Its handle stays usable and reports
    // the timer inactive.
    auto orphan = s.startSingleShot(doomedOwner.get(), "launch", 0.05, [&] { ++orphanShots; });
    doomedOwner.reset();
    EXPECT_FALSE(orphan->isActive());
    EXPECT_TRUE(shot->isActive());

    s.waitSeconds(0.3);
    // Over 0.3 s, a 20 ms repeating timer is only required to tick three times, leaving slack for
    // a slow machine. The 0.05 s single shot must fire exactly once and then go inactive.
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(shots, 1);
    EXPECT_FALSE(shot->isActive());
    EXPECT_EQ(orphanShots, 0);

    // Dropping the returned handle stops the repeating timer: the tick count stays unchanged over
    // the next 0.1 s.
    repeating.reset();
    const int before = ticks;
    s.waitSeconds(0.1);
    EXPECT_EQ(ticks, before);

    // Destroying the owner takes its timers with it; the handles outlive it safely.
    auto again = s.startRepeatingTimer(owner.get(), "tmrBp", 20, [&] { ++ticks; });
    owner.reset();
    EXPECT_FALSE(again->isActive());
    s.waitSeconds(0.1);
    EXPECT_EQ(ticks, before);
}

// Closing the box through its frame answers Cancel. Only clicking the OK button answers Ok.
TEST(QtWindowServices, MessageBoxAnswersOkOnlyForTheOkButton) {
    QtWindowServices s;
    whenBoxOpens([](QWidget* box) {
        EXPECT_NE(buttonWithText(box, QStringLiteral("キャンセル")), nullptr);
        box->close();  // the frame's close control
    });
    EXPECT_EQ(s.messageBox("本当に削除しますか？\r\n元に戻せません。", "確認", MsgIcon::Exclamation,
                           MsgButtons::OkCancel),
              MsgResult::Cancel);

    whenBoxOpens([](QWidget* box) {
        auto* mb = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(mb, nullptr);
        // The "\r\n" passed in is shown as "\n", and MsgIcon::Exclamation appears as
        // QMessageBox::Warning.
        EXPECT_EQ(mb->text(), QStringLiteral("本当に削除しますか？\n元に戻せません。"));
        EXPECT_EQ(mb->icon(), QMessageBox::Warning);
        QPushButton* ok = buttonWithText(box, QStringLiteral("OK"));
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    EXPECT_EQ(s.messageBox("本当に削除しますか？\r\n元に戻せません。", "確認", MsgIcon::Exclamation,
                           MsgButtons::OkCancel),
              MsgResult::Ok);

    whenBoxOpens([](QWidget* box) {
        QPushButton* cancel = buttonWithText(box, QStringLiteral("キャンセル"));
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    EXPECT_EQ(s.messageBox("x", "y", MsgIcon::Information, MsgButtons::OkCancel),
              MsgResult::Cancel);
}

// Clicking OK returns the typed text. Closing the box returns an empty QString even though text
// had been typed.
TEST(QtWindowServices, InputBoxGivesTheTextOrNothingWhenCancelled) {
    QtWindowServices s;
    whenBoxOpens([](QWidget* box) {
        auto* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("腹筋"));
        QPushButton* ok = buttonWithText(box, QStringLiteral("OK"));
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    EXPECT_EQ(s.inputBox("項目名", "新規"), QStringLiteral("腹筋"));

    whenBoxOpens([](QWidget* box) {
        box->findChild<QLineEdit*>()->setText(QStringLiteral("typed, then cancelled"));
        box->close();
    });
    EXPECT_EQ(s.inputBox("項目名", "新規"), QString());
}

TEST(QtWindowServices, TheFocusGoesBackToWhereItWasAfterEachBox) {
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    second->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QtWindowServices s;
    // Each case puts the focus on a different edit before its box opens, so restoring focus to one
    // fixed widget would fail one of the cases.
    const std::pair<QWidget*, std::function<void()>> cases[] = {
        {second, [&] { s.messageBox("x", "y", MsgIcon::Information, MsgButtons::Ok); }},
        {first, [&] { s.inputBox("x", "y"); }},
    };
    for (const auto& [user, openBox] : cases) {
        user->setFocus();
        whenBoxOpens([](QWidget* box) { box->close(); });
        openBox();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::focusWidget(), user);
    }
}

TEST(QtWindowServices, BoxesBelongToTheirOwnerAndOpenCentredOnIt) {
    QtWindowServices s;
    QWidget owner, other;
    owner.setGeometry(40, 60, 500, 400);
    owner.show();
    // The other window is shown last, so the box must still pick the owner it was given. Its
    // centre must land within 4 pixels, by Manhattan distance, of the owner's centre.
    other.show();  // in front, and perhaps active: the box still goes with its owner
    const std::vector<std::pair<const char*, std::function<void()>>> boxes = {
        {"message", [&] { s.messageBox("x", "y", MsgIcon::Information, MsgButtons::Ok, &owner); }},
        {"input", [&] { s.inputBox("x", "y", &owner); }},
    };
    for (const auto& [kind, open] : boxes) {
        QPoint centre;
        QWidget* parent = nullptr;
        whenBoxOpens([&](QWidget* box) {
            parent = box->parentWidget();
            centre = box->geometry().center();
            box->close();
        });
        open();
        EXPECT_EQ(parent, &owner) << kind;
        EXPECT_LE((centre - owner.geometry().center()).manhattanLength(), 4) << kind;
    }
}

TEST(QtWindowServices, RandomDrawsStayInTheUnitInterval) {
    QtWindowServices s;
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        const float r = s.random();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    // Two thousand draws must all lie in [0, 1), and the smallest below 0.1 and the largest above
    // 0.9, showing the draws spread across the interval.
    EXPECT_LT(lo, 0.1f);
    EXPECT_GT(hi, 0.9f);
}

TEST(QtWindowServices, AWaitingWindowIsPutAwayAndBroughtUpWithItsTitleBack) {
    QtWindowServices s;
    QWidget w;
    w.setWindowTitle(QStringLiteral("ミトラン"));
    // Asked of a window never shown, the state is only noted: nothing flashes up.
    s.setWindowState(&w, Qt::WindowMinimized);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());

    // Null tray arguments are passed. The window is shown minimised, with the time text put into
    // its title.
    s.presentWaiting(&w, QStringLiteral("19:35"), nullptr, nullptr);  // no tray here
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("19:35 にトレーニングを開始します - ミトラン"));

    // Bringing the window up a second time must still leave the plain title, not the waiting one.
    for (int i = 0; i < 2; ++i) {  // brought up twice: the title is not lost the second time
        s.bringUp(&w);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.isMinimized());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("ミトラン"));
    }
}

// Wayland compositors tell Qt nothing of minimising: the window reads as normal all along, and only
// a new mapping brings it back. Counted here as the hide and show that make one.
TEST(QtWindowServices, AWindowPutAwayIsMappedAnewEvenWhereItReadsAsNormal) {
    struct Mappings : QObject {
        int hidden = 0, shown = 0;
        // Counts Hide and Show events on the window. It returns false so the window still receives
        // them.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) ++hidden;
            if (e->type() == QEvent::Show) ++shown;
            return false;
        }
    } mappings;
    QtWindowServices s;
    QWidget w;
    s.presentWaiting(&w, QStringLiteral("19:35"), nullptr, nullptr);
    // Setting the state back to normal mimics a compositor that never reports the minimise.
    // bringUp must still make exactly one hide and one show.
    w.setWindowState(Qt::WindowNoState);
    w.installEventFilter(&mappings);
    s.bringUp(&w);
    EXPECT_EQ(mappings.hidden, 1);
    EXPECT_EQ(mappings.shown, 1);
    // The second bringUp finds the window already up and adds no Show event.
    s.bringUp(&w);  // already up: left as it is
    EXPECT_EQ(mappings.shown, 1);
}

}  // namespace
}  // namespace mitoran
