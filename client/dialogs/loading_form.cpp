#include "client/dialogs/loading_form.h"

TForm_Loading* Form_Loading = nullptr;

TForm_Loading::TForm_Loading(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form_Loading"));
    setWindowTitle(QStringLiteral("Loading"));
}
