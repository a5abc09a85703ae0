#pragma once
// The screen flow: the one owner of the open screens. It opens and closes them, like the
// implicitly created form instances they replace (each screen is created, and its load handler
// run, on first use and destroyed when closed), and it carries out the hand-overs the screens ask
// for by signal: a screen never opens, closes or includes another. What one screen changes and
// another shows goes through here too: every change of the items reaches an open history screen.
#include <qnamespace.h>

#include <QObject>
#include <QPointer>

class QWidget;

namespace mitoran {

class frmMain;
class frmSettei;
class frmGraph;

class ScreenFlow : public QObject {
    Q_OBJECT
  public:
    frmMain* prompt() const;
    frmSettei* home() const;
    frmGraph* history() const;

    // Creates the prompt screen (running its load handler) unless it is open, then sets its window
    // state. Returns nullptr when the load handler refused (no item registered): the home screen
    // is then open in its place.
    frmMain* openPrompt(Qt::WindowState state);
    frmSettei* openHome();
    frmGraph* openHistory();

    // Closes a screen; it is destroyed once control returns to the event loop.
    void close(QWidget* screen);
    // Every screen and help window.
    void closeAll();

    // Brings the open screens up in front of the user, as asked by a second start of the program;
    // a prompt screen waiting for its round comes up early, as if the user had taken it up.
    void bringForward();

  private:
    // The hand-overs.
    void roundEnded(frmMain* prompt);
    void startNextRound();
    void startSingleItemRound(int item);
    void showHistory();
    void endProgram();
    // The items or their histories changed on disk.
    void itemsChanged();
    void itemRenamed(const QString& oldName, const QString& newName);

    QPointer<frmMain> prompt_;
    QPointer<frmSettei> home_;
    QPointer<frmGraph> history_;
};

// The program's one flow.
ScreenFlow& flow();

// A fresh run, as the program starts one: every open screen and help window closed (destroyed
// once control returns to the event loop) and the run-long state as it starts (resetState()).
// Tests and benchmarks begin each case with this.
void resetRun();

// The flow's doors by their old names, for start-up, tests and tools.
namespace screens {

inline frmMain* promptScreen() { return flow().prompt(); }
inline frmMain* openPromptScreen(Qt::WindowState state) { return flow().openPrompt(state); }
inline frmSettei* homeScreen() { return flow().home(); }
inline frmSettei* openHomeScreen() { return flow().openHome(); }
inline frmGraph* historyScreen() { return flow().history(); }
inline frmGraph* openHistoryScreen() { return flow().openHistory(); }
inline void closeScreen(QWidget* screen) { flow().close(screen); }
inline void bringForward() { flow().bringForward(); }

}  // namespace screens
}  // namespace mitoran
