#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the updater's tests, run by the test's own event
// loop. Each resource can answer with another status, a truncated or corrupted body, or stall.
class HttpFixture : public QObject {
    Q_OBJECT
public:
    struct Resource {
        QByteArray body;
        int status = 200;
        qint64 truncateAt = -1;       // announce the full length, send this many bytes, close
        int corruptGets = 0;          // the next this many GETs get every byte inverted
        qint64 stallAfter = -1;       // send this many bytes, then hold the connection open
        qint64 headLength = -1;       // Content-Length announced to HEAD, when not the body's
        std::function<void()> onGet;  // runs when a GET arrives, before the answer
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
    };

    HttpFixture();
    ~HttpFixture() override;

    quint16 Port() const;
    QString Base() const;  // "http://127.0.0.1:port"

    Resource& Serve(const QString& path, const QByteArray& body);
    Resource& At(const QString& path);

    QList<Request> requests;
    int Count(const QByteArray& method, const QString& path) const;

private:
    void Answer(QTcpSocket* socket, const Request& r);

    QTcpServer* server_;
    QHash<QString, Resource> resources_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

// A local port that nothing listens on.
quint16 Unused_Port();
