#include "platform/instance_guard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace platform {

InstanceGuard::InstanceGuard(const QString& program, const QString& folder, QObject* parent)
    : QObject(parent) {
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QByteArray id =
        QCryptographicHash::hash(clean.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    name_ = program + u'-' + QString::fromLatin1(id);
    lock_ = std::make_unique<QLockFile>(clean + QStringLiteral("/.") + program + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0);  // a crashed instance's lock is found stale by its dead pid
}

InstanceGuard::~InstanceGuard() = default;

bool InstanceGuard::Acquire() {
    if (!lock_->tryLock(0)) {
        QLocalSocket peer;
        peer.connectToServer(name_);
        if (peer.waitForConnected(1000)) {
            peer.write("raise\n");
            peer.waitForBytesWritten(1000);
            peer.disconnectFromServer();
        }
        return false;
    }
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().contains("raise")) emit raiseRequested();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    server_->listen(name_);
    return true;
}

}  // namespace platform
