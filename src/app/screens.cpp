#include "app/screens.h"

#include <QApplication>
#include <QWidget>

#include "history/frmGraph.h"
#include "home/frmSettei.h"
#include "home/help_window.h"
#include "home/launch_delay.h"
#include "session/frmMain.h"
#include "state/pctm.h"
#include "ui/window_services.h"

namespace mitoran {

ScreenFlow& flow() {
    // Never destroyed: screens may still be closing when the program ends.
    static auto* const theFlow = new ScreenFlow;
    return *theFlow;
}

void resetRun() {
    flow().closeAll();
    resetState();
}

frmMain* ScreenFlow::prompt() const { return prompt_.data(); }
frmSettei* ScreenFlow::home() const { return home_.data(); }
frmGraph* ScreenFlow::history() const { return history_.data(); }

frmMain* ScreenFlow::openPrompt(Qt::WindowState state) {
    if (!prompt_) {
        auto* form = new frmMain;
        prompt_ = form;
        connect(form, &frmMain::roundEnded, this, [this, form] { roundEnded(form); });
        // The state is set before loading, so a minimised launch never flashes up in front.
        services().setWindowState(form, state);
        if (!form->Form_Load()) return nullptr;
        return prompt_.data();
    }
    services().setWindowState(prompt_, state);
    return prompt_.data();
}

frmSettei* ScreenFlow::openHome() {
    if (!home_) {
        auto* form = new frmSettei;
        home_ = form;
        connect(form, &frmSettei::nextRoundWanted, this, &ScreenFlow::startNextRound);
        connect(form, &frmSettei::singleItemRoundWanted, this, &ScreenFlow::startSingleItemRound);
        connect(form, &frmSettei::historyWanted, this, &ScreenFlow::showHistory);
        connect(form, &frmSettei::endWanted, this, &ScreenFlow::endProgram);
        connect(form, &frmSettei::itemRenamed, this, &ScreenFlow::itemRenamed);
        connect(form, &frmSettei::itemsChanged, this, &ScreenFlow::itemsChanged);
        form->Form_Load();
    }
    if (home_) services().showWindow(home_);
    return home_.data();
}

frmGraph* ScreenFlow::openHistory() {
    if (!history_) {
        auto* form = new frmGraph(PCTM.ListSort);
        history_ = form;
        connect(form, &frmGraph::closeWanted, this, [this, form] { close(form); });
        form->Form_Load();
    } else {
        services().showWindow(history_);
    }
    return history_.data();
}

void ScreenFlow::close(QWidget* screen) {
    if (!screen) return;
    if (screen == prompt_) prompt_ = nullptr;
    if (screen == home_) {
        // A load or fill still running under a box must stop touching the window.
        home_->handOver();
        home_ = nullptr;
    }
    if (screen == history_) history_ = nullptr;
    // Not close(): the frame's close handling must not run for a screen that hands over.
    screen->hide();
    screen->deleteLater();
}

void ScreenFlow::closeAll() {
    HelpWindow::closeAll();
    close(history_);
    close(prompt_);
    close(home_);
}

void ScreenFlow::bringForward() {
    if (prompt_) {
        prompt_->comeUp();
    } else {
        if (home_) services().bringUp(home_);
        if (history_) services().bringUp(history_);
    }
    // A box the user still has to answer stays on top of its screen.
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->raise();
        box->activateWindow();
    }
}

void ScreenFlow::roundEnded(frmMain* prompt) {
    close(prompt);
    // The round may have recorded sets of the item an open history screen shows.
    if (history_) history_->followItems();
    openHome();
}

void ScreenFlow::startNextRound() {
    // The home screen goes first; nothing below touches it again.
    close(home_);
    PCTM.RoundRestarted = true;

    if (PCTM.LaunchMode == kLaunchDirect) {
        if (frmMain* prompt = openPrompt(Qt::WindowNoState)) services().showWindow(prompt);
        return;
    }

    // Loaded now, minimised; with no item registered it refuses and the home screen is back, so
    // there is nothing to wait for.
    frmMain* prompt = openPrompt(Qt::WindowMinimized);
    if (!prompt) return;

    const double delay = LaunchDelay(PCTM.LaunchMode, PCTM.LaunchInterval,
                                     PCTM.LaunchMode == kLaunchRandom ? services().random() : 0.0f);
    // A single shot, not a wait inside a handler of the screen just closed.
    prompt->waitThenComeUp(delay);
}

void ScreenFlow::startSingleItemRound(int item) {
    PCTM.SingleItemMode = true;
    PCTM.SingleItemIndex = static_cast<std::int16_t>(item);
    frmMain* prompt = openPrompt(Qt::WindowNoState);
    // A refusal has brought the home screen back up already; it stays, and no single round is due.
    if (!prompt) {
        PCTM.SingleItemMode = false;
        return;
    }
    services().showWindow(prompt);
    close(home_);
}

void ScreenFlow::showHistory() {
    // An open history screen goes back to the first item too, as a fresh one would open on it.
    if (history_) history_->cboKoumoku_Click(0);
    openHistory();
}

void ScreenFlow::endProgram() {
    HelpWindow::closeAll();
    services().endProcess(0);
}

void ScreenFlow::itemsChanged() {
    if (history_) history_->followItems();
}

void ScreenFlow::itemRenamed(const QString& oldName, const QString& newName) {
    if (history_) history_->followRename(oldName, newName);
}

}  // namespace mitoran
