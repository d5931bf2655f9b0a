#include "client/lobby/message_bye_form.h"

TMessage_Bye_form* Message_Bye_form = nullptr;

TMessage_Bye_form::TMessage_Bye_form(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Message_Bye_form"));
    setWindowTitle(QStringLiteral("Messages"));
}

void TMessage_Bye_form::Prepare() {
    // Nothing of the window is built beyond the window itself: nothing to fit yet.
}
