// The lobby's side of what the dialogs ask of it.
#include <QLabel>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"

// n counts from 1, so Company_Field(3) reads Fields[2]. Zero, a negative number or one past the
// last field gives an empty string instead of an out-of-range read.
QString Tlobby_form1::Company_Field(int n) {
    if (n < 1 || n > int(CompanyMsg.Fields.size())) return {};
    return CompanyMsg.Fields[size_t(n - 1)];
}

QString Tlobby_form1::Shown_Player() {
    const auto* label = findChild<QLabel*>(QStringLiteral("LbPlayer"));
    return label ? label->text() : QString();
}

QString Tlobby_form1::Shown_Rank() {
    const auto* label = findChild<QLabel*>(QStringLiteral("LbRank"));
    return label ? label->text() : QString();
}

void Tlobby_form1::Log_In_New_Account(const QString& user, const QString& password) {
    Login_UserName = user;
    Context().Password = password;
    FBFlag = QStringLiteral("0");
    Free_Notes_Forms();
    // The words go out parted by single spaces, with the flag just set to "0" as the last one.
    Session->Send_Login(QStringLiteral("LOGIN ") + user + u' ' + password + u' ' +
                        Context().ClientConfig.Name + u' ' + FBFlag);
}
