#include "client/session/lobby_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <utility>

#include "client/services/config.h"
#include "client/services/local_files.h"
#include "client/services/message_log.h"
#include "client/services/player_identity.h"
#include "client/session/dispatch_words.h"
#include "common/fields.h"
#include "platform/window_messages.h"

namespace {

// Room for n more lines, growing by doubling: a queue fed by many reads is copied a few times
// in all, not at every read.
void Make_Room(QStringList& queue, qsizetype n) {
    const qsizetype need = queue.size() + n;
    if (need > queue.capacity()) queue.reserve(std::max(need, 2 * queue.capacity()));
}

// A received line decoded from its bytes (an empty line is not kept); returns its characters.
qint64 Append_Line(QStringList& queue, QByteArrayView line) {
    if (line.isEmpty()) return 0;
    queue.append(QString::fromUtf8(line));
    return queue.last().size();
}

// The lines the connection framed, decoded each from its bytes where the connection found it:
// nothing searches the text again. Returns the characters appended.
qint64 Append_Lines(QStringList& queue, const Received_Lines& lines) {
    Make_Room(queue, lines.size());
    qint64 chars = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) chars += Append_Line(queue, lines.Line(i));
    return chars;
}

// The same for bytes that hold complete lines split at "\n" only (a "\n" is never inside a
// UTF-8 sequence).
qint64 Append_Lines(QStringList& queue, const QByteArray& bytes) {
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    Make_Room(queue, std::count(begin, end, '\n') + 1);
    qint64 chars = 0;
    for (const char* from = begin; from < end;) {
        const char* stop = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
        if (!stop) stop = end;
        chars += Append_Line(queue, QByteArrayView(from, stop - from));
        from = stop + 1;
    }
    return chars;
}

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

void Handled(qint64& pending, qint64 size) {
    pending = std::max<qint64>(0, pending - size);
}

// A drain hands the event loop back after this long or this many lines and goes on in a
// queued call, so the other connection, the timers and a stop signal keep their turn.
constexpr qint64 kDrainSliceNs = 4'000'000;
constexpr int kDrainSliceLines = 1000;
// The game drain's slice ends with every table's controls brought up to date, a cost of the
// slice and not of its lines: a flood's slices are long ones, still within the same time.
constexpr int kGameSliceLines = 4000;

// A keep-alive line (a PING to answer, the PONG of our own PING) with more lines than one
// list slice ahead of it in its queue is handled as it arrives: the other side measures the
// connection, and a backlog of table or list lines must not make it look dead. With a shorter
// queue it keeps its place, so it still follows the lines sent before it.
constexpr qsizetype kKeepAliveBacklog = kDrainSliceLines;

// A list keep-alive line (the game's are found by Is_Game_Keep_Alive as they are queued).
bool Is_Keep_Alive(const QString& line) {
    // A busy drain looks through its whole queue: most lines end at their first character.
    return line.size() >= 4 && line.front() == u'P' && line.startsWith(QLatin1StringView("PING"));
}

// Takes the keep-alive lines that arrived behind a backlog out of queue[from..]; returns them.
QStringList Take_Overtaking(QStringList& queue, qsizetype from, qint64& chars) {
    QStringList taken;
    for (qsizetype i = std::max(from, kKeepAliveBacklog); i < queue.size();) {
        if (Is_Keep_Alive(queue[i])) {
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

void Log_Sent(const QString& line) {
    if (TLog_Lines* log = Message_Log()) log->Add_Stamped(u" <- ", line);
}

}  // namespace

bool TLobby_Session::TBusy::Long() const {
    return Since >= 0 && Tick_Count() - Since >= kKeepAliveWaitMs;
}

bool TLobby_Session::Keep_Alive_Due(bool empty, TBusy& busy) {
    const qint64 now = Tick_Count();
    if (empty) {
        busy.Since = -1;
        return false;
    }
    if (busy.Since < 0) busy.Since = now;
    if (!busy.Long() || now - busy.Scanned < kKeepAliveScanMs) return false;
    busy.Scanned = now;
    return true;
}

QStringList TLobby_Session::Take_Waiting(TLine_Queue& queue, TBusy& busy, qint64* chars) {
    if (!Keep_Alive_Due(queue.isEmpty(), busy)) return {};
    // The queue knows its keep-alive lines from when they came: nothing is looked through.
    qint64 bytes = 0;
    QStringList taken = queue.Take_Keep_Alive(&bytes);
    if (chars) Handled(*chars, bytes);
    return taken;
}

QStringList TLobby_Session::Take_Waiting(QStringList& queue, TBusy& busy, qint64* chars) {
    QStringList taken;
    if (!Keep_Alive_Due(queue.isEmpty(), busy)) return taken;
    for (qsizetype i = 0; i < queue.size();) {
        if (Is_Keep_Alive(queue[i])) {
            if (chars) *chars = std::max<qint64>(0, *chars - queue[i].size());
            taken << queue.takeAt(i);
        } else {
            ++i;
        }
    }
    return taken;
}

TLobby_Session::TLobby_Session(const TEffects& effects, TClient_Context& context, QObject* parent)
    : QObject(parent),
      Lists(*this, effects.List_View),
      Dispatch(effects.Dispatch, context),
      fx_(effects),
      context_(context) {
    setObjectName(QStringLiteral("Session"));
}

TLobby_Session::~TLobby_Session() {
    for (auto* c : {ClientLobby.get(), ClientGame.get()}) {
        if (!c) continue;
        if (!c->Terminated()) c->Disconnect(false);
        c->Terminate();
    }
}

qint64 TLobby_Session::Tick_Count() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

void TLobby_Session::Create_Connections() {
    ClientLobby = std::make_unique<TmidClient>(this, 0);
    ClientGame = std::make_unique<TmidClient>(this, 1);
    ClientLobby->SetLineMode(true);
    ClientGame->SetLineMode(true);
    ClientLobby->SetUrgent(List_Keep_Alive, 'P');
    ClientGame->SetUrgent(Game_Keep_Alive, 'P');
}

bool TLobby_Session::event(QEvent* e) {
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
            default:
                break;
        }
    }
    return QObject::event(e);
}

// --- Sending -------------------------------------------------------------------------------

void TLobby_Session::Sending_socket(const QString& line) {
    const QString clean = Blank_Controls(line);
    if (clean.trimmed().isEmpty() || !ClientGame) return;
    ClientGame->SendLine(clean.toUtf8());
}

void TLobby_Session::Sending_chat_socket(const QString& text) {
    const QString clean = Blank_Controls(text);
    if (clean.isEmpty() || !ClientGame) return;
    ClientGame->SendLine(clean.toUtf8());
}

void TLobby_Session::Sending_list_socket(const QString& line) {
    if (!ClientLobby) return;
    const QString clean = Blank_Controls(line);
    ClientLobby->Send((clean + u'\n').toUtf8());
    Log_Sent(clean);
}

// --- Connection life cycle -----------------------------------------------------------------

void TLobby_Session::Get_The_Ip(const QString& line) {
    const QString kind = Parse(u':', line, 1);
    const QString host = Parse(u':', line, 2);
    const QString portText = Parse(u':', line, 3);
    if (host == u"ERROR") {
        fx_.End.Fatal_End_Text(QStringLiteral("SWeAreSorryOurServersAreDownForUp"));
        return;
    }
    bool ok = false;
    const int port = portText.trimmed().toInt(&ok);
    if (!ok || port <= 0 || port > 65535) {
        Log_Add_Line(Log_Stamp_Now() + QStringLiteral(" !! ") +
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

void TLobby_Session::After_server_balance() {
    fx_.Balance.Before_Game_Queues();
    // Dates of the message log from now on.
    if (TLog_Lines* log = Message_Log()) log->Set_Short_Date_Format(QStringLiteral("d/MMM/yyyy"));
    Open_Game_Queues();
    Context().UserName = QStringLiteral("GUEST");
    fx_.Balance.After_Game_Queues();
    // Game lines that came before the queues existed are handled now, not at the next read,
    // and then a close or failure that came behind them.
    Drain_Early_Game_Lines();
}

void TLobby_Session::OnSocketConnect(quintptr handle) {
    if (ClientLobby && handle == ClientLobby->Handle()) {
        if (!ClientLobby->GetConnected()) {
            // The message box returns at once: the connection's reports go on meanwhile.
            fx_.End.Warning_Text(QStringLiteral("SMessageYourConnectionHasBeen"));
            return;
        }
        List_Backoff.Session_Start = Tick_Count();
        // An update asked on the last session is never answered.
        Lists.Update_Open = false;
        if (!Balancer_Phase && !fx_.End.App_Ending()) {
            // Back after a loss: the dialog closes now and the game connection comes back too.
            fx_.Reconnect.Check_Reconnect_Dialog();
            if (Game_Address_Known && ClientGame && ClientGame->State() == TmidClient::kIdle &&
                Reconnect_Game && !Game_End_Unhandled())
                ClientGame->Connect(false);
        }
        // The window was shown before this first connect: its show step for a guest runs now.
        if (std::exchange(List_Never_Connected, false))
            QTimer::singleShot(0, this, [this] { fx_.Login.Offer_Login(); });
        if (Balancer_Phase) {
            Sending_list_socket(QStringLiteral("LOBBY4"));
        } else {
            Sending_list_socket(QStringLiteral("PROTOCOL ") + Context().Protocol_Version);
            Sending_list_socket(List_Request);
            fx_.Lists.List_Request_Sent();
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

void TLobby_Session::Send_Guid_When_Ready() {
    // The GUID follows "PROTOCOL 4" on the game connection, never precedes it.
    if (!Guid_Due || !Game_Protocol_Sent) return;
    Guid_Due = false;
    QFile f(Identity_File_Path());
    if (!f.open(QIODevice::ReadOnly)) return;
    const QString guid = QString::fromUtf8(f.readAll()).trimmed();
    if (!guid.isEmpty()) Sending_socket(QStringLiteral("GUID ") + guid);
}

void TLobby_Session::OnSocketRead(quintptr handle) {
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

void TLobby_Session::Take_Lines(bool list) {
    TmidClient* client = list ? ClientLobby.get() : ClientGame.get();
    if (!client) return;
    // The keep-alive lines that overtook a backlog in the connection are handled first.
    if (const QByteArray urgent = client->TakeUrgent(); !urgent.isEmpty()) {
        QStringList lines;
        Append_Lines(lines, urgent);
        for (const QString& line : lines) {
            if (list)
                Lists.Traiter_socket_Lobby(line);
            else
                fx_.Lines.Traiter_List_Message(line);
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
    const Received_Lines text = client->TakeLines(piece);
    if (list) {
        const qsizetype from = List_Queue.size();
        qint64 chars = Append_Lines(List_Queue, text);
        const QStringList now =
            Balancer_Phase ? QStringList() : Take_Overtaking(List_Queue, from, chars);
        pending += chars;
        for (const QString& line : now) Lists.Traiter_socket_Lobby(line);
        return;
    }
    if (!Game_Queue || !Chat_Queue) {
        pending += Early_Game_Lines.Append(text);
        return;
    }
    // The lines wait as bytes and are decoded as they leave for the dispatch; a line that can
    // be chat then joins the chat queue too.
    QStringList now;
    pending += Game_Queue->Append(text, &now, kKeepAliveBacklog);
    for (const QString& line : now) fx_.Lines.Traiter_List_Message(line);
}

void TLobby_Session::Queue_Drain(bool list) {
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

void TLobby_Session::Launch_Traiter_socket_Lobby() {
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
            for (const QString& line : Take_Waiting(List_Queue, List_Busy, &List_Pending))
                Lists.Traiter_socket_Lobby(line);
            Take_Lines(true);
            Queue_Drain(true);
            return;
        }
        const QString line = List_Queue.takeFirst();
        Handled(List_Pending, line.size());
        Lists.Traiter_socket_Lobby(line);
    }
    if (List_Error_Deferred && ClientLobby) {
        List_Error_Deferred = false;
        OnSocketError(ClientLobby->Handle());
    }
}

void TLobby_Session::Launch_Traiter_socket() {
    // The tables update their controls once for the whole slice, after the queue's lock.
    ++Game_Drain_Slices;
    const auto apply = qScopeGuard([this] { fx_.Lines.Game_Slice_Done(); });
    QMutexLocker lock(&GameQueueLock);
    QElapsedTimer slice;
    slice.start();
    int n = 0;
    const auto spent = [&] {
        // The clock is read every few lines: a line costs microseconds, a reading a share of one.
        if (++n <= kGameSliceLines && ((n & 7) != 0 || slice.nsecsElapsed() < kDrainSliceNs))
            return false;
        // Keep-alive words are never chat: they leave the count here.
        if (Game_Queue)
            for (const QString& line : Take_Waiting(*Game_Queue, Game_Busy, &Game_Pending))
                fx_.Lines.Traiter_List_Message(line);
        Take_Lines(false);
        Queue_Drain(false);
        return true;
    };
    for (;;) {
        while (Game_Queue && !Game_Queue->isEmpty()) {
            if (spent()) return;
            qint64 bytes = 0;
            const QString line = Game_Queue->takeFirst(&bytes);
            Handled(Game_Pending, bytes);
            // The chat pass has it after the game lines; it counts as waiting until then.
            if (Can_Be_Chat(line)) {
                Chat_Queue->append(line);
                Game_Pending += line.size();
            }
            fx_.Lines.Traiter_List_Message(line);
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
            Handled(Game_Pending, line.size());
            fx_.Lines.Traiter_List_chat_Message(line);
        }
        if (!Game_Queue || !ClientGame || ClientGame->Received_Bytes() == 0) return;
        Take_Lines(false);
        if (Game_Queue->isEmpty() && Chat_Queue->isEmpty()) return;
    }
}

void TLobby_Session::Open_Game_Queues() {
    Game_Queue = std::make_unique<TLine_Queue>(std::move(Early_Game_Lines));
    Chat_Queue = std::make_unique<QStringList>();
    Early_Game_Lines = TLine_Queue();
    // Handled now, not at the next data; a close or failure behind them after them.
    if (!Game_Queue->isEmpty() || Game_Disconnect_Deferred || Game_Error_Deferred)
        Queue_Drain(false);
}

void TLobby_Session::Drain_Early_Game_Lines() {
    if (Game_Queue && (!Game_Queue->isEmpty() || Game_Disconnect_Deferred || Game_Error_Deferred))
        Launch_Traiter_socket();
}

bool TLobby_Session::Lines_Waiting() const {
    return List_Drain_Queued || Game_Lines_Waiting() || !List_Queue.isEmpty();
}

bool TLobby_Session::Game_Lines_Waiting() const {
    return Game_Drain_Queued || (Game_Queue && !Game_Queue->isEmpty());
}

// Game lines wait to be handled: queued, early (before the queues exist), or still in the
// connection.
bool TLobby_Session::Game_Lines_Wait() const {
    const bool queued = Game_Queue ? !Game_Queue->isEmpty() : !Early_Game_Lines.isEmpty();
    return queued || (ClientGame && ClientGame->Received_Bytes() > 0);
}

void TLobby_Session::OnSocketDisconnect(quintptr handle) {
    if (ClientLobby && handle == ClientLobby->Handle()) {
        if (Balancer_Handover) {
            // Moving from the balancer to the list server is no loss: the game connection
            // the balancer named stays up.
            Balancer_Handover = false;
            End_Balancer_Phase();
            // A game session whose end is not yet reported, or is held for the lines before it,
            // is followed by no new one here: that end decides.
            if (Game_Address_Known && ClientGame && ClientGame->State() == TmidClient::kIdle &&
                !Game_End_Unhandled())
                ClientGame->Connect(false);
            ClientLobby->Connect(false);
            return;
        }
        // The lobby's own cycle ("QUIT connection") already ended both sessions and started
        // new ones: its report must not end the new game session too.
        if (std::exchange(List_Cycle_Asked, false) || fx_.End.App_Ending()) return;
        if (ClientGame) ClientGame->Disconnect(false);
        Context().UserName = QStringLiteral("GUEST");
        fx_.Login.Reset_Lobby_To_Guest();
        // The server ending the session is a lost list connection, as a failure is.
        if (Reconnect_List && !List_Never_Connected && !Connection_Lost) Lose_List_Connection();
        if (Reconnect_List) Schedule_Reconnect(true);
    }
    if (ClientGame && handle == ClientGame->Handle()) {
        Game_Protocol_Sent = false;
        if (fx_.End.App_Ending()) return;
        // Lines that came before the close are handled first: a "QUIT KICK" keeps its road,
        // also when it came before the list server was named (handled at the hand-over).
        if (Game_Lines_Wait()) {
            Game_Disconnect_Deferred = true;
            if (Game_Queue) Queue_Drain(false);
            return;
        }
        Lose_Game_Session();
        if (!Connect_For_Waiting_Login() && Reconnect_Game && Game_Address_Known)
            Schedule_Reconnect(false);
    }
}

void TLobby_Session::Lose_Game_Session() {
    // A lost list connection, or a loss already under way, has its own road.
    if (fx_.End.App_Ending() || Connection_Lost || !ClientLobby || !ClientLobby->GetConnected())
        return;
    const bool player = fx_.Login.Player_Logged_In();
    const bool kept = fx_.Reconnect.Tables_Kept();
    if (!player && !fx_.Reconnect.Tables_Open()) return;
    // The next game connection knows neither the login nor the seats.
    Context().UserName = QStringLiteral("GUEST");
    fx_.Login.Reset_Lobby_To_Guest();
    // The tables first: closing the login dialog connects the game connection again.
    fx_.Reconnect.Close_Tables_For_Reconnect();
    fx_.Reconnect.Close_Goodbye();
    fx_.Login.Close_Login();
    if (player) {
        Login_After_Game_Loss = true;
        Rejoin_As_Guest = false;
    } else if (!kept && !Login_After_Game_Loss) {
        Rejoin_As_Guest = true;
    }
}

void TLobby_Session::Game_Session_Back() {
    if (std::exchange(Rejoin_As_Guest, false)) fx_.Reconnect.Rejoin_Tables();
    if (std::exchange(Login_After_Game_Loss, false)) fx_.Login.Offer_Login_After_Loss();
}

int TLobby_Session::Next_Reconnect_Delay(bool list) {
    TReconnect_Backoff& b = list ? List_Backoff : Game_Backoff;
    // A session that lived a while starts the waits again from the shortest.
    if (b.Session_Start > 0 && Tick_Count() - b.Session_Start >= kBackoffResetMs)
        b.Next_Ms = kBackoffFirstMs;
    b.Session_Start = 0;
    const int delay = b.Next_Ms;
    b.Next_Ms = std::min(2 * b.Next_Ms, kBackoffMaxMs);
    return delay;
}

void TLobby_Session::Schedule_Reconnect(bool list) {
    TReconnect_Backoff& b = list ? List_Backoff : Game_Backoff;
    if (!b.Timer) {
        b.Timer = new QTimer(this);
        b.Timer->setSingleShot(true);
        connect(b.Timer, &QTimer::timeout, this, [this, list] {
            TmidClient* c = list ? ClientLobby.get() : ClientGame.get();
            if (!c || fx_.End.App_Ending() || !(list ? Reconnect_List : Reconnect_Game)) return;
            if (c->State() == TmidClient::kIdle) c->Connect(false);
        });
    }
    const int delay = Next_Reconnect_Delay(list);
    if (!b.Timer->isActive()) b.Timer->start(delay);
}

void TLobby_Session::OnSocketError(quintptr handle) {
    const bool list = ClientLobby && handle == ClientLobby->Handle();
    const bool game = ClientGame && handle == ClientGame->Handle();
    if (!list && !game) return;
    // Lines the connection delivered before it failed (a last "QUIT" or "ERR:") are handled
    // first: the drain reports the failure once its queue is empty.
    if (list && (!List_Queue.isEmpty() || ClientLobby->Received_Bytes() > 0)) {
        List_Error_Deferred = true;
        return;
    }
    if (game && Game_Lines_Wait()) {
        Game_Error_Deferred = true;
        return;
    }
    if (game) Game_Protocol_Sent = false;
    // Once the program is ending (a fatal box is up), nothing reconnects.
    if (fx_.End.App_Ending()) return;
    if (List_Never_Connected) {
        Context().UserName = QStringLiteral("GUEST");
        fx_.End.Fatal_End_Text(QStringLiteral("SWeAreSorryOurServersAreDownForUp"));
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
    if (!ClientLobby || !ClientLobby->GetConnected()) {
        ClientGame->SetConnected(false);
        Lose_List_Connection();
        return;
    }
    if (!Game_Failure_Timer) {
        Game_Failure_Timer = new QTimer(this);
        Game_Failure_Timer->setSingleShot(true);
        connect(Game_Failure_Timer, &QTimer::timeout, this, &TLobby_Session::Game_Failure_Verdict);
    }
    if (!Game_Failure_Timer->isActive()) Game_Failure_Timer->start(kGameFailureGraceMs);
}

void TLobby_Session::Game_Failure_Verdict() {
    if (fx_.End.App_Ending() || Connection_Lost) return;  // the list road was taken meanwhile
    if (!ClientLobby || !ClientLobby->GetConnected()) {
        if (ClientGame) ClientGame->SetConnected(false);
        Lose_List_Connection();
        return;
    }
    // The list connection stayed up: the game server alone failed.
    ClientGame->SetConnected(false);
    Context().UserName = QStringLiteral("GUEST");
    ClientLobby->SetConnected(false);
    Connection_Lost = true;
    fx_.Reconnect.Close_Goodbye();
    fx_.Reconnect.Show_Reconnect_Dialog();
    fx_.Reconnect.Close_Tables_For_Reconnect();
    fx_.End.Fatal_End_Text(QStringLiteral("SMessageC008YourConnectionHasBeen"));
}

void TLobby_Session::Lose_List_Connection() {
    if (fx_.End.App_Ending()) return;
    Connection_Lost = true;
    Context().UserName = QStringLiteral("GUEST");
    fx_.Reconnect.Close_Goodbye();
    // Nothing can log in now; the dialog comes back once the reconnect dialog has closed.
    fx_.Login.Close_Login();
    fx_.Reconnect.Show_Reconnect_Dialog();
    fx_.Reconnect.Close_Tables_For_Reconnect();
    fx_.Login.Reset_Lobby_To_Guest();
}

// --- Login ---------------------------------------------------------------------------------

void TLobby_Session::Send_Login(const QString& line) {
    // The session opens with "PROTOCOL 4" (its connect report): a LOGIN never goes before it.
    if (ClientGame && ClientGame->GetConnected() && Game_Protocol_Sent) {
        Pending_Login.clear();
        fx_.Login.Login_Sent();
        Sending_socket(line);
        return;
    }
    // Text queued on a connection that is down would be dropped with its session: the line
    // waits for the next connect report instead. The last session's end comes first: its
    // handling connects again for this line.
    Pending_Login = line;
    if (ClientGame && !Game_End_Unhandled()) ClientGame->Connect(false);
}

void TLobby_Session::Begin_Start() {
    Balancer_Phase = true;
    List_Never_Connected = true;
    Connection_Lost = true;
    Reconnect_List = Reconnect_Game = true;
    List_Request = QStringLiteral("LIST POKER 0 0");
    Ping_State = QStringLiteral("PONG");
}

void TLobby_Session::Stop_Reconnecting() {
    if (Timer_connection) Timer_connection->stop();
    Reconnect_List = Reconnect_Game = false;
}

bool TLobby_Session::Game_Session_Down() const {
    return Connection_Lost || !ClientGame || !ClientGame->GetConnected() || !Game_Protocol_Sent;
}

bool TLobby_Session::Game_End_Unhandled() {
    if (!ClientGame || ClientGame->GetConnected()) return false;
    return Game_Protocol_Sent || Game_Disconnect_Deferred || Game_Error_Deferred;
}

bool TLobby_Session::Connect_For_Waiting_Login() {
    // Send_Login kept the line for this end: it connects as Send_Login would have, whoever
    // named the server, and a connect already under way carries it in its report.
    if (Pending_Login.isEmpty() || !ClientGame || fx_.End.App_Ending()) return false;
    if (ClientGame->State() == TmidClient::kIdle) ClientGame->Connect(false);
    return true;
}

void TLobby_Session::Send_Pending_Login() {
    if (Pending_Login.isEmpty()) return;
    const QString line = std::exchange(Pending_Login, QString());
    fx_.Login.Login_Sent();
    Sending_socket(line);
}
