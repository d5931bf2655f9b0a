/*
 * Answers the updater's HTTP requests from a table of resources, inside the test's own event loop.
 * Bytes from a socket gather in pending_ until the blank line that ends the headers; the request
 * is then parsed, logged in requests and passed to Answer, which applies the faults set on the
 * resource. Unless it stalls, an answer closes its connection, so each request needs a new one.
 */
#include "tests/unit/updater/http_fixture.h"

#include <QTcpServer>
#include <QTcpSocket>

HttpFixture::HttpFixture() : server_(new QTcpServer(this)) {
    // Port 0 lets the system pick a free port, so test runs side by side do not clash.
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_->nextPendingConnection()) {
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QObject::destroyed, this, [this, s] { pending_.remove(s); });
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                QByteArray& buf = pending_[s];
                buf += s->readAll();
                const qsizetype end = buf.indexOf("\r\n\r\n");
                if (end < 0) return;
                const QList<QByteArray> lines = buf.left(end).split('\n');
                buf.clear();
                Request r;
                // Splitting at '\n' leaves a '\r' on each line, which trimmed removes. "GET /f
                // HTTP/1.1" gives GET and /f; value() yields an empty string where a part is
                // absent.
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                r.method = first.value(0);
                r.path = first.value(1);
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines[i].indexOf(':');
                    if (colon > 0)
                        r.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                         lines[i].mid(colon + 1).trimmed());
                }
                requests.append(r);
                Answer(s, r);
            });
        }
    });
}

HttpFixture::~HttpFixture() {
    // The sockets are children of the server and go with it here, while pending_, which their
    // destroyed handler changes, still exists.
    delete server_;
}

quint16 HttpFixture::Port() const {
    return server_->serverPort();
}

QString HttpFixture::Base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(Port());
}

// Clears earlier faults and the onGet handler too. Use the returned reference before adding
// another path, since a QHash may move its values when it grows.
HttpFixture::Resource& HttpFixture::Serve(const QString& path, const QByteArray& body) {
    Resource& r = resources_[path];
    r = Resource{};
    r.body = body;
    return r;
}

// An unknown path is created with status 200 and an empty body, so it no longer answers 404.
HttpFixture::Resource& HttpFixture::At(const QString& path) {
    return resources_[path];
}

int HttpFixture::Count(const QByteArray& method, const QString& path) const {
    int n = 0;
    for (const Request& r : requests)
        if (r.method == method && QString::fromUtf8(r.path) == path) ++n;
    return n;
}

void HttpFixture::Answer(QTcpSocket* s, const Request& req) {
    const QString path = QString::fromUtf8(req.path);
    auto head = [](int status, qint64 length) {
        return QByteArray("HTTP/1.1 ") + QByteArray::number(status) +
               (status == 200 ? " OK" : " Error") +
               "\r\nContent-Length: " + QByteArray::number(length) +
               "\r\nConnection: close\r\n\r\n";
    };
    if (!resources_.contains(path) || resources_[path].status != 200) {
        const int status = resources_.contains(path) ? resources_[path].status : 404;
        if (req.method == "GET" && resources_.contains(path) && resources_[path].onGet)
            resources_[path].onGet();
        const QByteArray body = "error\n";
        s->write(head(status, body.size()) + (req.method == "HEAD" ? QByteArray() : body));
        s->disconnectFromHost();
        return;
    }
    Resource& r = resources_[path];
    if (req.method == "HEAD") {
        s->write(head(200, r.headLength >= 0 ? r.headLength : r.body.size()));
        s->disconnectFromHost();
        return;
    }
    if (r.onGet) r.onGet();
    QByteArray body = r.body;
    // Inverts a copy, so the stored body stays intact and GETs after the counted ones get the
    // right bytes.
    if (r.corruptGets > 0) {
        --r.corruptGets;
        for (char& c : body) c = char(~c);
    }
    s->write(head(200, body.size()));
    if (r.stallAfter >= 0) {
        s->write(body.left(r.stallAfter));
        return;
    }
    // The header has already announced the full length, which lets the client notice the early
    // close.
    s->write(r.truncateAt >= 0 ? body.left(r.truncateAt) : body);
    s->disconnectFromHost();
}

quint16 Unused_Port() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
