/*
 * Gives the dialog its object name and title, without adding controls.
 */
#include "client/lobby/message_form.h"

TMessage_form* Message_form = nullptr;

TMessage_form::TMessage_form(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Message_form"));
    setWindowTitle(QStringLiteral("Message"));
}
