/*
 * Builds a window that stays on top and holds one web view at a time in a margin-free panel.
 * New_Browser swaps the view, and a page's closing callback only hides the window, so it can be
 * shown again.
 */
#include "client/dialogs/web_browser_form.h"

#include <QVBoxLayout>

#include "platform/web_view.h"

TfrmWebBrowserF2* frmWebBrowserF2 = nullptr;

TfrmWebBrowserF2::TfrmWebBrowserF2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmWebBrowserF2"));
    setWindowTitle(QStringLiteral("Browser"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(784, 530);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(8, 0, 8, 16);
    spSkinPnlWebBrowser = new QWidget(this);
    spSkinPnlWebBrowser->setObjectName(QStringLiteral("spSkinPnlWebBrowser"));
    auto* inner = new QVBoxLayout(spSkinPnlWebBrowser);
    inner->setContentsMargins(0, 0, 0, 0);
    box->addWidget(spSkinPnlWebBrowser);
}

platform::TWebView* TfrmWebBrowserF2::New_Browser() {
    // The old browser may be in one of its own callbacks: it goes once they return.
    if (current_) {
        // Hidden at once, because deleteLater leaves it in the panel's layout until the event loop
        // runs, and both views would share the space.
        current_->hide();
        current_->deleteLater();
    }
    auto* browser = new platform::TWebView(spSkinPnlWebBrowser);
    browser->setObjectName(QStringLiteral("CurrentBrowser"));
    browser->WindowClosing = [this] { BrowserWindowClosing(); };
    browser->NewWindow = [](const QUrl&) -> platform::TWebView* { return nullptr; };
    spSkinPnlWebBrowser->layout()->addWidget(browser);
    current_ = browser;
    return browser;
}

void TfrmWebBrowserF2::BrowserWindowClosing() { hide(); }
