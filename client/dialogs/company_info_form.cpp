#include "client/dialogs/company_info_form.h"

TfrmCompanyInfo* frmCompanyInfo = nullptr;

TfrmCompanyInfo::TfrmCompanyInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCompanyInfo"));
    setWindowTitle(QStringLiteral("Company information"));
}
