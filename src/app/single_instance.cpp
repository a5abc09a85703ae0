#include "app/single_instance.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <cstring>

namespace mitoran {
namespace {

constexpr char kComeForward[] = "come-forward\n";
constexpr char kAnswer[] = "ok\n";

// Asks the program holding the folder to come forward; true once it has answered.
bool askHolder(const QString& name, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kComeForward);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.readLine() == kAnswer;
}

}  // namespace

// The lock file's path for the signal handler, which may not allocate.
char DataFolderGuard::signalPath_[4096] = {};
char* DataFolderGuard::signalPath() { return signalPath_; }

QString folderServerName(const QString& folder) {
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty()) path = QDir::cleanPath(QDir(folder).absolutePath());
    QByteArray key = path.toUtf8();
    key += '\0';
    key += QByteArray::number(static_cast<qulonglong>(::getuid()));
    return QStringLiteral("mitoran-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

QString lockQuestion(const LockHolder& holder) {
    const QString since =
        holder.since.isValid()
            ? holder.since.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")) +
                  QStringLiteral(" から")
            : QString();
    QString text;
    if (holder.otherHost) {
        text = QStringLiteral(
                   "このフォルダのデータは、別のコンピューター「%1」のミトランが%2使用中です。\n"
                   "同期や共有をしているフォルダでは、そのコンピューターでミトランを"
                   "終了していても、使用中の印が残ることがあります。\n")
                   .arg(holder.host.isEmpty() ? QStringLiteral("（不明）") : holder.host,
                        since.isEmpty() ? QString() : since);
    } else {
        text = QStringLiteral(
                   "このフォルダのデータは、このコンピューターの別のミトラン"
                   "（プロセス番号 %1）が%2使用中ですが、呼びかけに応答しません。\n")
                   .arg(holder.pid)
                   .arg(since);
    }
    text += QStringLiteral(
        "そのミトランがまだ動いているときに起動すると、両方から書き込んだ変更の一方が失われます。\n"
        "\n"
        "OK：このまま起動します（使用中の印を引き継ぎます）。\n"
        "キャンセル：起動せずに終了します。");
    return text;
}

DataFolderGuard::DataFolderGuard() = default;
DataFolderGuard::~DataFolderGuard() { release(); }

DataFolderGuard::Outcome DataFolderGuard::claim(const QString& folder,
                                                std::function<void()> comeForward, int answerMs) {
    comeForward_ = std::move(comeForward);
    name_ = folderServerName(folder);
    lockPath_ = QDir(folder).filePath(QLatin1String(kLockFileName));
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Stale only when the program that wrote it is gone, never by age: a program may wait
    // with the lock for hours, and a lock left by a killed one must not block the next start.
    lock_->setStaleLockTime(0);

    const QDeadlineTimer deadline(answerMs);
    for (;;) {
        if (lock_->tryLock(0)) {
            listen(name_);
            return Outcome::First;
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            // No lock file can be made here (a read-only folder): no program can write to this
            // folder either, so none can lose data. Run, and answer later starts.
            lock_.reset();
            listen(name_);
            return Outcome::First;
        }
        // A program on another computer cannot be asked, nor be seen to have ended: only the
        // user knows whether it still runs.
        if (holder().otherHost) return Outcome::Blocked;
        const int left = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
        if (askHolder(name_, std::min(left, 1000))) return Outcome::HandedOn;
        // The holder may be starting and not listen yet.
        if (deadline.hasExpired()) return Outcome::Blocked;
        QThread::msleep(100);
    }
}

LockHolder DataFolderGuard::holder() const {
    LockHolder h;
    if (!lock_) return h;
    QString app;
    if (!lock_->getLockInfo(&h.pid, &h.host, &app)) return h;
    const QString here = QSysInfo::machineHostName();
    h.otherHost = !h.host.isEmpty() && h.host != here;
    h.since = QFileInfo(lockPath_).lastModified();
    return h;
}

bool DataFolderGuard::takeOver() {
    if (!lock_) return false;
    // A program here that does not answer still holds the file's own lock, which Qt's removal of
    // a stale lock respects; the user has chosen, so the file goes all the same.
    if (!lock_->removeStaleLockFile()) QFile::remove(lockPath_);
    if (!lock_->tryLock(0)) return false;
    listen(name_);
    return true;
}

void DataFolderGuard::release() {
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (!lock_) return;
    // Taken over meanwhile by a start the user let go ahead while this program did not answer:
    // the file is the other program's now, and QLockFile would remove it on unlocking.
    qint64 pid = 0;
    QString host, app;
    if (lock_->getLockInfo(&pid, &host, &app) && pid != QCoreApplication::applicationPid()) {
        static_cast<void>(lock_.release());
        return;
    }
    lock_->unlock();
    signalPath()[0] = '\0';
}

void DataFolderGuard::releaseOnSignals() {
    if (!lock_ || !lock_->isLocked()) return;
    const QByteArray path = QFile::encodeName(QFileInfo(lockPath_).absoluteFilePath());
    if (path.size() >= static_cast<qsizetype>(sizeof(signalPath_))) return;
    std::memcpy(signalPath(), path.constData(), static_cast<std::size_t>(path.size()) + 1);
    struct sigaction action {};
    action.sa_handler = [](int signal) {
        // Only what is safe in a signal handler: the lock goes, then the process.
        if (signalPath()[0] != '\0') ::unlink(signalPath());
        ::_exit(128 + signal);
    };
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}

bool DataFolderGuard::listen(const QString& name) {
    // A socket left by a killed program; this one holds the folder now.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) return false;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) return;
                const bool asked = socket->readLine() == kComeForward;
                if (asked) socket->write(kAnswer);
                socket->disconnectFromServer();
                // Outside the socket's handler: coming forward may open or close windows.
                if (asked)
                    QTimer::singleShot(0, this, [this] {
                        if (comeForward_) comeForward_();
                    });
            });
        }
    });
    return true;
}

}  // namespace mitoran
