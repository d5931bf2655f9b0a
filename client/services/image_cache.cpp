/*
 * Keeps pictures from the web as files and shows them in labels. A request is first turned into a
 * path inside the cache folder; an existing file is loaded at once, otherwise the caller joins a
 * waiting list for that file and only the first one starts a download. The download stores the
 * body only after it has decoded as a picture, and then each waiter loads the stored file. The
 * waiting list is keyed by file path, which is what joins requests for the same picture.
 */
#include "client/services/image_cache.h"

#include "client/services/lobby_link.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QSaveFile>
#include <QUrl>

#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "platform/http_download.h"
#include "platform/paths.h"

namespace {

// The mark counts only past the first character of a line: "<html><head>" matches at position 6,
// while a line that begins with "<head>" does not match. The search is case-sensitive.
bool Is_Error_Page(const QByteArray& data) {
    for (const QByteArray& line : data.split('\n'))
        if (line.indexOf("<head>") > 0) return true;
    return false;
}

// Decodes data as a picture, refusing sizes past the limit before any pixel is decoded.
bool Decode_Picture(const QByteArray& data, QImage& image) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // size() takes the dimensions from the picture's header, without decoding the pixels. A format
    // that does not report its size there gives an invalid size and is refused too.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxCachedPictureSide ||
        size.height() > kMaxCachedPictureSide)
        return false;
    return reader.read(&image);
}

// A name as a file name: without control and direction characters, which a server name may
// carry and a file name never should.
QString Without_Controls(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format &&
            c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            out += c;
    return out;
}

}  // namespace

bool Load_Image_File(QImage& image, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = f.readAll();
    f.close();
    if (Is_Error_Page(data)) {
        // Deleting the error page lets the next Download_Image fetch the picture again instead of
        // finding this file.
        QFile::remove(file);
        return false;
    }
    QImage decoded;
    if (!Decode_Picture(data, decoded)) return false;
    // image is assigned only after the decoding succeeded, so on failure the caller keeps its
    // picture.
    image = decoded;
    return true;
}

bool Load_Image_File(QLabel* image, const QString& file) {
    QImage decoded;
    if (!Load_Image_File(decoded, file)) return false;
    // A null label still gives true when the file is good, so a caller can check a picture without
    // showing it.
    if (image) image->setPixmap(QPixmap::fromImage(decoded));
    return true;
}

TImage_Cache::TImage_Cache(QObject* parent)
    : QObject(parent) {}

QString TImage_Cache::Cache_File(const QString& urlPath, const QString& name,
                                 const QString& cacheFolder) {
    // Control characters go before the checks below, so that none can split a ".." and slip past
    // the comparison.
    QString n = Without_Controls(name).trimmed();
    n.replace(u'\\', u'/');
    // Backslashes are slashes by now, so this refuses absolute paths of both kinds, and the colon
    // refuses drive letters.
    if (n.isEmpty() || n.startsWith(u'/') || n.contains(u':')) return {};
    const QStringList parts = n.split(u'/');
    for (const QString& p : parts)
        if (p.isEmpty() || p == u"." || p == u"..") return {};
    QString kind = Without_Controls(urlPath);
    kind.replace(u'\\', u'/');
    const QStringList kindParts = kind.split(u'/', Qt::SkipEmptyParts);
    // Only the last segment of the URL path names the subfolder: "/images/avatars/" with "a.png"
    // gives avatars/a.png under the cache folder. Two URL paths with the same last segment share a
    // subfolder.
    const QString sub = kindParts.isEmpty() ? QStringLiteral("other") : kindParts.last();
    if (sub == u"." || sub == u"..") return {};
    const QString root = QDir::cleanPath(platform::ProgramFolder() + cacheFolder);
    const QString file = QDir::cleanPath(root + u'/' + sub + u'/' + n);
    // A last check on the finished path, after cleanPath has resolved it. An empty result means
    // refused, and Download_Image answers Failed.
    if (!platform::IsInsideFolder(file, root) || file == root) return {};
    return file;
}

QString TImage_Cache::Url_Of(const QString& urlPath, const QString& name) {
    QStringList parts = name.trimmed().split(u'/');
    // Encoding each segment alone keeps the slashes between them: "a b/c.png" becomes
    // "a%20b/c.png".
    for (QString& p : parts) p = QString::fromLatin1(QUrl::toPercentEncoding(p));
    // The process's one picture cache has no window above it: the domain is the lobby's.
    const QString domain = Lobby_Link() ? Lobby_Link()->Context().ClientConfig.Domain_name : QString();
    return domain + urlPath + parts.join(u'/');
}

TDownload_Result TImage_Cache::Download_Image(QLabel* image, const QString& urlPath,
                                              const QString& name, const QString& cacheFolder,
                                              std::function<void(bool)> done) {
    const QString picture = name.trimmed() == u"no_avatar" ? QStringLiteral("no_img.png") : name;
    const QString file = Cache_File(urlPath, picture, cacheFolder);
    // finish holds done by reference, so it may be used only before done is moved into the waiting
    // list below.
    auto finish = [&](bool ok) {
        if (done) done(ok);
        return ok ? TDownload_Result::Loaded : TDownload_Result::Failed;
    };
    if (file.isEmpty()) {
        Log_Note(QStringLiteral("picture name refused: ") + name);
        return finish(false);
    }
    if (QFileInfo(file).isFile()) return finish(Load_Image_File(image, file));

    // Must be read before the next line, whose operator[] creates the entry; read afterwards, it
    // would be true for every caller and no download would start.
    const bool started = waiting_.contains(file);
    waiting_[file].append({image, std::move(done)});
    // The waiter is queued first because Fetch_Url_File answers a refused address within the call
    // itself.
    if (!started)
        Fetch_Url_File(Url_Of(urlPath, picture), file, [this, file](bool ok) {
            // take empties the entry before any callback runs, so a done that asks for the same
            // file again starts a new round and leaves this list alone.
            const QList<Waiter> waiters = waiting_.take(file);
            for (const Waiter& w : waiters) {
                // Each waiter reads the file for itself. A label deleted in the meantime has
                // become null, and its done still gets the answer.
                const bool loaded = ok && Load_Image_File(w.image.data(), file);
                if (w.done) w.done(loaded);
            }
        });
    return TDownload_Result::Pending;
}

void TImage_Cache::Fetch_Url_File(const QString& url, const QString& file,
                                  std::function<void(bool)> done) {
    const QUrl target(url);
    // An address without a scheme ends here too, such as one that Url_Of built with an empty
    // domain.
    if (!target.isValid() || (target.scheme() != u"http" && target.scheme() != u"https")) {
        Log_Note(QStringLiteral("picture not fetched, no web address: ") + url);
        emit Stored(file, false);
        if (done) done(false);
        return;
    }
    QNetworkRequest request{target};
    // A stale copy of a proxy or of our own cache is never used.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setTransferTimeout(30000);
    QNetworkReply* reply = platform::Network().get(request);
    // With this as the context object, the handler no longer runs once the cache is destroyed.
    connect(reply, &QNetworkReply::finished, this, [this, reply, file, done = std::move(done)] {
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        bool ok = reply->error() == QNetworkReply::NoError && status == 200 &&
                  (!length.isValid() || length.toLongLong() == body.size()) && !Is_Error_Page(body);
        // The decoded picture serves only as a test; the bytes are stored as they were received.
        QImage check;
        ok = ok && Decode_Picture(body, check);
        if (ok) {
            // The folder is made only for a body that passed, so failed downloads leave no empty
            // folders.
            QDir().mkpath(QFileInfo(file).absolutePath());
            QSaveFile out(file);
            ok = out.open(QIODevice::WriteOnly) && out.write(body) == body.size() && out.commit();
        }
        if (!ok)
            Log_Note(QStringLiteral("picture not stored: ") + reply->url().toString() +
                     QStringLiteral(" (status ") + QString::number(status) + u')');
        // Stored is emitted before done, here as on the refused path above.
        emit Stored(file, ok);
        if (done) done(ok);
    });
}

TImage_Cache& Image_Cache() {
    // Created with new and not deleted here, so its destructor does not run among the static
    // objects at program exit, after the application object may have gone.
    static TImage_Cache* cache = new TImage_Cache;
    return *cache;
}
