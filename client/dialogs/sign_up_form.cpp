#include "client/dialogs/sign_up_form.h"

Tsign_up* sign_up = nullptr;

Tsign_up::Tsign_up(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("sign_up"));
    setWindowTitle(QStringLiteral("Sign up"));
}
