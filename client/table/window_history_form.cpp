#include "client/table/window_history_form.h"

TfrmWindowHistory* frmWindowHistory = nullptr;

TfrmWindowHistory::TfrmWindowHistory(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmWindowHistory"));
    setWindowTitle(QStringLiteral("Last hand"));
}
