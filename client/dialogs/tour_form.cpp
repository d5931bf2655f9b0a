#include "client/dialogs/tour_form.h"

TfrmTour* frmTour = nullptr;

TfrmTour::TfrmTour(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTour"));
    setWindowTitle(QStringLiteral("Tour"));
}
