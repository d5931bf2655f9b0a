// The lobby's shares to the social networks, the picture upload that gives a share its public
// address, the openers of the operator's pages and the rank picture.
#include <QColor>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QHttpMultiPart>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "client/dialogs/share_form.h"
#include "client/dialogs/web_browser_form.h"
#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/lobby/web_texts.h"
#include "client/services/config.h"
#include "client/services/image_cache.h"
#include "client/services/message_form.h"
#include "client/services/shared_routines.h"
#include "client/table/window_history_form.h"
#include "platform/http_download.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/web_view.h"
#include "platform/window_place.h"

namespace {

// A picture that runs its click.
class Click_Label : public QLabel {
public:
    using QLabel::QLabel;
    // Both handlers are optional; an empty one is skipped.
    std::function<void()> Clicked;
    std::function<void(bool in)> Hovered;

protected:
    void enterEvent(QEnterEvent*) override {
        if (Hovered) Hovered(true);
    }
    void leaveEvent(QEvent*) override {
        if (Hovered) Hovered(false);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release must fall inside the label, so a player can press, drag off the picture and
        // let go without running the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && Clicked)
            Clicked();
    }
};

// Returns void, so the share methods can use it directly in their return statement.
void Nothing_To_Share(QWidget* parent, const TClient_Context& ctx) {
    platform::ShowMessageDialog(platform::DialogKind::Information, ctx.ClientConfig.Designation,
                                QStringLiteral("There is nothing to share."), {}, parent);
}

// A fresh browser of the popup, sized and titled; nullptr when the popup does not exist.
platform::TWebView* Share_Browser(Tlobby_form1* lobby, const char* caption) {
    // Callers must stop on nullptr: Show_Popup_Browser uses the same popup without checking it
    // again.
    if (!frmWebBrowserF2) {
        platform::ShowMessageDialog(platform::DialogKind::Error, lobby->Context().ClientConfig.Designation,
                                    QStringLiteral("Object not created"), {}, lobby);
        return nullptr;
    }
    platform::TWebView* browser = frmWebBrowserF2->New_Browser();
    frmWebBrowserF2->resize(600, 450);
    // The caption argument is a key of the language texts, not the title itself.
    frmWebBrowserF2->setWindowTitle(lobby->GetLangText(QString::fromLatin1(caption)));
    return browser;
}

void Show_Popup_Browser() {
    // Centred on the lobby's screen, inside it.
    platform::Centre_Window(frmWebBrowserF2, platform::Screen_Area(lobby_form1), lobby_form1);
    platform::Bring_To_Front(frmWebBrowserF2);
}

// Closes the popup when its owner window hides or closes.
class Close_With_Owner : public QObject {
public:
    // Being a child of the popup, the watcher cannot outlive the pointer it holds, and Qt drops
    // the filter from the owner when the watcher is deleted.
    Close_With_Owner(QWidget* popup, QWidget* owner) : QObject(popup), popup_(popup) {
        owner->installEventFilter(this);
    }
    // A closing owner usually sends both Close and Hide; the visibility test makes the second one
    // do nothing. Returning false lets the owner handle its own events as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if ((e->type() == QEvent::Hide || e->type() == QEvent::Close) && popup_->isVisible())
            popup_->close();
        return false;
    }

private:
    QWidget* popup_;
};

// The share popup at the right of a button, kept on the screen.
void Place_Share_Popup(QWidget* button) {
    TfrmShareOnSocialNetworks* popup = frmShareOnSocialNetworks;
    const QPoint at = button->mapToGlobal(QPoint(button->width() - 8, 0));
    int top = at.y();
    const QScreen* screen = button->screen() ? button->screen() : QGuiApplication::primaryScreen();
    // On a screen 1080 high starting at 0, bottom() is 1079. A popup 300 high at a button with top
    // 900 would reach 1200, so its top becomes 779.
    if (screen && top + popup->frameGeometry().height() > screen->geometry().bottom())
        top = screen->geometry().bottom() - popup->frameGeometry().height();
    popup->move(at.x(), top);
}

}  // namespace

void Tlobby_form1::Share_Facebook(const QString& urlOrText) {
    const QString address =
        Facebook_Share_Address(Context().WebSettings.Facebook_Site, Context().WebSettings.FacebookAppKey, urlOrText);
    // No placeholder post: a text that is no address has nothing to share.
    if (address.isEmpty()) return Nothing_To_Share(this, Context());
    platform::TWebView* browser = Share_Browser(this, "sLabelFacebookShare");
    if (!browser) return;
    // Set before Navigate, so that the first completed page already reaches
    // FBBrowserDocumentComplete.
    browser->DocumentComplete = [this, browser](const QUrl& url, bool) {
        FBBrowserDocumentComplete(browser, url);
    };
    // Strict mode refuses a badly encoded address instead of repairing it, so the address builder
    // has to deliver it fully encoded.
    browser->Navigate(QUrl(address, QUrl::StrictMode));
    Show_Popup_Browser();
}

void Tlobby_form1::Share_Twitter(const QString& url, const QString& handleOrTag,
                                 const QString& text) {
    // The text may be empty, but the handle or tag and the address are both required. Blanks alone
    // count as empty.
    if (handleOrTag.trimmed().isEmpty() || url.trimmed().isEmpty()) return Nothing_To_Share(this, Context());
    platform::TWebView* browser = Share_Browser(this, "sLabelTwitterTwit");
    if (!browser) return;
    // The builder takes the text before the address, the reverse of this method's own parameters;
    // both are strings, so a swap would still compile.
    browser->Navigate(QUrl(Twitter_Share_Address(Context().WebSettings.Twitter_Site, handleOrTag, text, url),
                           QUrl::StrictMode));
    Show_Popup_Browser();
}

void Tlobby_form1::Share_GooglePlus(const QString& url) {
    if (url.trimmed().isEmpty()) return Nothing_To_Share(this, Context());
    platform::TWebView* browser = Share_Browser(this, "sLabelGoogleShare");
    if (!browser) return;
    browser->Navigate(
        QUrl(GooglePlus_Share_Address(Context().WebSettings.GooglePlus_Site, url), QUrl::StrictMode));
    Show_Popup_Browser();
}

// Shares at once when a token is held; otherwise it starts the authorisation through ImgLikeClick
// and leaves the share marked as due. On that second path ShareUrlFb keeps its value, because the
// later share still needs it.
void Tlobby_form1::ImgFbShareClick(QWidget* sender) {
    FBLikeRequested = true;
    if (!FBConnected || FBAccessToken.isEmpty()) {
        // The share runs once the authorisation has given a token.
        FBShare_Due = true;
        ImgLikeClick(sender ? sender : this);
        return;
    }
    FBLikeRequested = false;
    Share_Facebook(ShareUrlFb);
    // An address set by an offer serves one share; after it the main address is back in place.
    ShareUrlFb = Context().MainUrlToLikeShare;
}

void Tlobby_form1::ImgTwShareClick() {
    // The handle and text of the tweet are kept on the popup, so without it there is nothing to
    // build the share from.
    if (!frmShareOnSocialNetworks) return;
    Share_Twitter(ShareUrlTw, frmShareOnSocialNetworks->Tw_Handle, frmShareOnSocialNetworks->Tw_Text);
    ShareUrlTw = Context().MainUrlToLikeShare;
}

void Tlobby_form1::ImgGpShareClick() {
    Share_GooglePlus(ShareUrlGp);
    // This network has a main address of its own, separate from the one used for the other two.
    ShareUrlGp = Context().MainGpUrlToLikeShare;
}

void Tlobby_form1::ShareSocial_ButtonClick() {
    TfrmShareOnSocialNetworks* popup = frmShareOnSocialNetworks;
    if (!popup || !Window || !Window->ShareSocial_Button) return;
    popup->setWindowTitle(GetLangText(QStringLiteral("sCaptionLobbySociaNetworks")));
    popup->Tw_Handle = QStringLiteral("@ZentakPoker");
    popup->Tw_Text = GetLangText(QStringLiteral("sTextToTwitt"));
    ShareUrlFb = Context().MainUrlToLikeShare;
    ShareUrlGp = Context().MainGpUrlToLikeShare;
    // The popup is shared with Offer_Share, so its texts and click handlers are set anew at each
    // opening. The handlers read the addresses only when clicked, not now.
    popup->OnFbClick = [this](QWidget* s) { ImgFbShareClick(s); };
    popup->OnTwClick = [this](QWidget*) { ImgTwShareClick(); };
    popup->OnGpClick = [this](QWidget*) { ImgGpShareClick(); };
    popup->setFixedSize(popup->Design_Width, popup->Design_Height);
    popup->CloseOnDeactivate = true;
    popup->show();
    // Placed after show(), because the frame height used to keep it on the screen is only known
    // once the window has its frame.
    Place_Share_Popup(Window->ShareSocial_Button);
    popup->raise();
    popup->activateWindow();
}

void Tlobby_form1::Show_GpBadget(const QString& url) {
    TfrmShareOnSocialNetworks* popup = frmShareOnSocialNetworks;
    if (!popup) return;
    // The negative origin puts the first 3 columns and 6 rows outside the parent widget, where
    // they are clipped.
    popup->WebBrowserGpBadget->setGeometry(-3, -6, 600, 200);
    popup->WebBrowserGpBadget->Navigate(QUrl(url));
    popup->spSkinPanelGpBadget->show();
}

// Posts a picture as a form and reports through done, either with the stored path or with a text
// that starts with the failure words. A refused address or file calls done before this method
// returns; otherwise it comes when the reply finishes. If the lobby is destroyed first, done is
// not called at all.
void Tlobby_form1::Upload_File(const QString& url, const QString& fileName,
                               std::function<void(const QString&)> done) {
    // Share_Last_Hand recognises a failure by the words "Upload failed" in the result, so the two
    // places must change together.
    const QString failed = QStringLiteral("Upload failed. ");
    auto* file = new QFile(fileName);
    const QUrl target(url);
    // The file is opened last, so a refused address never touches it.
    if (!target.isValid() || (target.scheme() != u"http" && target.scheme() != u"https") ||
        !platform::TWebView::Address_Allowed(target) || !file->open(QIODevice::ReadOnly)) {
        // The file has no parent yet, so each early exit must delete it by hand.
        delete file;
        done(failed);
        return;
    }
    // The type comes from the first 16 bytes, not from the file's extension. Peeking leaves the
    // read position at the start, so the upload still sends the whole file.
    const QString type = Picture_Content_Type(file->peek(16));
    if (type.isEmpty()) {
        delete file;
        done(failed);
        return;
    }
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, type);
    const QString base = QFileInfo(fileName).fileName();
    // A quote in the name would end the filename parameter early, so my"hand.png is sent as
    // my_hand.png.
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"%1\"")
                       .arg(QString(base).replace(u'"', u'_')));
    part.setBodyDevice(file);
    // The part reads from the file while the request is being sent and does not own it. The file
    // belongs to the form and the form to the reply, so all three last until the reply is deleted.
    file->setParent(form);
    form->append(part);
    QNetworkRequest request(target);
    request.setRawHeader("Accept", "text/html, */*");
    // A transfer that stalls for 60 seconds is aborted; the reply still finishes, with an error,
    // so done is called in that case too.
    request.setTransferTimeout(60000);
    QNetworkReply* reply = platform::Network().post(request, form);
    form->setParent(reply);
    QPointer<Tlobby_form1> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply, failed, done] {
        reply->deleteLater();
        // Stays 0 when no HTTP answer arrived, since the missing attribute converts to zero.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString body = QString::fromUtf8(reply->readAll());
        // Only a request without any answer is shown to the player. A 404 also sets error(), but
        // it has a status and goes on to the logged refusal below.
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            const QString text =
                QStringLiteral("Error encountered during POST: ") + reply->errorString();
            platform::ShowMessageDialog(platform::DialogKind::Error, self->Context().ClientConfig.Designation,
                                        text, {}, self);
            done(failed + text);
            return;
        }
        // A 2xx status is not enough: the body must also yield a stored path. A 200 with some
        // other page in it therefore counts as a failed upload.
        const std::optional<QString> stored =
            status >= 200 && status < 300 ? Stored_Path(body) : std::nullopt;
        if (!stored) {
            qInfo().noquote() << "upload refused: HTTP" << status;
            done(failed);
            return;
        }
        done(*stored);
    });
}

// ----------------------------------------------------------------------------------------------
// Rank picture

void Tlobby_form1::Load_RankImage(QLabel* image, QString& fileName) {
    // The server's word for no rank arrives as the text "null" and is mapped to the neutral
    // picture before the name check.
    if (fileName == u"null") fileName = QStringLiteral("no_rank.png");
    // Only a plain picture name reaches the cache folder.
    if (!Plain_Picture_Name(fileName)) {
        qInfo().noquote() << "rank picture name refused:" << fileName.left(60);
        fileName = QStringLiteral("no_rank.png");
    }
    const QString folder = platform::ProgramFolder() + QStringLiteral("tempAvatarImages/");
    const QString path = TImage_Cache::Cache_File(QStringLiteral("/images/rank_img/"), fileName,
                                                  QStringLiteral("tempAvatarImages"));
    const QString name = fileName;
    // fileName comes in as a bare name and goes back to the caller as a full path, even if the
    // picture still has to be downloaded. The copy in name is what the download requests use.
    fileName = path.isEmpty() ? folder + name : path;
    if (QFileInfo(fileName).isFile()) {
        Load_Image_File(image, fileName);
        return;
    }
    // The label may be destroyed before the download ends; this pointer then turns null instead of
    // dangling.
    QPointer<QLabel> target(image);
    Image_Cache().Download_Image(
        image, QStringLiteral("/images/rank_img/"), name, QStringLiteral("tempAvatarImages"),
        [target, name](bool ok) {
            // A failed neutral picture is not requested a second time.
            if (ok || name == u"no_rank.png") return;
            // This request has no callback, so a failure here ends the attempts.
            Image_Cache().Download_Image(target.data(), QStringLiteral("/images/rank_img/"),
                                         QStringLiteral("no_rank.png"),
                                         QStringLiteral("tempAvatarImages"));
        });
}

// ----------------------------------------------------------------------------------------------
// The commands of this part of the lobby, and the shares of the other windows.

void Tlobby_form1::Connect_Web_Commands() {
    if (Window && Window->ShareSocial_Button)
        connect(Window->ShareSocial_Button, &QToolButton::clicked, this,
                [this] { ShareSocial_ButtonClick(); });
    // The handler is a static member, so this one assignment serves the history windows in common,
    // and each passes itself as the argument.
    TfrmWindowHistory::Share_Handler = [this](TfrmWindowHistory& w) { Share_Last_Hand(w); };
    // The like image of the login area (the social login for a like), laid out from the start.
    Show_FBLike(this, QString());
}

QWidget* Tlobby_form1::Make_Like_Image(QWidget* panel) {
    auto* like = new Click_Label(panel);
    like->setObjectName(QStringLiteral("ImgLike"));
    like->setCursor(Qt::PointingHandCursor);
    // Used for both states of the image; the fallback is a plain rectangle of 135x20.
    const auto picture = [](const char* file) {
        QPixmap p(platform::ResolvePath(QString::fromLatin1(file)));
        // Without its picture file the like entry is still a visible place to click.
        if (p.isNull()) {
            p = QPixmap(135, 20);
            p.fill(QColor(0x3b, 0x59, 0x98));
        }
        return p;
    };
    const QPixmap normal = picture("images\\Like1.bmp");
    like->setPixmap(normal);
    // The label takes its size from the normal picture once; the hover picture is shown in that
    // same area.
    like->resize(normal.size());
    like->Clicked = [this, like] { ImgLikeClick(like); };
    // The normal picture is kept in the handler, while the hover one is read from disk at each
    // entry. Both handlers are stored in the label they point to, so the raw pointer lives long
    // enough.
    like->Hovered = [like, normal, picture](bool in) {
        like->setPixmap(in ? picture("images\\Like2.bmp") : normal);
    };
    return like;
}

// Fills the shared popup for one offer and opens it under the anchor. Unlike the lobby's own
// button, it takes all three addresses from the caller and ties the popup to the window of the
// anchor.
void Tlobby_form1::Offer_Share(const TShare_Offer& offer, QWidget* anchor) {
    TfrmShareOnSocialNetworks* popup = frmShareOnSocialNetworks;
    if (!popup || !anchor) return;
    popup->setWindowTitle(offer.Caption);
    popup->Tw_Handle = offer.Tw_Handle;
    popup->Tw_Text = offer.Tw_Text;
    ShareUrlFb = offer.Url_Fb;
    ShareUrlTw = offer.Url_Tw;
    ShareUrlGp = offer.Url_Gp;
    popup->OnFbClick = [this](QWidget* s) { ImgFbShareClick(s); };
    popup->OnTwClick = [this](QWidget*) { ImgTwShareClick(); };
    popup->OnGpClick = [this](QWidget*) { ImgGpShareClick(); };
    // Changing a window flag hides a window that is already visible, so this has to come before
    // show().
    popup->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    popup->setFixedSize(popup->Design_Width, popup->Design_Height);
    popup->CloseOnDeactivate = !offer.Keep_Open;
    popup->show();
    // The lower right corner of the anchor, to which the popup's right edge is aligned. An anchor
    // of 100x30 at (700, 200) gives (800, 230); a popup 320 wide is then asked to go to (480,
    // 230).
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    platform::Place_Window(popup, QPoint(below.x() - popup->frameGeometry().width(), below.y()),
                           anchor);
    platform::Bring_To_Front(popup);
    // It goes with the window it was offered from.
    static QPointer<Close_With_Owner> watch;
    // Only one watcher exists at a time. Without this, hiding the window of an earlier offer would
    // close a popup that now belongs to another one. If the popup took the watcher with it, the
    // pointer is null and the delete does nothing.
    delete watch;
    watch = new Close_With_Owner(popup, anchor->window());
}

void Tlobby_form1::Share_Facebook_Once_Connected(QWidget* sender, const QString& url) {
    // Stored first, because ImgFbShareClick reads it, either now or after the authorisation.
    ShareUrlFb = url;
    ImgFbShareClick(sender);
}

// Only the caption is chosen here; each network keeps its own address, and Offer_Share does the
// rest.
void Tlobby_form1::Share_Tournament(QWidget* button, const QString& twHandle,
                                    const QString& twText, const QString& url,
                                    const QString& urlTw, const QString& urlGp) {
    TShare_Offer offer;
    offer.Caption = GetLangText(QStringLiteral("sCaptionTournSociaNetworks"));
    offer.Tw_Handle = twHandle;
    offer.Tw_Text = twText;
    offer.Url_Fb = url;
    offer.Url_Tw = urlTw;
    offer.Url_Gp = urlGp;
    Offer_Share(offer, button);
}

// Uploads the saved picture of the hand if needed, then offers its public address. The offer is a
// lambda used by both paths: directly when the picture is already uploaded, or from the upload's
// callback.
void Tlobby_form1::Share_Last_Hand(TfrmWindowHistory& w) {
    const QString folder = Upload_Folder(Context());
    // The history window can be closed while the upload runs, so both callbacks test this pointer
    // before using it.
    QPointer<TfrmWindowHistory> window(&w);
    auto share = [this, window, folder] {
        if (!window) return;
        TShare_Offer offer;
        offer.Caption = GetLangText(QStringLiteral("sCaptionLastHSociaNetworks"));
        offer.Tw_Handle = QStringLiteral("#ZentakPokerLastHand");
        offer.Tw_Text = QStringLiteral("ZentakPoker: LastHand Table ") + window->Table_Name +
                        window->Time_Stamp_Suffix + QStringLiteral(", Player: ") + Context().ScreenName +
                        QStringLiteral(", Game: ") + window->Game_Name;
        // The reply is a path relative to the folder and is appended without a separator, as is
        // upload_file.php below, so the folder has to end with a slash.
        offer.Url_Fb = offer.Url_Tw = offer.Url_Gp = folder + window->Upload_Reply;
        offer.Keep_Open = true;  // the last-hand window is modal
        Offer_Share(offer, window->spSkinBtnShare);
    };
    // Sharing the same hand twice uploads it once. The reply is tested too, because two paths that
    // are both still empty would also be equal.
    if (w.Saved_File_Path == w.Uploaded_File_Path && !w.Upload_Reply.isEmpty()) return share();
    // Copied because the window may save another hand before the answer comes; the path recorded
    // below must be that of the file really sent.
    const QString saved = w.Saved_File_Path;
    Upload_File(folder + QStringLiteral("upload_file.php"), saved,
                [window, saved, share](const QString& reply) {
                    // On failure the earlier reply and path stay as they were, so the next click
                    // tries the upload again.
                    if (!window || reply.contains(QStringLiteral("Upload failed"))) return;
                    // Both fields are set before share(), which builds the address from the reply.
                    window->Upload_Reply = reply;
                    window->Uploaded_File_Path = saved;
                    share();
                });
}

// ----------------------------------------------------------------------------------------------
// Tournament lock marks and file times

namespace {

// The tournament grid ignores focus changes while rows are edited; the flag goes back to what
// it was, also when the edit ends early. The rows are found in the data set itself, so its
// view's filter is never switched and keeps its state.
class Tourn_Rows_Edit {
public:
    // Edits may nest: an inner one finds the flag true and restores true, and only the outermost
    // brings back false. The flag is held by reference and must outlive the edit.
    explicit Tourn_Rows_Edit(bool& updating) : updating_(updating), was_(updating) { updating = true; }
    ~Tourn_Rows_Edit() { updating_ = was_; }

private:
    bool& updating_;
    bool was_;
};

}  // namespace

void Tlobby_form1::Set_TournamentLock(const QString& id, const QString& lockText) {
    if (!JvTourData) return;
    Tourn_Rows_Edit edit(Tourn_List_Updating);
    // An unknown id gives a negative row and changes nothing.
    if (const int row = JvTourData->Find_Id(id); row >= 0) JvTourData->Set_Locked(row, lockText);
}

void Tlobby_form1::Set_AllTournamentsLock(const QString& lockText) {
    if (!JvTourData) return;
    // One edit spans the whole loop, so the flag does not drop between rows.
    Tourn_Rows_Edit edit(Tourn_List_Updating);
    for (int row = 0; row < JvTourData->rowCount(); ++row) JvTourData->Set_Locked(row, lockText);
}

bool Tlobby_form1::Get_FileTimes(const QString& fileName, QDateTime& created, QDateTime& written,
                                 QDateTime& accessed) {
    // Cleared first, so a failed call leaves invalid times and not the caller's old values.
    created = written = accessed = QDateTime();
    QFile file(fileName);
    // Opening the file tests that it exists and can be read; nothing is read from it.
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QFileInfo info(fileName);
    // A file system that records no creation time gives an invalid value here, and the method
    // still returns true. Callers must check this one before use.
    created = info.birthTime().toLocalTime();
    written = info.lastModified().toLocalTime();
    accessed = info.lastRead().toLocalTime();
    return true;
}
