#pragma once
// Pictures of the operator's web server (avatars, rank badges, ...) fetched once into a cache
// folder of the program folder and loaded from there. Downloads are asynchronous: a call never
// waits, the picture arrives in the image when its download has been stored.
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkReply;

// Largest picture the cache decodes; anything bigger is refused before it is decoded.
constexpr int kMaxCachedPictureSide = 2048;

enum class TDownload_Result {
    Loaded,   // the cached file was loaded into the image
    Pending,  // a download was started or is already under way; the image follows when stored
    Failed,   // refused or failed; the image keeps its picture
};

// Reads a picture file unless it is a web server's error page (a line with "<head>" after its
// first character), which is deleted. Too big or undecodable pictures give false.
bool Load_Image_File(QImage& image, const QString& file);
bool Load_Image_File(QLabel* image, const QString& file);

class TImage_Cache : public QObject {
    Q_OBJECT
public:
    explicit TImage_Cache(QObject* parent = nullptr);

    // The cache file of a name fetched from urlPath into cacheFolder: a subfolder per URL path
    // ("/images/avatars/" and "/images/rank_img/" never share a file). Empty when the name
    // would leave the cache folder.
    static QString Cache_File(const QString& urlPath, const QString& name,
                              const QString& cacheFolder);
    // Domain_name + urlPath + the name percent-encoded per path segment.
    static QString Url_Of(const QString& urlPath, const QString& name);

    // Loads the cached picture, or fetches it once and loads it when stored. done (optional)
    // runs once with the final answer: at once for Loaded and Failed, later for Pending.
    TDownload_Result Download_Image(QLabel* image, const QString& urlPath, const QString& name,
                                    const QString& cacheFolder,
                                    std::function<void(bool)> done = {});

    // Downloads url into file; done(true) once the body was HTTP 200, complete, decoded as a
    // picture within the size limit and renamed into place. Nothing is left at file otherwise.
    void Fetch_Url_File(const QString& url, const QString& file, std::function<void(bool)> done);

    int In_Flight() const { return int(waiting_.size()); }

signals:
    void Stored(const QString& file, bool ok);

private:
    struct Waiter {
        QPointer<QLabel> image;
        std::function<void(bool)> done;
    };
    QHash<QString, QList<Waiter>> waiting_;  // cache file -> callers waiting for it
};

// The program's one cache; created on first use.
TImage_Cache& Image_Cache();
