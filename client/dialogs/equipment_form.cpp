#include "client/dialogs/equipment_form.h"

TfrmVorlakEquipment* frmVorlakEquipment = nullptr;

TfrmVorlakEquipment::TfrmVorlakEquipment(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmVorlakEquipment"));
    setWindowTitle(QStringLiteral("Equipment"));
}
