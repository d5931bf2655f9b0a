#pragma once
#include "updater/url_download.h"

// Receives the progress of every download and shows it in the updater window.
class cDownloadStatusCallback : public DownloadStatusCallback {
public:
    // Answers true (go on) until the user has given up.
    bool OnProgress(qint64 progress, qint64 maximum, int statusCode,
                    const QString& statusText) override;
};

// part of whole in percent, rounded and kept within 0 to 100; 0 while whole is unknown (0).
int Gauge_Percent(qint64 part, qint64 whole);
