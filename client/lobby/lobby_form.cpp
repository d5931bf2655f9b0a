#include "client/lobby/lobby_form.h"

Tlobby_form1* lobby_form1 = nullptr;

Tlobby_form1::Tlobby_form1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lobby_form1"));
}
