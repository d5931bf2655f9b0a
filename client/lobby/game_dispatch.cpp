// The game connection's lines: connection-level words, then the lobby's own families and the
// lines that belong to table and tournament windows.
#include "client/lobby/lobby_form.h"
#include "common/fields.h"

void Tlobby_form1::Traiter_List_Message(const QString& line) {
    Log_Line(QStringLiteral(" -> "), line);
    const QString w0 = ::Parse(u' ', line, 1);
    if (w0 == u"PING") {
        Sending_socket(QStringLiteral("PONG ") + ::Parse(u' ', line + u' ', 2));
        return;
    }
    if (w0 == u"PONG") Handle_Pong(line);
}

void Tlobby_form1::Traiter_List_chat_Message(const QString&) {}
