#include "client/table/table_form.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>

#include "client/dialogs/game_options_form.h"
#include "client/dialogs/loading_form.h"
#include "client/dialogs/sign_up_form.h"
#include "client/services/lang_texts.h"
#include "client/services/lobby_link.h"
#include "client/services/lobby_messages.h"
#include "client/services/player_identity.h"
#include "client/services/logs_form.h"
#include <QSet>
#include "client/services/money.h"
#include "client/table/history_form.h"
#include "client/table/msg_table.h"
#include "client/table/notes_form.h"
#include "client/services/image_cache.h"
#include "client/table/table_canvas.h"
#include "client/table/table_lobby.h"
#include "client/table/table_tourn_link.h"
#include "platform/metafile.h"
#include "platform/paths.h"
#include "platform/window_messages.h"
#include "client/services/display_text.h"
#include "platform/window_place.h"
#include "platform/window_show.h"

namespace {

constexpr int kBottomPanelHeight = 160;  // the design's lower panel under the table area
// Panel_bottom's colours (its sheet below): the margins beside the 4:3 table and every label.
const QColor kPanelBack(0x1f, 0x24, 0x29);
const QColor kPanelText(0xe8, 0xe8, 0xe8);

QLabel* Seat_Label(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
    return l;
}


// Pictures by name from the program folder, as the picture loader hands them out.
QImage Program_Picture(const QString& name) {
    // The download cache hands out full paths inside the program folder.
    if (QDir::isAbsolutePath(name))
        return platform::IsInsideFolder(name, platform::ProgramFolder())
                   ? platform::Load_Picture_File(name)
                   : QImage();
    QString file = name;
    if (!file.contains(u'\\') && !file.contains(u'/')) file = QStringLiteral("images\\") + file;
    return platform::Load_Picture_File(platform::ResolvePath(file));
}

}  // namespace

TfrmTable::TfrmTable(QWidget* parent) : QWidget(parent, Qt::Window), Pictures(Program_Picture) {
    setObjectName(QStringLiteral("frmTable"));
    setAttribute(Qt::WA_QuitOnClose, false);
    // Labels on the dark table read light; a panel with its own text colour keeps it.
    QPalette light = palette();
    light.setColor(QPalette::WindowText, kPanelText);
    setPalette(light);
    FormCreate();
}

TfrmTable::~TfrmTable() {
    if (Question) delete Question.data();
}

void TfrmTable::FormCreate() {
    // Step 1: the module's layout constants.
    Rebuy_Requested = false;
    Skip_Resize = true;
    Design_Height = 600;
    Design_Width = 800;

    // Step 2: size limits, by the lobby's screen; the whole frame, title bar included, fits.
    QWidget* lobbyWindow = Table_Lobby() ? Table_Lobby()->Lobby_Widget() : nullptr;
    const QRect area = platform::Screen_Area(lobbyWindow);
    const QSize frame = lobbyWindow && lobbyWindow->isVisible()
                            ? lobbyWindow->frameGeometry().size() - lobbyWindow->size()
                            : QSize(0, 0);
    const QSize avail = area.isEmpty() ? QSize(1920, 1080) : area.size() - frame;
    if (avail.height() < Design_Height) {
        const int h = avail.height();
        const int w = Round_Half_Even(h * 800.0 / 600.0);
        setFixedSize(w, h);
    } else {
        setMinimumSize(Design_Width, Design_Height);
        setMaximumSize(avail);
        resize(Design_Width, Design_Height);
    }
    Current_Width = width();
    Current_Height = height();
    Height_Ratio = height() / double(Design_Height);
    Width_Ratio = width() / double(Design_Width);

    // Step 3: the stud shift comes from the table's own game name when its room arrives.
    Stud_Shift = 0;

    PanelMesa = new TTable_Canvas(this);
    Panel_bottom = new QWidget(this);
    Panel_bottom->setObjectName(QStringLiteral("Panel_bottom"));
    Panel_bottom->setAutoFillBackground(true);
    // The lobby's dark skin under the dark table.
    Panel_bottom->setStyleSheet(QStringLiteral(
        "#Panel_bottom { background: #1f2429; }"
        "#Panel_bottom QLabel, #Panel_bottom QCheckBox { color: #e8e8e8; }"
        "#Panel_bottom QCheckBox:disabled { color: #8a9199; }"
        "#Panel_bottom QPushButton { color: #f2f2f2; background: #3a434c; border: 1px solid #56616c;"
        " border-radius: 4px; padding: 2px 6px; }"
        "#Panel_bottom QPushButton:hover { background: #46515c; }"
        "#Panel_bottom QPushButton:pressed { background: #2c343b; }"
        "#Panel_bottom QPushButton:disabled { color: #8a9199; }"
        "#Panel_bottom QPushButton:flat { border: none; background: transparent; color: #9fd36b; }"
        "#Button7, #Button3, #Button9, #Button2, #Button4, #Button10 { font-weight: bold;"
        " background: #48751b; border-color: #6a9c34; }"
        "#Button7:hover, #Button3:hover, #Button9:hover, #Button2:hover, #Button4:hover,"
        " #Button10:hover { background: #3a5e16; }"
        "#Panel_bottom QTableView { background: #14181c; color: #e8e8e8; border: 1px solid #3a434c; }"
        "#Panel_bottom QLineEdit { background: #14181c; color: #f2f2f2; border: 1px solid #56616c;"
        " border-radius: 3px; padding: 1px 4px; }"));

    Label_round = new QLabel(PanelMesa);
    Label_round->setObjectName(QStringLiteral("Label_round"));
    Label_round->setTextFormat(Qt::PlainText);
    Label_round->resize(160, 18);
    Label_round->hide();
    lNextBreakValue0 = new QLabel(PanelMesa);
    lNextBreakValue0->setObjectName(QStringLiteral("lNextBreakValue0"));
    lNextBreakValue0->setTextFormat(Qt::PlainText);
    lNextBreakValue0->resize(160, 18);
    lNextBreakValue0->clear();
    Panel_tournament = new QWidget(PanelMesa);
    Panel_tournament->setObjectName(QStringLiteral("Panel_tournament"));
    Panel_tournament->resize(300, 80);
    Panel_tournament->hide();

    // Step 5: the buy-in panel on the form.
    Panel_buy = new QWidget(this);
    Panel_buy->setObjectName(QStringLiteral("Panel_buy"));
    Panel_buy->resize(256, 220);
    Panel_buy->move(Round_Half_Even(272 * Width_Ratio), 33);
    Panel_buy->hide();
    const TTable_Design& d = Table_Design();
    Pot_Offset = d.table_chips.topLeft() - d.table_cards.topLeft();

    Waiting_List_button = new QPushButton(Panel_bottom);
    Waiting_List_button->setObjectName(QStringLiteral("Waiting_List_button"));
    Waiting_List_button->hide();
    Create_Buy_Panel();

    // The lobby and leave commands: toolbar buttons and menu items.
    spSkinSpeedButton2 = new QPushButton(Panel_bottom);
    spSkinSpeedButton2->setObjectName(QStringLiteral("spSkinSpeedButton2"));
    spSkinSpeedButton2->setGeometry(8, 8, 120, 26);
    connect(spSkinSpeedButton2, &QPushButton::clicked, this, &TfrmTable::Lobby_buttonClick);
    Standup_button1 = new QPushButton(Panel_bottom);
    Standup_button1->setObjectName(QStringLiteral("Standup_button1"));
    Standup_button1->setGeometry(136, 8, 120, 26);
    connect(Standup_button1, &QPushButton::clicked, this, &TfrmTable::Standup_ButtonClick);
    Lobby_button = new QAction(this);
    Lobby_button->setObjectName(QStringLiteral("Lobby_button"));
    connect(Lobby_button, &QAction::triggered, this, &TfrmTable::Lobby_buttonClick);
    addAction(Lobby_button);
    Standup_button = new QAction(this);
    Standup_button->setObjectName(QStringLiteral("Standup_button"));
    connect(Standup_button, &QAction::triggered, this, &TfrmTable::Standup_ButtonClick);
    addAction(Standup_button);

    // Step 7: initial values.
    game_.Between_Hands = true;
    game_.Taken_Out = false;
    game_.My_Seat = 12;
    game_.Tourn_Index = -1;
    Pointer_Count = 0;
    game_.Turn_Time = 30;
    game_.Countdown_Seconds = 10;
    game_.Countdown_Phase = 1;
    game_.Countdown_On = false;
    game_.Show_Join = true;
    game_.State_Initial = true;
    Tourn_Assigned = false;
    Tournament = nullptr;
    game_.Side_Pots.clear();

    // Step 8.
    Create_players();
    Create_Player_Controls();
    Create_Social_Controls();

    // Step 9: the window icon.
    if (!Context().IconFile.isEmpty()) setWindowIcon(QIcon(Context().IconFile));

    // Step 11.
    game_.State_Cards_On = true;
    game_.Room_Known = false;

    // Step 12: captions.
    Set_Captions();

    // Step 13 and the first layout at the design size: the resize the platform raises while
    // the window is built is then skipped.
    PanelMesa->setGeometry(0, 0, width(), height() - kBottomPanelHeight);
    Panel_bottom->setGeometry(0, height() - kBottomPanelHeight, width(), kBottomPanelHeight);
    MovePosInTable();
}

void TfrmTable::Create_players() {
    // The seats themselves are the state's; the window keeps the controls the player uses and
    // the targets of the avatar downloads.
    for (int i = 0; i < kSeats; ++i) {
        auto* join = new QPushButton(PanelMesa);
        join->setObjectName(QStringLiteral("Join%1").arg(i));
        Join_Buttons[i] = join;
        auto* avatar = new QLabel(this);
        avatar->setObjectName(QStringLiteral("Avatar_Image%1").arg(i));
        avatar->setProperty("Tag", i);
        avatar->hide();
        Avatar_Images[i] = avatar;
        auto* rank = new QLabel(this);
        rank->setObjectName(QStringLiteral("Rank_Image%1").arg(i));
        rank->setProperty("Tag", i);
        rank->hide();
        Rank_Images[i] = rank;
    }
    Label_Watching = Seat_Label(PanelMesa, QStringLiteral("Label_Watching"));
    Label_Watching->setGeometry(8, 8, 160, 18);
    Label_rake = Seat_Label(PanelMesa, QStringLiteral("Label_rake"));
    Label_rake->setGeometry(8, 26, 160, 18);
    Label_Expire = Seat_Label(PanelMesa, QStringLiteral("Label_Expire"));
    Label_Expire->setGeometry(8, 44, 240, 18);
}

void TfrmTable::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FormResize();
}

void TfrmTable::FormResize() {
    if (Skip_Resize) {
        Skip_Resize = false;
        // The skipped resize is the one the window raises while it is built; a window the
        // platform showed at another size is still laid out.
        if (size() == QSize(Current_Width, Current_Height)) return;
    }
    // 4:3 by letterboxing: the table takes the largest 4:3 rectangle of the window, centred, so
    // the window never fights the window manager over its size.
    int h = height();
    int w = Round_Half_Even(h * 800.0 / 600.0);
    if (w > width()) {
        w = width();
        h = Round_Half_Even(w * 600.0 / 800.0);
    }
    Current_Height = h;
    Current_Width = w;
    Height_Ratio = h / double(Design_Height);
    Width_Ratio = w / double(Design_Width);
    const QPoint origin((width() - w) / 2, (height() - h) / 2);
    PanelMesa->setGeometry(QRect(origin, QSize(w, h - kBottomPanelHeight)));
    Panel_bottom->setGeometry(
        QRect(origin + QPoint(0, h - kBottomPanelHeight), QSize(w, kBottomPanelHeight)));
    Layout_Bottom_Panel();
    MovePosInTable();
    // A bar shown keeps to the table area's lower edge.
    if (PanelMsgTable && PanelMsgTable->isVisible())
        PanelMsgTable->setGeometry(
            Message_Bar_Rect(PanelMesa->geometry(), width(), PanelMsgTable->height()));
}

void TfrmTable::Layout_Bottom_Panel() {
    // Designed at 800 wide: the action side keeps to the right edge and the chat takes the
    // width between, at every size of the window.
    const int extra = std::max(0, Panel_bottom->width() - Design_Width);
    for (QObject* o : Panel_bottom->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) continue;
        QVariant design = w->property("Design_Rect");
        if (!design.isValid()) {
            design = w->geometry();
            w->setProperty("Design_Rect", design);
        }
        QRect r = design.toRect();
        if (w == cxGridChat || w == Edit_chat_new)
            r.setWidth(r.width() + extra);
        else if (r.x() >= 436 || w == Send_button)
            r.translate(extra, 0);
        w->setGeometry(r);
    }
}

void TfrmTable::MovePosInTable() {
    TTable_Design design = Table_Design();
    design.plate_width += Stud_Shift;  // the plates are widened on stud tables
    TLayout_Input in;
    in.panel = PanelMesa->size();
    in.Width_Ratio = Width_Ratio;
    in.Stud_Shift = Stud_Shift;
    in.Dealer_Seat = game_.Dealer_Seat;
    in.Label_round = Label_round->size();
    in.Panel_tournament = Panel_tournament->size();
    Layout = Compute_Table_Layout(design, in);

    Label_round->move(Layout.Label_round.x(), Label_round->y());
    lNextBreakValue0->move(Layout.lNextBreakValue0.x(), Label_round->y() + Label_round->height());
    Panel_buy->move(PanelMesa->pos() + Layout.Panel_buy);
    Panel_tournament->move(Layout.Panel_tournament);
    TTable_Points points;
    points.Table_Size = PanelMesa->size();
    points.Plate_Width = design.plate_width;
    for (int i = 0; i < kSeats; ++i) {
        points.Seat_Pos[size_t(i)] = Layout.Seat_Pos[size_t(i)];
        Join_Buttons[i]->setGeometry(Layout.joins[i]);
    }
    for (int i = 0; i <= kSeats; ++i) {
        points.Dealer_Pos[size_t(i)] = Layout.Dealer_Pos[size_t(i)];
        points.Bet_Pos[size_t(i)] = Layout.Bet_Pos[size_t(i)];
        points.Card_Pos[size_t(i)] = Layout.Card_Pos[size_t(i)];
        points.Card_Origin[size_t(i)] = Layout.Card_Origin[size_t(i)];
        points.Gauge_Pos[size_t(i)] = Layout.Gauge_Pos[size_t(i)];
        points.Turn_Frame_Pos[size_t(i)] = Layout.Turn_Frame_Pos[size_t(i)];
    }
    game_.Apply_Points(points);
    // Bets and the pot are painted from the state's cents at their new spots.
    PanelMesa->update();
}

namespace {

// Every line reads the names: they are copied only when they changed.
void Take_Text(QString& to, const QString& from) {
    if (to.constData() != from.constData() || to.size() != from.size()) to = from;
}

}  // namespace

void TfrmTable::Sync_Identity() {
    const TClient_Context& c = Context();
    Take_Text(game_.UserName, c.UserName);
    if (c.UserName == u"GUEST")
        game_.ScreenName.clear();
    else
        Take_Text(game_.ScreenName, c.ScreenName);
    if (c.Hand_Names.size() == game_.Hand_Names.size() && !game_.Hand_Names.isSharedWith(c.Hand_Names))
        game_.Hand_Names = c.Hand_Names;
    if (TTable_Lobby* lobby = Table_Lobby()) {
        Take_Text(game_.Word_user_table, lobby->Word_User_Table());
        Take_Text(game_.Word_user_enter, lobby->Word_User_Enter());
    }
}

namespace {

// Counts a line handler running on the window, so the controls it changes wait for the turn's
// end.
class TLine_Scope {
public:
    explicit TLine_Scope(int& depth) : depth(depth) { ++depth; }
    ~TLine_Scope() { --depth; }

private:
    int& depth;
};

}  // namespace

void TfrmTable::Update_Controls(unsigned what) {
    Pending_Updates |= what;
    if (In_Line == 0) {
        Apply_Updates();
        return;
    }
    if (Updates_Posted) return;
    Updates_Posted = true;
    // The drain applies them after its slice; a line handled elsewhere gets the next turn.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Updates_Posted = false;
            Apply_Updates();
        },
        Qt::QueuedConnection);
}

void TfrmTable::Apply_Updates() {
    const unsigned what = std::exchange(Pending_Updates, 0u);
    if (!what) return;
    ++Control_Updates;
    if (what & Update_Actions) Mirror_Actions();
    if (what & Update_Texts) Mirror_Texts();
    if (what & Update_Joins) Mirror_Join_Buttons();
    if (what & Update_Chat) Show_Chat_Rows();
    // Last: the picture shows the controls as they now are.
    if (what & Update_Picture) Last_Hand_Picture_Wanted();
}

bool TfrmTable::Message_gr(const QString& line) {
    const TLine_Scope scope(In_Line);
    Sync_Identity();
    ++Lines_Count;
    Last_Line = line;
    const int stud = Stud_Shift;
    const bool handled = game_.Message_gr(line);
    // The plates widen on a stud table: the stud shift follows this table's own game.
    Stud_Shift = game_.Game_Name.contains(QStringLiteral("7 Card Stud")) ? 30 : 0;
    if (Stud_Shift != stud) MovePosInTable();
    After_Line();
    return handled;
}

void TfrmTable::Message_trb(const QStringList& words) {
    const TLine_Scope scope(In_Line);
    ++Trb_Count;
    Last_Trb = words;
    game_.Message_trb(words);
    After_Line();
}

void TfrmTable::After_Line() {
    Sync_Timers();
    if (game_.Want_Show) {
        game_.Want_Show = false;
        game_.Shown_Once = true;
        // The show steps run now, in the lines' order; the window is mapped at the end of the
        // turn, so one closed within it is never mapped.
        if (!isVisible() && !shownOnce_) {
            shownOnce_ = true;
            FormShow();
        }
        hideLobbyOnShow_ = true;
        platform::Show_Soon(this);
    }
}

void TfrmTable::Refresh() {
    PanelMesa->Paint_Soon();
}

void TfrmTable::Texts_Changed() {
    Update_Controls(Update_Texts);
}

void TfrmTable::Mirror_Texts() {
    if (!game_.Caption.isEmpty()) setWindowTitle(Displayable_Text(game_.Caption));
    if (History_Form) History_Form->setWindowTitle(Displayable_Text(game_.History_Caption));
    Label_round->setText(game_.Label_round_Text);
    Label_round->setVisible(game_.Label_round_Visible);
    // The count alone read as a stray number: the label says what it counts.
    Label_Watching->setText(Lang_Text(QStringLiteral("SWatching")) + QStringLiteral(": ") +
                            QString::number(game_.Watching));
    Label_Watching->show();
    Label_rake->setText(game_.Label_rake_Text);
    Label_rake->setVisible(!game_.Label_rake_Text.isEmpty());
    Label_Expire->setText(game_.Label_Expire_Text);
    Label_Expire->setVisible(game_.Label_Expire_Visible && !game_.Label_Expire_Text.isEmpty());
}

void TfrmTable::Message_Log(const QString& line) {
    if (frmLogs) frmLogs->Add_Line(line);
}

void TfrmTable::Show_Message_Bar(const QString& kind, const QString& text, int seconds) {
    Display_MsgTable(kind, text, false, seconds);
}

void TfrmTable::Show_Countdown_Bar(const QString& kind, const QString& text, int seconds) {
    Display_MsgTable(kind, text, true, seconds);
}

void TfrmTable::Hide_Message_Bar() {
    if (Panel_tournament->isVisible()) Hide_MsgTable();
}

void TfrmTable::Hide_Prompt_Bar() {
    if (PanelMsgTable->isVisible()) Hide_MsgTable();
}

void TfrmTable::Load_Avatar(int seat, const QString& avatar, const QString& rank) {
    if (seat < 0 || seat >= kSeats) return;
    QPointer<TfrmTable> self(this);
    const QString avatarPath = QStringLiteral("/images/avatars/");
    const QString rankPath = QStringLiteral("/images/rank_img/");
    const QString folder = QStringLiteral("tempAvatarImages");
    const QString avatarFile = TImage_Cache::Cache_File(avatarPath, avatar, folder);
    if (avatar.isEmpty() || avatarFile.isEmpty()) return;
    Image_Cache().Download_Image(Avatar_Images[seat], avatarPath, avatar, folder,
                                 [self, seat, avatarFile](bool ok) {
                                     if (!self || !ok) return;
                                     self->Game().Player(seat).Avatar_File = avatarFile;
                                     self->PanelMesa->update();
                                 });
    // "null" stands for the plain rank picture.
    if (rank.isEmpty() || rank == u"null") {
        game_.Player(seat).Rank_File = QStringLiteral("images\\no_rank.png");
        return;
    }
    const QString rankFile = TImage_Cache::Cache_File(rankPath, rank, folder);
    if (rankFile.isEmpty()) return;
    Image_Cache().Download_Image(Rank_Images[seat], rankPath, rank, folder,
                                 [self, seat, rankFile](bool ok) {
                                     if (!self || !ok) return;
                                     self->Game().Player(seat).Rank_File = rankFile;
                                     self->PanelMesa->update();
                                 });
}

TTable_Tourn_Link* TfrmTable::Tourn_Link() const {
    return dynamic_cast<TTable_Tourn_Link*>(Tournament.data());
}

std::optional<TTourn_Info> TfrmTable::Tournament_Info() {
    if (game_.Tourn_Index < 0 || !Table_Lobby()) return std::nullopt;
    const TTable_Tourn_Link* t = Table_Lobby()->Tourn_Link_At(game_.Tourn_Index);
    if (!t) return std::nullopt;
    TTourn_Info info;
    info.Registered = game_.Tourn_Registered;
    info.Buyin = t->Link_Buyin();
    info.Fee = t->Link_Fee();
    info.Blind_Small = t->Link_Blind_Small();
    info.Blind_Big = t->Link_Blind_Big();
    info.Stakes = t->Link_Stakes();
    return info;
}

void TfrmTable::Stand_In(const QString& what, const QStringList& words) {
    ++Stand_In_Count;
    // Into the log, once per kind: a flood of such lines must not become a flood of output.
    static QSet<QString> noted;
    if (noted.contains(what) || noted.size() > 64) return;
    noted.insert(what);
    Log_Note(QStringLiteral("table ") + game_.Table_Index + u' ' + what +
             QStringLiteral(" not built yet: ") + words.join(u' ').left(120));
}

quint64 TfrmTable::Tick_Count() {
    return quint64(QDateTime::currentMSecsSinceEpoch());
}

void TfrmTable::Request_Buyin() {
    ++Buyin_Requests;
    TTable_Lobby* lobby = Table_Lobby();
    if (!lobby || lobby->Pending_Buyin_Table() != game_.Table_Index.toInt()) return;
    Send(QStringLiteral("CLIENT ") + game_.Table_Index + QStringLiteral(" canbuy"));
    Send(QStringLiteral("UPBAL ALL"));
    BuyinTarget = TBuyinTarget::Table(game_.Table_Index.toInt());
    Buyin_Pending = true;
    lobby->Set_Pending_Buyin_Table(-1);
}

void TfrmTable::GR_state_end() {
    const TLine_Scope scope(In_Line);
    game_.GR_state_end();
    After_Line();
}

void TfrmTable::Lobby_buttonClick() {
    if (TTable_Lobby* lobby = Table_Lobby())
        platform::PostMessage(lobby->Lobby_Widget(), WM_SHOW_LOBBY, 1, 0);
}

void TfrmTable::Standup_ButtonClick() {
    Send(QStringLiteral("UPBAL ALL"));
    close();
}

void TfrmTable::Message_accepted() {
    if (game_.Tourn_Index >= 0)
        Send(QStringLiteral("TOURNJOIN ") + QString::number(game_.Tourn_Index) + u' ' +
             game_.Tourn_Id);
    Send(QStringLiteral("JOIN ") + game_.Table_Index + QStringLiteral(" poker ") +
         game_.Table_Name);
}

void TfrmTable::Send(const QString& line) {
    TLobbyLink* link = Lobby_Link();
    // A line sent while the connection is lost would wait and reach the next session.
    if (!link || link->Link_Connection_Lost()) {
        Log_Note(QStringLiteral("table ") + game_.Table_Index +
                 QStringLiteral(": not sent, no connection: ") + line);
        return;
    }
    link->Sending_socket(line);
}

void TfrmTable::Apply_Seat_Shape() {
    // Steps 9, 10 and 15 of the show: which seats keep their join buttons.
    if (Is_Stud_Game(game_.Game_Name)) game_.Max_Players = 8;
    for (int i = 0; i < kSeats; ++i) {
        const bool empty = game_.Player(i).Name.isEmpty();
        game_.Player(i).Join_Visible = i < game_.Max_Players && empty;
    }
    First_Seat = 0;
    switch (game_.Max_Players) {
        case 8:
            Last_Seat = 7;
            break;
        case 6:
            Last_Seat = 5;
            break;
        case 2:
            Last_Seat = 1;
            break;
        default:
            Last_Seat = 9;
            break;
    }
    for (int i = 0; i < kSeats; ++i)
        if (i >= game_.Max_Players) game_.Player(i).Join_Visible = false;
    if (game_.My_Seat < 12)
        for (int i = 0; i < kSeats; ++i) game_.Player(i).Join_Visible = false;
    Sync_Join_Buttons();
}

void TfrmTable::FormShow() {
    ++Show_Count;
    // Step 2.
    if (game_.Option_Boxes.Wait_BB)
        Send(QStringLiteral("CLIENT ") + game_.Table_Index + QStringLiteral(" wait_BB 1"));
    // Step 3.
    if (Form_Loading && Form_Loading->isVisible()) Form_Loading->close();
    // Step 7: beside the lobby, on the lobby's screen and inside it.
    if (TTable_Lobby* link = Table_Lobby()) {
        QWidget* lobbyWindow = link->Lobby_Widget();
        const QRect lobby = lobbyWindow->frameGeometry();
        const QRect area = platform::Screen_Area(lobbyWindow);
        int top = lobby.top() - 25;
        if (top < area.top()) top = lobby.top() + 25;
        int left = lobby.left() + 25;
        if (lobby.left() + lobby.width() + 25 > area.left() + area.width()) left = lobby.left() - 25;
        platform::Place_Window(this, QPoint(left, top), lobbyWindow);
    }
    // Step 8.
    Tourn_Result_Shown = false;
    // Steps 9 to 11.
    Panel_buy->hide();
    Show_Waiting(false);
    Apply_Seat_Shape();
    const QString user = Lobby_Link() ? Lobby_Link()->Link_UserName() : QStringLiteral("GUEST");
    Waiting_List_button->setVisible(game_.Max_Players == game_.Seated_Count &&
                                    game_.My_Seat == 12 && user != u"GUEST" &&
                                    game_.Tourn_Index < 0);
    // Step 13: tournament tables.
    if (game_.Table_Mode == u"Tournament" || game_.Tourn_Index >= 0) {
        // A Sit&Go's table comes forward too: its first hand is dealt within seconds.
        if (game_.Tourn_Type != u"GS") {
            for (int i = 0; i < kSeats; ++i) game_.Player(i).Join_Visible = false;
            Sync_Join_Buttons();
        }
        platform::Bring_To_Front_Soon(this);
        if (game_.Tourn_Index >= 0 && Table_Lobby()) {
            if (TTable_Tourn_Link* t = Table_Lobby()->Tourn_Link_At(game_.Tourn_Index)) {
                game_.Tourn_Fee = t->Link_Fee();
                game_.Tourn_Buyin = t->Link_Buyin();
                Tourn_Total = t->Link_Total();
                Prize_List = t->Link_Prize_List();  // a copy: the tournament may go first
            }
        }
    }
    // Step 13: "Take Out" belongs to a registered tournament player only.
    game_.Option_Boxes.Auto_Fold_Visible =
        (game_.Table_Mode == u"Tournament" || game_.Tourn_Index >= 0) && game_.Tourn_Registered;
    // Step 14: the auto-ante box names the blinds where there are some, unchecked; the pot at
    // its current amount.
    chkAutoAnte->setText(Auto_Ante_Caption());
    game_.Set_Option_Box(&TOption_Boxes::Auto_Ante, false);
    game_.Taken_Out = false;
    game_.Set_Option_Box(&TOption_Boxes::Auto_Fold, false);
    PanelMesa->update();
    // Step 17.
    Panel_tournament->raise();
    spSkinSpeedButton3->setVisible(game_.Table_Mode == u"Tournament" || game_.Tourn_Index >= 0);
    Social_Show();
}

bool TfrmTable::May_Close_Without_Question(QString* question) const {
    if (game_.My_Seat == 12 || Reconnect_Close) return true;
    const bool sitAndGo = game_.Tourn_Type == u"GS";
    bool started = false;
    if (sitAndGo && Table_Lobby())
        if (const TTable_Tourn_Link* t = Table_Lobby()->Tourn_Link_Of(game_.Tourn_Id))
            started = t->Link_Started();
    if (!sitAndGo && Closing) return true;
    // Once a Sit&Go has started there is nothing to unregister from: ask the plain question.
    if (sitAndGo && !started)
        *question = Lang_Text(QStringLiteral("SYouAreCurrentlyRegisteredAtTheTo")) +
                    QStringLiteral("\r\n") + Lang_Text(QStringLiteral("SDoYouWantToUnregister"));
    else
        *question = Lang_Text(QStringLiteral("SDoYouReallyWantToLeaveTheTable"));
    return false;
}

void TfrmTable::closeEvent(QCloseEvent* e) {
    if (leaving_) {
        e->accept();
        Drop_Pending_Show();
        return;
    }
    // Step 1.
    if (Table_Lobby()) Store_Notes_Forms();
    QString question;
    if (May_Close_Without_Question(&question)) {
        Leave_Table();
        e->accept();
        Drop_Pending_Show();
        return;
    }
    e->ignore();
    if (Question) return;  // already asking
    Question = new TfrmMsgTable(TfrmMsgTable::Kind::YesNo, question, this);
    Question->setWindowFlag(Qt::Window);
    connect(Question, &TfrmMsgTable::Answered, this, [this](bool yes) {
        if (!yes) return;  // the close is cancelled; nothing changes
        Leave_Table();
        leaving_ = true;
        close();
        leaving_ = false;
    });
    Question->show();
}

void TfrmTable::Leave_Table() {
    Social_Close();
    // Step 3.
    if (TTable_Lobby* lobby = Table_Lobby()) lobby->Remove_Room(game_.Table_Name);
    game_.Table_Name.clear();
    // Step 4.
    if (TTable_Lobby* lobby = Table_Lobby()) lobby->Clear_Rejoin_On_Leave();
    game_.State_Initial = true;
    game_.Shown_Once = false;
    game_.Room_Known = false;
    game_.State_Cards_On = true;
    Tourn_Assigned = false;
    // Step 5.
    if (TTable_Lobby* lobby = Table_Lobby())
        platform::PostMessage(lobby->Lobby_Widget(), WM_SHOW_LOBBY, 0, 0);
    if (game_options && game_options->isVisible()) game_options->hide();
    if (sign_up && sign_up->isVisible()) sign_up->hide();
    // Step 6.
    game_.My_Seat = 12;
    // Send drops it while the game connection is down: it would reach the next session.
    Send(QStringLiteral("CLIENT ") + game_.Table_Index + QStringLiteral(" leave"));
    game_.Table_Mode.clear();
    game_.Show_Join = true;
    game_.Watching = 0;
    for (TPlayer& p : game_.Players) p.On_Turn = false;
    // Step 7.
    if (TTable_Lobby* lobby = Table_Lobby()) lobby->Table_Closed(this);
    // Step 8.
    Leave_Tournament();
    // Step 9.
    Panel_tournament->setAutoFillBackground(true);
}

void TfrmTable::Leave_Tournament() {
    TTable_Lobby* lobby = Table_Lobby();
    if (game_.Tourn_Id.isEmpty() || !lobby) return;
    TTable_Tourn_Link* t = lobby->Tourn_Link_Of(game_.Tourn_Id);
    if (!t) return;
    const QString id = game_.Tourn_Id;
    game_.Tourn_Id.clear();
    t->Link_Stop_Result_Timer();
    const bool started = t->Link_Started();
    const bool moved = t->Link_Moved();
    QWidget* window = t->Link_Window();
    int others = 0;
    for (TfrmTable* w : lobby->Table_Windows())
        if (w != this && w->Game().Tourn_Index == game_.Tourn_Index &&
            platform::Shown_Or_Soon(w) && !lobby->Table_Is_Closing(w))
            ++others;
    const QString slot = QString::number(game_.Tourn_Index);
    const bool sitAndGo = game_.Tourn_Type == u"GS";
    const bool shown = platform::Shown_Or_Soon(window);
    if (sitAndGo) {
        if (!started && game_.Tourn_Registered) {
            game_.Tourn_Registered = false;
            Send(QStringLiteral("TOURN ") + slot + QStringLiteral(" deregister"));
            lobby->Remove_My_Tournament(id);
        }
        Send(QStringLiteral("TOURN ") + slot + QStringLiteral(" leave"));
        t->Link_Table_Left(true, false);
    } else if (moved || others > 0 || shown) {
        if (shown && others == 0) window->activateWindow();
    } else {
        Send(QStringLiteral("TOURN ") + slot + QStringLiteral(" leave"));
        t->Link_Table_Left(false, true);
    }
    if (!sitAndGo) game_.Tourn_Index = -1;
}

bool TfrmTable::event(QEvent* e) {
    // A flood of lines changes the grid and the controls at every slice of the drain: the
    // window paints what changed once a frame at most.
    if (e->type() == QEvent::UpdateRequest) {
        constexpr qint64 frameMs = 20;
        const qint64 since = Painted.isValid() ? Painted.elapsed() : frameMs;
        if (since < frameMs) {
            if (!Paint_Frame) {
                Paint_Frame = new QTimer(this);
                Paint_Frame->setSingleShot(true);
                connect(Paint_Frame, &QTimer::timeout, this, [this] {
                    QEvent paint(QEvent::UpdateRequest);
                    QCoreApplication::sendEvent(this, &paint);
                });
            }
            if (!Paint_Frame->isActive()) Paint_Frame->start(int(frameMs - since));
            return true;
        }
        Painted.start();
        return QWidget::event(e);
    }
    // The table keeps 4:3: the rest of the window is the bottom panel's colour.
    if (e->type() == QEvent::Paint) {
        QPainter(this).fillRect(rect(), kPanelBack);
        return true;
    }
    if (platform::WindowMessage::Is(e)) {
        const auto* m = static_cast<platform::WindowMessage*>(e);
        if (m->msg() == WM_ENABLE) return true;
        if (m->msg() == WM_ENABLE_WINDOW) {
            setEnabled(true);
            return true;
        }
    }
    return QWidget::event(e);
}

void TfrmTable::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only a hidden-to-visible change runs the show steps, not a restore from minimised.
    if (e->spontaneous()) return;
    if (hideLobbyOnShow_) {
        hideLobbyOnShow_ = false;
        if (TTable_Lobby* lobby = Table_Lobby())
            platform::PostMessage(lobby->Lobby_Widget(), WM_HIDE_LOBBY, 0, 0);
    }
    if (shownOnce_) return;
    shownOnce_ = true;
    FormShow();
}

void TfrmTable::Drop_Pending_Show() {
    // Closed before it was mapped: it never shows, and a later show runs the show steps again.
    if (!platform::Cancel_Show(this)) return;
    hideLobbyOnShow_ = false;
    shownOnce_ = false;
}

void TfrmTable::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!e->spontaneous()) shownOnce_ = false;
}

void TfrmTable::Sync_Join_Buttons() {
    Update_Controls(Update_Joins);
}

void TfrmTable::Mirror_Join_Buttons() {
    for (int i = 0; i < kSeats; ++i) Join_Buttons[i]->setVisible(game_.Player(i).Join_Visible);
}

void TfrmTable::Message_grb(const QStringList& words) {
    const TLine_Scope scope(In_Line);
    Sync_Identity();
    game_.Message_grb(words);
    Sync_Join_Buttons();
    After_Line();
}

void TfrmTable::message_GBO(const QStringList& words) {
    const TLine_Scope scope(In_Line);
    game_.message_GBO(words);
}

void TfrmTable::Show_Connection_Quality(int delaySeconds, const QString& text) {
    auto* good = findChild<QWidget*>(QStringLiteral("Image_good_connection"));
    auto* medium = findChild<QWidget*>(QStringLiteral("Image_medium_connection"));
    if (delaySeconds >= 2 && good) good->hide();
    if (delaySeconds > 5 && medium) medium->hide();
    if (auto* label = findChild<QLabel*>(QStringLiteral("Label_Quality_connection")))
        label->setText(text);
}
