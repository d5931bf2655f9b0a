#include "client/table/table_form.h"

TfrmTable::TfrmTable(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTable"));
}
