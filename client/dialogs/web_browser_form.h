#pragma once
// The popup browser of the social networks' share and login pages: each page gets a fresh
// browser; the one it replaces is deleted.
#include <QPointer>
#include <QWidget>

#include "platform/web_view.h"

class TfrmWebBrowserF2 : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWebBrowserF2(QWidget* parent = nullptr);

    // A fresh browser, made current; its page's close hides the popup.
    platform::TWebView* New_Browser();
    platform::TWebView* CurrentBrowser() const { return current_; }
    void BrowserWindowClosing();

    QWidget* spSkinPnlWebBrowser = nullptr;

private:
    QPointer<platform::TWebView> current_;
};

extern TfrmWebBrowserF2* frmWebBrowserF2;
