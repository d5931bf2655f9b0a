#include "client/dialogs/refer_a_friend_data_form.h"

TfrmReferAFriendData* frmReferAFriendData = nullptr;

TfrmReferAFriendData::TfrmReferAFriendData(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmReferAFriendData"));
    setWindowTitle(QStringLiteral("Refer a friend"));
}
