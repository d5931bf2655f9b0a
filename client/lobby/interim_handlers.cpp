// Interim handlers: each logs what reached it, so a line of a family whose window or store is
// not built yet is seen in the output and dropped.
#include "client/lobby/interim_handlers.h"

#include <QDebug>

#include "client/lobby/lobby_form.h"
#include "client/start/config.h"
#include "platform/message_dialogs.h"

void Lobby_Message(const QString& kind, const QString& text, QWidget* owner) {
    platform::DialogKind k = platform::DialogKind::Information;
    if (kind.contains(u"Error"))
        k = platform::DialogKind::Error;
    else if (kind.contains(u"Warning"))
        k = platform::DialogKind::Warning;
    platform::ShowMessageDialog(k, ClientConfig.Designation + QStringLiteral(" - ") + kind, text,
                                {}, owner);
}

QString Format_Text_Args(const QString& format, const QStringList& args) {
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size() &&
            (format[i + 1] == u's' || format[i + 1] == u'd')) {
            if (next < args.size()) out += args[next++];
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

namespace {
void Note(const char* what, const QString& detail = QString()) {
    qInfo().noquote() << "not handled yet:" << what << detail;
}
}  // namespace

void Tlobby_form1::Message_GR(const QString& line) {
    Note("GR", line);
}
void Tlobby_form1::Read_PopupData(const QStringList& words) {
    Note("POPUPDATA", words.join(u' '));
}
void Tlobby_form1::Read_PromoData(const QStringList& words) {
    Note("PROMODATA", words.join(u' '));
}
bool Tlobby_form1::Popup_Allowed_After_Login() {
    return false;
}
bool Tlobby_form1::Add_Notification(const QString& title, const QString& text, const QString&,
                                    const QString& key, const QString&, bool, const QString&,
                                    const QString& kind) {
    Note("notification", title + u'|' + text + u'|' + key + u'|' + kind);
    return false;
}
void Tlobby_form1::Load_Notifications() {}
void Tlobby_form1::Rejoin_Tables() {}
void Tlobby_form1::Unlock_All_Tournaments() {}
void Tlobby_form1::Show_FBLike() {}
void Tlobby_form1::SignUp1Click() {
    Note("Facebook sign-up");
}
bool Tlobby_form1::Read_QuickHelp_Hidden(const QString&) {
    return false;
}
void Tlobby_form1::Tour_Setup() {}
void Tlobby_form1::Prepare_Goodbye_Window() {}
void Tlobby_form1::Load_ReferButton_Picture() {}
void Tlobby_form1::Layout_ReferAFriend() {}
void Tlobby_form1::Show_Soldier(const QString& data) {
    Note("avatar", data);
}
void Tlobby_form1::Show_Equipment(const QString& line) {
    Note("equipment", line);
}
void Tlobby_form1::Download_Avatar(const QString& file) {
    Note("avatar picture", file);
}
