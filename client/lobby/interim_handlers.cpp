// Interim handlers: each logs what reached it, so a line of a family whose window or store is
// not built yet is seen in the output and dropped.
#include <QDebug>

#include "client/lobby/lobby_form.h"
#include "client/services/config.h"
#include "client/services/shared_routines.h"
#include "platform/message_dialogs.h"

namespace {
void Note(const char* what, const QString& detail = QString()) {
    qInfo().noquote() << "not handled yet:" << what << detail;
}
}  // namespace

bool Tlobby_form1::Read_QuickHelp_Hidden(const QString& user) {
    return ::Read_QuickHelp_Hidden(user);
}
void Tlobby_form1::Prepare_Goodbye_Window() {}
