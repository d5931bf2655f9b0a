#include "client/table/history_form.h"

TfHistory* fHistory = nullptr;

TfHistory::TfHistory(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fHistory"));
    setWindowTitle(QStringLiteral("Hand history"));
}
