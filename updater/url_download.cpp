/*
 * Performs HTTP requests one at a time, blocking the caller in a nested event loop. Each request
 * clears abortRequested, is built by Request_For and waits in Run, which tells whether it was
 * stopped; Failure_Of then turns network and status errors into text. Since current and
 * abortRequested are shared, no second request may start from inside the loop of the first, for
 * example from a progress callback.
 */
#include "updater/url_download.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

namespace {

// A stalled server must not hold the updater forever.
constexpr int kTransferTimeoutMs = 30000;

QNetworkAccessManager& Manager() {
    // The application object owns the manager. The QPointer turns null when that object is
    // destroyed, so a later application in the same process gets a new manager.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QPointer<QNetworkReply> current;
bool abortRequested = false;

QNetworkRequest Request_For(const QString& url) {
    QNetworkRequest r{QUrl(url)};
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    r.setRawHeader("Cache-Control", "no-cache");
    r.setRawHeader("Pragma", "no-cache");
    // This limits silence, not the whole transfer: 30 seconds without data end the request.
    // abortRequested stays false, so it counts as a failure and not as cancelled.
    r.setTransferTimeout(kTransferTimeoutMs);
    return r;
}

// Runs the reply to its end. False when it was stopped (Abort_Download, the callback, or the
// application ending its event loops).
bool Run(QNetworkReply* reply) {
    current = reply;
    // A reply that has already finished will not emit finished again, and the loop would never
    // quit.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The loop ended before the reply did, so the application is closing its loops; this is
    // treated as a cancel.
    if (!reply->isFinished()) {
        abortRequested = true;
        reply->abort();
    }
    current = nullptr;
    return !abortRequested;
}

QString Failure_Of(QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError) return reply->errorString();
    // Catches replies that end without a network error but outside 200 to 299, such as 304.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return QStringLiteral("HTTP status %1").arg(status.toInt());
    return {};
}

// Disconnecting comes first because the lambdas of Download_Verified refer to its locals, while
// the reply lives on until the event loop deletes it.
struct ReplyDeleter {
    void operator()(QNetworkReply* r) const {
        r->disconnect();
        r->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// The digest has 32 digits, so an empty expected value never matches.
bool Same_Md5(const QByteArray& digestHex, const QString& expected) {
    return QString::fromLatin1(digestHex).compare(expected.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

FetchResult Fetch_Url(const QString& url) {
    FetchResult out;
    abortRequested = false;
    ReplyPtr reply(Manager().get(Request_For(url)));
    if (!Run(reply.get())) {
        out.error = QStringLiteral("cancelled");
        return out;
    }
    out.error = Failure_Of(reply.get());
    // The body of an error reply is not handed out; data stays empty.
    if (!out.error.isEmpty()) return out;
    out.data = reply->readAll();
    out.ok = true;
    return out;
}

// Cancelled, failed and unannounced all give -1, while an announced length of 0 stays 0.
qint64 Head_Content_Length(const QString& url) {
    abortRequested = false;
    ReplyPtr reply(Manager().head(Request_For(url)));
    if (!Run(reply.get()) || !Failure_Of(reply.get()).isEmpty()) return -1;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    bool ok = false;
    const qint64 n = length.toLongLong(&ok);
    return length.isValid() && ok && n >= 0 ? n : -1;
}

DownloadResult Download_Verified(const QString& url, const QString& target, const QString& md5Hex,
                                 bool executable, DownloadStatusCallback* callback,
                                 QString* error) {
    auto fail = [error](DownloadResult r, const QString& why) {
        if (error) *error = why;
        return r;
    };
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile writes beside target and renames only at commit().
    QSaveFile file(target);
    // If no temporary file can be created, open() fails instead of writing straight into target.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return fail(DownloadResult::Failed, file.errorString());
    // Set on the temporary file, so target has its mode (0755) from the moment of the rename.
    if (executable)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::ExeOther);

    abortRequested = false;
    ReplyPtr reply(Manager().get(Request_For(url)));
    QNetworkReply* r = reply.get();
    QCryptographicHash md5(QCryptographicHash::Md5);
    QString writeError;
    qint64 written = 0;
    qint64 received = 0;
    qint64 maximum = 0;
    bool begun = false;
    // abort() ends the wait in Run, and the flag makes the result Cancelled instead of Failed.
    auto report = [&](int status) {
        if (callback && !callback->OnProgress(received, maximum, status, url)) {
            abortRequested = true;
            r->abort();
        }
    };
    QObject::connect(r, &QNetworkReply::metaDataChanged, [&] {
        const qint64 length = r->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > 0) maximum = length;
        // The signal can come more than once for a reply, but the begin status is reported once.
        if (!begun) {
            begun = true;
            report(kBindStatusBeginDownloadData);
        }
    });
    QObject::connect(r, &QNetworkReply::readyRead, [&] {
        const QByteArray chunk = r->readAll();
        md5.addData(chunk);
        written += chunk.size();
        // The first write error is kept, because abort() gives the reply an error of its own that
        // would hide the cause. abortRequested stays false, so the result is Failed.
        if (writeError.isEmpty() && file.write(chunk) != chunk.size()) {
            writeError = file.errorString();
            r->abort();
        }
    });
    QObject::connect(r, &QNetworkReply::downloadProgress, [&](qint64 got, qint64 total) {
        received = got;
        if (total > 0) maximum = total;
        if (r->isRunning()) report(kBindStatusDownloadingData);
    });

    if (!Run(r)) {
        file.cancelWriting();
        return fail(DownloadResult::Cancelled, QStringLiteral("cancelled"));
    }
    QString why = writeError.isEmpty() ? Failure_Of(r) : writeError;
    if (!why.isEmpty()) {
        file.cancelWriting();
        return fail(DownloadResult::Failed, why);
    }
    // Takes what was still buffered after the last readyRead; without it the hash and the count
    // could fall short.
    const QByteArray rest = r->readAll();
    md5.addData(rest);
    written += rest.size();
    if (file.write(rest) != rest.size()) {
        file.cancelWriting();
        return fail(DownloadResult::Failed, file.errorString());
    }
    // A connection closed before the announced length is a broken transfer, whatever the
    // network layer made of it.
    const QVariant announced = r->header(QNetworkRequest::ContentLengthHeader);
    // With 1000 bytes announced and 990 written, the download fails here, before the MD5 is looked
    // at.
    if (announced.isValid() && announced.toLongLong() != written) {
        file.cancelWriting();
        return fail(DownloadResult::Failed, QStringLiteral("the transfer broke off"));
    }
    received = std::max(received, file.size());
    report(kBindStatusEndDownloadData);
    // The callback can still refuse at the end report, when the reply has finished and only the
    // flag shows it. This must stay ahead of commit().
    if (abortRequested) {
        file.cancelWriting();
        return fail(DownloadResult::Cancelled, QStringLiteral("cancelled"));
    }
    if (!Same_Md5(md5.result().toHex(), md5Hex)) {
        file.cancelWriting();
        return fail(DownloadResult::Mismatch, QStringLiteral("MD5 mismatch"));
    }
    if (!file.commit()) return fail(DownloadResult::Failed, file.errorString());
    return DownloadResult::Ok;
}

void Abort_Download() {
    // Set before abort(), which can end the loop in Run, where the flag is read. With no request
    // running it has no effect, as the next one clears it.
    abortRequested = true;
    if (current) current->abort();
}
