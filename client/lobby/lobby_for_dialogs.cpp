// The lobby's side of what the dialogs ask of it.
#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"

QString Tlobby_form1::Company_Field(int n) {
    if (n < 1 || n > int(CompanyMsg.Fields.size())) return {};
    return CompanyMsg.Fields[size_t(n - 1)];
}

void Tlobby_form1::Log_In_New_Account(const QString& user, const QString& password) {
    Login_UserName = user;
    Password = password;
    FBFlag = QStringLiteral("0");
    Free_Notes_Forms();
    Send_Login(QStringLiteral("LOGIN ") + user + u' ' + password + u' ' + ClientConfig.Name +
               u' ' + FBFlag);
}
