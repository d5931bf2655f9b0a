#pragma once
// What the dialogs need of the lobby: its window, its game connection and texts, the player's
// account, the login and the share popup. The lobby implements it, so the dialogs need nothing
// of the lobby's folder.
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// The share popup for another window's share: its caption, the Twitter handle ("@...") or tag
// ("#...") and text, and the address each network shares. Keep_Open: it stays when it loses
// the focus (the share of a modal window).
struct TShare_Offer {
    QString Caption, Tw_Handle, Tw_Text, Url_Fb, Url_Tw, Url_Gp;
    bool Keep_Open = false;
};

class TDialogs_Lobby {
public:
    virtual ~TDialogs_Lobby();
    // The lobby's window, to centre dialogs over and to read its labels.
    virtual QWidget* Lobby_Widget() = 0;
    virtual QString GetLangText(const QString& key) = 0;
    virtual void Sending_socket(const QString& line) = 0;
    virtual void Set_Form_Language(QWidget* form) = 0;
    virtual QString Lobby_Version() = 0;
    virtual QString Lobby_Version_Date() = 0;
    // Field n (1 to 10) of the company's message.
    virtual QString Company_Field(int n) = 0;
    virtual QString Player_Id() = 0;
    // The player's name and rank as the lobby's account area shows them.
    virtual QString Shown_Player() = 0;
    virtual QString Shown_Rank() = 0;
    virtual int Tables_Count() = 0;
    virtual QDialog* Login_Dialog() = 0;
    // The options dialog was opened by the first run's question.
    virtual bool First_Run_Options() = 0;
    virtual void End_First_Run_Options() = 0;
    // An account just created: its name and password become the session's, and it logs in.
    virtual void Log_In_New_Account(const QString& user, const QString& password) = 0;
    // While the new account's welcome box is up the promotion popup waits; it shows once the
    // box is closed.
    virtual void Hold_Promotion(bool hold) = 0;
    virtual void mnuReferAFriendDataClick() = 0;
    virtual void Show_GpBadget(const QString& url) = 0;
    // Posts the picture file; done gets the reply ("Upload failed. ..." on any failure).
    virtual void Upload_File(const QString& url, const QString& fileName,
                             std::function<void(const QString& reply)> done) = 0;
    // Shown right-aligned just below anchor.
    virtual void Offer_Share(const TShare_Offer& offer, QWidget* anchor) = 0;
    // The promotion popup's social side: the lobby's like entry and box, and its share roads.
    virtual QWidget* Make_Like_Image(QWidget* panel) = 0;
    virtual void Show_FBLike(QWidget* window, const QString& likeQuery) = 0;
    virtual void Set_Share_Url_Gp(const QString& url) = 0;
    virtual void Share_Facebook_Once_Connected(QWidget* sender, const QString& url) = 0;
    virtual void ImgTwShareClick() = 0;
    virtual void ImgGpShareClick() = 0;
};

// None while no lobby exists.
TDialogs_Lobby* Dialogs_Lobby();
void Set_Dialogs_Lobby(TDialogs_Lobby* lobby);
