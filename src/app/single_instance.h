#pragma once
// One program per data folder: two writers on the same files lose each other's item-list edits.
// The first program holds a lock file in the folder and listens on a local socket named after
// the folder; a second start asks it to come forward and ends.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace mitoran {

// The lock file's name in the data folder.
inline constexpr const char* kLockFileName = ".mitoran.lock";

// The local socket's name for a data folder: short enough for any socket path, the same for every
// spelling of the folder, and distinct per user.
QString folderServerName(const QString& folder);

// Who holds the lock, as its file says.
struct LockHolder {
    QString host;     // the computer, empty when the file does not say
    qint64 pid = 0;   // the process on that computer
    QDateTime since;  // when the lock was taken (the file's time), invalid when unknown
    bool otherHost = false;
};

// The question put to the user when the folder's lock cannot be had: which computer holds it and
// since when; OK starts anyway, taking the lock over.
QString lockQuestion(const LockHolder& holder);

class DataFolderGuard : public QObject {
  public:
    enum class Outcome {
        First,     // this program holds the folder; `comeForward` runs on each later start
        HandedOn,  // another program holds it and was asked to come forward
        Blocked,   // the lock names another computer, or a program here that did not answer
    };

    DataFolderGuard();
    ~DataFolderGuard() override;

    // Waits up to `answerMs` for a holder that is still starting to answer.
    Outcome claim(const QString& folder, std::function<void()> comeForward, int answerMs = 3000);

    // After Blocked: who holds the lock.
    LockHolder holder() const;
    // After Blocked, by the user's choice: the lock is taken over; false when it cannot be.
    bool takeOver();
    // The lock and the socket given up (the program is ending); also on destruction.
    void release();
    // Ended by a signal (the session logging out, Ctrl+C), the program removes the lock first.
    void releaseOnSignals();

  private:
    bool listen(const QString& name);

    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    std::function<void()> comeForward_;
    QString name_;
    QString lockPath_;
    static char signalPath_[4096];
    static char* signalPath();
};

}  // namespace mitoran
