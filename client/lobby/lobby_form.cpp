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
#include "client/lobby/lobby_for_session.h"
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

qint64 Chip_Values[14] = {};

namespace {

constexpr int kMinWidth = 926;
// The lobby's size at creation, its design size: never below its minimum.
constexpr int kStartHeight = 600;

}  // namespace

Tlobby_form1::Tlobby_form1(QWidget* parent)
    : Tlobby_form1(std::make_unique<TClient_Context>(), nullptr, parent) {}

Tlobby_form1::Tlobby_form1(TClient_Context& context, QWidget* parent)
    : Tlobby_form1(nullptr, &context, parent) {}

Tlobby_form1::Tlobby_form1(std::unique_ptr<TClient_Context> own, TClient_Context* context,
                           QWidget* parent)
    : QWidget(parent), own_context_(std::move(own)),
      context_(context ? *context : *own_context_) {
    setObjectName(QStringLiteral("lobby_form1"));
    setAttribute(Qt::WA_QuitOnClose, false);
    Session_View = std::make_unique<TLobby_For_Session>(*this);
    List_View = std::make_unique<TLobby_List_View>(*this);
    Session = new TLobby_Session({*this, *this, *this, *this, *this,
                                  {*List_View, *List_View, *List_View, *List_View}, *this, *this,
                                  Session_View->Effects()},
                                 context_, this);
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
    return Context().UserName;
}

bool Tlobby_form1::Link_Connection_Lost() const {
    // Text sent while the game connection is down would wait for the next session.
    return Session->Game_Session_Down();
}

const TGameOptions& Tlobby_form1::Link_Options() const {
    return Context().GameOptions;
}

void Tlobby_form1::Log_Line(const QString& arrow, const QString& line) {
    // Written from its pieces: no joined copy per line.
    if (frmLogs && frmLogs->Lines) frmLogs->Lines->Add_Stamped(arrow, line);
}

void Tlobby_form1::FormCreate() {
    // 1. Lists and initial values.
    Context().UserName = QStringLiteral("GUEST");
    Session->Begin_Start();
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
    Session->Create_Connections();
    Session->Create_Lobby_Timers();

    // 6. Settings, the TLS roots and the colours they name.
    Init_Client();
    for (const QString& note : Install_Trusted_Roots(Context())) Log_Start_Note(note);
    Apply_Skin_Colors();

    // 7. The free version lists only play-money tables and has no account or banking menu;
    // the lists and menus exist before the settings.
    if (JvData) JvData->Free_Version = Context().Free_Version;
    if (ViewGamesRows) ViewGamesRows->Refilter();
    if (Context().Free_Version)
        for (const char* name : {"myaccount1", "banking1"})
            if (auto* menu = findChild<QMenu*>(QLatin1StringView(name)))
                menu->menuAction()->setVisible(false);
    // Nor credits or points: their filters (and the rule between them) could match no row.
    if (auto* money = findChild<QListWidget*>(QStringLiteral("sbMoney")); money && Context().Free_Version)
        for (int row : {0, 2, 3}) {
            if (row != 2) money->item(row)->setCheckState(Qt::Unchecked);
            money->setRowHidden(row, true);
        }

    // 8. Update hand-over.
    Context().AppPath = platform::ProgramFolder();
    Verify_Updated();

    // 9. List server address: files\ipdev.txt wins over the settings.
    QString host = Context().GameAddress;
    QString port = Context().GamePort;
    QFile ipdev(platform::ResolvePath(QStringLiteral("files\\ipdev.txt")));
    if (ipdev.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList items = QString::fromUtf8(ipdev.readLine()).trimmed().split(u',');
        if (items.size() >= 2 && !items[0].trimmed().isEmpty()) {
            host = items[0].trimmed();
            port = items[1].trimmed();
        }
    }

    // 10. The picture cache.
    PictureLoader = new TPictureLoader(Context().SkinFile, false);

    // 11. Icon.
    Context().IconFile = QStringLiteral("images\\favicon.ico");
    const QString icon = platform::ResolvePath(Context().IconFile);
    if (QFile::exists(icon)) {
        qApp->setWindowIcon(QIcon(icon));
        setWindowIcon(QIcon(icon));
    }

    // 12. First connect of the list connection, unless the start is already ending.
    Session->ClientLobby->SetHost(host);
    bool portOk = false;
    const int portNumber = port.toInt(&portOk);
    portOk = portOk && portNumber >= 1 && portNumber <= 65535;
    Session->ClientLobby->SetPort(portNumber);
    Session->Start_Balancer_Phase();
    if (!platform::TerminateRequested()) {
        show();
        if (!portOk) {
            Fatal_End(GetLangText(QStringLiteral("SWeAreSorryOurServersAreDownForUp")));
        } else {
            Session->ClientLobby->Connect(true);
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
    Reset_Picture_Caches(Context().AppPath);
}

void Tlobby_form1::FormShow() {
    Session->Connected();
    // Without a list server the banner comes a while after the show.
    if (!Web_Panels_Started) QTimer::singleShot(3000, this, [this] { Start_Web_Panels(); });
    if (Session->List_Ever_Connected()) Show_Login_For_Guest();
}

void Tlobby_form1::Show_Login_For_Guest() {
    if (isMinimized() || Context().App_Closing || platform::TerminateRequested()) return;
    // Never under the reconnect dialog: it offers the login itself when it closes.
    if (TfrmReconnectDialog::Instance()) return;
    if (Context().UserName == u"GUEST" && login) login->show();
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
    if (Context().App_Closing) return;
    if (game_options && game_options->isVisible()) game_options->hide();
    if (login) login->close();
    if (!Session->ClientLobby || !Session->ClientGame) return;
    if (!Session->ClientLobby->GetConnected() || !Session->ClientGame->GetConnected()) {
        Session->ClientLobby->Terminate();
        Session->ClientGame->Terminate();
        return;
    }
    Sending_socket(QStringLiteral("QUIT leaving morvelant"));
    Session->Stop_Reconnecting();
    Session->ClientLobby->Disconnect(false);
    Session->ClientGame->Disconnect(false);
    QThread::msleep(30);
    Session->ClientLobby->Terminate();
    Session->ClientGame->Terminate();
}

void Tlobby_form1::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (Mouse_Hook) qApp->removeEventFilter(Mouse_Hook);
    for (auto& t : ListTournaments) delete t.data();
    for (auto& t : ListTables) delete t.data();
    ListTournaments.clear();
    ListTables.clear();
    for (auto* c : {Session->ClientLobby.get(), Session->ClientGame.get()}) {
        if (!c) continue;
        if (!c->Terminated()) c->Disconnect(false);
        c->Terminate();
    }
    Session->ClientLobby.reset();
    Session->ClientGame.reset();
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
    Session->Sending_socket(line);
}

void Tlobby_form1::Sending_chat_socket(const QString& text) {
    Session->Sending_chat_socket(text);
}

void Tlobby_form1::Sending_list_socket(const QString& line) {
    Session->Sending_list_socket(line);
}

QString Tlobby_form1::Parse(const QString& sep, const QString& text, int n) {
    return ::Parse(sep.isEmpty() ? QChar(u' ') : sep.at(0), text, n);
}

QString Tlobby_form1::Parse_new(const QString& sep, const QString& text, int n) {
    return Parse(sep, text, n);
}

// --- Connection life cycle -----------------------------------------------------------------

void Tlobby_form1::Fatal_End(const QString& text, platform::DialogKind kind) {
    if (Context().App_Closing) return;
    Context().App_Closing = true;
    Session->Stop_Reconnecting();
    if (login && login->isVisible()) login->close();
    platform::ShowMessageDialog(kind, Context().ClientConfig.Designation, text, {}, this);
    for (auto* c : {Session->ClientLobby.get(), Session->ClientGame.get()})
        if (c) c->Terminate();
    platform::RequestTerminate(0);
}

void Tlobby_form1::Before_Game_Queues() {
    // 1. A pending web hand-over written to the registry by the operator's installer.
    platform::TRegistry reg;
    reg.RootKey = platform::TRegistry::HKEY_LOCAL_MACHINE;
    if (reg.OpenKey(
            QStringLiteral("Software\\") + platform::TRegistry::Key_Name(Context().ClientConfig.Designation),
            false) &&
        reg.ValueExists(QStringLiteral("state")) &&
        reg.ReadString(QStringLiteral("state")) != u"0") {
        Open_Web_Page(
            Context().ClientConfig.Domain_name + QStringLiteral("?pf=") +
            QString::fromLatin1(QUrl::toPercentEncoding(reg.ReadString(QStringLiteral("Data")))));
        reg.WriteString(QStringLiteral("State"), QStringLiteral("0"));
        Restore_Lobby(true);
    }
    reg.CloseKey();

    // 2. The player notes (the currency table is filled below, with the options).
    Read_notes();

    // 3. Seconds to add to local time for UTC (the server's times are reduced by it).
    Context().TimeZone_Bias = -QDateTime::currentDateTime().offsetFromUtc();

    // 4. The list information file, when missing (fetched while the start goes on).
    if (!QFile::exists(platform::ResolvePath(QStringLiteral("files/list_info.txt"), Context().AppPath)))
        Download_File(QStringLiteral("files/list_info.txt"), true);

    // 5. (the session: dates of the message log.) 6. The game names; the session opens the game
    // queues (lines that arrived earlier move in) next.
    Game_Names.clear();
}

void Tlobby_form1::After_Game_Queues() {
    Logged_In = false;  // a new game session knows no login yet
    Context().Password.clear();
    Set_Money(Context());
    Load_Game_Options(Context());

    // 9. Hand names by kind.
    Context().Hand_Names = {QStringLiteral("High Card"),        QStringLiteral("One Pair"),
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
}

void Tlobby_form1::Offer_Login_After_Loss() {
    if (!login || Context().App_Closing || Context().UserName != u"GUEST") return;
    login->After_Loss = true;
    // While the reconnect dialog is up, the login waits for it to close.
    if (TfrmReconnectDialog::Instance()) return;
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    login->show();
    login->raise();
    login->activateWindow();
}
