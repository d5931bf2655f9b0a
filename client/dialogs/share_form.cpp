#include "client/dialogs/share_form.h"

TfrmShareOnSocialNetworks* frmShareOnSocialNetworks = nullptr;

TfrmShareOnSocialNetworks::TfrmShareOnSocialNetworks(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmShareOnSocialNetworks"));
    setWindowTitle(QStringLiteral("Share"));
}
