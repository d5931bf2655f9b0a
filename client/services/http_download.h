#pragma once
#include <QString>
#include <QUrl>

// Downloads url to the file path, blocking the caller while the event loop runs. The file is
// put in place only when the whole body arrived with status 200 and is not an HTML page (the
// error page a web server answers with); otherwise nothing is left at path.
struct DownloadResult {
    bool ok = false;
    QString error;
};

DownloadResult Download_To_File(const QUrl& url, const QString& path, int timeoutMs = 30000);
