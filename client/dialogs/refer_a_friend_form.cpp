/*
 * Drives a small always-on-top popup that shows one promotion at a time, with a picture, a text
 * and either an action button or a social like or share icon. Show_Promotion fills the controls
 * from a record and sets Mode, from which FormShow then picks the social control. Pictures come
 * through a file cache and may arrive later, so they are matched against Shown_Id before being
 * drawn. Losing the focus starts a closing timer, and the ways of closing meet in FormClose, which
 * reports to the lobby through the flags Update_Due and Update_Made. A report made before a player
 * id is known waits in Pending_Update.
 */
#include "client/dialogs/refer_a_friend_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include "client/dialogs/dialog_look.h"
#include "client/dialogs/dialogs_lobby.h"
#include "client/dialogs/promo_record.h"
#include "client/dialogs/shape_button.h"
#include "client/dialogs/share_form.h"
#include "client/services/config.h"
#include "client/services/image_cache.h"
#include "client/services/logs_form.h"
#include "client/services/shared_routines.h"

TfrmReferAFriend* frmReferAFriend = nullptr;

namespace {

// The plain text format makes markup in a promotion's text appear as typed characters instead of
// being rendered.
QLabel* Add_Label(QWidget* parent, const char* name, QRect at) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(at);
    return label;
}

// Splits an address at its last "/": the folder with its final "/" and the file name.
std::pair<QString, QString> Split_Address(const QString& address) {
    // Without a "/" the index is -1, so the folder is empty and the whole address is the name.
    // "a/b/c.png" gives "a/b/" and "c.png".
    const qsizetype cut = address.lastIndexOf(u'/');
    return {address.left(cut + 1), address.mid(cut + 1)};
}

bool Web_Scheme(const QUrl& url) {
    return url.scheme() == u"http" || url.scheme() == u"https";
}

}  // namespace

// Works out the cache file of a picture without fetching it; an empty result means the address is
// refused. An address without a scheme is a path on its own, while one with a scheme must be a web
// address with a host.
QString Promo_Picture_File(const QString& url) {
    const QString address = url.trimmed();
    const QUrl parsed(address);
    const QString folder = QString::fromLatin1(kPromo_Cache_Folder);
    if (parsed.scheme().isEmpty()) {
        // The folder is made to start with "/": "img/a.png" gives "/img/" and "a.png", and a bare
        // "a.png" gives "/" and "a.png".
        auto [path, name] = Split_Address(address);
        if (!path.startsWith(u'/')) path.prepend(u'/');
        return TImage_Cache::Cache_File(path, name, folder);
    }
    if (!parsed.isValid() || !Web_Scheme(parsed) || parsed.host().isEmpty()) return {};
    // Only the path part is split, so a query such as "?v=2" does not end up in the file name.
    const auto [path, name] = Split_Address(parsed.path());
    return TImage_Cache::Cache_File(path, QUrl::fromPercentEncoding(name.toUtf8()), folder);
}

// Calls done with the picture's local file, or with an empty string on refusal or failure. The
// call can come before this function returns, as it does for a refused address or a web picture
// already in the cache, so callers must have their state ready first.
void Fetch_Promo_Picture(const QString& url, std::function<void(const QString& file)> done) {
    const QString address = url.trimmed();
    const QString file = Promo_Picture_File(address);
    // An empty address is tested by itself because Promo_Picture_File would still build a path for
    // it. It just means there is no picture, so it is not logged.
    if (address.isEmpty() || file.isEmpty()) {
        if (!address.isEmpty()) Log_Note(QStringLiteral("promotion picture refused: ") + address);
        if (done) done({});
        return;
    }
    if (QUrl(address).scheme().isEmpty()) {
        // This split has to stay the same as the one in Promo_Picture_File: done receives the file
        // name worked out there, and the download must land in that same file.
        auto [path, name] = Split_Address(address);
        if (!path.startsWith(u'/')) path.prepend(u'/');
        Image_Cache().Download_Image(nullptr, path, name, QString::fromLatin1(kPromo_Cache_Folder),
                                     [file, done](bool ok) {
                                         if (done) done(ok ? file : QString());
                                     });
        return;
    }
    // A web picture that is already on disk is used as it is, with no new request.
    if (QFileInfo(file).isFile()) {
        if (done) done(file);
        return;
    }
    Image_Cache().Fetch_Url_File(address, file, [file, done](bool ok) {
        if (done) done(ok ? file : QString());
    });
}

// Builds the controls, with the button, logo and social controls hidden until a promotion asks for
// them. FormCreate comes last because it fills and places controls that must exist by then.
TfrmReferAFriend::TfrmReferAFriend(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmReferAFriend"));
    setWindowTitle(QStringLiteral("Refer a friend"));
    // A dialog frame without border icons, on top (set once: changing a shown window's flags
    // would hide it).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(375, 394);

    pnUp = new QWidget(this);
    pnUp->setObjectName(QStringLiteral("pnUp"));
    pnUp->setGeometry(8, 0, 359, 298);
    spSkinImageCompanyTable = Add_Label(pnUp, "spSkinImageCompanyTable", QRect(14, 13, 321, 194));
    spSkinImageCompanyTable->setAlignment(Qt::AlignCenter);
    spSkinImageLogo = Add_Label(pnUp, "spSkinImageLogo", QRect(14, 13, 100, 72));
    spSkinImageLogo->setAlignment(Qt::AlignCenter);
    spSkinImageLogo->hide();
    LbReferText = Add_Label(pnUp, "LbReferText", QRect(34, 212, 282, 80));
    LbReferText->setAlignment(Qt::AlignCenter);
    LbReferText->setWordWrap(true);
    QFont bold = LbReferText->font();
    bold.setBold(true);
    LbReferText->setFont(bold);

    // Stays hidden and serves as a place marker: the button, its caption and the share icon take
    // their positions from its rectangle.
    ImgReferAFriend = Add_Label(this, "ImgReferAFriend", QRect(90, 305, 197, 53));
    ImgReferAFriend->hide();
    shpReferAFriend = new TShape_Button("shpReferAFriend", Accent_Color, this);
    shpReferAFriend->resize(197, 46);
    shpReferAFriend->hide();
    lbReferAFriend = Add_Label(this, "lbReferAFriend", QRect());
    lbReferAFriend->setStyleSheet(QStringLiteral("color: white;"));
    lbReferAFriend->setFont(bold);
    lbReferAFriend->setCursor(Qt::PointingHandCursor);
    lbReferAFriend->hide();
    ImgShareTourn = Add_Label(this, "ImgShareTourn", QRect(0, 0, 49, 52));
    ImgShareTourn->setScaledContents(true);
    ImgShareTourn->setCursor(Qt::PointingHandCursor);
    ImgShareTourn->hide();
    spSkinPanelFBLike = new TLike_Panel(this);
    spSkinPanelFBLike->setGeometry(135, 315, 135, 56);
    spSkinPanelFBLike->hide();
    // The lobby's like entry: its click is the lobby's like, for this window.
    ImgLike = Dialogs_Lobby()
                  ? qobject_cast<QLabel*>(Dialogs_Lobby()->Make_Like_Image(spSkinPanelFBLike))
                  : nullptr;
    // Without a lobby, or if its image is no QLabel, a plain label takes the place, so the rest of
    // the form can use ImgLike without a null test.
    if (!ImgLike) ImgLike = Add_Label(spSkinPanelFBLike, "ImgLike", QRect(0, 0, 135, 56));
    spSkinPanelFBLike->Set_Image(ImgLike);
    CheckPromotion = new QCheckBox(this);
    CheckPromotion->setObjectName(QStringLiteral("CheckPromotion"));
    CheckPromotion->move(104, 361);
    spSkinPanelTwButton = new QWidget(this);
    spSkinPanelTwButton->setObjectName(QStringLiteral("spSkinPanelTwButton"));
    spSkinPanelTwButton->hide();

    TimerClose = new QTimer(this);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    // Six seconds, counted from the moment the window loses the focus.
    TimerClose->setInterval(6000);
    TimerClose->setSingleShot(true);
    connect(TimerClose, &QTimer::timeout, this, &TfrmReferAFriend::TimerCloseTimer);

    // Labels have no click signal, so the mouse events of these controls are handled in
    // eventFilter.
    for (QWidget* w :
         std::initializer_list<QWidget*>{shpReferAFriend, lbReferAFriend, ImgShareTourn})
        w->installEventFilter(this);
    Apply_Dialog_Look(this, Context());
    FormCreate();
}

void TfrmReferAFriend::FormCreate() {
    ImgReferAFriend->setToolTip(Dialog_Text("sReferAFriendHint"));
    Caption_Text = Dialog_Text("sReferAFriendCaption");
    if (Caption_Text.isEmpty()) Caption_Text = QStringLiteral("Refer a friend");
    LbReferText->setText(Dialog_Text("sLbReferText") + u'.');
    CheckPromotion->setText(Dialog_Text("sHidePromotion"));
    shpReferAFriend->move(ImgReferAFriend->pos());
    lbReferAFriend->move(ImgReferAFriend->pos());
    const int textWidth = QFontMetrics(font()).horizontalAdvance(CheckPromotion->text());
    // The factor is written in doubles because 4 / 3 in integers would be 1. A text 90 pixels wide
    // gives a box of 120 + 30 = 150, placed at (375 - 150) / 2 = 112.
    const int boxWidth = qRound(4.0 / 3.0 * textWidth) + 30;
    CheckPromotion->setGeometry((width() - boxWidth) / 2, 361, boxWidth,
                                CheckPromotion->sizeHint().height());
    setWindowTitle(Caption_Text + u'.');
    Closed_Once = false;
    // Centres a 42 pixel square on the place marker: x is (197 - 42) / 2 + 90 = 167 and y is (53 -
    // 42) / 2 + 305 = 310, so it ends at 352, above the check box at 361.
    spSkinPanelTwButton->setGeometry((ImgReferAFriend->width() - 42) / 2 + ImgReferAFriend->x(),
                                     (ImgReferAFriend->height() - 42) / 2 + ImgReferAFriend->y(),
                                     42, 42);
    // The icon fills its 42 x 42 holder: square icons keep their shape and it clears the box
    // below.
    ImgShareTourn->setGeometry(spSkinPanelTwButton->geometry());
}

bool TfrmReferAFriend::Button_Shown() const {
    // isHidden tells whether the button itself was hidden, so the answer holds even while the
    // window is not on screen; isVisible would be false then.
    return !shpReferAFriend->isHidden();
}

// Empties the label at once, so that the previous promotion's picture does not stay up while the
// new one loads or if it fails.
void TfrmReferAFriend::Set_Picture(QLabel* target, const QString& url, const QString& id) {
    target->clear();
    // The fetch can outlast the label or the form. The guarded pointers turn null when their
    // object is deleted, and the callback tests them before use.
    QPointer<QLabel> label(target);
    QPointer<TfrmReferAFriend> self(this);
    Fetch_Promo_Picture(url, [label, self, id](const QString& file) {
        // A picture that arrives after another promotion took the popup is not shown.
        if (file.isEmpty() || !label || !self || self->Shown_Id != id) return;
        QImage image;
        if (!Load_Image_File(image, file)) return;
        const QSize room = label->size();
        // Pictures are only ever shrunk, keeping their proportions: in a 321 x 194 label a 642 x
        // 200 picture becomes 321 x 100, while a smaller one keeps its size.
        if (image.width() > room.width() || image.height() > room.height())
            image = image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        label->setPixmap(QPixmap::fromImage(image));
    });
}

// Puts a promotion on show, reusing the same window for later ones. The order matters: the old
// showing is reported while its id and check box still stand, and Mode is settled before FormShow
// reads it.
void TfrmReferAFriend::Show_Promotion(const TPromo_Record& promo) {
    // A showing replaced before its close is reported as it stood.
    if (isVisible() && Update_Due) FormClose();
    // Must be set before the Set_Picture calls: a cached picture calls back at once and would be
    // dropped if Shown_Id still held the earlier id.
    Shown_Id = promo.Id;
    Set_Picture(spSkinImageCompanyTable, promo.Picture, promo.Id);
    spSkinImageLogo->setVisible(promo.Has_Logo());
    if (promo.Has_Logo()) {
        Set_Picture(spSkinImageLogo, promo.Logo, promo.Id);
        // The logo shares its top left corner with the large picture, so it has to be brought in
        // front.
        spSkinImageLogo->raise();
    }
    // The action button: a caption with its colour, or the refer-a-friend form's.
    QString caption = promo.Button_Caption;
    // Button_Target has two meanings: for "Refer_a_Friend" and "wb" it is the mode that FormShow
    // looks at, and for a button with its own caption it is the colour. The cleared Button_Color
    // of the first case makes the hover code fall back to Accent_Color.
    if (promo.Button == u"Refer_a_Friend") {
        Mode = promo.Button_Target;
        caption = Dialog_Text("sfrmReferAFriendData_Caption");
        Button_Color.clear();
    } else if (promo.Button == u"wb") {
        Mode = promo.Button_Target;
        Like_Url = Context().MainUrlToLikeShare;
        // An empty caption leads to the branch below that hides the button, leaving the space to a
        // social control.
        caption.clear();
    } else if (!caption.isEmpty()) {
        Button_Color = promo.Button_Target;
        Mode.clear();
    }
    if (!caption.isEmpty() && Dialogs_Lobby()) {
        lbReferAFriend->setFont(LbReferText->font());
        Place_ShapeButton(ImgReferAFriend->x(), ImgReferAFriend->y(), nullptr, caption,
                          lbReferAFriend, Button_Color, shpReferAFriend);
        spSkinPanelFBLike->hide();
    } else {
        shpReferAFriend->hide();
        lbReferAFriend->hide();
    }
    LbReferText->setText(promo.Body_Text);
    setWindowTitle(promo.Title_Text.isEmpty() ? Caption_Text + u'.' : promo.Title_Text);
    Promo_Id = promo.Id;
    Promo_Link = promo.Link_Text;
    CheckPromotion->setChecked(false);
    // Once a report has been made, later showings are no longer due for one.
    Update_Due = !Update_Made;

    // A timer still running from an earlier loss of focus would otherwise close the new promotion
    // early.
    TimerClose->stop();
    show();
    // Called by hand, not from a show event, so the show() in FB_Connected brings the window back
    // without resetting its social controls.
    FormShow();
    raise();
    activateWindow();
}

// Starts with the social controls hidden, then turns on what Mode names. The tests look for a part
// of the text, so "facebooklikee" passes as "facebooklike", and they are independent: if Mode
// names several share networks, the last one tested here takes the icon.
void TfrmReferAFriend::FormShow() {
    // The icons come once into the cache; the one on show takes its picture when it comes.
    Fetch_Social_Icons(this, [this] {
        if (!ImgShareTourn->isHidden()) Show_Social_Icon(ImgShareTourn, Network_Name(), false);
    });
    ImgShareTourn->hide();
    spSkinPanelFBLike->hide();
    Share_Network = TShare_Network::None;
    const auto has = [this](const char* mode) { return Mode.contains(QLatin1StringView(mode)); };
    const auto hide_button = [this] {
        shpReferAFriend->hide();
        lbReferAFriend->hide();
    };
    if (has("facebooklike")) {
        hide_button();
        ImgLike->show();
        if (Dialogs_Lobby()) Dialogs_Lobby()->Show_FBLike(this, Like_Url);
    }
    if (has("facebookshare")) {
        hide_button();
        ImgLike->hide();
        Show_Share_Icon(TShare_Network::Facebook);
    }
    if (has("googleplusshare")) {
        hide_button();
        // Without a page of its own the configured Google+ address is shared.
        if (Dialogs_Lobby() && !Context().WebSettings.GooglePlusPage.trimmed().isEmpty())
            Dialogs_Lobby()->Set_Share_Url_Gp(Context().WebSettings.GooglePlusPage.trimmed());
        ImgLike->hide();
        Show_Share_Icon(TShare_Network::GooglePlus);
    }
    if (has("twittertwitt")) {
        hide_button();
        ImgLike->hide();
        Show_Share_Icon(TShare_Network::Twitter);
        // The handle and text are stored now, ahead of the click on the icon that
        // ImgShareTournClick passes to the lobby.
        if (frmShareOnSocialNetworks) {
            frmShareOnSocialNetworks->Tw_Handle = QStringLiteral("@ZentakPoker");
            frmShareOnSocialNetworks->Tw_Text = Dialog_Text("sTextToTwitt");
        }
    }
}

QString TfrmReferAFriend::Network_Name() const {
    switch (Share_Network) {
        case TShare_Network::Facebook:
            return QStringLiteral("facebook");
        case TShare_Network::GooglePlus:
            return QStringLiteral("google");
        default:
            return QStringLiteral("twitter");
    }
}

void TfrmReferAFriend::Show_Share_Icon(TShare_Network network) {
    // Network_Name reads Share_Network, so it must be set before the icon is chosen.
    Share_Network = network;
    Show_Social_Icon(ImgShareTourn, Network_Name(), false);
    ImgShareTourn->show();
    ImgShareTourn->raise();
}

void TfrmReferAFriend::ImgShareTournClick() {
    TDialogs_Lobby* lobby = Dialogs_Lobby();
    if (!lobby) return;
    switch (Share_Network) {
        case TShare_Network::Facebook: {
            Show_Social_Icon(ImgShareTourn, Network_Name(), false);
            // A promotion that names no address of its own shares the configured one.
            const QString url = Like_Url.trimmed().isEmpty() ? Context().MainUrlToLikeShare : Like_Url;
            lobby->Share_Facebook_Once_Connected(ImgShareTourn, url);
            Show_Social_Icon(ImgShareTourn, Network_Name(), true);
            break;
        }
        case TShare_Network::GooglePlus:
            lobby->ImgGpShareClick();
            break;
        case TShare_Network::Twitter:
            lobby->ImgTwShareClick();
            break;
        case TShare_Network::None:
            break;
    }
}

void TfrmReferAFriend::FB_Connected() {
    // Only a like entry of the promotion on show: a hidden panel belongs to an earlier one.
    if (spSkinPanelFBLike->isHidden() || ImgLike->isHidden() || !Dialogs_Lobby()) return;
    show();
    raise();
    // The window may have lost the focus in the meantime; a timer left running would close it
    // again within six seconds.
    TimerClose->stop();
    Dialogs_Lobby()->Show_FBLike(this, QString());
}

bool TfrmReferAFriend::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) FormActivate();
    // The test for visibility keeps a window that is already hidden from starting its closing
    // timer again.
    if (e->type() == QEvent::WindowDeactivate && isVisible()) FormDeactivate();
    return QDialog::event(e);
}

void TfrmReferAFriend::FormActivate() {
    // Closed_Once is set by the first loss of focus or close. From then on, activation neither
    // moves the window back over the lobby nor stops the timer.
    if (!Closed_Once) {
        TimerClose->stop();
        if (Dialogs_Lobby()) {
            const QRect lobby = Dialogs_Lobby()->Lobby_Widget()->frameGeometry();
            // Both sizes include the window frames. With a lobby at left 100 and 1000 wide, a
            // frame 375 wide goes to 100 + 312 = 412.
            move(lobby.left() + (lobby.width() - frameGeometry().width()) / 2,
                 lobby.top() + (lobby.height() - frameGeometry().height()) / 2);
        }
        update();
    }
    if (Mode == u"facebooklikee" && Dialogs_Lobby()) Dialogs_Lobby()->Show_FBLike(this, Like_Url);
    if (Mode == u"facebooksharee") Show_Share_Icon(TShare_Network::Facebook);
}

void TfrmReferAFriend::FormDeactivate() {
    TimerClose->start();
    Closed_Once = true;
}

void TfrmReferAFriend::TimerCloseTimer() {
    close();
}

void TfrmReferAFriend::closeEvent(QCloseEvent* e) {
    // QDialog::closeEvent rejects a visible dialog, which leads to done and so to FormClose a
    // second time. The flags there make the second call send nothing.
    FormClose();
    QDialog::closeEvent(e);
}

void TfrmReferAFriend::done(int r) {
    // Escape closes without a close event.
    FormClose();
    QDialog::done(r);
}

// Ends a showing and sends its report, or stores it. It can be called repeatedly, since only a
// call that finds Update_Due set and Update_Made clear goes past the flag test.
void TfrmReferAFriend::FormClose() {
    TimerClose->stop();
    Closed_Once = true;
    // On the first close Update_Due goes from true to false and Update_Made from false to true,
    // and the report goes on. The next call finds Update_Due false and returns without touching
    // Update_Made.
    if (!std::exchange(Update_Due, false) || std::exchange(Update_Made, true)) return;
    // The last figure carries the check box: for promotion 15 and player P7 the message is
    // "PROMOUPDATE P7 15 0" when ticked and "PROMOUPDATE P7 15 2" when not.
    const QString rest = Shown_Id + (CheckPromotion->isChecked() ? QStringLiteral(" 0")
                                                                 : QStringLiteral(" 2"));
    // No report goes without a player id: a guest's waits for the login.
    TDialogs_Lobby* lobby = Dialogs_Lobby();
    if (!lobby || lobby->Player_Id().trimmed().isEmpty()) {
        // Stored without the player part, which Send_Pending_Update puts in front once the id is
        // known.
        Pending_Update = rest;
        return;
    }
    Pending_Update.clear();
    lobby->Sending_socket(QStringLiteral("PROMOUPDATE ") + lobby->Player_Id() + u' ' + rest);
}

// Does nothing while the player id is still empty, so the report goes on waiting. The exchange
// empties it as it is sent, so another call cannot send it twice.
void TfrmReferAFriend::Send_Pending_Update() {
    TDialogs_Lobby* lobby = Dialogs_Lobby();
    if (Pending_Update.isEmpty() || !lobby || lobby->Player_Id().trimmed().isEmpty()) return;
    lobby->Sending_socket(QStringLiteral("PROMOUPDATE ") + lobby->Player_Id() + u' ' +
                          std::exchange(Pending_Update, QString()));
}

void TfrmReferAFriend::shpReferAFriendMouseDown() {
    lbReferAFriendClick();
}

// The link decides the action, not the button's kind: the word "Refer_a_Friend" opens the lobby's
// form, other text is opened as a web page, and an empty link does nothing.
void TfrmReferAFriend::lbReferAFriendClick() {
    if (Promo_Link == u"Refer_a_Friend") {
        if (Dialogs_Lobby()) Dialogs_Lobby()->mnuReferAFriendDataClick();
        return;
    }
    if (Promo_Link.isEmpty()) return;
    Open_Web_Page(Promo_Link);
}

void TfrmReferAFriend::shpReferAFriendMouseEnter() {
    // The hover shade is worked out from the promotion's own colour, or from Accent_Color when
    // that text is empty or cannot be read as a colour.
    Set_Shape_Color(shpReferAFriend, Hover_Color(Parse_RGB_Text(Button_Color).value_or(Accent_Color)));
}

void TfrmReferAFriend::shpReferAFriendMouseLeave() {
    Set_Shape_Color(shpReferAFriend, Parse_RGB_Text(Button_Color).value_or(Accent_Color));
}

bool TfrmReferAFriend::eventFilter(QObject* o, QEvent* e) {
    if (o == ImgShareTourn && e->type() == QEvent::MouseButtonRelease) {
        const auto* m = static_cast<QMouseEvent*>(e);
        // A pressed widget also receives a release that happens outside it, so the position is
        // tested: dragging off the icon before letting go cancels the click.
        if (m->button() == Qt::LeftButton &&
            ImgShareTourn->rect().contains(m->position().toPoint()))
            ImgShareTournClick();
        return true;
    }
    // Shape and caption act as one button. Moving from one to the other gives a leave and then an
    // enter, so the hover colour stays. Enter and leave events still reach the widgets, while left
    // presses and releases stop here.
    if (o == shpReferAFriend || o == lbReferAFriend) {
        switch (e->type()) {
        case QEvent::Enter:
            shpReferAFriendMouseEnter();
            break;
        case QEvent::Leave:
            shpReferAFriendMouseLeave();
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) break;
            // The shape acts when the button goes down, its caption when it comes up.
            if (o == shpReferAFriend) shpReferAFriendMouseDown();
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) break;
            if (o == lbReferAFriend) lbReferAFriendClick();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}
