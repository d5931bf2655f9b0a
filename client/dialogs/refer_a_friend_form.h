#pragma once
#include <QDialog>
#include <QString>
#include <functional>

#include "client/dialogs/like_panel.h"
#include "client/services/lobby_link.h"

class QCheckBox;
class QLabel;
class QTimer;
class TShape_Button;
struct TPromo_Record;

// The cache folder of the promotions' pictures.
inline constexpr char kPromo_Cache_Folder[] = "tempAvatarImages";

// Fetches a promotion's picture into the picture cache (once) and calls done with the cached
// file, or an empty text when the address is refused or the download fails. Whole addresses
// must be http or https and are fetched as they are; others are paths of the web base.
void Fetch_Promo_Picture(const QString& url, std::function<void(const QString& file)> done);
// The cache file an address is kept in; empty when it cannot be cached.
QString Promo_Picture_File(const QString& url);

// The promotion popup: a promotion's picture, logo, text and action button (or, by its mode, a
// like box or a share icon), and the box that asks to hide it. Losing the focus closes it after
// TimerClose; closing reports the box's state to the server once per showing.
class TfrmReferAFriend : public QDialog, public TLike_Window {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit TfrmReferAFriend(QWidget* parent = nullptr);

    // Fills the popup with the promotion and shows it on top, its close timer stopped.
    void Show_Promotion(const TPromo_Record& promo);
    // A report of a guest's showing waits for the login's player id.
    void Send_Pending_Update();

    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    void TimerCloseTimer();
    void shpReferAFriendMouseDown();
    void shpReferAFriendMouseEnter();
    void shpReferAFriendMouseLeave();
    void lbReferAFriendClick();
    // The share icon's click: the Facebook share of Like_Url, or the lobby's Google+ or Twitter
    // share, as the mode chose at the show.
    void ImgShareTournClick();
    // A social token arrived: a like entry on show becomes the like box, the popup back in
    // front.
    void FB_Connected();
    TLike_Panel* Like_Panel() override { return spSkinPanelFBLike; }

    QWidget* pnUp = nullptr;
    QLabel* spSkinImageCompanyTable = nullptr;
    QLabel* spSkinImageLogo = nullptr;
    QLabel* LbReferText = nullptr;
    QLabel* ImgReferAFriend = nullptr;
    TShape_Button* shpReferAFriend = nullptr;
    QLabel* lbReferAFriend = nullptr;
    QLabel* ImgShareTourn = nullptr;
    TLike_Panel* spSkinPanelFBLike = nullptr;
    QLabel* ImgLike = nullptr;
    QCheckBox* CheckPromotion = nullptr;
    QWidget* spSkinPanelTwButton = nullptr;
    QTimer* TimerClose = nullptr;

    QString Button_Color;
    QString Caption_Text;
    QString Like_Url;
    QString Mode;
    bool Closed_Once = false;
    // The showing's PROMOUPDATE is still to be sent at its close.
    bool Update_Due = false;
    // One PROMOUPDATE a run: the first close's, however often the popup shows.
    bool Update_Made = false;
    QString Shown_Id;  // the promotion on show
    QString Pending_Update;  // a closed guest showing's line, without its player id
    enum class TShare_Network { None, Facebook, GooglePlus, Twitter };
    TShare_Network Share_Network = TShare_Network::None;  // what the share icon shares

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Set_Picture(QLabel* target, const QString& url, const QString& id);
    bool Button_Shown() const;
    void Show_Share_Icon(TShare_Network network);
    QString Network_Name() const;
};

extern TfrmReferAFriend* frmReferAFriend;
