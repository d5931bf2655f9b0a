#include "client/net/mid_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "platform/window_messages.h"

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "test_client_net";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Pumps the event loop until the condition holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Stands in for the lobby: records the posted messages and drains on WM_SOCKET_READ.
class Receiver : public QObject {
public:
    TmidClient* client = nullptr;
    bool take = true;
    bool takeLines = false;  // as the lobby takes: TakeLines, whose text is recorded
    qsizetype largestTake = 0;
    QList<int> msgs;
    QByteArray text;
    bool wrongHandle = false;

    int Count(int msg) const { return int(msgs.count(msg)); }

protected:
    bool event(QEvent* e) override {
        if (!platform::WindowMessage::Is(e)) return QObject::event(e);
        const auto* m = static_cast<platform::WindowMessage*>(e);
        msgs << m->msg();
        if (!client) return true;
        if (m->wParam() != client->Handle() || m->lParam() != 0) wrongHandle = true;
        if (m->msg() == WM_SOCKET_READ && take) {
            if (takeLines) {
                const Received_Lines r = client->TakeLines();
                largestTake = std::max(largestTake, r.text.size());
                text += r.text;
            } else {
                text += client->TakeReceived();
            }
        }
        return true;
    }
};

// The server end: one listening socket on 127.0.0.1, one accepted connection at a time.
class Peer {
public:
    Peer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 4);
        socklen_t l = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &l);
        port_ = ntohs(a.sin_port);
    }
    ~Peer() {
        Close();
        ::close(listen_);
    }
    int port() const { return port_; }

    bool Accept(int ms = 5000) {
        Close();
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, ms) != 1) return false;
        conn_ = ::accept(listen_, nullptr, nullptr);
        const int one = 1;
        ::setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return conn_ >= 0;
    }
    void Write(const QByteArray& data) {
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n =
                ::send(conn_, data.constData() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += n;
        }
    }
    // Everything up to the client's close (or the deadline).
    QByteArray ReadToEnd(int ms = 5000) {
        QByteArray got;
        QDeadlineTimer deadline(ms);
        char buf[4096];
        while (!deadline.hasExpired()) {
            pollfd p{conn_, POLLIN, 0};
            if (::poll(&p, 1, int(deadline.remainingTime())) != 1) break;
            const ssize_t n = ::recv(conn_, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, n);
        }
        return got;
    }
    QByteArray ReadExactly(qsizetype size, int ms = 5000) {
        QByteArray got;
        QDeadlineTimer deadline(ms);
        char buf[4096];
        while (got.size() < size && !deadline.hasExpired()) {
            pollfd p{conn_, POLLIN, 0};
            if (::poll(&p, 1, int(deadline.remainingTime())) != 1) break;
            const ssize_t n =
                ::recv(conn_, buf, std::min<qsizetype>(sizeof buf, size - got.size()), 0);
            if (n <= 0) break;
            got.append(buf, n);
        }
        return got;
    }
    void Close() {
        if (conn_ >= 0) ::close(conn_);
        conn_ = -1;
    }
    // Bytes the client sent that we have not read.
    int Unread() const {
        int n = 0;
        return conn_ >= 0 && ::ioctl(conn_, FIONREAD, &n) == 0 ? n : 0;
    }
    // Closes with a reset, dropping what the client sent and we did not read.
    void Reset() {
        const linger l{1, 0};
        ::setsockopt(conn_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        Close();
    }

private:
    int listen_ = -1;
    int conn_ = -1;
    int port_ = 0;
};

int ClosedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t l = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
    ::close(s);  // nobody listens there now
    return ntohs(a.sin_port);
}

class MidClient : public ::testing::Test {
public:
    void SetUp() override {
        App();
        client = std::make_unique<TmidClient>(&owner, 1);
        owner.client = client.get();
        client->SetLineMode(true);
        client->SetHost(QStringLiteral("127.0.0.1"));
        client->SetPort(peer.port());
    }
    void TearDown() override {
        client.reset();
        owner.client = nullptr;
        QCoreApplication::processEvents();  // messages posted before the end
        EXPECT_FALSE(owner.wrongHandle);
    }
    // Connects with wait and accepts on the peer side.
    void Open() {
        const int connects = owner.Count(WM_SOCKET_CONNECT);
        client->Connect(true);
        // Writing already when text was queued before the connect.
        ASSERT_TRUE(client->State() == TmidClient::kConnected ||
                    client->State() == TmidClient::kWriting);
        ASSERT_TRUE(client->GetConnected());
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(WaitUntil([&] { return owner.Count(WM_SOCKET_CONNECT) == connects + 1; }));
    }
    bool Received(const QByteArray& want) {
        return WaitUntil([&] { return owner.text.size() >= want.size(); }) && owner.text == want;
    }

    Peer peer;
    Receiver owner;
    std::unique_ptr<TmidClient> client;
};

TEST_F(MidClient, FramesLinesAcrossAndWithinSegments) {
    Open();
    peer.Write("GR 1 po");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a separate segment
    peer.Write("ker ");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    peer.Write("ok\nPING\n\nCHANNEL a|b\r\n\r\n\n");
    EXPECT_TRUE(Received("GR 1 poker ok\nPING\nCHANNEL a|b\n")) << owner.text.constData();
}

TEST_F(MidClient, EveryLineAfterATakeIsAnnounced) {
    Open();
    QByteArray want;
    for (int i = 0; i < 50; ++i) {
        const QByteArray line = "LINE " + QByteArray::number(i) + "\n";
        want += line;
        peer.Write(line);
        ASSERT_TRUE(Received(want)) << i;
    }
}

TEST_F(MidClient, AtMostOneReadMessageWaitsForTheOwner) {
    owner.take = false;
    Open();
    for (int i = 0; i < 100; ++i) {
        peer.Write("L" + QByteArray::number(i) + "\n");
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    peer.Close();
    // The disconnect is posted after the last text, so every read message is in by then.
    ASSERT_TRUE(WaitUntil([&] { return owner.Count(WM_SOCKET_DISCONNECT) == 1; }));
    EXPECT_EQ(owner.Count(WM_SOCKET_READ), 1);
    const QByteArray all = client->TakeReceived();
    EXPECT_EQ(all.count('\n'), 100);
    EXPECT_TRUE(all.endsWith("L99\n"));
}

TEST_F(MidClient, ATakeOfAtMostMaxBytesEndsAtALineEndAndKeepsTheRestInOrder) {
    owner.take = false;
    Open();
    const QByteArray longLine = QByteArray(300, 'y') + '\n';
    const QByteArray sent = "A 1\nB 22\nC 333\n" + longLine + "D\n";
    peer.Write(sent);
    ASSERT_TRUE(WaitUntil([&] { return client->Received_Bytes() == sent.size(); }));
    EXPECT_EQ(client->TakeReceived(10), "A 1\nB 22\n");  // 14 would cut "C 333"
    EXPECT_EQ(client->TakeReceived(6), "C 333\n");       // exactly at its end
    EXPECT_EQ(client->TakeReceived(6), longLine);         // longer than max: alone
    EXPECT_EQ(client->Received_Bytes(), 2);
    peer.Write("E\n");
    ASSERT_TRUE(WaitUntil([&] { return client->Received_Bytes() == 4; }));
    EXPECT_EQ(client->TakeReceived(), "D\nE\n");
    EXPECT_EQ(client->TakeReceived(), "");
    // A block taken whole and let go is framed into again: what it held never shows.
    peer.Write("F\n");
    ASSERT_TRUE(WaitUntil([&] { return client->Received_Bytes() == 2; }));
    EXPECT_EQ(client->TakeReceived(), "F\n");
}

// The lines of a take, as the ends say they lie in its text.
QList<QByteArray> LinesOf(const Received_Lines& r) {
    QList<QByteArray> out;
    for (qsizetype i = 0; i < r.size(); ++i) out << r.Line(i).toByteArray();
    return out;
}

TEST_F(MidClient, TakenLinesSayWhereEachLineEndsAcrossDroppedLinesAndPartTakes) {
    owner.take = false;
    client->SetUrgent([](const char* line, qsizetype n) {
        return n >= 4 && std::memcmp(line, "PING", 4) == 0;
    });
    Open();
    // Dropped and changed lines move the kept ones; the kept ones must still be found.
    const QByteArray tooLong(LineFramer::kMaxLineChars + 1, 'x');
    peer.Write("A 1\r\n\nPING 1\nB 22\n" + tooLong + "\nC 3");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a separate segment
    peer.Write("33\n\r\nD\n");
    ASSERT_TRUE(WaitUntil([&] { return client->Received_Bytes() == 17; }));
    const Received_Lines first = client->TakeLines(10);
    EXPECT_EQ(first.text, "A 1\nB 22\n");
    EXPECT_EQ(LinesOf(first), (QList<QByteArray>{"A 1", "B 22"}));
    EXPECT_EQ(client->TakeReceived(6), "C 333\n");  // a plain take in between
    peer.Write("E 5\nF 66\n");
    ASSERT_TRUE(WaitUntil([&] { return client->Received_Bytes() == 11; }));
    const Received_Lines rest = client->TakeLines();
    EXPECT_EQ(rest.text, "D\nE 5\nF 66\n");
    EXPECT_EQ(LinesOf(rest), (QList<QByteArray>{"D", "E 5", "F 66"}));
    EXPECT_TRUE(client->TakeLines().isEmpty());
    EXPECT_EQ(client->TakeUrgent(), "PING 1\n");
}

TEST_F(MidClient, LinesPiledUpInFullBlocksGoOverABlockATakeEachOneAnnounced) {
    owner.take = false;
    Open();
    QByteArray sent;
    for (int i = 0; sent.size() < 1500 * 1024; ++i)
        sent += "GR 0 poker line " + QByteArray::number(i) + ' ' + QByteArray(40, 'x') + '\n';
    peer.Write(sent);
    ASSERT_TRUE(WaitUntil([&] { return client->Received_Bytes() == sent.size(); }, 20000));
    // The one message that waited was met without a take: the first take is the owner's own,
    // and every take that leaves lines behind announces them.
    owner.take = true;
    owner.takeLines = true;
    const Received_Lines first = client->TakeLines();
    owner.text = first.text;
    owner.largestTake = first.text.size();
    ASSERT_TRUE(WaitUntil([&] { return owner.text.size() == sent.size(); }, 20000))
        << owner.text.size() << " of " << sent.size();
    EXPECT_EQ(owner.text, sent);
    EXPECT_LT(owner.largestTake, 512 * 1024);  // never the pile joined in one copy
    EXPECT_EQ(client->Received_Bytes(), 0);
}

TEST_F(MidClient, NonAsciiTextBothWays) {
    Open();
    const QByteArray in = QStringLiteral(u"CHAT 1 José 你好 😀\n").toUtf8();
    peer.Write(in);
    EXPECT_TRUE(Received(in));
    const QByteArray out = QStringLiteral(u"SAY Grüße €5 ありがとう").toUtf8();
    client->SendLine(out);
    EXPECT_EQ(peer.ReadExactly(out.size() + 1), out + "\n");
}

TEST_F(MidClient, PeerClosingPostsDisconnectAfterItsLastLines) {
    Open();
    peer.Write("BYE now\n");
    peer.Close();
    ASSERT_TRUE(WaitUntil([&] { return owner.Count(WM_SOCKET_DISCONNECT) == 1; }));
    EXPECT_EQ(owner.text, "BYE now\n");
    EXPECT_LT(owner.msgs.indexOf(WM_SOCKET_READ), owner.msgs.indexOf(WM_SOCKET_DISCONNECT));
    EXPECT_EQ(client->State(), TmidClient::kIdle);
    EXPECT_FALSE(client->GetConnected());
    EXPECT_EQ(owner.Count(WM_SOCKET_ERROR), 0);
}

TEST_F(MidClient, ASendThePeerResetsIsReportedAsItsDisconnect) {
    Open();
    // More than both ends' buffers hold: the send waits on a peer that reads nothing.
    client->Send(QByteArray(64 << 20, 'x'));
    ASSERT_TRUE(WaitUntil([&] { return peer.Unread() > 0; }));
    peer.Reset();
    ASSERT_TRUE(WaitUntil(
        [&] { return owner.Count(WM_SOCKET_DISCONNECT) + owner.Count(WM_SOCKET_ERROR) == 1; }));
    EXPECT_EQ(owner.Count(WM_SOCKET_DISCONNECT), 1);
    EXPECT_EQ(client->State(), TmidClient::kIdle);
}

TEST_F(MidClient, ConnectToClosedPortPostsError) {
    client->SetPort(ClosedPort());
    client->Connect(true);
    EXPECT_EQ(client->State(), TmidClient::kIdle);
    EXPECT_FALSE(client->GetConnected());
    ASSERT_TRUE(WaitUntil([&] { return owner.Count(WM_SOCKET_ERROR) == 1; }));
    EXPECT_EQ(owner.Count(WM_SOCKET_CONNECT), 0);
    // The thread stays usable for the next attempt.
    client->SetPort(peer.port());
    Open();
}

TEST_F(MidClient, TextSentBeforeTheFirstConnectLeavesFirst) {
    client->SendLine("LOBBY4");
    client->SendLine("PROTOCOL 4");
    Open();
    client->SendLine("LATER");
    const QByteArray want = "LOBBY4\nPROTOCOL 4\nLATER\n";
    EXPECT_EQ(peer.ReadExactly(want.size()), want);
}

TEST_F(MidClient, TextOfAnEndedSessionNeverReachesTheNext) {
    struct Ending {
        const char* name;
        std::function<void(MidClient&)> end;
    };
    const Ending endings[] = {
        {"failed connect",
         [](MidClient& t) {
             t.client->SetPort(ClosedPort());
             // Held, so the failure cannot be handled before both lines are queued.
             t.client->Lock();
             t.client->SendLine("STALE before");
             t.client->Connect(false);
             t.client->SendLine("STALE during");
             t.client->Unlock();
             ASSERT_TRUE(WaitUntil([&] { return t.owner.Count(WM_SOCKET_ERROR) == 1; }));
             t.client->SetPort(t.peer.port());
         }},
        {"peer reset with text still queued",
         [](MidClient& t) {
             t.Open();
             // More than the socket buffers hold, so part of it is still queued at the reset.
             t.client->Send(QByteArray(32 << 20, 's'));
             t.peer.Reset();
             ASSERT_TRUE(WaitUntil([&] {
                 return t.owner.Count(WM_SOCKET_DISCONNECT) + t.owner.Count(WM_SOCKET_ERROR) == 1;
             }));
         }},
        {"requested disconnect",
         [](MidClient& t) {
             t.Open();
             t.client->Disconnect(true);
             EXPECT_EQ(t.client->State(), TmidClient::kIdle);
             t.peer.ReadToEnd();
         }},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        TearDown();
        owner.msgs.clear();
        owner.text.clear();
        SetUp();
        e.end(*this);
        if (HasFatalFailure()) return;
        Open();
        client->SendLine("FRESH");
        client->Disconnect(false);
        EXPECT_EQ(peer.ReadToEnd(), "FRESH\n");
    }
}

TEST_F(MidClient, DisconnectRightAfterSendWritesTheSendFirst) {
    Open();
    client->SendLine("QUIT leaving morvelant");
    client->Disconnect(false);
    EXPECT_EQ(peer.ReadToEnd(), "QUIT leaving morvelant\n");
    ASSERT_TRUE(WaitUntil([&] { return owner.Count(WM_SOCKET_DISCONNECT) == 1; }));
    EXPECT_EQ(client->State(), TmidClient::kIdle);
}

TEST_F(MidClient, SendDuringADisconnectDoesNotCancelIt) {
    Open();
    client->Lock();  // keeps the worker from finishing the disconnect meanwhile
    client->Disconnect(false);
    client->SendLine("LATE");
    EXPECT_EQ(client->State(), TmidClient::kDisconnecting);
    client->Unlock();
    EXPECT_EQ(peer.ReadToEnd(), "LATE\n");
    ASSERT_TRUE(WaitUntil([&] { return owner.Count(WM_SOCKET_DISCONNECT) == 1; }));
    EXPECT_EQ(client->State(), TmidClient::kIdle);
}

TEST_F(MidClient, TerminateRightAfterDisconnectStillWritesTheSend) {
    Open();
    client->SendLine("QUIT leaving morvelant");
    client->Disconnect(false);
    client->Terminate();
    EXPECT_TRUE(client->Terminated());
    EXPECT_EQ(client->State(), TmidClient::kIdle);
    EXPECT_EQ(peer.ReadToEnd(), "QUIT leaving morvelant\n");
    // Ended: a new connect is refused and nothing else is posted.
    QCoreApplication::processEvents();
    const auto seen = owner.msgs.size();
    client->Connect(false);
    EXPECT_EQ(client->State(), TmidClient::kIdle);
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.msgs.size(), seen);
}

TEST_F(MidClient, SetConnected) {
    Open();
    client->SetConnected(true);  // already connected: nothing
    QCoreApplication::processEvents();
    EXPECT_EQ(client->State(), TmidClient::kConnected);
    EXPECT_EQ(owner.Count(WM_SOCKET_CONNECT), 1);
    peer.Write("STILL here\n");
    EXPECT_TRUE(Received("STILL here\n"));

    client->SetConnected(false);  // disconnects with wait
    EXPECT_EQ(client->State(), TmidClient::kIdle);
    EXPECT_EQ(peer.ReadToEnd(), "");
    EXPECT_TRUE(WaitUntil([&] { return owner.Count(WM_SOCKET_DISCONNECT) == 1; }));
}

TEST_F(MidClient, DestroyedWhileLinesArrive) {
    Open();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        const QByteArray block = QByteArray("GRB 1 seat 4 bet 100\n").repeated(200);
        while (!stop) peer.Write(block);
    });
    ASSERT_TRUE(WaitUntil([&] { return owner.text.size() > 100000; }));
    owner.client = nullptr;
    client.reset();
    QCoreApplication::processEvents();
    const auto seen = owner.msgs.size();
    stop = true;
    writer.join();  // its writes fail once the client has closed
    peer.Close();
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.msgs.size(), seen);
}

}  // namespace

TEST_F(MidClient, ADisconnectStillDeliversWhatThePeerSentBeforeItsOwnClose) {
    Open();
    peer.Write("L:first\n");
    ASSERT_TRUE(Received("L:first\n"));
    client->Disconnect(false, true);
    // The peer sees our close, answers one more line and closes: the line comes before the
    // disconnect report.
    std::thread answer([&] {
        peer.ReadToEnd();
        peer.Write("C:second\n");
        peer.Close();
    });
    ASSERT_TRUE(WaitUntil([&] { return owner.Count(WM_SOCKET_DISCONNECT) == 1; }));
    answer.join();
    EXPECT_EQ(owner.text, "L:first\nC:second\n");
    EXPECT_EQ(owner.msgs.lastIndexOf(WM_SOCKET_READ) < owner.msgs.indexOf(WM_SOCKET_DISCONNECT),
              true);
}

TEST_F(MidClient, ReceivedTextTheOwnerDoesNotTakeHoldsThePeerBackAndIsNeverCut) {
    owner.take = false;
    client->SetUrgent([](const char* line, qsizetype n) {
        return n >= 4 && std::memcmp(line, "PING", 4) == 0;
    });
    Open();
    // Three windows' worth in lines of 16,000 characters, then a keep-alive word.
    const QByteArray line = QByteArray(16000, 'x') + '\n';
    QByteArray block;
    for (int k = 0; k < 64; ++k) block += line;  // about 1 MB
    const qsizetype blocks = 3 * TmidClient::kReceiveWindow / block.size();
    std::atomic<qsizetype> written{0};
    std::thread writer([&] {
        for (qsizetype k = 0; k < blocks; ++k, ++written) peer.Write(block);
        peer.Write("PING 7\nEND\n");
    });
    // The writer ends once its text is read: whatever the test found, it is read on before
    // the writer is joined.
    struct TJoin {
        std::function<void()> join;
        ~TJoin() { join(); }
    } joined{[&] {
        if (!writer.joinable()) return;
        WaitUntil([&] { return client->TakeReceived().isEmpty() && written == blocks; }, 60000);
        writer.join();
    }};
    // The thread stops reading at its window: the peer's writes wait.
    ASSERT_TRUE(WaitUntil([&] { return client->Received_Bytes() >= TmidClient::kReceiveWindow; },
                          60000));
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(client->Received_Bytes(), TmidClient::kReceiveWindow + 2 * block.size());
    EXPECT_LT(written, blocks);
    // Taken in pieces, the rest arrives: nothing lost, nothing cut. The word arrives behind
    // a backlog (the owner keeps 2 MB waiting until it has come) and overtakes it.
    QByteArray all, urgent;
    int pieces = 0;
    // Every piece there is at each look (down to the 2 MB kept until the word came): the pace
    // of the looks, slow on a loaded machine, does not bound how fast the text moves.
    const bool arrived = WaitUntil(
        [&] {
            for (;;) {
                urgent += client->TakeUrgent();
                if (client->Received_Bytes() < 2 * 1024 * 1024 && urgent.isEmpty()) return false;
                const QByteArray piece = client->TakeReceived(256 * 1024);
                if (piece.isEmpty()) return false;
                ++pieces;
                EXPECT_LE(piece.size(), 1024 * 1024);
                all += piece;
                if (all.endsWith("END\n")) return true;
            }
        },
        60000);
    joined.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(all.count('\n'), blocks * 64 + 1);
    EXPECT_FALSE(all.contains("PING"));
    EXPECT_EQ(urgent, "PING 7\n");
    EXPECT_GT(pieces, 3 * TmidClient::kReceiveWindow / (1024 * 1024));
    EXPECT_EQ(owner.Count(WM_SOCKET_DISCONNECT), 0);
    EXPECT_EQ(owner.Count(WM_SOCKET_ERROR), 0);
    EXPECT_TRUE(client->GetConnected());
}

TEST_F(MidClient, AKeepAliveWordOvertakesTheLinesBeforeItHoweverFew) {
    owner.take = false;
    client->SetUrgent([](const char* line, qsizetype n) {
        return n >= 4 && std::memcmp(line, "PING", 4) == 0;
    });
    Open();
    // A few lines the owner has not taken yet, then the word: it waits for no take.
    peer.Write("GR 0 poker one\nGR 0 poker two\nPING 3\nGR 0 poker four\n");
    QByteArray urgent;
    ASSERT_TRUE(WaitUntil([&] { return !(urgent += client->TakeUrgent()).isEmpty(); }));
    EXPECT_EQ(urgent, "PING 3\n");
    ASSERT_TRUE(WaitUntil([&] { return client->Received_Bytes() == 46; }));
    EXPECT_EQ(client->TakeReceived(), "GR 0 poker one\nGR 0 poker two\nGR 0 poker four\n");
}

TEST_F(MidClient, NamesAreLookedUpWithoutHoldingTerminate) {
    client->SetHost(QStringLiteral("localhost"));
    Open();
    peer.Write("BY NAME\n");
    EXPECT_TRUE(Received("BY NAME\n"));

    // A lookup in flight does not hold the end of the thread.
    client->Disconnect(true);
    client->SetHost(QStringLiteral("no-such-host.invalid"));
    client->Connect(false);
    QElapsedTimer t;
    t.start();
    client->Terminate();
    EXPECT_LT(t.elapsed(), 1000);
}
