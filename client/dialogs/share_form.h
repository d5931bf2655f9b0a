#pragma once
// The share popup: one icon per social network and, for the lobby's own share, the badge page
// under them. The window that opens it fills its fields and its icons' clicks.
#include <QWidget>
#include <functional>
#include "client/services/lobby_link.h"

class QLabel;
namespace platform {
class TWebView;
}

class TfrmShareOnSocialNetworks : public QWidget {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit TfrmShareOnSocialNetworks(QWidget* parent = nullptr);

    QString Tw_Handle;
    QString Tw_Text;
    int Design_Width = 0;
    int Design_Height = 0;
    int Badge_Top = 0;
    int Badge_Size = 0;
    bool GpFrameSeen = false;
    bool CloseOnDeactivate = false;

    // The icons' clicks, set by the opener.
    std::function<void(QWidget*)> OnFbClick, OnTwClick, OnGpClick;

    QLabel* ImgShareFb = nullptr;
    QLabel* ImgShareTw = nullptr;
    QLabel* ImgShareGp = nullptr;
    QWidget* spSkinPanelGpBadget = nullptr;
    platform::TWebView* WebBrowserGpBadget = nullptr;

    void FormShow();
    void ImgShareFbMouseEnter(QLabel* sender);
    void ImgShareFbMouseLeave(QLabel* sender);
    bool WebBrowserGpBadgetBeforeNavigate2(const QUrl& url);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

extern TfrmShareOnSocialNetworks* frmShareOnSocialNetworks;

// A network's icon ("facebook", "google" or "twitter") in image: the operator's picture from the
// cache folder, else a plain mark of our own.
void Show_Social_Icon(QLabel* image, const QString& network, bool hover);
// Fetches the six icons into the cache folder once; arrived runs for each that came while
// context lives.
void Fetch_Social_Icons(QObject* context, std::function<void()> arrived);
