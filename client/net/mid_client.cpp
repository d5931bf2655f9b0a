#include "client/net/mid_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/window_messages.h"

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr int kSocketReceiveBuffer = 65536;
// A closing connection gets this long to write its last text (the lobby's "QUIT" line).
constexpr int kFlushTimeoutMs = 1000;
// A disconnect waits this long for the peer's own close.
constexpr int kCloseReadMs = 500;
constexpr qsizetype kReadChunk = 128 * 1024;

using Clock = std::chrono::steady_clock;

// What a UTF-8 decoder yields: one character per valid sequence, one per byte outside any.
qsizetype Utf8Chars(const char* data, qsizetype n) {
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    qsizetype chars = 0;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        ++chars;
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0)
                lo = 0xA0;  // no overlong forms
            else if (b == 0xED)
                hi = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;  // nothing above U+10FFFF
        }
        if (len == 0 || i + len > n || s[i + 1] < lo || s[i + 1] > hi) {
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 2; k < len; ++k) ok = ok && (s[i + k] & 0xC0) == 0x80;
        i += ok ? len : 1;
    }
    return chars;
}

int MsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

}  // namespace

// --- LineFramer -----------------------------------------------------------------------------

int LineFramer::Emit(const char* line, qsizetype len, QByteArray& out) {
    if (len > 0 && line[len - 1] == '\r') --len;
    if (len == 0) return 0;
    // Byte count first: no line of at most maxChars_ bytes needs counting.
    if (len > maxChars_ && Utf8Chars(line, len) > maxChars_) return 0;
    out.append(line, len);
    out.append('\n');
    return 1;
}

int LineFramer::Feed(const char* data, qsizetype len, QByteArray& out, QByteArray* urgent,
                     Urgent_Test test) {
    const char* p = data;
    const char* const end = data + len;
    int count = 0;
    if (!test) urgent = nullptr;
    const auto keep = [&](const char* line, qsizetype n) {
        if (urgent && test(line, n))
            Emit(line, n, *urgent);
        else
            count += Emit(line, n, out);
    };

    // The line begun in an earlier feed.
    if (discarding_ || !partial_.isEmpty()) {
        const auto* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!nl) {
            if (!discarding_) {
                partial_.append(p, end - p);
                if (partial_.size() > maxBytes_) {
                    partial_.clear();
                    discarding_ = true;
                }
            }
            return 0;
        }
        if (discarding_) {
            discarding_ = false;
        } else {
            partial_.append(p, nl - p);
            keep(partial_.constData(), partial_.size());
            partial_.clear();
        }
        p = nl + 1;
    }

    // Whole lines of this feed. Lines that need no change are copied in one run.
    const char* run = p;
    while (p < end) {
        const auto* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!nl) break;
        const qsizetype n = nl - p;
        if (n > 0 && n <= maxChars_ && p[n - 1] != '\r' && !(urgent && test(p, n))) {
            ++count;
        } else {
            out.append(run, p - run);
            keep(p, n);
            run = nl + 1;
        }
        p = nl + 1;
    }
    out.append(run, p - run);

    if (p < end) {
        if (end - p > maxBytes_)
            discarding_ = true;
        else
            partial_.append(p, end - p);
    }
    return count;
}

void LineFramer::Reset() {
    partial_.clear();
    discarding_ = false;
}

// --- TmidClient ------------------------------------------------------------------------------

struct TmidClient::Impl {
    Impl(QObject* owner, quintptr handle)
        : owner(owner), handle(handle), wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Impl() {
        if (fd >= 0) ::close(fd);
        if (wakeFd >= 0) ::close(wakeFd);
    }

    QObject* const owner;
    const quintptr handle;

    // Shared with the owner's thread.
    std::recursive_mutex lock;  // the owner may take it through Lock() and still call Send
    std::atomic<bool> locked{false};
    QByteArray sendBuffer;  // under lock
    // Framed lines not taken yet, one block (under lock): a take of all of it moves it out
    // without a copy. Its size in received.
    QByteArray receiveBuffer;
    std::atomic<qsizetype> received{0};
    QByteArray urgentBuffer;  // under lock
    Urgent_Test urgentTest = nullptr;
    std::atomic<quint8> state{kIdle};
    std::atomic<bool> linkUp{false};      // the socket is connected
    std::atomic<bool> readPosted{false};  // a WM_SOCKET_READ is out that TakeReceived has not met
    std::atomic<bool> urgentPosted{false};
    std::atomic<bool> terminated{false};
    std::atomic<bool> readToEnd{false};  // this disconnect waits for the peer's own close
    bool lineMode = false;

    std::mutex configMutex;
    QString host;
    int port = 0;

    std::mutex postMutex;
    bool posting = true;  // under postMutex; cleared by Terminate

    std::mutex waiterMutex;
    QAbstractEventDispatcher* waiter = nullptr;  // the thread pumping in Connect/Disconnect
    int waiters = 0;

    const int wakeFd;
    std::thread worker;

    // Worker thread only.
    int fd = -1;
    QByteArray out;  // text being written
    qsizetype outPos = 0;
    int writeErrno = 0;  // errno of the last failed send
    LineFramer framer;  // fed under lock, straight into receiveBuffer
    std::unique_ptr<char[]> chunk;

    // Without a wake-up fd the worker falls back to short polling.
    int PollTimeout(int ms) const { return wakeFd >= 0 ? ms : (ms < 0 || ms > 20 ? 20 : ms); }

    void Wake() {
        if (wakeFd < 0) return;
        const quint64 one = 1;
        [[maybe_unused]] ssize_t r = ::write(wakeFd, &one, sizeof one);
    }
    void DrainWake() {
        quint64 v;
        [[maybe_unused]] ssize_t r = ::read(wakeFd, &v, sizeof v);
    }

    void Post(int msg) {
        std::lock_guard g(postMutex);
        if (posting && owner) platform::PostMessage(owner, msg, handle, 0);
    }

    void WakeWaiters() {
        std::lock_guard g(waiterMutex);
        if (waiter) waiter->wakeUp();
    }

    template <class Pred>
    void WaitWhile(Pred busy) {
        auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
        if (!dispatcher || !QCoreApplication::instance()) {
            while (busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        {
            std::lock_guard g(waiterMutex);
            waiter = dispatcher;
            ++waiters;
        }
        while (busy())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        std::lock_guard g(waiterMutex);
        if (--waiters == 0) waiter = nullptr;
    }

    void Start() {
        if (!worker.joinable()) worker = std::thread([this] { Run(); });
    }

    void Run();
    addrinfo* Lookup(const QByteArray& hostName, const QByteArray& service,
                     Clock::time_point deadline, bool& aborted);
    void Connect();
    void Serve();
    bool TakeSend();
    bool Write();
    void WriteFailed();
    void Flush();
    bool Read(bool& closed);
    void ReadRemaining();
    void ReadToEnd();
    bool Publish(qsizetype n);
    void CloseSocket();
    void Ended(quint8 to, int msg);
};

void TmidClient::Impl::Run() {
    chunk = std::make_unique<char[]>(kReadChunk);
    while (!terminated) {
        switch (state.load()) {
            case kIdle: {
                pollfd p{wakeFd, POLLIN, 0};
                if (::poll(&p, 1, PollTimeout(-1)) > 0) DrainWake();
                break;
            }
            case kConnecting:
                Connect();
                break;
            case kDisconnecting:
                if (fd >= 0) {
                    TakeSend();
                    Flush();
                    if (readToEnd.exchange(false)) ReadToEnd();
                    CloseSocket();
                }
                Ended(kIdle, WM_SOCKET_DISCONNECT);
                break;
            default:
                Serve();
                break;
        }
    }
    if (fd >= 0) {
        TakeSend();
        Flush();
        CloseSocket();
    }
    state = kIdle;
}

namespace {

// A name lookup on a thread of its own, so that neither a slow resolver nor Terminate has to
// wait for it; whoever finishes last frees it.
struct Lookup_Job {
    std::mutex m;
    int pipe[2] = {-1, -1};
    bool done = false;
    addrinfo* result = nullptr;
    ~Lookup_Job() {
        if (result) ::freeaddrinfo(result);
        for (int fd : pipe)
            if (fd >= 0) ::close(fd);
    }
};

addrinfo Stream_Hints(int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    return hints;
}

}  // namespace

addrinfo* TmidClient::Impl::Lookup(const QByteArray& hostName, const QByteArray& service,
                                   Clock::time_point deadline, bool& aborted) {
    addrinfo* found = nullptr;
    // An address needs no resolver.
    const addrinfo numeric = Stream_Hints(AI_NUMERICHOST | AI_NUMERICSERV);
    if (::getaddrinfo(hostName.constData(), service.constData(), &numeric, &found) == 0)
        return found;

    auto job = std::make_shared<Lookup_Job>();
    if (::pipe2(job->pipe, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    try {
        std::thread([job, hostName, service] {
            const addrinfo hints = Stream_Hints(AI_NUMERICSERV);
            addrinfo* r = nullptr;
            if (::getaddrinfo(hostName.constData(), service.constData(), &hints, &r) != 0)
                r = nullptr;
            {
                std::lock_guard g(job->m);
                job->result = r;
                job->done = true;
            }
            const char c = 1;
            [[maybe_unused]] ssize_t n = ::write(job->pipe[1], &c, 1);
        }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    for (;;) {
        const int left = MsLeft(deadline);
        if (left <= 0) return nullptr;
        pollfd p[2] = {{job->pipe[0], POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (::poll(p, 2, PollTimeout(left)) < 0 && errno != EINTR) return nullptr;
        if (p[1].revents) DrainWake();
        if (terminated || state != kConnecting) {
            aborted = true;
            return nullptr;
        }
        std::lock_guard g(job->m);
        if (job->done) return std::exchange(job->result, nullptr);
    }
}

void TmidClient::Impl::Connect() {
    QByteArray hostName;
    QByteArray service;
    {
        std::lock_guard g(configMutex);
        hostName = host.toUtf8();
        service = QByteArray::number(port);
    }
    // The name lookup and the connect share one deadline.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    bool aborted = false;
    addrinfo* found = hostName.isEmpty() ? nullptr : Lookup(hostName, service, deadline, aborted);
    if (!found) {
        if (!terminated) Ended(kIdle, aborted ? WM_SOCKET_DISCONNECT : WM_SOCKET_ERROR);
        return;
    }

    for (addrinfo* a = found; a && fd < 0 && !aborted && MsLeft(deadline) > 0; a = a->ai_next) {
        const int s =
            ::socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) continue;
        const int one = 1;
        const int rcvbuf = kSocketReceiveBuffer;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Before connecting, so the window offered to the server follows it.
        ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
        bool ok = ::connect(s, a->ai_addr, a->ai_addrlen) == 0;
        if (!ok && errno == EINPROGRESS) {
            for (;;) {
                const int left = MsLeft(deadline);
                if (left <= 0) break;
                pollfd p[2] = {{s, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
                const int n = ::poll(p, 2, PollTimeout(left));
                if (n < 0 && errno != EINTR) break;
                if (p[1].revents) DrainWake();
                if (terminated || state != kConnecting) {
                    aborted = true;
                    break;
                }
                if (p[0].revents) {
                    int err = 0;
                    socklen_t l = sizeof err;
                    ok = ::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &l) == 0 && err == 0;
                    break;
                }
            }
        }
        if (ok)
            fd = s;
        else
            ::close(s);
    }
    ::freeaddrinfo(found);
    if (terminated) return;
    if (fd < 0) {
        // A disconnect asked for during the attempt ends it as a disconnect.
        Ended(kIdle, aborted ? WM_SOCKET_DISCONNECT : WM_SOCKET_ERROR);
        return;
    }

    framer.Reset();
    readToEnd = false;
    out.clear();
    outPos = 0;
    linkUp = true;
    quint8 connecting = kConnecting;
    // Fails when a disconnect was asked for meanwhile; Run then closes the socket.
    if (state.compare_exchange_strong(connecting, kConnected)) {
        Post(WM_SOCKET_CONNECT);
        WakeWaiters();
    }
}

void TmidClient::Impl::Serve() {
    for (;;) {
        if (terminated) return;
        const quint8 st = state;
        if (st != kConnected && st != kWriting) return;
        TakeSend();
        if (!Write()) {
            WriteFailed();
            return;
        }
        // A full receive buffer reads nothing until the owner takes some: the peer waits.
        const short events = short((received < kReceiveWindow ? POLLIN : 0) |
                                   (outPos < out.size() ? POLLOUT : 0));
        pollfd p[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        if (::poll(p, 2, PollTimeout(-1)) < 0) {
            if (errno == EINTR) continue;
            CloseSocket();
            Ended(kIdle, WM_SOCKET_ERROR);
            return;
        }
        if (p[1].revents & POLLIN) DrainWake();
        // Text waiting to go out meets the failure first: its send tells what happened.
        if ((p[0].revents & (POLLHUP | POLLERR)) && outPos < out.size() && !Write()) {
            WriteFailed();
            return;
        }
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            bool closed = false;
            const bool ok = Read(closed);
            if (closed || !ok) {
                CloseSocket();
                // The peer ending the connection is a disconnect; a broken one an error.
                Ended(kIdle, closed ? WM_SOCKET_DISCONNECT : WM_SOCKET_ERROR);
                return;
            }
        }
    }
}

bool TmidClient::Impl::TakeSend() {
    std::lock_guard g(lock);
    if (sendBuffer.isEmpty()) return false;
    if (outPos == out.size()) {
        out.swap(sendBuffer);
        outPos = 0;
    } else {
        out.append(sendBuffer);
    }
    sendBuffer.clear();
    quint8 connected = kConnected;
    state.compare_exchange_strong(connected, kWriting);
    return true;
}

void TmidClient::Impl::WriteFailed() {
    // What the peer sent before the failure (a last "QUIT" or "ERR:") is still delivered.
    ReadRemaining();
    CloseSocket();
    // A peer that closed or reset the connection ended it, as a read would have found.
    const bool peerEnded = writeErrno == EPIPE || writeErrno == ECONNRESET;
    Ended(kIdle, peerEnded ? WM_SOCKET_DISCONNECT : WM_SOCKET_ERROR);
}

bool TmidClient::Impl::Write() {
    if (out.isEmpty()) return true;
    while (outPos < out.size()) {
        const ssize_t n =
            ::send(fd, out.constData() + outPos, size_t(out.size() - outPos), MSG_NOSIGNAL);
        if (n > 0) {
            outPos += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        } else {
            writeErrno = n < 0 ? errno : 0;
            return false;
        }
    }
    out.clear();
    outPos = 0;
    std::lock_guard g(lock);
    quint8 writing = kWriting;
    if (sendBuffer.isEmpty()) state.compare_exchange_strong(writing, kConnected);
    return true;
}

void TmidClient::Impl::Flush() {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kFlushTimeoutMs);
    while (outPos < out.size()) {
        if (!Write()) return;
        if (outPos == out.size()) return;
        const int left = MsLeft(deadline);
        if (left <= 0) return;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, left) < 0 && errno != EINTR) return;
    }
}

bool TmidClient::Impl::Read(bool& closed) {
    const ssize_t n = ::recv(fd, chunk.get(), kReadChunk, 0);
    if (n > 0) {
        if (!Publish(n)) closed = true;
        return true;
    }
    if (n == 0 || errno == ECONNRESET) {
        closed = true;
        return true;
    }
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

void TmidClient::Impl::ReadRemaining() {
    // Bounded: a peer that keeps writing cannot hold the thread here.
    for (int i = 0; i < 64; ++i) {
        const ssize_t n = ::recv(fd, chunk.get(), kReadChunk, MSG_DONTWAIT);
        if (n <= 0 || !Publish(n)) return;
    }
}

bool TmidClient::Impl::Publish(qsizetype n) {
    int lines;
    bool urgent = false;
    bool post = false;
    {
        // Framed straight into the receive buffer: one copy of each byte on the way in.
        std::lock_guard g(lock);
        QByteArray& into = receiveBuffer;
        const qsizetype urgentBefore = urgentBuffer.size();
        // Keep-alive words are found here, before any line is handled, however few or many
        // lines came before them. Bounded too: past that size they keep their place.
        const bool overtake = urgentBuffer.size() < kUrgentBacklog;
        lines = framer.Feed(chunk.get(), n, into, overtake ? &urgentBuffer : nullptr, urgentTest);
        received = into.size();
        urgent = urgentBuffer.size() > urgentBefore;
        // Decided under the lock that the takes clear them under: a take that empties the
        // buffer between this text and its message can never leave the flag set.
        post = (lines > 0 && !readPosted.exchange(true)) ||
               (urgent && !urgentPosted.exchange(true));
    }
    if (post) Post(WM_SOCKET_READ);
    return true;
}

void TmidClient::Impl::ReadToEnd() {
    // Our end is closed for writing, so the peer sees the close; what it sent before its own
    // close (a balancer's line that came just behind the one that ended the session) is still
    // delivered. Bounded in time and by the window; Terminate cuts it short.
    ::shutdown(fd, SHUT_WR);
    const auto deadline = Clock::now() + std::chrono::milliseconds(kCloseReadMs);
    while (!terminated && received < kReceiveWindow) {
        const int left = MsLeft(deadline);
        if (left <= 0) return;
        pollfd p[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (::poll(p, 2, PollTimeout(left)) < 0 && errno != EINTR) return;
        if (p[1].revents & POLLIN) DrainWake();
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::recv(fd, chunk.get(), kReadChunk, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return;
        if (n > 0) Publish(n);
    }
}

void TmidClient::Impl::CloseSocket() {
    if (fd < 0) return;
    // Unread input would make close() reset the connection and lose what we wrote last.
    // Bounded, as a peer that keeps writing could otherwise hold us here.
    for (int i = 0; i < 8 && ::recv(fd, chunk.get(), kReadChunk, MSG_DONTWAIT) > 0; ++i) {
    }
    ::close(fd);
    fd = -1;
    linkUp = false;
}

void TmidClient::Impl::Ended(quint8 to, int msg) {
    {
        // Text of an ended session never reaches the next one.
        std::lock_guard g(lock);
        sendBuffer.clear();
        state = to;
    }
    out.clear();
    outPos = 0;
    Post(msg);
    WakeWaiters();
}

TmidClient::TmidClient(QObject* owner, int kind)
    : kind_(kind), d_(std::make_unique<Impl>(owner, reinterpret_cast<quintptr>(this))) {}

TmidClient::~TmidClient() {
    Terminate();
}

void TmidClient::SetLineMode(bool on) {
    d_->lineMode = on;
}

QString TmidClient::GetHost() const {
    std::lock_guard g(d_->configMutex);
    return d_->host;
}

void TmidClient::SetHost(const QString& host) {
    std::lock_guard g(d_->configMutex);
    d_->host = host;
}

void TmidClient::SetPort(int port) {
    std::lock_guard g(d_->configMutex);
    d_->port = port;
}

int TmidClient::GetPort() const {
    std::lock_guard g(d_->configMutex);
    return d_->port;
}

void TmidClient::Connect(bool wait) {
    if (d_->terminated) return;
    quint8 idle = kIdle;
    if (d_->state.compare_exchange_strong(idle, kConnecting)) {
        d_->Start();
        d_->Wake();
    }
    if (wait) d_->WaitWhile([this] { return d_->state == kConnecting && !d_->terminated; });
}

void TmidClient::Disconnect(bool wait, bool readToEnd) {
    if (readToEnd) d_->readToEnd = true;
    quint8 st = d_->state;
    while (st != kIdle && st != kDisconnecting) {
        if (d_->state.compare_exchange_weak(st, kDisconnecting)) {
            d_->Wake();
            break;
        }
    }
    if (wait) d_->WaitWhile([this] { return d_->state == kDisconnecting && !d_->terminated; });
}

bool TmidClient::GetConnected() {
    const quint8 st = d_->state;
    return st != kIdle && st != kConnecting && d_->linkUp;
}

void TmidClient::SetConnected(bool value) {
    if (value == GetConnected()) return;
    if (value)
        Connect(true);
    else
        Disconnect(true);
}

void TmidClient::Send(const QByteArray& utf8) {
    if (utf8.isEmpty()) return;
    bool wake;
    {
        std::lock_guard g(d_->lock);
        wake = d_->sendBuffer.isEmpty();
        d_->sendBuffer.append(utf8.constData(), utf8.size());  // a copy, not shared with the caller
        // Only a connected, idle-writing state turns into a write; a pending disconnect stays.
        quint8 connected = kConnected;
        if (d_->linkUp) d_->state.compare_exchange_strong(connected, kWriting);
    }
    if (wake) d_->Wake();
}

void TmidClient::SendLine(const QByteArray& utf8) {
    Send(utf8 + '\n');
}

void TmidClient::SetUrgent(Urgent_Test test) {
    std::lock_guard g(d_->lock);
    d_->urgentTest = test;
}

QByteArray TmidClient::TakeReceived(qsizetype max) {
    QByteArray taken;
    bool wake;
    {
        std::lock_guard g(d_->lock);
        QByteArray& buffer = d_->receiveBuffer;
        wake = d_->received >= kReceiveWindow;
        if (max < 0 || buffer.size() <= max) {
            taken = std::exchange(buffer, QByteArray());
        } else {
            // The lines that fit in max, or the first line alone when it is longer.
            const char* const b = buffer.constData();
            const auto* nl = static_cast<const char*>(::memrchr(b, '\n', size_t(max)));
            if (!nl) nl = static_cast<const char*>(std::memchr(b, '\n', size_t(buffer.size())));
            const qsizetype cut = nl - b + 1;
            taken = buffer.first(cut);
            buffer.remove(0, cut);  // the front dropped, the rest not moved
        }
        d_->received = buffer.size();
        if (buffer.isEmpty()) d_->readPosted = false;
    }
    if (wake) d_->Wake();  // it stopped reading at the window
    return taken;
}

qsizetype TmidClient::Received_Bytes() const {
    return d_->received;
}

QByteArray TmidClient::TakeUrgent() {
    std::lock_guard g(d_->lock);
    d_->urgentPosted = false;
    return std::exchange(d_->urgentBuffer, QByteArray());
}

void TmidClient::Lock() {
    d_->lock.lock();
    d_->locked = true;
}

void TmidClient::Unlock() {
    d_->locked = false;
    d_->lock.unlock();
}

void TmidClient::Terminate() {
    {
        std::lock_guard g(d_->postMutex);
        d_->posting = false;
    }
    d_->terminated = true;
    d_->Wake();
    if (d_->worker.joinable() && d_->worker.get_id() != std::this_thread::get_id())
        d_->worker.join();
    d_->state = kIdle;
}

bool TmidClient::Terminated() const {
    return d_->terminated;
}

quint8 TmidClient::State() const {
    return d_->state;
}
