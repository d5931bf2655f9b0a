#pragma once
#include <QWidget>

class TfrmWebBrowserF2 : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWebBrowserF2(QWidget* parent = nullptr);
};

extern TfrmWebBrowserF2* frmWebBrowserF2;
