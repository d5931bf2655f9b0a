#include "client/lobby/lobby_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QTextStream>
#include <QThread>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <cstring>
#include <utility>

#include "client/dialogs/game_options_form.h"
#include "client/lobby/browser_mouse_hook.h"
#include "client/lobby/list_models.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/lobby/message_bye_form.h"
#include "client/lobby/reconnect_dialog.h"
#include "client/lobby/window_registry.h"
#include "client/services/config.h"
#include "client/services/display_text.h"
#include "client/services/game_options_record.h"
#include "client/services/local_files.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/services/money.h"
#include "client/services/picture_loader.h"
#include "client/services/shared_routines.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "common/fields.h"
#include "platform/application.h"
#include "platform/file_version.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/window_messages.h"

Tlobby_form1* lobby_form1 = nullptr;

QString Password;
bool Balancer_Phase = true;
bool List_Never_Connected = true;
bool Connection_Lost = true;
bool Reconnect_List = true;
bool Reconnect_Game = true;
bool App_Closing = false;
QString List_Request = QStringLiteral("LIST POKER 0 0");
QString Ping_State = QStringLiteral("PONG");
QString Ping_Echo;
QStringList List_Queue;
std::unique_ptr<QStringList> Game_Queue;
std::unique_ptr<QStringList> Chat_Queue;
qint64 Chip_Values[14] = {};
qint64 TimeZone_Bias = 0;
QString AppPath;

namespace {

// Game lines received before the balancer named the list server; they move into the game
// queue when it is created instead of being lost.
QStringList Early_Game_Lines;
// The balancer's "C" line has named the game server.
bool Game_Address_Known = false;
// The balancer named the list server; its session ends with the next disconnect report.
bool Balancer_Handover = false;

constexpr int kMinWidth = 926;
// The lobby's size at creation, its design size: never below its minimum.
constexpr int kStartHeight = 600;

// Splits received text at "\n" only; the text holds complete lines. Returns the characters
// appended.
// Room for n more lines, growing by doubling: a queue fed by many reads is copied a few times
// in all, not at every read.
void Make_Room(QStringList& queue, qsizetype n) {
    const qsizetype need = queue.size() + n;
    if (need > queue.capacity()) queue.reserve(std::max(need, 2 * queue.capacity()));
}

qint64 Append_Lines(QStringList& queue, const QString& text) {
    Make_Room(queue, text.count(u'\n') + 1);
    qint64 chars = 0;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype end = text.indexOf(u'\n', from);
        if (end < 0) end = text.size();
        if (end > from) {
            queue.append(text.mid(from, end - from));
            chars += end - from;
        }
        from = end + 1;
    }
    return chars;
}

// Text received but not yet handled, in characters, per connection; a game line counts until
// the chat pass has had it too.
qint64 List_Pending = 0;
qint64 Game_Pending = 0;

// Received text moves from a connection into its queue in pieces of about this many bytes,
// and only while less than this waits in the queue. The rest waits in the connection, whose
// full window holds the server back: a flood of valid lines costs bounded memory and never
// makes the client cut its own connection.
constexpr qsizetype kTakeBytes = 256 * 1024;

// The keep-alive words as the connections see them, before decoding.
bool Word_Is(const char* line, qsizetype len, const char* word) {
    if (len < 4 || std::memcmp(line, word, 4) != 0) return false;
    return len == 4 || line[4] == ' ' || line[4] == '\r';
}
bool List_Keep_Alive(const char* line, qsizetype len) {
    return len >= 4 && std::memcmp(line, "PING", 4) == 0;
}
bool Game_Keep_Alive(const char* line, qsizetype len) {
    return Word_Is(line, len, "PING") || Word_Is(line, len, "PONG");
}

void Handled(qint64& pending, const QString& line) {
    pending = std::max<qint64>(0, pending - line.size());
}

// Game lines wait to be handled: queued, early (before the queues exist), or still in the
// connection.
bool Game_Lines_Wait(TmidClient& game) {
    const bool queued = Game_Queue ? !Game_Queue->isEmpty() : !Early_Game_Lines.isEmpty();
    return queued || game.Received_Bytes() > 0;
}

// A drain hands the event loop back after this long or this many lines and goes on in a
// queued call, so the other connection, the timers and a stop signal keep their turn.
constexpr qint64 kDrainSliceNs = 4'000'000;
constexpr int kDrainSliceLines = 1000;

// A keep-alive line (a PING to answer, the PONG of our own PING) with more lines than one
// slice ahead of it in its queue is handled as it arrives: the other side measures the
// connection, and a backlog of table or list lines must not make it look dead. With a shorter
// queue it keeps its place, so it still follows the lines sent before it.
constexpr qsizetype kKeepAliveBacklog = kDrainSliceLines;

bool Is_Keep_Alive(const QString& line, bool list) {
    if (list) return line.startsWith(QLatin1StringView("PING"));
    const QStringView w0 = QStringView(line).left(line.indexOf(u' '));
    return w0 == u"PING" || w0 == u"PONG";
}

// Takes the keep-alive lines that arrived behind a backlog out of queue[from..]; returns them.
QStringList Take_Overtaking(QStringList& queue, qsizetype from, bool list, qint64& chars) {
    QStringList taken;
    for (qsizetype i = std::max(from, kKeepAliveBacklog); i < queue.size();) {
        if (Is_Keep_Alive(queue[i], list)) {
            chars -= queue[i].size();
            taken << queue.takeAt(i);
        } else {
            ++i;
        }
    }
    return taken;
}

// A drain whose queue has not been empty for this long lets the keep-alive lines in it go
// first: a backlog of slow lines (table windows opening) is not measured in lines.
// Such a drain also takes bigger pieces, so a keep-alive line just behind the piece it is
// working on comes into its queue; and it looks through the queue at most this often.
constexpr qint64 kKeepAliveWaitMs = 500;
constexpr qsizetype kBusyTakeBytes = 4 * 1024 * 1024;
constexpr qint64 kKeepAliveScanMs = 100;
struct TBusy {
    qint64 Since = -1;
    qint64 Scanned = -1;
    bool Long() const { return Since >= 0 && Tlobby_form1::Tick_Count() - Since >= kKeepAliveWaitMs; }
};
TBusy List_Busy, Game_Busy;

QStringList Take_Waiting(QStringList& queue, bool list, TBusy& busy, qint64* chars) {
    QStringList taken;
    const qint64 now = Tlobby_form1::Tick_Count();
    if (queue.isEmpty()) {
        busy.Since = -1;
        return taken;
    }
    if (busy.Since < 0) busy.Since = now;
    if (!busy.Long() || now - busy.Scanned < kKeepAliveScanMs) return taken;
    busy.Scanned = now;
    for (qsizetype i = 0; i < queue.size();) {
        if (Is_Keep_Alive(queue[i], list)) {
            if (chars) *chars = std::max<qint64>(0, *chars - queue[i].size());
            taken << queue.takeAt(i);
        } else {
            ++i;
        }
    }
    return taken;
}

}  // namespace

Tlobby_form1::Tlobby_form1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lobby_form1"));
    setAttribute(Qt::WA_QuitOnClose, false);
    Create_Service_Menus();
    Create_MyLists();
    Set_Lobby_Link(this);
    Set_Tourn_Lobby(this);
    Set_Table_Lobby(this);
    Set_Dialogs_Lobby(this);
}

Tlobby_form1::~Tlobby_form1() {
    ::Table_Turn_Waits = nullptr;
    FormDestroy();
}

QString Tlobby_form1::Link_UserName() const {
    return UserName;
}

bool Tlobby_form1::Link_Connection_Lost() const {
    // Text sent while the game connection is down would wait for the next session.
    // A session whose connect report has not opened it ("PROTOCOL 4") is not up either.
    return Connection_Lost || !ClientGame || !ClientGame->GetConnected() || !Game_Protocol_Sent;
}

const TGameOptions& Tlobby_form1::Link_Options() const {
    return GameOptions;
}

void Tlobby_form1::Log_Line(const QString& arrow, const QString& line) {
    if (!frmLogs) return;
    frmLogs->Add_Line(Log_Stamp_Now() + arrow + line);
}

void Tlobby_form1::FormCreate() {
    // 1. Lists and initial values.
    UserName = QStringLiteral("GUEST");
    Balancer_Phase = true;
    List_Never_Connected = true;
    Connection_Lost = true;
    Reconnect_List = Reconnect_Game = true;
    List_Request = QStringLiteral("LIST POKER 0 0");
    Ping_State = QStringLiteral("PONG");
    Design_Width = kMinWidth;
    Design_Height = kStartHeight;

    ::Table_Turn_Waits = [this] { return Table_Turn_Waits(); };

    // 2. No context menu over embedded browsers.
    Mouse_Hook = new Browser_Mouse_Hook(this);
    qApp->installEventFilter(Mouse_Hook);
    Guard_Display();

    // 3. Size. The window is shown once the start is known to go on (below), so a start that
    // ends at once (no settings, update hand-over) never flashes it.
    setMinimumWidth(kMinWidth);
    resize(kMinWidth, kStartHeight);
    QDir().mkpath(platform::ProgramFolder());
    Create_Lobby_Layout();
    Connect_Lobby_Commands();
    Connect_Web_Commands();
    // (1.) The guest's quick-help flag.
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("chkDontShowMeAgainQuickHelp")))
        box->setChecked(Read_QuickHelp_Hidden(QStringLiteral("GUEST")));

    // 4. The two connections, switched to line mode before their first connect.
    ClientLobby = std::make_unique<TmidClient>(this, 0);
    ClientGame = std::make_unique<TmidClient>(this, 1);
    ClientLobby->SetLineMode(true);
    ClientGame->SetLineMode(true);
    ClientLobby->SetUrgent(List_Keep_Alive);
    ClientGame->SetUrgent(Game_Keep_Alive);
    Create_Lobby_Timers();

    // 6. Settings, the TLS roots and the colours they name.
    Init_Client();
    for (const QString& note : Install_Trusted_Roots()) Log_Start_Note(note);
    Apply_Skin_Colors();

    // 7. The free version lists only play-money tables and has no account or banking menu;
    // the lists and menus exist before the settings.
    if (JvData) JvData->Free_Version = Free_Version;
    if (ViewGamesRows) ViewGamesRows->Refilter();
    if (Free_Version)
        for (const char* name : {"myaccount1", "banking1"})
            if (auto* menu = findChild<QMenu*>(QLatin1StringView(name)))
                menu->menuAction()->setVisible(false);
    // Nor credits or points: their filters (and the rule between them) could match no row.
    if (auto* money = findChild<QListWidget*>(QStringLiteral("sbMoney")); money && Free_Version)
        for (int row : {0, 2, 3}) {
            if (row != 2) money->item(row)->setCheckState(Qt::Unchecked);
            money->setRowHidden(row, true);
        }

    // 8. Update hand-over.
    AppPath = platform::ProgramFolder();
    Verify_Updated();

    // 9. List server address: files\ipdev.txt wins over the settings.
    QString host = GameAddress;
    QString port = GamePort;
    QFile ipdev(platform::ResolvePath(QStringLiteral("files\\ipdev.txt")));
    if (ipdev.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList items = QString::fromUtf8(ipdev.readLine()).trimmed().split(u',');
        if (items.size() >= 2 && !items[0].trimmed().isEmpty()) {
            host = items[0].trimmed();
            port = items[1].trimmed();
        }
    }

    // 10. The picture cache.
    PictureLoader = new TPictureLoader(SkinFile, false);

    // 11. Icon.
    IconFile = QStringLiteral("images\\favicon.ico");
    const QString icon = platform::ResolvePath(IconFile);
    if (QFile::exists(icon)) {
        qApp->setWindowIcon(QIcon(icon));
        setWindowIcon(QIcon(icon));
    }

    // 12. First connect of the list connection, unless the start is already ending.
    ClientLobby->SetHost(host);
    bool portOk = false;
    const int portNumber = port.toInt(&portOk);
    portOk = portOk && portNumber >= 1 && portNumber <= 65535;
    ClientLobby->SetPort(portNumber);
    Balancer_Phase = true;
    List_Queue.clear();
    if (!platform::TerminateRequested()) {
        show();
        if (!portOk) {
            Fatal_End(GetLangText(QStringLiteral("SWeAreSorryOurServersAreDownForUp")));
        } else {
            ClientLobby->Connect(true);
        }
    }

    // 13. Chip denominations in cents, used from the largest down.
    const qint64 chips[14] = {1,    5,     10,    25,     50,     100,     500,
                              2500, 10000, 50000, 100000, 500000, 2500000, 10000000};
    std::copy(std::begin(chips), std::end(chips), Chip_Values);

    // 14.
    Set_Form_Language(this);

    // 15. Client identity file.
    Ensure_Identity_File();

    // 16. Version and caption.
    Version = Get_File_Version(QCoreApplication::applicationFilePath());
    const QStringList parts = Version.split(u'.');
    const QString shortVersion = parts.size() >= 2 ? parts[0] + u'.' + parts[1] : Version;
    // Linux file systems may keep no creation time: the last write stands in for it then.
    QDateTime born, written, read;
    if (Get_FileTimes(QCoreApplication::applicationFilePath(), born, written, read))
        VersionDate = (born.isValid() ? born : written).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    Word_user_enter = GetLangText(QStringLiteral("user_enter"));
    setWindowTitle(AppCaption + u' ' + shortVersion + QStringLiteral(" - ") + Word_user_enter);

    // 17. Picture cache folders.
    Reset_Picture_Caches(AppPath);
}

void Tlobby_form1::FormShow() {
    Connection_Lost = false;
    // Without a list server the banner comes a while after the show.
    if (!Web_Panels_Started) QTimer::singleShot(3000, this, [this] { Start_Web_Panels(); });
    if (!List_Never_Connected) Show_Login_For_Guest();
}

void Tlobby_form1::Show_Login_For_Guest() {
    if (isMinimized() || App_Closing || platform::TerminateRequested()) return;
    // Never under the reconnect dialog: it offers the login itself when it closes.
    if (TfrmReconnectDialog::Instance()) return;
    if (UserName == u"GUEST" && login) login->show();
}

void Tlobby_form1::Offer_Login(int tries) {
    if (!login) {
        // The dialog is created right after the lobby; the first connect can report earlier.
        if (tries < 50) QTimer::singleShot(100, this, [this, tries] { Offer_Login(tries + 1); });
        return;
    }
    Show_Login_For_Guest();
}

void Tlobby_form1::FormActivate() {
    Lobby_Activated = true;
}

void Tlobby_form1::Restore_Lobby(bool focus) {
    if (!focus) {
        for (const auto& t : ListTables)
            if (t && t->isVisible()) return;
    }
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    if (focus) {
        raise();
        activateWindow();
    }
}

bool Tlobby_form1::FormCloseQuery() {
    if (Message_Bye_form && Message_Bye_form->isVisible()) Message_Bye_form->close();

    // A stop signal (the end of the desktop session) asks nothing: nobody is there to answer.
    const QStringList pending = Stop_Signalled ? QStringList() : Get_OpenGMTournaments();
    if (!pending.isEmpty()) {
        QString text = GetLangText(QStringLiteral("SCheckedunregistersitandgo1"));
        for (const QString& id : pending) text += u' ' + id;
        text += QStringLiteral(" \r") + GetLangText(QStringLiteral("SCheckedunregistersitandgo2")) +
                u'\r' + GetLangText(QStringLiteral("SCheckedunregistersitandgo3"));
        if (platform::ShowMessageDialog(platform::DialogKind::Confirmation, windowTitle(), text,
                                        {platform::kYes, platform::kNo}, this) != platform::kYes)
            return false;
    }

    QString warning;
    for (const auto& t : ListTournaments)
        if (t && t->isVisible()) {
            warning = GetLangText(QStringLiteral("sOpenedLobbyTourn"));
            break;
        }
    for (const auto& t : ListTables)
        if (t) {
            warning += u' ' + GetLangText(QStringLiteral("sOpenedTable"));
            break;
        }
    if (!warning.isEmpty() && !Stop_Signalled) {
        warning += QStringLiteral("\r\n");
        if (platform::ShowMessageDialog(platform::DialogKind::Confirmation, windowTitle(),
                                        warning + GetLangText(QStringLiteral("SSurecloseapp")),
                                        {platform::kYes, platform::kNo}, this) != platform::kYes)
            return false;
    }

    // Closing: every other window, then the lists that still hold windows.
    if (frmLogs) frmLogs->AllowClose = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || w == frmLogs || w->windowTitle() == windowTitle()) continue;
        if (auto* table = qobject_cast<TfrmTable*>(w)) {
            // Shown or not yet, every table is left.
            table->Closing = true;
            table->close();
            continue;
        }
        if (w->isVisible()) w->close();
    }
    for (auto& t : ListTables) delete t.data();
    for (auto& t : ListTournaments) delete t.data();
    ListTables.clear();
    ListTournaments.clear();
    return true;
}

void Tlobby_form1::FormClose() {
    if (App_Closing) return;
    if (game_options && game_options->isVisible()) game_options->hide();
    if (login) login->close();
    if (!ClientLobby || !ClientGame) return;
    if (!ClientLobby->GetConnected() || !ClientGame->GetConnected()) {
        ClientLobby->Terminate();
        ClientGame->Terminate();
        return;
    }
    Sending_socket(QStringLiteral("QUIT leaving morvelant"));
    if (Timer_connection) Timer_connection->stop();
    Reconnect_List = Reconnect_Game = false;
    ClientLobby->Disconnect(false);
    ClientGame->Disconnect(false);
    QThread::msleep(30);
    ClientLobby->Terminate();
    ClientGame->Terminate();
}

void Tlobby_form1::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (Mouse_Hook) qApp->removeEventFilter(Mouse_Hook);
    for (auto& t : ListTournaments) delete t.data();
    for (auto& t : ListTables) delete t.data();
    ListTournaments.clear();
    ListTables.clear();
    for (auto* c : {ClientLobby.get(), ClientGame.get()}) {
        if (!c) continue;
        if (!c->Terminated()) c->Disconnect(false);
        c->Terminate();
    }
    ClientLobby.reset();
    ClientGame.reset();
    delete PictureLoader;
    PictureLoader = nullptr;
}

void Tlobby_form1::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    closing_ = true;
    FormClose();
    e->accept();
    if (frmLogs) frmLogs->close();  // the main form: its close ends the application
    platform::RequestTerminate(platform::TerminateExitCode());
}

void Tlobby_form1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A lobby restored from the task bar (a table's close restores it) is not shown anew.
    if (!e->spontaneous()) FormShow();
}

bool Tlobby_form1::event(QEvent* e) {
    if (platform::WindowMessage::Is(e)) {
        const auto* m = static_cast<platform::WindowMessage*>(e);
        switch (m->msg()) {
            case WM_SOCKET_READ:
                OnSocketRead(m->wParam());
                return true;
            case WM_SOCKET_CONNECT:
                OnSocketConnect(m->wParam());
                return true;
            case WM_SOCKET_DISCONNECT:
                OnSocketDisconnect(m->wParam());
                return true;
            case WM_SOCKET_ERROR:
                OnSocketError(m->wParam());
                return true;
            case WM_SHOW_LOBBY:
                WM_Show_Lobby(m->wParam());
                return true;
            case WM_HIDE_LOBBY:
                WM_Hide_Lobby();
                return true;
            case WM_CLOSE_TOURN_LOBBY:
                WM_Close_Tourn_Lobby(m->wParam());
                return true;
            default:
                break;
        }
    }
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(e);
}

// --- Sending and parsing -------------------------------------------------------------------

void Tlobby_form1::Sending_socket(const QString& line) {
    const QString clean = Blank_Controls(line);
    if (clean.trimmed().isEmpty() || !ClientGame) return;
    ClientGame->SendLine(clean.toUtf8());
}

void Tlobby_form1::Sending_chat_socket(const QString& text) {
    const QString clean = Blank_Controls(text);
    if (clean.isEmpty() || !ClientGame) return;
    ClientGame->SendLine(clean.toUtf8());
}

void Tlobby_form1::Sending_list_socket(const QString& line) {
    if (!ClientLobby) return;
    const QString clean = Blank_Controls(line);
    ClientLobby->Send((clean + u'\n').toUtf8());
    Log_Line(QStringLiteral(" <- "), clean);
}

QString Tlobby_form1::Parse(const QString& sep, const QString& text, int n) {
    return ::Parse(sep.isEmpty() ? QChar(u' ') : sep.at(0), text, n);
}

QString Tlobby_form1::Parse_new(const QString& sep, const QString& text, int n) {
    return Parse(sep, text, n);
}

// --- Connection life cycle -----------------------------------------------------------------

void Tlobby_form1::Fatal_End(const QString& text, platform::DialogKind kind) {
    if (App_Closing) return;
    App_Closing = true;
    Reconnect_List = Reconnect_Game = false;
    if (Timer_connection) Timer_connection->stop();
    if (login && login->isVisible()) login->close();
    platform::ShowMessageDialog(kind, ClientConfig.Designation, text, {}, this);
    for (auto* c : {ClientLobby.get(), ClientGame.get()})
        if (c) c->Terminate();
    platform::RequestTerminate(0);
}

void Tlobby_form1::OnSocketConnect(quintptr handle) {
    if (ClientLobby && handle == ClientLobby->Handle()) {
        if (!ClientLobby->GetConnected()) {
            // The message box returns at once: the connection's reports go on meanwhile.
            Display_message_Tournament(QStringLiteral("Warning"),
                                       GetLangText(QStringLiteral("SMessageYourConnectionHasBeen")),
                                       this);
            return;
        }
        List_Backoff.Session_Start = Tick_Count();
        // An update asked on the last connection is never answered on this one.
        Update_Open = false;
        if (!Balancer_Phase && !App_Closing) {
            // Back after a loss: the dialog closes now and the game connection comes back too.
            if (TfrmReconnectDialog* dialog = TfrmReconnectDialog::Instance())
                dialog->TimerCheckTimer();
            if (Game_Address_Known && ClientGame && ClientGame->State() == TmidClient::kIdle &&
                Reconnect_Game && !Game_End_Unhandled())
                ClientGame->Connect(false);
        }
        // The window was shown before this first connect: its show step for a guest runs now.
        if (std::exchange(List_Never_Connected, false))
            QTimer::singleShot(0, this, [this] { Offer_Login(); });
        if (Balancer_Phase) {
            Sending_list_socket(QStringLiteral("LOBBY4"));
        } else {
            Sending_list_socket(QStringLiteral("PROTOCOL ") + Protocol_Version);
            Sending_list_socket(List_Request);
            // The web panels start once the first list request is out.
            if (!Web_Panels_Started) QTimer::singleShot(0, this, [this] { Start_Web_Panels(); });
        }
    } else if (ClientGame && handle == ClientGame->Handle()) {
        Game_Backoff.Session_Start = Tick_Count();
        Ping_State = QStringLiteral("PONG");
        Ping_Echo.clear();
        Sending_socket(QStringLiteral("PROTOCOL 4"));
        Game_Protocol_Sent = true;
        if (ClientGame->GetConnected()) {
            Sending_socket(QStringLiteral("PROMOINFO"));
            Send_Pending_Login();
            Game_Session_Back();
        }
        Send_Guid_When_Ready();
    }
}

void Tlobby_form1::OnSocketRead(quintptr handle) {
    Last_Socket_Read = Tick_Count();
    const bool list = ClientLobby && handle == ClientLobby->Handle();
    if (!list && !(ClientGame && handle == ClientGame->Handle())) return;
    Connection_Lost = false;
    Take_Lines(list);
    if (list)
        Launch_Traiter_socket_Lobby();
    else
        Launch_Traiter_socket();
}

void Tlobby_form1::Take_Lines(bool list) {
    TmidClient* client = list ? ClientLobby.get() : ClientGame.get();
    if (!client) return;
    // The keep-alive lines that overtook a backlog in the connection are handled first.
    if (const QByteArray urgent = client->TakeUrgent(); !urgent.isEmpty()) {
        QStringList lines;
        Append_Lines(lines, QString::fromUtf8(urgent));
        for (const QString& line : lines) {
            if (list)
                Traiter_socket_Lobby(line);
            else
                Traiter_List_Message(line);
        }
    }
    qint64& pending = list ? List_Pending : Game_Pending;
    // Nothing waits: the count starts again from exact.
    if (list ? List_Queue.isEmpty()
             : (Game_Queue ? Chat_Queue->isEmpty() && Game_Queue->isEmpty()
                           : Early_Game_Lines.isEmpty()))
        pending = 0;
    const qsizetype piece = (list ? List_Busy : Game_Busy).Long() ? kBusyTakeBytes : kTakeBytes;
    if (pending >= piece || client->Received_Bytes() == 0) return;
    // Text taken is text read, for whoever waits for the lines to pause.
    Last_Socket_Read = Tick_Count();
    const QString text = QString::fromUtf8(client->TakeReceived(piece));
    if (list) {
        const qsizetype from = List_Queue.size();
        qint64 chars = Append_Lines(List_Queue, text);
        const QStringList now =
            Balancer_Phase ? QStringList() : Take_Overtaking(List_Queue, from, true, chars);
        pending += chars;
        for (const QString& line : now) Traiter_socket_Lobby(line);
        return;
    }
    if (!Game_Queue || !Chat_Queue) {
        pending += Append_Lines(Early_Game_Lines, text);
        return;
    }
    // Both queues share each line's text.
    const qsizetype from = Game_Queue->size();
    qint64 chars = Append_Lines(*Game_Queue, text);
    const QStringList now = Take_Overtaking(*Game_Queue, from, false, chars);
    pending += chars;
    Make_Room(*Chat_Queue, Game_Queue->size() - from);
    for (qsizetype i = from; i < Game_Queue->size(); ++i) Chat_Queue->append(Game_Queue->at(i));
    for (const QString& line : now) Traiter_List_Message(line);
}

void Tlobby_form1::Queue_Drain(bool list) {
    bool& queued = list ? List_Drain_Queued : Game_Drain_Queued;
    if (queued) return;
    queued = true;
    QMetaObject::invokeMethod(
        this,
        [this, list] {
            if (list) {
                List_Drain_Queued = false;
                Launch_Traiter_socket_Lobby();
            } else {
                Game_Drain_Queued = false;
                Launch_Traiter_socket();
            }
        },
        Qt::QueuedConnection);
}

void Tlobby_form1::Launch_Traiter_socket_Lobby() {
    QMutexLocker lock(&ListQueueLock);
    QElapsedTimer slice;
    slice.start();
    // A line leaves the queue before its handler runs, so a nested drain never sees it again.
    for (int n = 0;; ++n) {
        if (List_Queue.isEmpty()) {
            Take_Lines(true);
            if (List_Queue.isEmpty()) {
                List_Busy.Since = -1;
                break;
            }
        }
        if (n >= kDrainSliceLines || slice.nsecsElapsed() >= kDrainSliceNs) {
            for (const QString& line : Take_Waiting(List_Queue, true, List_Busy, &List_Pending))
                Traiter_socket_Lobby(line);
            Take_Lines(true);
            Queue_Drain(true);
            return;
        }
        const QString line = List_Queue.takeFirst();
        Handled(List_Pending, line);
        Traiter_socket_Lobby(line);
    }
    if (List_Error_Deferred && ClientLobby) {
        List_Error_Deferred = false;
        OnSocketError(ClientLobby->Handle());
    }
}

void Tlobby_form1::Launch_Traiter_socket() {
    // The tables update their controls once for the whole slice, after the queue's lock.
    ++Game_Drain_Slices;
    const auto apply = qScopeGuard([this] {
        for (const auto& table : ListTables)
            if (table) table->Apply_Updates();
    });
    QMutexLocker lock(&GameQueueLock);
    QElapsedTimer slice;
    slice.start();
    int n = 0;
    const auto spent = [&] {
        if (++n <= kDrainSliceLines && slice.nsecsElapsed() < kDrainSliceNs) return false;
        // Still counted until the chat pass, which passes them by.
        if (Game_Queue)
            for (const QString& line : Take_Waiting(*Game_Queue, false, Game_Busy, nullptr))
                Traiter_List_Message(line);
        Take_Lines(false);
        Queue_Drain(false);
        return true;
    };
    for (;;) {
        while (Game_Queue && !Game_Queue->isEmpty()) {
            if (spent()) return;
            Traiter_List_Message(Game_Queue->takeFirst());
        }
        Game_Busy.Since = -1;
        if (Game_Error_Deferred && ClientGame &&
            !(Game_Queue && ClientGame->Received_Bytes() > 0)) {
            Game_Error_Deferred = false;
            OnSocketError(ClientGame->Handle());
        }
        if (Game_Disconnect_Deferred && ClientGame &&
            !(Game_Queue && ClientGame->Received_Bytes() > 0)) {
            Game_Disconnect_Deferred = false;
            OnSocketDisconnect(ClientGame->Handle());
        }
        while (Chat_Queue && !Chat_Queue->isEmpty()) {
            if (spent()) return;
            const QString line = Chat_Queue->takeFirst();
            Handled(Game_Pending, line);
            Traiter_List_chat_Message(line);
        }
        if (!Game_Queue || !ClientGame || ClientGame->Received_Bytes() == 0) return;
        Take_Lines(false);
        if (Game_Queue->isEmpty() && Chat_Queue->isEmpty()) return;
    }
}

void Tlobby_form1::Get_The_Ip(const QString& line) {
    const QString kind = Parse(QStringLiteral(":"), line, 1);
    const QString host = Parse(QStringLiteral(":"), line, 2);
    const QString portText = Parse(QStringLiteral(":"), line, 3);
    if (host == u"ERROR") {
        Fatal_End(GetLangText(QStringLiteral("SWeAreSorryOurServersAreDownForUp")));
        return;
    }
    bool ok = false;
    const int port = portText.trimmed().toInt(&ok);
    if (!ok || port <= 0 || port > 65535) {
        Log_Line(QStringLiteral(" !! "),
                 QStringLiteral("balancer line without a port dropped: ") + line);
        return;
    }
    if (kind == u"C") {
        ClientGame->SetHost(host);
        ClientGame->SetPort(port);
        Game_Address_Known = true;
        return;
    }
    // The list server: the balancer session ends. Lines of that session still queued (a "C"
    // line after this one) are balancer lines too, so the phase ends with its disconnect report.
    if (Balancer_Handover) return;
    Balancer_Handover = true;
    // A game server line the balancer sends after this one still arrives.
    ClientLobby->Disconnect(false, true);
    ClientLobby->SetHost(host);
    ClientLobby->SetPort(port);
    After_server_balance();
}

void Tlobby_form1::After_server_balance() {
    // 1. A pending web hand-over written to the registry by the operator's installer.
    platform::TRegistry reg;
    reg.RootKey = platform::TRegistry::HKEY_LOCAL_MACHINE;
    if (reg.OpenKey(
            QStringLiteral("Software\\") + platform::TRegistry::Key_Name(ClientConfig.Designation),
            false) &&
        reg.ValueExists(QStringLiteral("state")) &&
        reg.ReadString(QStringLiteral("state")) != u"0") {
        Open_Web_Page(
            ClientConfig.Domain_name + QStringLiteral("?pf=") +
            QString::fromLatin1(QUrl::toPercentEncoding(reg.ReadString(QStringLiteral("Data")))));
        reg.WriteString(QStringLiteral("State"), QStringLiteral("0"));
        Restore_Lobby(true);
    }
    reg.CloseKey();

    // 2. The player notes (the currency table is filled below, with the options).
    Read_notes();

    // 3. Seconds to add to local time for UTC (the server's times are reduced by it).
    TimeZone_Bias = -QDateTime::currentDateTime().offsetFromUtc();

    // 4. The list information file, when missing (fetched while the start goes on).
    if (!QFile::exists(platform::ResolvePath(QStringLiteral("files/list_info.txt"), AppPath)))
        Download_File(QStringLiteral("files/list_info.txt"), true);

    // 5. Dates of the message log from now on.
    Short_Date_Format = QStringLiteral("d/MMM/yyyy");

    // 6. The game queues (lines that arrived earlier move in) and the game names.
    Game_Names.clear();
    Game_Queue = std::make_unique<QStringList>();
    Chat_Queue = std::make_unique<QStringList>();
    *Game_Queue = Early_Game_Lines;
    *Chat_Queue = Early_Game_Lines;
    Early_Game_Lines.clear();
    // Handled now, not at the next data; a close or failure behind them after them.
    if (!Game_Queue->isEmpty() || Game_Disconnect_Deferred || Game_Error_Deferred)
        Queue_Drain(false);
    UserName = QStringLiteral("GUEST");
    Logged_In = false;  // a new game session knows no login yet
    Password.clear();
    Set_Money();
    Load_Game_Options();

    // 9. Hand names by kind.
    Hand_Names = {QStringLiteral("High Card"),        QStringLiteral("One Pair"),
                  QStringLiteral("Two Pair"),         QStringLiteral("3 of a Kind"),
                  QStringLiteral("a Straight"),       QStringLiteral("a Flush"),
                  QStringLiteral("a Full House"),     QStringLiteral("4 of a Kind"),
                  QStringLiteral("a Straight Flush"), QStringLiteral("a Royal Flush"),
                  QStringLiteral("5 of a Kind")};

    // 10. No table survives the hand-over; the grids of the focused row and of the player's
    // tournaments start empty.
    for (auto& t : ListTables) delete t.data();
    ListTables.clear();
    Clear_PlayersGrid();
    Clear_WaitingGrid();
    Clear_MyTournaments();

    // Game lines that came before the queues existed are handled now, not at the next read,
    // and then a close or failure that came behind them.
    if (!Game_Queue->isEmpty() || Game_Disconnect_Deferred || Game_Error_Deferred)
        Launch_Traiter_socket();
}

void Tlobby_form1::OnSocketDisconnect(quintptr handle) {
    if (ClientLobby && handle == ClientLobby->Handle()) {
        if (Balancer_Handover) {
            // Moving from the balancer to the list server is no loss: the game connection
            // the balancer named stays up.
            Balancer_Handover = false;
            Balancer_Phase = false;
            // A game session whose end is not yet reported, or is held for the lines before it,
            // is followed by no new one here: that end decides.
            if (Game_Address_Known && ClientGame && ClientGame->State() == TmidClient::kIdle &&
                !Game_End_Unhandled())
                ClientGame->Connect(false);
            ClientLobby->Connect(false);
            return;
        }
        const bool asked = std::exchange(List_Cycle_Asked, false);
        if (App_Closing) return;
        if (ClientGame) ClientGame->Disconnect(false);
        UserName = QStringLiteral("GUEST");
        Reset_Lobby_To_Guest();
        // The server ending the session is a lost list connection, as a failure is.
        if (!asked && Reconnect_List && !List_Never_Connected && !Connection_Lost)
            Lose_List_Connection();
        if (Reconnect_List) Schedule_Reconnect(true);
    }
    if (ClientGame && handle == ClientGame->Handle()) {
        Game_Protocol_Sent = false;
        if (App_Closing) return;
        // Lines that came before the close are handled first: a "QUIT KICK" keeps its road,
        // also when it came before the list server was named (handled at the hand-over).
        if (Game_Lines_Wait(*ClientGame)) {
            Game_Disconnect_Deferred = true;
            if (Game_Queue) Queue_Drain(false);
            return;
        }
        Lose_Game_Session();
        if (!Connect_For_Waiting_Login() && Reconnect_Game && Game_Address_Known)
            Schedule_Reconnect(false);
    }
}

bool Tlobby_form1::Connect_For_Waiting_Login() {
    // Send_Login kept the line for this end: it connects as Send_Login would have, whoever
    // named the server, and a connect already under way carries it in its report.
    if (Pending_Login.isEmpty() || !ClientGame || App_Closing) return false;
    if (ClientGame->State() == TmidClient::kIdle) ClientGame->Connect(false);
    return true;
}

void Tlobby_form1::Lose_Game_Session() {
    // A lost list connection, or a loss already under way, has its own road.
    if (App_Closing || Connection_Lost || !ClientLobby || !ClientLobby->GetConnected()) return;
    const bool player = Logged_In;
    const bool kept = ReconnectTables.has_value();
    bool open = false;
    for (const auto& t : ListTables)
        if (t && !QueueClosedTables.contains(t)) open = true;
    if (!player && !open) return;
    // The next game connection knows neither the login nor the seats.
    UserName = QStringLiteral("GUEST");
    Reset_Lobby_To_Guest();
    // The tables first: closing the login dialog connects the game connection again.
    Close_TablesForReconnect();
    Free_Notes_Forms();
    if (Message_Bye_form && Message_Bye_form->isVisible()) Message_Bye_form->close();
    if (login && login->isVisible()) login->close();
    if (player) {
        Login_After_Game_Loss = true;
        Rejoin_As_Guest = false;
    } else if (!kept && !Login_After_Game_Loss) {
        Rejoin_As_Guest = true;
    }
}

void Tlobby_form1::Game_Session_Back() {
    if (std::exchange(Rejoin_As_Guest, false)) Rejoin_Tables();
    if (std::exchange(Login_After_Game_Loss, false)) Offer_Login_After_Loss();
}

void Tlobby_form1::Offer_Login_After_Loss() {
    if (!login || App_Closing || UserName != u"GUEST") return;
    login->After_Loss = true;
    // While the reconnect dialog is up, the login waits for it to close.
    if (TfrmReconnectDialog::Instance()) return;
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    login->show();
    login->raise();
    login->activateWindow();
}

int Tlobby_form1::Next_Reconnect_Delay(bool list) {
    TReconnect_Backoff& b = list ? List_Backoff : Game_Backoff;
    // A session that lived a while starts the waits again from the shortest.
    if (b.Session_Start > 0 && Tick_Count() - b.Session_Start >= kBackoffResetMs)
        b.Next_Ms = kBackoffFirstMs;
    b.Session_Start = 0;
    const int delay = b.Next_Ms;
    b.Next_Ms = std::min(2 * b.Next_Ms, kBackoffMaxMs);
    return delay;
}

void Tlobby_form1::Schedule_Reconnect(bool list) {
    TReconnect_Backoff& b = list ? List_Backoff : Game_Backoff;
    if (!b.Timer) {
        b.Timer = new QTimer(this);
        b.Timer->setSingleShot(true);
        connect(b.Timer, &QTimer::timeout, this, [this, list] {
            TmidClient* c = list ? ClientLobby.get() : ClientGame.get();
            if (!c || App_Closing || !(list ? Reconnect_List : Reconnect_Game)) return;
            if (c->State() == TmidClient::kIdle) c->Connect(false);
        });
    }
    const int delay = Next_Reconnect_Delay(list);
    if (!b.Timer->isActive()) b.Timer->start(delay);
}

void Tlobby_form1::OnSocketError(quintptr handle) {
    const bool list = ClientLobby && handle == ClientLobby->Handle();
    const bool game = ClientGame && handle == ClientGame->Handle();
    if (!list && !game) return;
    // Lines the connection delivered before it failed (a last "QUIT" or "ERR:") are handled
    // first: the drain reports the failure once its queue is empty.
    if (list && (!List_Queue.isEmpty() || ClientLobby->Received_Bytes() > 0)) {
        List_Error_Deferred = true;
        return;
    }
    if (game && Game_Lines_Wait(*ClientGame)) {
        Game_Error_Deferred = true;
        return;
    }
    if (game) Game_Protocol_Sent = false;
    // Once the program is ending (a fatal box is up), nothing reconnects.
    if (App_Closing) return;
    if (List_Never_Connected) {
        UserName = QStringLiteral("GUEST");
        Fatal_End(GetLangText(QStringLiteral("SWeAreSorryOurServersAreDownForUp")));
        return;
    }
    if (Connection_Lost) {
        // The list's road reconnects; a login typed meanwhile has its own connect, as on the
        // disconnect's road.
        if (game) Connect_For_Waiting_Login();
        return;
    }
    if (list) {
        ClientGame->SetConnected(false);
        ClientLobby->SetConnected(false);
        Lose_List_Connection();
        return;
    }
    // A game failure that comes with a lost list connection is the list's loss (the whole
    // server went away), whichever of the two was reported first.
    if (!ClientLobby->GetConnected()) {
        ClientGame->SetConnected(false);
        Lose_List_Connection();
        return;
    }
    if (!Game_Failure_Timer) {
        Game_Failure_Timer = new QTimer(this);
        Game_Failure_Timer->setSingleShot(true);
        connect(Game_Failure_Timer, &QTimer::timeout, this, &Tlobby_form1::Game_Failure_Verdict);
    }
    if (!Game_Failure_Timer->isActive()) Game_Failure_Timer->start(kGameFailureGraceMs);
}

void Tlobby_form1::Game_Failure_Verdict() {
    if (App_Closing || Connection_Lost) return;  // the list road was taken meanwhile
    if (!ClientLobby || !ClientLobby->GetConnected()) {
        if (ClientGame) ClientGame->SetConnected(false);
        Lose_List_Connection();
        return;
    }
    // The list connection stayed up: the game server alone failed.
    ClientGame->SetConnected(false);
    UserName = QStringLiteral("GUEST");
    ClientLobby->SetConnected(false);
    Connection_Lost = true;
    if (Message_Bye_form && Message_Bye_form->isVisible()) Message_Bye_form->close();
    if (!TfrmReconnectDialog::Instance()) new TfrmReconnectDialog(this);
    Close_TablesForReconnect();
    Free_Notes_Forms();
    Fatal_End(GetLangText(QStringLiteral("SMessageC008YourConnectionHasBeen")));
}

void Tlobby_form1::Lose_List_Connection() {
    if (App_Closing) return;
    Connection_Lost = true;
    UserName = QStringLiteral("GUEST");
    if (Message_Bye_form && Message_Bye_form->isVisible()) Message_Bye_form->close();
    // Nothing can log in now; the dialog comes back once the reconnect dialog has closed.
    if (login && login->isVisible()) login->close();
    if (!TfrmReconnectDialog::Instance()) new TfrmReconnectDialog(this);
    Close_TablesForReconnect();
    Free_Notes_Forms();
    Reset_Lobby_To_Guest();
}
