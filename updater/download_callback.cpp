/*
 * Turns byte counts from a running download into label texts and gauge positions in the updater
 * window, and tells the downloader whether to go on. The figures for the whole update add
 * Done_Bytes, the files already finished, to the current file's progress.
 */
#include "updater/download_callback.h"

#include <QLabel>
#include <QProgressBar>
#include <cmath>

#include "updater/updater_form.h"
#include "updater/updater_state.h"

// The early returns keep the division away from zero and bound the result; the product is taken in
// double, so large sizes cannot overflow. 1 of 3 gives 33, 2 of 3 gives 67.
int Gauge_Percent(qint64 part, qint64 whole) {
    if (whole <= 0 || part <= 0) return 0;
    if (part >= whole) return 100;
    return int(std::llround(double(part) * 100.0 / double(whole)));
}

bool cDownloadStatusCallback::OnProgress(qint64 progress, qint64 maximum, int statusCode,
                                         const QString&) {
    Tupdater_form* form = updater_form;
    if (form) {
        form->LabelFile->setText(QString::number(progress / 1024) + QStringLiteral(" Kb/") +
                                 QString::number(maximum / 1024) + QStringLiteral(" Kb"));
        form->LabelTotal->setText(QString::number((progress + Done_Bytes) / 1024) +
                                  QStringLiteral(" Kb/") + QString::number(Total_Bytes / 1024) +
                                  QStringLiteral(" Kb"));
        bool gauges = true;
        switch (statusCode) {
            case kBindStatusBeginDownloadData:
                form->GaugeFile->setValue(0);
                break;
            case kBindStatusDownloadingData:
                form->GaugeFile->setValue(Gauge_Percent(progress, maximum));
                break;
            case kBindStatusEndDownloadData:
                form->GaugeFile->setValue(100);
                break;
            default:
                gauges = false;
        }
        // With 3072 bytes done, 512 of the current file and 4096 in total, 3584 / 4096 is 87.5 and
        // shows as 88. Other status codes leave both gauges alone.
        if (gauges) form->GaugeTotal->setValue(Gauge_Percent(progress + Done_Bytes, Total_Bytes));
    }
    // The download's own event loop keeps the window and its Cancel button alive meanwhile.
    return !Cancel_Requested;
}
