/*
 * Fetches a URL into a file while a local event loop keeps the caller waiting. Chunks go to a
 * temporary file as they arrive, while the first 512 bytes and a byte count are kept aside. After
 * the end, the reply is checked step by step, and only a reply that passes every check is
 * committed to the path.
 */
#include "client/services/http_download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

namespace {

// The prefix test also accepts a type with parameters, such as "text/html; charset=utf-8". With
// another type or none, the start of the body decides.
bool Looks_Like_Html(const QByteArray& head, const QString& contentType) {
    if (contentType.trimmed().startsWith(QStringLiteral("text/html"), Qt::CaseInsensitive))
        return true;
    // 14 is the length of "<!doctype html", the longer of the two marks; blanks and line breaks
    // before it are dropped first.
    const QByteArray start = head.trimmed().left(14).toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html");
}

}  // namespace

DownloadResult Download_To_File(const QUrl& url, const QString& path, int timeoutMs) {
    DownloadResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // This limits the time without any progress, not the whole transfer: a slow download that
    // keeps moving goes on.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QByteArray head;
    qint64 received = 0;
    bool writeFailed = false;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        const QByteArray chunk = reply->readAll();
        if (head.size() < 512) head += chunk.left(512 - head.size());
        received += chunk.size();
        if (file.write(chunk) != chunk.size()) writeFailed = true;
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply had already finished, its signal would not come again and the loop would wait
    // forever.
    if (!reply->isFinished()) loop.exec();
    // Takes the bytes that no readyRead has collected, so that the count below covers the whole
    // body.
    const QByteArray rest = reply->readAll();
    if (head.size() < 512) head += rest.left(512 - head.size());
    received += rest.size();
    if (file.write(rest) != rest.size()) writeFailed = true;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without a Content-Length header the length check is skipped.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else if (status != 200) {
        result.error = QStringLiteral("HTTP status %1").arg(status);
    } else if (length.isValid() && length.toLongLong() != received) {
        result.error = QStringLiteral("transfer broken after %1 of %2 bytes")
                           .arg(received)
                           .arg(length.toLongLong());
    } else if (Looks_Like_Html(head,
                               reply->header(QNetworkRequest::ContentTypeHeader).toString())) {
        result.error = QStringLiteral("the server answered with an HTML page");
    } else if (writeFailed || !file.commit()) {
        // commit stands last in the chain, so it runs only after all other checks have passed.
        result.error = file.errorString();
    } else {
        result.ok = true;
    }
    if (!result.ok) file.cancelWriting();
    reply->deleteLater();
    return result;
}
