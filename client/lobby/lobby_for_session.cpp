// The lobby window's side of the game dispatch: the effects it asks for, done on the lobby's
// own controls, and the table and tournament windows of each slot handed lines.
#include "client/lobby/lobby_for_session.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

#include "client/dialogs/company_info_form.h"
#include "client/dialogs/equipment_form.h"
#include "client/dialogs/loading_form.h"
#include "client/dialogs/sign_up_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/window_registry.h"
#include "client/services/config.h"
#include "client/services/image_cache.h"
#include "client/services/message_form.h"
#include "client/services/message_log.h"
#include "client/services/money.h"
#include "client/session/dispatch_words.h"
#include "client/session/game_dispatch.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"

namespace {

// Searches the lobby's whole tree of children for an object with this name and of class T. The
// result is null when either does not fit, so callers test it and leave out just that control.
template <typename T>
T* Lobby_Child(QObject* lobby, const char* name) {
    return lobby->findChild<T*>(QString::fromLatin1(name));
}

// Gives null for a slot outside the list and for one whose window is gone, since a QPointer clears
// itself when its object is destroyed. With three entries, slots 0 to 2 are read, while -1 and 3
// give null without touching the list.
template <typename W>
W* In_List(const QList<QPointer<W>>& list, int slot) {
    return slot >= 0 && slot < list.size() ? list[slot].data() : nullptr;
}

}  // namespace

// The window of one table slot, read at every call: a window closed since it was looked up
// is handed nothing.
class TLobby_Table_Route : public TRouted_Table {
public:
    // The route keeps the slot number and not the window, so it stays usable when the slot's
    // window goes away or another one takes its place.
    TLobby_Table_Route(Tlobby_form1& lobby, int slot) : lobby_(lobby), slot_(slot) {}
    TfrmTable* T() const { return In_List(lobby_.ListTables, slot_); }

    QString Table_Name() override { return T() ? T()->Game().Table_Name : QString(); }
    // False has two sources: no window in the slot, or a window whose own Message_gr returned
    // false.
    bool Message_gr(const QString& line) override { return T() && T()->Message_gr(line); }
    void Message_grb(const QStringList& w) override {
        if (TfrmTable* t = T()) t->Message_grb(w);
    }
    void message_GBO(const QStringList& w) override {
        if (TfrmTable* t = T()) t->message_GBO(w);
    }
    void Message_trb(const QStringList& w) override {
        if (TfrmTable* t = T()) t->Message_trb(w);
    }
    void Message_UserProfile(const QStringList& w) override {
        if (TfrmTable* t = T()) t->Message_UserProfile(w);
    }
    void chat_Message(const QString& sender, const QString& message) override {
        if (TfrmTable* t = T()) t->chat_Message(sender, message);
    }
    void Request_Buyin() override {
        if (TfrmTable* t = T()) t->Request_Buyin();
    }
    void Set_Not_Available() override {
        if (TfrmTable* t = T()) t->Not_Available = true;
    }
    void Connection_Lost() override {
        TfrmTable* t = T();
        if (!t) return;
        // Set before close(), so whatever the window does while closing finds this value and no
        // longer the seat held until now.
        t->Game().My_Seat = 12;
        // The window's close sends "CLIENT <slot> leave", once (a window closed before sent
        // it then).
        t->close();
    }
    // Brings the window itself forward first, then the buy panel inside it. Display_buy runs
    // before the panel is shown, so its work is done by the time the panel appears; the last
    // raise() puts the panel above the widgets it shares the window with.
    void Show_Buy() override {
        TfrmTable* t = T();
        if (!t) return;
        t->raise();
        t->activateWindow();
        t->Display_buy();
        t->Panel_buy->show();
        t->Panel_buy->raise();
    }
    // True just for a window that is still in its slot and also queued as closed. A slot without a
    // window answers false, so false does not mean that a window is open there.
    bool Closing() override { return T() && lobby_.QueueClosedTables.contains(T()); }

private:
    Tlobby_form1& lobby_;
    const int slot_;
};

// The tournament counterpart of the table route: tied to a slot, it looks its window up at each
// call. Without a window the effects do nothing and the questions answer with an empty string, an
// empty list or false.
class TLobby_Tourn_Route : public TRouted_Tournament {
public:
    TLobby_Tourn_Route(Tlobby_form1& lobby, int slot) : lobby_(lobby), slot_(slot) {}
    TfrmTournament* T() const { return In_List(lobby_.ListTournaments, slot_); }

    QString Tourn_Id() override { return T() ? T()->Tourn_Id() : QString(); }
    void Bind_Id(const QString& id) override {
        if (TfrmTournament* t = T()) t->Bind_Id(id);
    }
    void Message_gr_Tournament(const QStringList& w) override {
        if (TfrmTournament* t = T()) t->Message_gr_Tournament(w);
    }
    void Show_Picture() override {
        // The lobby keeps the pictures by tournament id, not by slot, so the id is asked of the
        // window that will show the picture.
        if (TfrmTournament* t = T()) t->Set_Picture(lobby_.Tourn_Pictures.value(t->Tourn_Id()));
    }
    void Show_Refusal(const QString& code, const QString& text) override {
        if (TfrmTournament* t = T()) t->Show_Refusal(code, text);
    }
    void Set_Blinds(const QString& small, const QString& big) override {
        if (TfrmTournament* t = T()) t->Set_Blinds(small, big);
    }
    // The names follow the order of the window's Table_List. An empty list can mean either no
    // window or a tournament with no tables listed yet.
    QStringList Table_Names() override {
        QStringList names;
        if (TfrmTournament* t = T())
            for (const TTourn_Table& entry : t->State().Table_List) names << entry.Server_Name;
        return names;
    }
    // Display_register runs before the panel is shown. Unlike the table's Show_Buy, this raises
    // only the panel and does not bring the tournament window in front of others.
    void Show_Register() override {
        TfrmTournament* t = T();
        if (!t) return;
        t->Display_register();
        t->Panel_buy->show();
        t->Panel_buy->raise();
    }
    bool Closing() override { return T() && lobby_.QueueClosedTournaments.contains(T()); }

private:
    Tlobby_form1& lobby_;
    const int slot_;
};

TClient_Context& TLobby_For_Session::Context() const {
    return lobby_.Context();
}

TLobby_For_Session::TLobby_For_Session(Tlobby_form1& lobby) : lobby_(lobby) {}
TLobby_For_Session::~TLobby_For_Session() = default;

// One object plays all seven parts: each *this converts to the interface wanted at its place, so
// whichever effect the dispatch uses ends up at the same lobby.
TDispatch_Effects TLobby_For_Session::Effects() {
    return {*this, *this, *this, *this, *this, *this, *this};
}

// --- The connection and the boxes ----------------------------------------------------------

void TLobby_For_Session::Send(const QString& line) {
    lobby_.Sending_socket(line);
}

void TLobby_For_Session::Log_Line(const QString& arrow, const QString& text) {
    lobby_.Log_Line(arrow, text);
}

void TLobby_For_Session::Pong(const QString& line) {
    lobby_.Session->Handle_Pong(line);
}

void TLobby_For_Session::Show_Message(const QString& kind, const QString& text) {
    Display_message_Tournament(kind, text, &lobby_);
}

void TLobby_For_Session::Show_Error(const QString& text) {
    platform::ShowMessageDialog(platform::DialogKind::Error, Context().ClientConfig.Designation, text, {},
                                &lobby_);
}

void TLobby_For_Session::Fatal_End(const QString& text, bool error) {
    lobby_.Fatal_End(text, error ? platform::DialogKind::Error : platform::DialogKind::Warning);
}

void TLobby_For_Session::Close_Loading() {
    // The window may not have been made yet, so the pointer is tested before its visibility; a
    // window that is not showing is left as it is.
    if (Form_Loading && Form_Loading->isVisible()) Form_Loading->close();
}

void TLobby_For_Session::Hide_Sign_Up() {
    if (sign_up && sign_up->isVisible()) sign_up->hide();
}

// --- Login -----------------------------------------------------------------------------------

void TLobby_For_Session::Login_Denied(const QString& line) {
    lobby_.Login_Denied(line);
}

bool TLobby_For_Session::Login_Accepted(const QStringList& words) {
    lobby_.Login_Accepted(words);
    // Read after the lobby has handled the words, so a user name changed there already counts. The
    // comparison is case-sensitive: "GUEST" gives false and any other spelling gives true.
    return Context().UserName != u"GUEST";
}

void TLobby_For_Session::Show_Login() {
    lobby_.login_menuClick();
}

// --- The account panel -----------------------------------------------------------------------

void TLobby_For_Session::Show_Balances(qint64 fun, qint64 credits, qint64 points) {
    struct Shown {
        const char* label;
        const char* key;
        const char* code;
        qint64 cents;
    };
    // Each row ties a label to its caption key, its money code and its amount in cents. Another
    // balance needs a row here and a label of that name in the lobby.
    const Shown shown[] = {{"lbPlayerBalanceFun", "SFreeMoney", "FUN", fun},
                           {"lbPlayerBalanceCrd", "sCredits", "CRD", credits},
                           {"lbPlayerBalancePts", "SPoints", "PTS", points}};
    if (auto* header = Lobby_Child<QLabel>(&lobby_, "lbPlayerBalanceHeader"))
        header->setText(lobby_.GetLangText(QStringLiteral("sPlayerBalanceHeader")));
    for (const Shown& s : shown) {
        // Money_Of can return null for a code; the amount is then shown without a sign after it.
        const TMoney* kind = Money_Of(QString::fromLatin1(s.code));
        if (auto* label = Lobby_Child<QLabel>(&lobby_, s.label)) {
            // A QLabel guesses by default whether its text is rich text. Fixing the format shows
            // the characters as they are, even if the text contains something like a tag.
            label->setTextFormat(Qt::PlainText);
            label->setText(lobby_.GetLangText(QString::fromLatin1(s.key)) + QStringLiteral(": ") +
                           Format_Cents(s.cents) + (kind ? QString(kind->sign) : QString()));
        }
    }
    if (auto* panel = Lobby_Child<QWidget>(&lobby_, "pnMoney0")) panel->setFixedWidth(402);
}

// An empty list stands for "no company": the record is cleared, the label emptied and the menu
// item hidden. Any other list replaces the whole record, which Company_Field then reads.
void TLobby_For_Session::Show_Company(const QStringList& fields) {
    const bool out = fields.isEmpty();
    if (out) {
        lobby_.CompanyMsg.Clear();
    } else {
        // value(i) gives an empty string past the end of the list, so all ten places are
        // overwritten. A record of four fields fills 0 to 3 and empties 4 to 9, leaving nothing of
        // an earlier company behind.
        for (int i = 0; i < 10; ++i) lobby_.CompanyMsg.Fields[i] = fields.value(i);
        // The name is converted in place, so the label below and later callers of Company_Field(3)
        // get the converted form and not the received one.
        lobby_.CompanyMsg.Fields[2] = Company_Name_Of(lobby_.CompanyMsg.Fields[2]);
    }
    if (auto* label = Lobby_Child<QLabel>(&lobby_, "LabelCompanyName")) {
        label->setTextFormat(Qt::PlainText);
        label->setText(out ? QString()
                           : lobby_.GetLangText(QStringLiteral("sLabelCompanyName")) + u' ' +
                                 lobby_.CompanyMsg.Fields[2]);
    }
    if (auto* item = Lobby_Child<QAction>(&lobby_, "mnuCompanyInfo")) item->setVisible(!out);
    // The answer to COMPANYINFO reaches an open company window.
    if (frmCompanyInfo && frmCompanyInfo->isVisible()) frmCompanyInfo->FormShow();
    lobby_.update();
}

// The members are not stored in the lobby: without a company window they are dropped, with a note
// in the log. Visibility is not tested, so a window that exists but is hidden is filled as well.
void TLobby_For_Session::Show_Company_Members(const QString& items) {
    if (!frmCompanyInfo) {
        Log_Note_Once("company members",
                      QStringLiteral("company members dropped: no company window"));
        return;
    }
    QList<QPair<QString, int>> members;
    for (const TCompany_Member& m : Company_Members(items)) members.append({m.text, m.color});
    frmCompanyInfo->Show_Members(members);
}

void TLobby_For_Session::Show_Stars(qint64 rating) {
    if (auto* gauge = Lobby_Child<QProgressBar>(&lobby_, "GaugeStars")) {
        // The range comes first because QProgressBar ignores a value outside its current range.
        gauge->setRange(0, 100);
        gauge->setValue(Stars_Progress(rating));
    }
}

// Membership_Name is set first, as both the menu ticks and the label are made from it. The call
// itself marks the player as a member, whatever the word says.
void TLobby_For_Session::Show_Membership(const QString& word) {
    Membership_Name = Membership_Name_Of(word);
    if (auto* menu = Lobby_Child<QMenu>(&lobby_, "mnuMembership")) {
        const QList<QAction*> items = menu->actions();
        // Only the items that exist and the names that are set.
        const qsizetype n = std::min({items.size(), Context().sMembershipNames.size(), qsizetype(5)});
        // With seven menu items and four names n is 4, and the items after the fourth keep their
        // state. An item is ticked when Membership_Name contains its name, so the two need not be
        // equal; items that do not match lose their tick.
        for (qsizetype i = 0; i < n; ++i) {
            items[i]->setCheckable(true);
            items[i]->setChecked(Membership_Name.contains(Context().sMembershipNames[i]));
        }
    }
    if (auto* image = Lobby_Child<QWidget>(&lobby_, "ImageMemberShip")) image->hide();
    lobby_.IsMember = true;
    if (auto* label = Lobby_Child<QLabel>(&lobby_, "LabelMembership")) {
        label->setToolTip(lobby_.GetLangText(QStringLiteral("sUpgradeMembershipHint")));
        label->setTextFormat(Qt::PlainText);
        label->setText(Membership_Name);
    }
    // The count and the image beside it follow the same rule: at zero both are hidden, at any
    // other number both are visible.
    if (auto* counter = Lobby_Child<QLabel>(&lobby_, "LabelNotifications")) {
        counter->setText(QString::number(lobby_.NotifCount));
        counter->setVisible(lobby_.NotifCount != 0);
    }
    if (auto* image = Lobby_Child<QWidget>(&lobby_, "ImageNotifications"))
        image->setVisible(lobby_.NotifCount != 0);
}

// The file name is recorded at once, while the picture itself follows only when the cache has it.
// Member_Avatar can therefore name a picture that is not on screen yet.
void TLobby_For_Session::Show_Avatar(const QString& file) {
    Member_Avatar = file;
    lobby_.Download_Avatar(file);
}

// The lobby passes the data on only if the equipment window exists. The menu item is made visible
// either way, so the window can be reached from then on.
void TLobby_For_Session::Show_Soldier(const QString& data) {
    lobby_.Show_Soldier(data);
    if (auto* item = Lobby_Child<QAction>(&lobby_, "mnuVorlakEquipment")) item->setVisible(true);
}

void TLobby_For_Session::Show_Equipment(const QString& line) {
    lobby_.Show_Equipment(line);
    if (auto* item = Lobby_Child<QAction>(&lobby_, "mnuVorlakEquipment")) item->setVisible(true);
}

// Two forms of the rank are kept apart: Rank_Name takes the plain one, while the label takes the
// one meant for display, which Shown_Rank later reads back from that label.
void TLobby_For_Session::Show_Rank(const QString& rank, const QString& shown) {
    Rank_Name = rank;
    if (auto* label = Lobby_Child<QLabel>(&lobby_, "LbRank")) label->setText(shown);
}

// An empty text means "leave the wording alone": label and tooltip keep what they had, while the
// gauge still moves. A maximum of 500 with progress 120 fills 120 of 500 steps; a maximum of 0
// makes a QProgressBar show its busy state instead of a share.
void TLobby_For_Session::Show_Rank_Points(const QString& text, int maximum, int progress) {
    auto* gauge = Lobby_Child<QProgressBar>(&lobby_, "GaugRank");
    if (!text.isEmpty())
        if (auto* label = Lobby_Child<QLabel>(&lobby_, "LbPoints")) label->setText(text);
    if (!gauge) return;
    if (!text.isEmpty()) gauge->setToolTip(text);
    gauge->setRange(0, maximum);
    gauge->setValue(progress);
}

void TLobby_For_Session::Show_Rank_Picture(const QString& name, int points) {
    lobby_.Rank_Picture(name, points);
}

// --- Records ---------------------------------------------------------------------------------

void TLobby_For_Session::Popup_Data(const QStringList& words) {
    // Only the first of the run.
    if (lobby_.Popup_Data_Received) return;
    // Set before the words are read, so a further record that came in during the reading would
    // already be turned away.
    lobby_.Popup_Data_Received = true;
    lobby_.Read_PopupData(words);
}

void TLobby_For_Session::Promo_Data(const QStringList& words) {
    lobby_.Read_PromoData(words);
}

void TLobby_For_Session::Add_Notification(const QString& title, const QString& text,
                                          const QString& date, const QString& key,
                                          const QString& link, const QString& kind) {
    lobby_.Add_Notification(title, text, date, key, link, false, QStringLiteral("S"), kind);
}

bool TLobby_For_Session::Member_Times(const QString& endWord, const QString& startWord) {
    return Set_Member_Times(endWord, startWord, Context().TimeZone_Bias);
}

// --- Lists -----------------------------------------------------------------------------------

void TLobby_For_Session::Tournament_Card(const QStringList& words) {
    lobby_.Tournament_Card(words);
}

void TLobby_For_Session::Lock_Groups_Line(const QStringList& words) {
    // The line comes in through the game dispatch, but the group locks belong to the session's
    // list side, so it is handed over there.
    lobby_.Session->Lists.Lock_Groups_Line(words);
}

bool TLobby_For_Session::Ring_View_Shown() {
    return lists::Ring_View_Shown(&lobby_);
}

void TLobby_For_Session::Players_Tab(const QStringList& words) {
    lobby_.Players_Tab(words);
}

void TLobby_For_Session::Rules_Tab(const QStringList& words) {
    lobby_.Rules_Tab(words);
}

void TLobby_For_Session::Waiting_Tab(const QStringList& words) {
    lobby_.Waiting_Tab(words);
}

void TLobby_For_Session::Add_MyTournament(const QStringList& words) {
    // Set before the tournament is added, so that Add_MyTournament already runs with the flag on.
    lobby_.Card_Refresh = true;
    lobby_.Add_MyTournament(words);
}

void TLobby_For_Session::Remove_MyTournament(const QString& id) {
    lobby_.Remove_MyTournament(id);
}

// --- Windows by slot -------------------------------------------------------------------------

int TLobby_For_Session::Max_Slot() {
    return lobby_.Max_Slot();
}

// Counts slots, not windows: an entry whose window has been destroyed still counts. Loops over
// slots need this number, while Tables_Open asks the lobby for its count of tables.
int TLobby_For_Session::Table_Slots() {
    return int(lobby_.ListTables.size());
}

// Routes are made on demand, up to the slot asked for. If tables_ is empty and slot 2 exists,
// routes 0, 1 and 2 are made and the last is returned. Each new route takes the current size as
// its slot, which keeps tables_[i] bound to slot i. The unique_ptr keeps a route at its address
// when the vector grows, so pointers handed out earlier stay valid.
TRouted_Table* TLobby_For_Session::Table_At(int slot) {
    if (!lobby_.TableExists(slot)) return nullptr;
    while (int(tables_.size()) <= slot)
        tables_.push_back(std::make_unique<TLobby_Table_Route>(lobby_, int(tables_.size())));
    return tables_[size_t(slot)].get();
}

int TLobby_For_Session::Table_Slot_Of(const QString& name) {
    return lobby_.Get_TableIndex(name);
}

int TLobby_For_Session::Tables_Open() {
    return lobby_.Get_TablesCount();
}

// Without a joinName neither Joining_TableName nor the new game's name is touched. With one, the
// global is set before the window is built and the game's own name after it, since the game exists
// only then. A null window ends in a null route, with Joining_TableName already changed.
TRouted_Table* TLobby_For_Session::Create_Table(int slot, const std::optional<QString>& joinName) {
    // The history is linked under the joined table's name.
    if (joinName) Joining_TableName = *joinName;
    TfrmTable* created = lobby_.Create_TableWindow(slot);
    if (!created) return nullptr;
    if (joinName) created->Game().Table_Name = *joinName;
    // The route is found by where the new window really sits in ListTables and not by the slot
    // asked for, so it fits even if the two differ.
    return Table_At(int(lobby_.ListTables.indexOf(created)));
}

void TLobby_For_Session::Release_Closed_Windows() {
    lobby_.Release_Closed_Windows();
}

// Works like Table_At on its own vector: a slot without a window gives null, and missing routes
// are added in order so that the index stays equal to the slot.
TRouted_Tournament* TLobby_For_Session::Tournament_At(int slot) {
    if (!lobby_.Get_TournamentByIndex(slot)) return nullptr;
    while (int(tournaments_.size()) <= slot)
        tournaments_.push_back(
            std::make_unique<TLobby_Tourn_Route>(lobby_, int(tournaments_.size())));
    return tournaments_[size_t(slot)].get();
}

int TLobby_For_Session::Tournament_Slot_Of(const QString& id) {
    return lobby_.Get_TournamentIndex(id);
}

int TLobby_For_Session::Tournaments_Open() {
    return lobby_.Get_TournamentsCount();
}

int TLobby_For_Session::First_Free_Tournament_Slot() {
    return lobby_.First_Free_TournamentSlot();
}

TRouted_Tournament* TLobby_For_Session::Create_Tournament(int slot) {
    TfrmTournament* created = lobby_.Create_TournamentWindow(slot);
    return Tournament_At(int(lobby_.ListTournaments.indexOf(created)));
}

bool TLobby_For_Session::Rejoin_On_Leave() {
    // The leading :: is needed: inside this class the bare name means this method, not the global
    // flag.
    return ::Rejoin_On_Leave;
}

// --- The lobby form's entries of the dispatch -------------------------------------------------

void Tlobby_form1::Traiter_List_Message(const QString& line) {
    Session->Dispatch.Traiter_List_Message(line);
}

void Tlobby_form1::Traiter_List_chat_Message(const QString& line) {
    Session->Dispatch.Traiter_List_chat_Message(line);
}

// Goes straight to the dispatch's Routing, which gets the whole line along with its words.
void Tlobby_form1::Message_GR(const QString& line) {
    Session->Dispatch.Routing.Message_GR(line, Line_Words(line));
}

// --- The lobby's own controls that the lines fill --------------------------------------------

void Tlobby_form1::Rank_Picture(const QString& name, int points) {
    QString file = name.trimmed();
    // A missing rank can come as an empty name, as blanks or as the word "null"; each ends as
    // no_rank.png, so a picture is requested in every case. A name such as " a.png " is requested
    // as "a.png".
    if (file.isEmpty() || file == u"null") file = QStringLiteral("no_rank.png");
    const QString path = QStringLiteral("/images/rank_img/");
    // Path, file and folder go unchanged to both Cache_File and Download_Image. They must stay the
    // same in both calls, or the equipment window would be pointed at another file than the one
    // fetched.
    const QString folder = QStringLiteral("tempAvatarImages");
    // The equipment window draws the file the cache resolved, once it is there.
    const QString local = TImage_Cache::Cache_File(path, file, folder);
    // The points do not depend on the picture, so they are set at once, even if the download fails
    // later.
    if (frmVorlakEquipment) frmVorlakEquipment->Rank_Points = points;
    Image_Cache().Download_Image(findChild<QLabel*>(QStringLiteral("ImgRank")), path, file, folder,
                                 [local](bool ok) {
                                     // The window is tested again because it may have come or gone
                                     // since the request. After a failed download its former image
                                     // stays. The path is captured by value, as this can run after
                                     // Rank_Picture has returned.
                                     if (ok && frmVorlakEquipment)
                                         frmVorlakEquipment->Rank_Image = local;
                                 });
}

void Tlobby_form1::Show_Soldier(const QString& data) {
    if (frmVorlakEquipment) frmVorlakEquipment->ShowSoldier(data);
}

void Tlobby_form1::Show_Equipment(const QString& line) {
    if (frmVorlakEquipment) frmVorlakEquipment->ShowEquipment(line);
}

// Avatars share the local folder tempAvatarImages with the rank pictures, though they are fetched
// from a different path.
void Tlobby_form1::Download_Avatar(const QString& file) {
    // The picture arrives in the account panel once it is in the cache.
    Image_Cache().Download_Image(findChild<QLabel*>(QStringLiteral("ImageAvatar")),
                                 QStringLiteral("/images/avatars/"), file,
                                 QStringLiteral("tempAvatarImages"));
}

// Marks each recorded lock first, then gives the same word to Set_AllTournamentsLock, so the
// records in Tourn_Locks and the tournaments are both told the same state.
void Tlobby_form1::Unlock_All_Tournaments() {
    const QString unlocked = QStringLiteral("Unlocked");
    for (int i = 0; i < Tourn_Locks.Count(); ++i) Tourn_Locks.Set_State(i, unlocked);
    Set_AllTournamentsLock(unlocked);
}
