/*
 * Runs the updater from start to exit code: state reset, instance check, window, event loop. The
 * window's constructor already does the first part of the update, so a request to end can be
 * pending before the loop starts.
 */
#include <QApplication>
#include <QFileInfo>
#include <memory>

#include "platform/application.h"
#include "platform/instance_guard.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "updater/updater.h"
#include "updater/updater_form.h"
#include "updater/updater_state.h"

int Patchora_Main(int argc, char** argv) {
    QApplication app(argc, argv);
    Reset_Updater_State();

    // files\ip.txt marks a developer's folder, where several updaters may run.
    std::unique_ptr<platform::InstanceGuard> guard;
    // The guard is declared outside this block, so once acquired it lives until the function
    // returns and covers the whole update.
    if (!QFileInfo::exists(platform::ResolvePath(QString::fromLatin1(kIpFile)))) {
        guard = std::make_unique<platform::InstanceGuard>(QString::fromLatin1(kUpdaterExe),
                                                          platform::ProgramFolder());
        if (!guard->Acquire()) {
            platform::ShowMessageDialog(platform::DialogKind::Information,
                                        QString::fromLatin1(kUpdaterExe),
                                        QString::fromUtf8(kInstanceText));
            return 1;
        }
    }

    QApplication::setApplicationName(QStringLiteral("Updater"));
    Tupdater_form form;
    // Checked before exec(), because the constructor may have failed on the settings or the
    // manifest; the window is then never shown.
    if (platform::TerminateRequested()) return platform::TerminateExitCode();
    form.show();
    const int code = app.exec();
    // A requested exit code outranks the loop's own result, so giving up is reported as such.
    return platform::TerminateRequested() ? platform::TerminateExitCode() : code;
}
