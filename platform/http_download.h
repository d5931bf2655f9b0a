#pragma once
// The client's road to the web: one network access manager for the whole program (its
// connections, TLS sessions and proxy are shared), and an asynchronous download to a file.
// Nothing here waits in an event loop of its own. Patchora keeps its own downloader.
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QObject;

namespace platform {

// The program's network access manager, made on first use on the main thread and owned by the
// application. Every request of the client goes through it.
QNetworkAccessManager& Network();

struct TDownload_Result {
    bool ok = false;
    QString error;
};

// Downloads url to the file path and returns at once. done runs once, later, from the event
// loop: the file is put in place only when the whole body arrived with status 200 and is not
// an HTML page (the error page a web server answers with); otherwise nothing is left at path.
// The download belongs to context: when context goes first, it is abandoned, nothing is left
// at path and done never runs.
void Download_To_File(const QUrl& url, const QString& path, QObject* context,
                      std::function<void(const TDownload_Result&)> done, int timeoutMs = 30000);

}  // namespace platform
