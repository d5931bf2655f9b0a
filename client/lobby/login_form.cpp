#include "client/lobby/login_form.h"

Tlogin* login = nullptr;

Tlogin::Tlogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("login"));
    setWindowTitle(QStringLiteral("Login"));
}
