#include "client/dialogs/web_browser_form.h"

TfrmWebBrowserF2* frmWebBrowserF2 = nullptr;

TfrmWebBrowserF2::TfrmWebBrowserF2(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmWebBrowserF2"));
    setWindowTitle(QStringLiteral("Browser"));
}
