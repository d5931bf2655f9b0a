/*
 * Answers HTTP requests on the local machine with prepared bytes and notes which paths were asked
 * for. A test fills responses, gives Base() to the code under test and later reads paths. The
 * server runs on the event loop of the thread that created it, so nothing is answered until the
 * test lets that loop run. All connections share one request buffer, so requests have to come one
 * after another.
 */
#pragma once
// A small HTTP server for the download tests: each path gets a canned raw response.
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

class CannedHttpServer : public QTcpServer {
public:
    CannedHttpServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    request_ += s->readAll();
                    const qsizetype end = request_.indexOf("\r\n\r\n");
                    // A request may arrive in pieces; nothing is answered before the blank line
                    // that ends its headers.
                    if (end < 0) return;
                    const QList<QByteArray> words =
                        request_.left(request_.indexOf("\r\n")).split(' ');
                    const QByteArray path = words.value(1);
                    paths.append(path);
                    request_.clear();
                    s->write(responses.value(path, NotFound()));
                    s->flush();
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // No port is given, so the system picks a free one, which Base() reads back.
        listen(QHostAddress::LocalHost);
    }

    static QByteArray Ok(const QByteArray& body, const QByteArray& type = "text/plain") {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + type +
               "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    static QByteArray NotFound() {
        return "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
               "Connection: close\r\n\r\nnot found";
    }
    // Announces more than it sends, then closes.
    static QByteArray Broken(const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
               QByteArray::number(body.size() + 100) + "\r\nConnection: close\r\n\r\n" + body;
    }

    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    QHash<QByteArray, QByteArray> responses;
    QList<QByteArray> paths;

private:
    QByteArray request_;
};
