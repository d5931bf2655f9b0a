/*
 * Shows a small popup with three social network icons and an optional badge web page below them.
 * Icons are drawn from the picture cache when a file is there and from a painted mark otherwise,
 * and are drawn again as downloads arrive. The labels' mouse events reach the form through its
 * event filter, which switches the hover picture and runs the click handler that the opener has
 * set. The web view's navigations drive the window's size, starting from measurements the
 * constructor stores.
 */
#include "client/dialogs/share_form.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "client/dialogs/dialogs_lobby.h"
#include "client/services/config.h"
#include "client/services/image_cache.h"
#include "platform/web_view.h"

TfrmShareOnSocialNetworks* frmShareOnSocialNetworks = nullptr;

namespace {

const char kIconPath[] = "/images/icons-client/social-media/";

QString Icon_Base(const QLabel* image) {
    // The object name alone chooses the network, and a name that matches neither test counts as
    // twitter.
    const QString name = image->objectName();
    if (name == u"ImgShareFb") return QStringLiteral("facebook");
    if (name == u"ImgShareGp") return QStringLiteral("google");
    return QStringLiteral("twitter");
}

// Until the operator's icons arrive each network shows a plain mark of its own.
QPixmap Plain_Icon(const QString& base, bool hover) {
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = base == u"facebook" ? QColor(59, 89, 152)
                     : base == u"google" ? QColor(211, 72, 54)
                                         : QColor(29, 161, 242);
    p.setBrush(hover ? c.lighter(125) : c);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 38, 38), 7, 7);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"), base == u"google" ? 13 : 18, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter,
               base == u"facebook" ? QStringLiteral("f")
               : base == u"google" ? QStringLiteral("g+")
                                   : QStringLiteral("t"));
    return pm;
}

}  // namespace

void Show_Social_Icon(QLabel* image, const QString& network, bool hover) {
    if (!image) return;
    // Where the download cache keeps it.
    const QString file = TImage_Cache::Cache_File(
        QString::fromLatin1(kIconPath),
        network + (hover ? QStringLiteral("-icon-hover.png") : QStringLiteral("-icon-normal.png")),
        QStringLiteral("tempAvatarImages"));
    // An icon that is not cached yet, or whose file cannot be loaded, falls back to the painted
    // mark, so the label is not left without a picture.
    if (file.isEmpty() || !Load_Image_File(image, file))
        image->setPixmap(Plain_Icon(network, hover));
}

void Fetch_Social_Icons(QObject* context, std::function<void()> arrived) {
    // A download may end after the window is gone. The guard turns null then, and the callback,
    // which may hold a pointer to that window, is not run.
    QPointer<QObject> guard(context);
    // Both kinds are fetched up front, three networks by two pictures, so that a hover picture can
    // be in the cache before the mouse first reaches the icon.
    for (const char* network : {"google", "facebook", "twitter"})
        for (const char* kind : {"-icon-hover.png", "-icon-normal.png"})
            Image_Cache().Download_Image(nullptr, QString::fromLatin1(kIconPath),
                                         QLatin1StringView(network) + QLatin1StringView(kind),
                                         QStringLiteral("tempAvatarImages"),
                                         [guard, arrived](bool ok) {
                                             if (ok && guard && arrived) arrived();
                                         });
}

TfrmShareOnSocialNetworks::TfrmShareOnSocialNetworks(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmShareOnSocialNetworks"));
    setWindowTitle(QStringLiteral("Share via ..."));
    setFixedSize(294, 172);
    auto icon = [this](const char* name, int left) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1StringView(name));
        l->setGeometry(left, 8, 40, 40);
        l->setScaledContents(true);
        l->setCursor(Qt::PointingHandCursor);
        l->setAttribute(Qt::WA_Hover);
        l->installEventFilter(this);
        // Icon_Base reads the object name, so the name has to be set before this line.
        l->setPixmap(Plain_Icon(Icon_Base(l), false));
        return l;
    };
    ImgShareFb = icon("ImgShareFb", 44);
    ImgShareTw = icon("ImgShareTw", 128);
    ImgShareGp = icon("ImgShareGp", 214);
    spSkinPanelGpBadget = new QWidget(this);
    spSkinPanelGpBadget->setObjectName(QStringLiteral("spSkinPanelGpBadget"));
    spSkinPanelGpBadget->setGeometry(8, 60, 280, 100);
    spSkinPanelGpBadget->hide();
    WebBrowserGpBadget = new platform::TWebView(spSkinPanelGpBadget);
    WebBrowserGpBadget->setObjectName(QStringLiteral("WebBrowserGpBadget"));
    WebBrowserGpBadget->setGeometry(5, 5, 310, 109);
    // The navigation hook is the only place where this form learns what the badge page is loading.
    WebBrowserGpBadget->BeforeNavigate = [this](const platform::TWebView::TNavigation& n) {
        return WebBrowserGpBadgetBeforeNavigate2(n.Url);
    };
    // A page that asks for a new window is given no view to open it in.
    WebBrowserGpBadget->NewWindow = [](const QUrl&) -> platform::TWebView* { return nullptr; };

    // FormCreate.
    if (TDialogs_Lobby* lobby = Dialogs_Lobby())
        setWindowTitle(lobby->GetLangText(QStringLiteral("sCaptionSociaNetworks")));
    // These are the sizes the navigation hook returns to: height 172, width 294, badge top 60, and
    // 60 + 350 = 410 for the enlarged square.
    Design_Height = height();
    Design_Width = width();
    Badge_Top = spSkinPanelGpBadget->y();
    Badge_Size = Badge_Top + 350;
}

void TfrmShareOnSocialNetworks::FormShow() {
    const auto show = [this] {
        for (QLabel* image : {ImgShareFb, ImgShareTw, ImgShareGp})
            Show_Social_Icon(image, Icon_Base(image), false);
    };
    // Each successful download runs the lambda again and redraws all three icons in their normal
    // state. The direct call after it fills them at once from whatever is cached already.
    Fetch_Social_Icons(this, show);
    show();
    if (TDialogs_Lobby* lobby = Dialogs_Lobby())
        lobby->Show_GpBadget(Context().ClientConfig.Domain_name + QStringLiteral("/FollowMeGp1.html"));
}

void TfrmShareOnSocialNetworks::ImgShareFbMouseEnter(QLabel* sender) {
    Show_Social_Icon(sender, Icon_Base(sender), true);
}
void TfrmShareOnSocialNetworks::ImgShareFbMouseLeave(QLabel* sender) {
    Show_Social_Icon(sender, Icon_Base(sender), false);
}

bool TfrmShareOnSocialNetworks::WebBrowserGpBadgetBeforeNavigate2(const QUrl& url) {
    const QString address = url.toString();
    // Once the frame's address has been seen the flag stays set in this method. Before that the
    // window is cut to 60 pixels, exactly where the badge panel starts, so only the icons show;
    // afterwards it has its full 172.
    if (address.contains(Context().WebSettings.Google_Api_Host + QStringLiteral("/u/0/"))) GpFrameSeen = true;
    setFixedHeight(GpFrameSeen ? Design_Height : Badge_Top);
    if (address.contains(QStringLiteral("_/socialgraph/circlepicker/menu"))) {
        // This comes after the height set above and replaces it, making the window 410 by 410.
        // With the panel at its initial 280 by 100, the view becomes 305 by 125.
        setFixedSize(Badge_Size, Badge_Size);
        WebBrowserGpBadget->resize(spSkinPanelGpBadget->width() + 25,
                                   spSkinPanelGpBadget->height() + 25);
    }
    // Navigation is only observed here, so every address is let through.
    return true;
}

void TfrmShareOnSocialNetworks::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // must not start the downloads and the badge page again.
    if (!e->spontaneous()) FormShow();
}

void TfrmShareOnSocialNetworks::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The event arrives on gaining and on losing activation, so the window's state tells which it
    // was. The popup closes itself only if the opener asked for that.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && CloseOnDeactivate &&
        isVisible())
        close();
}

bool TfrmShareOnSocialNetworks::eventFilter(QObject* o, QEvent* e) {
    auto* image = qobject_cast<QLabel*>(o);
    if (!image) return false;
    switch (e->type()) {
        case QEvent::Enter:
            ImgShareFbMouseEnter(image);
            break;
        case QEvent::Leave:
            ImgShareFbMouseLeave(image);
            break;
        case QEvent::MouseButtonRelease:
            // A press that is dragged off the icon before the release does not count as a click.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
                image->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
                // The reference binds to the chosen member itself, so no handler is copied.
                const auto& click = image == ImgShareFb   ? OnFbClick
                                    : image == ImgShareTw ? OnTwClick
                                                          : OnGpClick;
                // An unset handler is skipped, since calling an empty std::function throws. The
                // release is consumed either way, while enter and leave events go on to the label.
                if (click) click(image);
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}
