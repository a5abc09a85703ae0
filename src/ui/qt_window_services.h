/*
 * Carries out the WindowServices calls on Qt Widgets: boxes, monotonic timers, sound cues, the
 * clock, random numbers and the waiting screen. presentWaiting hides a window behind a tray icon
 * or iconifies it, and rechecks every two seconds which fits. bringUp drops that watch and icon,
 * restores the title and maps the window again. notify goes over D-Bus, falling back to a tray
 * balloon.
 */
#pragma once
// The window services of the running program, on Qt Widgets.
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <random>

#include "ui/window_services.h"

namespace mitoran {

class CuePlayer;
class NotificationClicks;

class QtWindowServices : public WindowServices {
  public:
    QtWindowServices();
    // Defined in the source file, where CuePlayer is a complete type, as the unique_ptr's deleter
    // needs.
    ~QtWindowServices() override;

    MsgResult messageBox(const QString& text, const QString& title, MsgIcon icon,
                         MsgButtons buttons = MsgButtons::Ok, QWidget* owner = nullptr) override;
    QString inputBox(const QString& prompt, const QString& title,
                     QWidget* owner = nullptr) override;

    void processEvents() override;
    void waitSeconds(double seconds) override;

    std::unique_ptr<ServiceTimer> startRepeatingTimer(QObject* owner, const QString& name,
                                                      int intervalMs,
                                                      std::function<void()> tick) override;
    std::unique_ptr<ServiceTimer> startSingleShot(QObject* owner, const QString& name,
                                                  double seconds,
                                                  std::function<void()> done) override;

    void playCue(SoundCue cue) override;
    void prepareCues() override;
    LocalDateTime now() override;
    double monotonicSeconds() override;
    float random() override;

    void setWindowState(QWidget* window, Qt::WindowState state) override;
    void showWindow(QWidget* window) override;
    void endProcess(int exitCode) override;

    void presentWaiting(QWidget* window, const QString& startTime, std::function<void()> startNow,
                        std::function<void()> quit) override;
    void bringUp(QWidget* window) override;
    void notify(const QString& summary, const QString& body) override;

  private:
    // A click on our notification: the window brought up last comes up again, focused where
    // the server gave a token.
    void notificationClicked(const QByteArray& token);

    // Started by the constructor; monotonicSeconds reads the nanoseconds since then.
    QElapsedTimer started_;
    // Reseeded from the system clock on every random() call.
    std::mt19937 generator_;
    // Null until prepareCues, which playCue calls first.
    std::unique_ptr<CuePlayer> cues_;
    std::unique_ptr<NotificationClicks> clicks_;
    QPointer<QWidget> calledFor_;
};

}  // namespace mitoran
