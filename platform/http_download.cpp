#include "platform/http_download.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

namespace platform {

namespace {

bool Looks_Like_Html(const QByteArray& head, const QString& contentType) {
    if (contentType.trimmed().startsWith(QStringLiteral("text/html"), Qt::CaseInsensitive))
        return true;
    const QByteArray start = head.trimmed().left(14).toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html");
}

// What one download keeps between its chunks; a child of its reply, so it goes with it.
struct TFile_Download : QObject {
    TFile_Download(const QString& path, QObject* parent) : QObject(parent), file(path) {}

    void Take(const QByteArray& chunk) {
        if (head.size() < 512) head += chunk.left(512 - head.size());
        received += chunk.size();
        if (file.write(chunk) != chunk.size()) writeFailed = true;
    }

    QSaveFile file;
    QByteArray head;
    qint64 received = 0;
    bool writeFailed = false;
};

}  // namespace

QNetworkAccessManager& Network() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

void Download_To_File(const QUrl& url, const QString& path, QObject* context,
                      std::function<void(const TDownload_Result&)> done, int timeoutMs) {
    QObject* owner = context ? context : &Network();
    // Every answer comes from the event loop, even one known before anything was sent.
    const auto answerLater = [owner, done](const QString& error) {
        QTimer::singleShot(0, owner, [done, error] {
            if (done) done({false, error});
        });
    };
    auto* download = new TFile_Download(path, nullptr);
    if (!download->file.open(QIODevice::WriteOnly)) {
        const QString error = download->file.errorString();
        delete download;
        answerLater(error);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = Network().get(request);
    reply->setParent(owner);  // an abandoned download is aborted with its owner
    download->setParent(reply);
    QObject::connect(reply, &QNetworkReply::readyRead, download,
                     [reply, download] { download->Take(reply->readAll()); });
    QObject::connect(reply, &QNetworkReply::finished, owner, [reply, download, done] {
        download->Take(reply->readAll());
        TDownload_Result result;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (reply->error() != QNetworkReply::NoError) {
            result.error = reply->errorString();
        } else if (status != 200) {
            result.error = QStringLiteral("HTTP status %1").arg(status);
        } else if (length.isValid() && length.toLongLong() != download->received) {
            result.error = QStringLiteral("transfer broken after %1 of %2 bytes")
                               .arg(download->received)
                               .arg(length.toLongLong());
        } else if (Looks_Like_Html(download->head,
                                   reply->header(QNetworkRequest::ContentTypeHeader).toString())) {
            result.error = QStringLiteral("the server answered with an HTML page");
        } else if (download->writeFailed || !download->file.commit()) {
            result.error = download->file.errorString();
        } else {
            result.ok = true;
        }
        if (!result.ok) download->file.cancelWriting();
        reply->deleteLater();
        if (done) done(result);
    });
}

}  // namespace platform
