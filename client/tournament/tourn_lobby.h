#pragma once
// What the tournament window needs of the lobby beyond TLobbyLink: its table windows, its
// lists of the player's tournaments, its window and its login. The lobby implements it; a
// test can stand in for it.
#include <QRect>
#include <QString>

class QWidget;
class TfrmTable;
class TfrmTournament;


class TTourn_Lobby {
public:
    virtual ~TTourn_Lobby();
    virtual QWidget* Lobby_Widget() = 0;
    virtual TfrmTable* Table_At(int slot) = 0;
    virtual int Table_Slot_Of(const QString& serverName) = 0;  // -1 when none
    virtual int Tables_Count() = 0;
    // A table window in the first free slot, its hand history linked under the name.
    virtual TfrmTable* Create_Table(const QString& serverName) = 0;
    virtual int Tournament_Slot_Of(const TfrmTournament* window) = 0;  // -1 when none
    // The window has left its tournament and is closed: its slot is given back.
    virtual void Tournament_Released(TfrmTournament* window) = 0;
    virtual void Add_My_Tournament(const QString& id) = 0;
    virtual void Remove_My_Tournament(const QString& id) = 0;
    virtual void Set_Rejoin_On_Leave() = 0;
    virtual bool Is_Member() = 0;
    // A login was accepted: a guest is known by this, not by a name.
    virtual bool Is_Logged_In() = 0;
    virtual bool Lobby_Is_Activated() = 0;
    // The lobby is closing or being destroyed: the program is ending.
    virtual bool Lobby_Closing() = 0;
    // The login dialog for a guest who wants to register.
    virtual void Show_Login() = 0;
    // The like panel the window offers as a TLike_Window (filled by the web panels).
    virtual void Show_FBLike(QWidget* window, const QString& likeQuery) = 0;
    // The share popup below the window's Share button (the lobby's web panels); a lobby
    // without them logs the request.
    virtual void Share_Tournament(QWidget* button, const QString& twHandle, const QString& twText,
                                  const QString& url, const QString& urlTw, const QString& urlGp);
    virtual bool Has_Tournament_Records() = 0;
    virtual QString Screen_Name() = 0;  // the name the server confirmed
    virtual qint64 Time_Bias() = 0;
    // The membership page for a member, the get-credits page otherwise.
    virtual void Open_Membership_Page() = 0;
};

TTourn_Lobby* Tourn_Lobby();
void Set_Tourn_Lobby(TTourn_Lobby* lobby);
