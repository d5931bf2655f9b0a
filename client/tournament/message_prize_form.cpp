#include "client/tournament/message_prize_form.h"

TMessage_Prize_form* Message_Prize_form = nullptr;

TMessage_Prize_form::TMessage_Prize_form(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Message_Prize_form"));
    setWindowTitle(QStringLiteral("Prizes"));
}
