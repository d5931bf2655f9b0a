#pragma once
#include <QByteArray>
#include <QString>

// Our stand-in for the system's URL downloads. Every request goes past every cache (no cached
// copy is used, proxies are told not to serve theirs) with TLS certificate and host-name checks
// left on. The calls block; a nested event loop keeps the windows responsive meanwhile.

// The status codes of a download's progress reports, numbered as the system numbers them.
constexpr int kBindStatusBeginDownloadData = 4;
constexpr int kBindStatusDownloadingData = 5;
constexpr int kBindStatusEndDownloadData = 6;

class DownloadStatusCallback {
public:
    virtual ~DownloadStatusCallback() = default;
    // maximum is 0 while the length is unknown. False stops the download.
    virtual bool OnProgress(qint64 progress, qint64 maximum, int statusCode,
                            const QString& statusText) = 0;
};

struct FetchResult {
    bool ok = false;
    QByteArray data;
    QString error;
};

// The body of url; a status other than 2xx is a failure.
FetchResult Fetch_Url(const QString& url);

// The Content-Length the server announces for url (a HEAD request), or -1.
qint64 Head_Content_Length(const QString& url);

enum class DownloadResult { Ok, Failed, Mismatch, Cancelled };

// Downloads url into a temporary file beside target and checks its MD5 against md5Hex
// (trimmed, hexadecimal in any case); only a matching file is renamed over target, with the
// executable bits when executable is set. Whatever else happens, target stays as it was.
DownloadResult Download_Verified(const QString& url, const QString& target, const QString& md5Hex,
                                 bool executable, DownloadStatusCallback* callback,
                                 QString* error = nullptr);

// Stops the request that runs now, if any: it ends as cancelled.
void Abort_Download();
