#include "client/dialogs/refer_a_friend_form.h"

TfrmReferAFriend* frmReferAFriend = nullptr;

TfrmReferAFriend::TfrmReferAFriend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmReferAFriend"));
    setWindowTitle(QStringLiteral("Refer a friend"));
}
