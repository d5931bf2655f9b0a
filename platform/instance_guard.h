#pragma once
#include <QLockFile>
#include <QObject>
#include <memory>

class QLocalServer;

namespace platform {

// One running instance of a program per program folder: a lock file in the folder, and a local
// socket through which a second start asks the running one to come to the front.
class InstanceGuard : public QObject {
    Q_OBJECT
public:
    InstanceGuard(const QString& program, const QString& folder, QObject* parent = nullptr);
    ~InstanceGuard() override;

    // True when this process now holds the lock. False when another instance holds it; that
    // instance has then been asked to raise itself.
    bool Acquire();

signals:
    void raiseRequested();

private:
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace platform
