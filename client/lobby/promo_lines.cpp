// The promotion lines of the game connection: the start-up promotion (POPUPDATA), the popup,
// banner and button records (PROMODATA), and the refer-a-friend button and form they lead to.
#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <optional>

#include "client/dialogs/refer_a_friend_data_form.h"
#include "client/dialogs/refer_a_friend_form.h"
#include "client/lobby/lobby_commands.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/promotions.h"
#include "client/services/config.h"
#include "client/services/image_cache.h"
#include "client/services/shared_routines.h"
#include "client/session/dispatch_words.h"
#include "platform/paths.h"
#include "platform/web_view.h"

namespace {

QString Joined(const QStringList& words) {
    QStringList w = words;
    while (!w.isEmpty() && w.last().isEmpty()) w.removeLast();
    return w.join(u' ');
}

// The record's pictures are fetched once it is read, so the popup finds them in the cache.
void Prefetch(const TPromo_Record& r) {
    Fetch_Promo_Picture(r.Picture, {});
    if (r.Has_Logo()) Fetch_Promo_Picture(r.Logo, {});
}

// Tells a picture to fetch from a word to take as it stands, and keeps Show_Banner to web pages. A
// relative path such as "img/a.png" fails for want of a scheme, and an address without a host
// fails too. QUrl lower-cases the scheme, so an upper-case one passes.
bool Web_Address(const QString& text) {
    const QUrl url(text.trimmed());
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

// The lobby's refer picture: the normal picture, the pressed one under the button.
class Refer_Picture : public QLabel {
public:
    // Load_ReferButton_Picture finds the picture by this name and casts it to Refer_Picture, so no
    // other label inside that panel may carry the name.
    explicit Refer_Picture(QWidget* parent) : QLabel(parent) {
        setObjectName(QStringLiteral("ImgReferAFriend"));
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
    }
    // Scales to the label's present size, so the geometry must be set before the call. A file that
    // cannot be loaded leaves the picture shown before in place.
    void Load(const QString& file) {
        QImage image;
        if (!Load_Image_File(image, file)) return;
        setPixmap(QPixmap::fromImage(
            image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) Load(ReferButton_Color);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        Load(ReferButton_Caption);
        // A release outside the picture is no click, so a press can be cancelled by dragging away.
        if (rect().contains(e->position().toPoint()) && lobby_form1)
            lobby_form1->ImgReferAFriendClick();
    }
    void leaveEvent(QEvent*) override {
        const QString user = Lobby_Link()->Context().UserName.trimmed();
        if (!user.isEmpty() && user != u"GUEST") Load(ReferButton_Caption);
    }
};


}  // namespace

// The record is only stored here; Popup_Allowed_After_Login decides later whether it shows. After
// a short line the earlier Popup_Data stays, but that method passes it over while the flag is
// cleared.
void Tlobby_form1::Read_PopupData(const QStringList& words) {
    const auto record = Read_Promo_Record(words, 1, Context().ClientConfig.Domain_name);
    if (!record) {
        // A short record is dropped; a later complete one is still read.
        Popup_Data_Received = false;
        Log_Line(QStringLiteral(" !! "), QStringLiteral("promotion too short, dropped: ") +
                                             Joined(words));
        return;
    }
    Log_Line(QStringLiteral("====>>"), Joined(words));
    Popup_Data = *record;
    Prefetch(Popup_Data);
}

// The plain conditions come before Popup_Allowed because that call has an effect: each yes uses up
// one of the showings counted in the registry. The pending refer-a-friend update goes first,
// whether or not a popup follows.
bool Tlobby_form1::Popup_Allowed_After_Login() {
    if (frmReferAFriend) frmReferAFriend->Send_Pending_Update();
    if (!Popup_Data_Received || Lobby_Activated || Popup_Data.Empty()) return false;
    Popup_Decision = Popup_Allowed(Popup_Data, Context().UserName, 0);
    if (Popup_Decision) Show_Promo_Popup(Popup_Data);
    return Popup_Decision;
}

namespace {
// The popup that waits while a hold is on.
std::optional<TPromo_Record> Held_Promotion;
}  // namespace

// One slot holds the waiting popup, so under a hold a later promotion replaces an earlier one. The
// callers here have already had it counted by Popup_Allowed, and waiting costs no second showing.
void Tlobby_form1::Show_Promo_Popup(const TPromo_Record& promo) {
    if (Promotion_Holds > 0) {
        Held_Promotion = promo;
        return;
    }
    if (frmReferAFriend) frmReferAFriend->Show_Promotion(promo);
}

void Tlobby_form1::Hold_Promotion(bool hold) {
    // Holds nest: after two holds the first release leaves 1 and the popup still waits, the second
    // gives 0 and shows it. The floor at 0 keeps a surplus release from cancelling a later hold.
    Promotion_Holds = std::max(0, Promotion_Holds + (hold ? 1 : -1));
    if (Promotion_Holds > 0 || !Held_Promotion) return;
    // Copied, and the slot emptied, before the call, so a promotion that is held again during the
    // showing is not wiped afterwards.
    const TPromo_Record promo = *Held_Promotion;
    Held_Promotion.reset();
    Show_Promo_Popup(promo);
}

void Tlobby_form1::Read_PromoData(const QStringList& words) {
    const QString kind = Word_At(words, 1);
    const QString base = Context().ClientConfig.Domain_name;
    if (kind == u"POPUP") {
        if (Word_At(words, 2) == u"DEFAULT") {
            if (Promo_Default.Empty()) {
                Log_Line(QStringLiteral(" !! "),
                         QStringLiteral("no default promotion yet, dropped: ") + Joined(words));
                return;
            }
            Popup_Decision = Popup_Allowed(Promo_Default, Context().UserName, 1);
            if (Popup_Decision) Show_Promo_Popup(Promo_Default);
            return;
        }
        const auto record = Read_Promo_Record(words, 2, base);
        if (!record) {
            Log_Line(QStringLiteral(" !! "),
                     QStringLiteral("promotion too short, dropped: ") + Joined(words));
            return;
        }
        Log_Line(QStringLiteral("====>>"), Joined(words));
        // Done before the kind is looked at, so a default promotion's pictures are requested ahead
        // of its DEFAULT line too.
        Prefetch(*record);
        // The default promotion is kept for a later "DEFAULT" line; it decides nothing now.
        if (record->Kind == u"default") {
            Promo_Default = *record;
            return;
        }
        Promo_Special = *record;
        Popup_Decision = Popup_Allowed(Promo_Special, Context().UserName, 0);
        if (Popup_Decision) Show_Promo_Popup(Promo_Special);
        return;
    }
    if (kind == u"BANNER") {
        // Word 2 is the link, word 3 the picture and word 4 the optional mark "default". A
        // "localhost" link becomes an empty promo_link value in the address.
        const QString link = Promo_Link_Of(Word_At(words, 2), base);
        const QString picture = Word_At(words, 3);
        const QString url = Banner_Address(base, picture, link);
        Log_Line(QStringLiteral("====>>"), url);
        (Word_At(words, 4) == u"default" ? Banner_Default_Url : Banner_Url) = url;
        // The mark chooses only which variable keeps the address; the banner is shown at once
        // either way.
        Show_Banner(url);
        return;
    }
    if (kind == u"BUTTON") {
        Read_ReferButton(words);
        return;
    }
    Log_Line(QStringLiteral(" !! "), QStringLiteral("promotion of no known kind: ") + Joined(words));
}

void Tlobby_form1::Read_ReferButton(const QStringList& words) {
    const QString normal = Word_At(words, 2).trimmed(), pressed = Word_At(words, 3).trimmed();
    const bool isDefault = Word_At(words, 5) == u"default";
    QString link = Promo_Link_Of(Word_At(words, 4), Context().ClientConfig.Domain_name);
    // The last path part of the normal picture can override the line's link. Without a slash
    // lastIndexOf gives -1, so mid(0) tests the whole word.
    if (normal.mid(normal.lastIndexOf(u'/') + 1) == u"Refer_a_Friend")
        link = QStringLiteral("Refer_a_Friend");
    // Pictures fetched for an earlier button line never replace a later line's button.
    static int serial = 0;
    const int mine = ++serial;
    auto apply = [this, isDefault, link, mine](const QString& caption, const QString& color) {
        if (mine != serial) return;
        ReferButton_Caption = caption;
        ReferButton_Color = color;
        ReferButton_Link = link;
        if (isDefault) return;  // laid out at the next login
        Load_ReferButton_Picture();
        Layout_ReferAFriend();
    };
    // Unless both words are web addresses nothing is fetched: they are taken as they stand, as
    // caption and colour, and apply runs at once.
    if (!Web_Address(normal) || !Web_Address(pressed)) {
        apply(normal, pressed);
        return;
    }
    // Both pictures, or the shape button with the lobby's caption when either fails.
    struct Pair {
        QString normal, pressed;
        int left = 2;
    };
    // The callbacks may run after this function has returned, in either order; they share this one
    // Pair, which lives until the last of them is gone.
    auto state = std::make_shared<Pair>();
    auto finish = [state, apply, this] {
        // The first answer takes left from 2 to 1 and waits; the second reaches 0 and decides. An
        // empty file name counts as a failed fetch.
        if (--state->left > 0) return;
        if (!state->normal.isEmpty() && !state->pressed.isEmpty())
            apply(state->normal, state->pressed);
        else
            apply(GetLangText(QStringLiteral("sReferAFriendCaption")), QString());
    };
    Fetch_Promo_Picture(normal, [state, finish](const QString& file) {
        state->normal = file;
        finish();
    });
    Fetch_Promo_Picture(pressed, [state, finish](const QString& file) {
        state->pressed = file;
        finish();
    });
}

void Tlobby_form1::Load_ReferButton_Picture() {
    auto* panel = findChild<QWidget*>(QStringLiteral("PnlReferAFriend"));
    if (!panel) return;
    auto* picture = panel->findChild<QLabel*>(QStringLiteral("ImgReferAFriend"));
    // ReferButton_Caption holds either a fetched file's path or caption text. Only an absolute
    // path to an existing file counts as a picture; otherwise the picture left from an earlier
    // button is hidden.
    const bool fetched = QFileInfo(ReferButton_Caption).isAbsolute() &&
                         QFileInfo(ReferButton_Caption).isFile();
    if (!fetched) {
        if (picture) picture->hide();
        return;
    }
    if (!picture) {
        picture = new Refer_Picture(panel);
        picture->setGeometry(panel->rect());
        picture->setToolTip(GetLangText(QStringLiteral("sReferAFriendHint")));
    }
    static_cast<Refer_Picture*>(picture)->Load(ReferButton_Caption);
}

void Tlobby_form1::ImgReferAFriendClick() {
    const QString user = Context().UserName.trimmed();
    if (user.isEmpty() || user == u"GUEST") {
        // A guest signs up: the wait panel with its picture running from the start, and the
        // quick help out of the way.
        if (auto* wait = findChild<QWidget*>(QStringLiteral("spSkinPanelWaitFacebook"))) {
            auto* picture = wait->findChild<QLabel*>(QStringLiteral("ImageWaitFacebook"));
            if (!picture) {
                picture = new QLabel(wait);
                picture->setObjectName(QStringLiteral("ImageWaitFacebook"));
                picture->setAlignment(Qt::AlignCenter);
                picture->setGeometry(wait->rect());
                picture->setMovie(new QMovie(
                    platform::ResolvePath(QStringLiteral("Images\\loading.gif")), {}, picture));
            }
            if (QMovie* movie = picture->movie()) {
                // start() does nothing on a movie that is already running, so it is stopped first
                // to begin at its first frame.
                movie->stop();
                movie->start();
            }
            wait->move((width() - wait->width()) / 2, (height() - wait->height()) / 2);
            wait->show();
            wait->raise();
        }
        // Without this a pending first tick of the quick help would bring its panel up again over
        // the sign-up.
        if (Timer_QuickHelp2) Timer_QuickHelp2->stop();
        if (auto* help = findChild<QWidget*>(QStringLiteral("pnlQuickHelp"))) help->hide();
        SignUp1Click();
        return;
    }
    if (ReferButton_Link == u"Refer_a_Friend")
        mnuReferAFriendDataClick();
    else
        Open_Web_Page(ReferButton_Link);
}

void Tlobby_form1::mnuReferAFriendDataClick() {
    if (!frmReferAFriendData) return;
    // The friends are referred by a player: a guest logs in first.
    if (PlayerId.trimmed().isEmpty()) {
        login_menuClick();
        return;
    }
    frmReferAFriendData->Show_Form();
}

void Tlobby_form1::Show_Banner(const QString& url) {
    if (!Window || !Window->WebBrowser1) return;
    // Read_PromoData has stored the address by now; this check only keeps it from opening. With an
    // empty web base the address begins with "/header" and has no scheme, so it is refused.
    if (!Web_Address(url)) {
        Log_Line(QStringLiteral(" !! "), QStringLiteral("banner address refused"));
        return;
    }
    // The banner page waits for the browser engine's own start; it opens then.
    const QUrl address(url);
    // Kept before the start is asked for, so the address is there when the panels come up.
    Banner_Next = address;
    if (!Web_Panels_Started) {
        Start_Web_Panels();
        return;
    }
    Banner_Loaded = false;
    Window->WebBrowser1->Navigate(address);
}
