#include "client/net/mid_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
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
// Text is read into blocks of this size, framed there and handed to the owner whole: room for
// a read behind the longest unfinished line.
constexpr qsizetype kBlockBytes = 256 * 1024;
// How many handed-over blocks are kept for reading into again.
constexpr size_t kUsedBlocks = 8;
// A block with less room than this goes over, and the owner is told of it, before the next
// read.
constexpr qsizetype kMinRead = 16 * 1024;
// Blocks a take of lines joins (a copy of each byte) while their total stays under this.
constexpr qsizetype kJoinBytes = 32 * 1024;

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

// The "\n"s of a range, found 64 bytes at a time and written out a batch at a time: a short
// line costs one bit and no branch of its own; a long one is crossed by memchr. Eq(p, c) is
// the mask of the bytes of p[0, 64) equal to c.
constexpr int kNewlineBatch = 256;

// Inlined whole into each caller, so the masks of the caller's instruction set are too.
template <class Eq>
[[gnu::always_inline]] inline int Find_Newlines(Eq eq, const char* b, qsizetype& p, qsizetype size,
                                                quint32* out) {
    int c = 0;
    bool empty = false;  // the last window held none
    while (c < kNewlineBatch && p < size) {
        quint64 m;
        if (size - p >= 64) {
            m = eq(b + p, '\n');
        } else {
            // The last bytes: nothing past the end is read.
            alignas(32) char tail[64] = {};
            std::memcpy(tail, b + p, size_t(size - p));
            m = eq(tail, '\n');
        }
        if (m == 0) {
            if (empty) {
                const auto* nl = static_cast<const char*>(
                    std::memchr(b + p + 64, '\n', size_t(std::max<qsizetype>(0, size - p - 64))));
                if (!nl) {
                    p = size;
                    break;
                }
                p = nl - b;
                empty = false;
                continue;
            }
            empty = true;
            p += 64;
            continue;
        }
        empty = false;
        // Four at once whatever the count: ctz of the emptied mask writes past the count, and
        // the next window overwrites it.
        const int count = __builtin_popcountll(m);
        const auto at = quint32(p);
        for (int k = 0; k < 4; ++k) {
            out[c + k] = at + quint32(m ? __builtin_ctzll(m) : 0);
            m &= m - 1;
        }
        for (int k = 4; k < count; ++k) {
            out[c + k] = at + quint32(__builtin_ctzll(m));
            m &= m - 1;
        }
        c += count;
        p += 64;
    }
    if (p > size) p = size;
    return c;
}

// What a stretch of new bytes asks of the framer, found without looking at its lines one by
// one. b[start, from) is the unfinished line, b[from, size) the new bytes. When every line
// the new bytes complete is kept as it is (not empty, no "\r" before its "\n", not longer
// than maxChars bytes, and, with first given, none begins with first: it may be urgent) and
// the line left unfinished is not over-long, returns how many lines they complete and sets
// last to the last "\n"; otherwise -1, and the lines need the framer's own look.
struct Clean_Scan {
    const char* b;
    qsizetype start, from, size;
    char first;  // 0: no line is urgent
    qsizetype maxChars, maxBytes;
};

template <class Eq>
[[gnu::always_inline]] inline int Scan_Clean(Eq eq, const Clean_Scan& s, qsizetype& last) {
    const char* const b = s.b;
    // A line beginning at from has just begun: its first byte is looked at with the rest.
    if (s.first && s.from > s.start && b[s.start] == s.first) return -1;
    quint64 carryStart = s.from == s.start ? 1 : 0;
    quint64 carryCr = s.from > s.start && b[s.from - 1] == '\r' ? 1 : 0;
    qsizetype before = s.start - 1;  // the "\n" before the line being read
    int count = 0;
    for (qsizetype p = s.from; p < s.size;) {
        const char* w = b + p;
        alignas(32) char tail[64];
        if (s.size - p < 64) {
            // The last bytes: nothing past the end is read; a zero is none of the bytes asked.
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, w, size_t(s.size - p));
            w = tail;
        }
        const quint64 nl = eq(w, '\n');
        if (nl == 0) {
            // Inside a long line only its last byte matters, for a "\r" before the "\n";
            // memchr crosses the rest.
            carryStart = 0;
            const auto* q = static_cast<const char*>(
                std::memchr(b + p + 64, '\n', size_t(std::max<qsizetype>(0, s.size - p - 64))));
            if (!q) break;
            p = q - b;
            carryCr = b[p - 1] == '\r';
            continue;
        }
        const quint64 cr = eq(w, '\r');
        const quint64 starts = nl << 1 | carryStart;
        quint64 odd = (starts & nl) | ((cr << 1 | carryCr) & nl);
        if (s.first) odd |= starts & eq(w, s.first);
        if (odd) return -1;
        carryStart = nl >> 63;
        carryCr = cr >> 63;
        // Only the window's first line can be longer than the window.
        if (p + __builtin_ctzll(nl) - before - 1 > s.maxChars) return -1;
        before = p + 63 - __builtin_clzll(nl);
        count += __builtin_popcountll(nl);
        p += 64;
    }
    if (s.size - (before + 1) > s.maxBytes) return -1;
    last = before;
    return count;
}

#if defined(__SSE2__)
inline quint64 Eq_Sse2(const char* p, char c) {
    const __m128i v = _mm_set1_epi8(c);
    quint64 m = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        m |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(x, v)))) << (16 * k);
    }
    return m;
}
#else
inline quint64 Eq_Sse2(const char* p, char c) {
    quint64 m = 0;
    for (int k = 0; k < 64; ++k) m |= quint64(p[k] == c) << k;
    return m;
}
#endif
int Newlines_Sse2(const char* b, qsizetype& p, qsizetype size, quint32* out) {
    return Find_Newlines(Eq_Sse2, b, p, size, out);
}
int Clean_Sse2(const Clean_Scan& s, qsizetype& last) {
    return Scan_Clean(Eq_Sse2, s, last);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ZENTAK_EQ_AVX2                                                                   \
    [](const char* q, char c) __attribute__((target("avx2"))) {                          \
        const __m256i v = _mm256_set1_epi8(c);                                           \
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));      \
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32)); \
        return quint64(quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, v)))) |        \
               quint64(quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, v)))) << 32;   \
    }
__attribute__((target("avx2"), flatten)) int Newlines_Avx2(const char* b, qsizetype& p,
                                                           qsizetype size, quint32* out) {
    return Find_Newlines(ZENTAK_EQ_AVX2, b, p, size, out);
}
__attribute__((target("avx2"), flatten)) int Clean_Avx2(const Clean_Scan& s, qsizetype& last) {
    return Scan_Clean(ZENTAK_EQ_AVX2, s, last);
}
#undef ZENTAK_EQ_AVX2
#endif

// The widest compare the processor has, chosen once.
struct Scanners {
    int (*newlines)(const char*, qsizetype&, qsizetype, quint32*) = Newlines_Sse2;
    int (*clean)(const Clean_Scan&, qsizetype&) = Clean_Sse2;
    Scanners() {
#if defined(__x86_64__) && defined(__GNUC__)
        if (__builtin_cpu_supports("avx2")) {
            newlines = Newlines_Avx2;
            clean = Clean_Avx2;
        }
#endif
    }
};
const Scanners kScan;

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
                     Urgent_Test test, char first) {
    if (len <= 0) return 0;
    if (discarding_ && !std::memchr(data, '\n', size_t(len))) return 0;
    // The unfinished line and the new bytes are framed at the end of out; what stays unfinished
    // moves back.
    qsizetype start = out.size();
    const qsizetype from = start + partial_.size();
    out.append(partial_.constData(), partial_.size());
    out.append(data, len);
    const int n = Frame(out, start, from, urgent, test, first);
    partial_.truncate(0);  // its room is kept
    partial_.append(out.constData() + start, out.size() - start);
    out.truncate(start);
    return n;
}

int LineFramer::Frame(QByteArray& block, qsizetype& start, qsizetype from, QByteArray* urgent,
                      Urgent_Test test, char first) {
    if (!test) urgent = nullptr;
    // Most text is lines kept as they came: found by masks, left where they are.
    if (!discarding_ && maxChars_ >= 64 && (!urgent || first)) {
        qsizetype last = -1;
        const int n = kScan.clean({block.constData(), start, from, block.size(),
                                   urgent ? first : '\0', maxChars_, maxBytes_},
                                  last);
        if (n >= 0) {
            if (n > 0) start = last + 1;
            return n;
        }
    }
    const qsizetype size = block.size();
    char* const b = block.data();
    qsizetype w = start;     // where the next kept line goes
    qsizetype line = start;  // where the line being read begins
    qsizetype p = from;      // the bytes before it hold no "\n"
    int count = 0;
    if (discarding_) {
        const auto* nl = static_cast<const char*>(std::memchr(b + p, '\n', size_t(size - p)));
        if (!nl) {
            block.truncate(w);
            return 0;
        }
        discarding_ = false;
        line = p = nl - b + 1;
    }
    const qsizetype maxChars = maxChars_;  // kept in a register across the moves and calls
    // Room for a batch and the window that ends it.
    quint32 found[kNewlineBatch + 64];
    for (;;) {
        const int batch = p < size ? kScan.newlines(b, p, size, found) : 0;
        if (batch == 0) break;
        int k = 0;
        for (int f = 0; f < batch; ++f) {
            const qsizetype nl = found[f];
            // Moves below write only up to nl: the bytes the scan has still to read stay as read.
            const char* const l = b + line;
            const qsizetype n = nl - line;
            if (n > 0 && n <= maxChars && b[nl - 1] != '\r' && !(urgent && test(l, n))) {
                // Kept as it is: moved only behind a dropped line.
                if (w != line) std::memmove(b + w, l, size_t(n + 1));
                w += n + 1;
                ++k;
            } else if (urgent && test(l, n)) {
                Emit(l, n, *urgent);
            } else {
                qsizetype c = n;
                if (c > 0 && l[c - 1] == '\r') --c;
                if (c > 0 && (c <= maxChars || Utf8Chars(l, c) <= maxChars)) {
                    std::memmove(b + w, l, size_t(c));
                    b[w + c] = '\n';
                    w += c + 1;
                    ++k;
                }
            }
            line = nl + 1;
        }
        count += k;
    }
    const qsizetype rest = size - line;
    if (rest > maxBytes_) {
        discarding_ = true;
        block.truncate(w);
    } else {
        if (w != line) std::memmove(b + w, b + line, size_t(rest));
        block.truncate(w + rest);
    }
    start = w;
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
    // Framed lines not taken yet, in the blocks they were read into (under lock): a take of
    // one whole block hands it over without a copy. received counts their bytes.
    struct Waiting_Block {
        QByteArray text;
    };
    std::deque<Waiting_Block> waiting;
    qsizetype frontTaken = 0;  // bytes of the front block a take of at most max bytes took
    std::atomic<qsizetype> received{0};
    QByteArray urgentBuffer;               // under lock
    std::atomic<qsizetype> urgentHeld{0};  // its size
    std::atomic<Urgent_Test> urgentTest{nullptr};
    std::atomic<char> urgentFirst{'\0'};
    std::atomic<bool> sendWaiting{false};  // sendBuffer holds text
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
    LineFramer framer;
    // Text read and framed in place: lines not handed over yet up to blockStart, then the
    // unfinished line.
    QByteArray block;
    qsizetype blockStart = 0;
    // Blocks handed over, kept to be read into again once the owner has let them go: no block
    // costs an allocation (and its first touch of every page) once the connection runs.
    std::vector<QByteArray> used;
    QByteArray Free_Block();
    void Hand_Over();
    bool holdPost = false;  // reading on: the lines' message waits for Announce
    bool postHeld = false;
    void Announce();
    void Closed(bool byPeer);
    QByteArray urgentLines;         // framed keep-alive lines on their way to urgentBuffer
    std::unique_ptr<char[]> chunk;  // what a closing socket reads and drops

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
    ssize_t Receive(int flags);
    void ReadRemaining();
    void ReadToEnd();
    void Publish(qsizetype from);
    QByteArray Take(qsizetype max, Received_Lines* lines);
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
    block.truncate(0);
    blockStart = 0;
    urgentLines.truncate(0);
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
    // Text that keeps coming is read on without a poll, and the owner hears of it once per run
    // of reads (before the thread waits, or when a block is full): one wake-up of the owner's
    // thread per run, not per read. Anything the owner asks for is seen at the top.
    holdPost = true;
    struct Held {
        Impl* d;
        ~Held() {
            d->holdPost = false;
            if (d->postHeld) d->Announce();
        }
    } held{this};
    bool more = false;  // the last read found text: the next may too
    for (;;) {
        if (terminated) return;
        const quint8 st = state;
        if (st != kConnected && st != kWriting) return;
        TakeSend();
        if (!Write()) {
            WriteFailed();
            return;
        }
        if (more && received < kReceiveWindow && outPos == out.size()) {
            const ssize_t n = Receive(MSG_DONTWAIT);
            if (n > 0) continue;
            more = false;
            if (n == 0 || errno == ECONNRESET) {
                Closed(true);
                return;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                Closed(false);
                return;
            }
        }
        // The thread may wait now: the owner hears of what it has first.
        if (postHeld) Announce();
        // A full receive buffer reads nothing until the owner takes some: the peer waits.
        const short events =
            short((received < kReceiveWindow ? POLLIN : 0) | (outPos < out.size() ? POLLOUT : 0));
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
                Closed(closed);
                return;
            }
            more = true;
        }
    }
}

void TmidClient::Impl::Closed(bool byPeer) {
    if (postHeld) Announce();  // the lines before the end are told of first
    CloseSocket();
    // The peer ending the connection is a disconnect; a broken one an error.
    Ended(kIdle, byPeer ? WM_SOCKET_DISCONNECT : WM_SOCKET_ERROR);
}

bool TmidClient::Impl::TakeSend() {
    if (!sendWaiting) return false;  // no lock taken for every read
    std::lock_guard g(lock);
    sendWaiting = false;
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
    if (postHeld) Announce();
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
    const ssize_t n = Receive(0);
    if (n > 0) return true;
    if (n == 0 || errno == ECONNRESET) {
        closed = true;
        return true;
    }
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

ssize_t TmidClient::Impl::Receive(int flags) {
    // Straight into the block, behind the unfinished line: the one copy of each byte.
    const qsizetype had = block.size();
    // A read fills the block's room; only an unfinished line near the block's size (never
    // more than kMinRead short of it) grows it.
    const qsizetype room = std::min(kReadChunk, std::max(kMinRead, kBlockBytes - had));
    if (block.capacity() < had + room) block.reserve(std::max(kBlockBytes, had + room));
    block.resize(had + room);
    const ssize_t n = ::recv(fd, block.data() + had, size_t(room), flags);
    const int err = errno;
    block.truncate(had + std::max<ssize_t>(n, 0));
    if (n > 0) Publish(had);
    errno = err;
    return n;
}

void TmidClient::Impl::ReadRemaining() {
    // Bounded: a peer that keeps writing cannot hold the thread here.
    for (int i = 0; i < 64; ++i)
        if (Receive(MSG_DONTWAIT) <= 0) return;
}

QByteArray TmidClient::Impl::Free_Block() {
    for (size_t k = 0; k < used.size(); ++k) {
        if (!used[k].isDetached()) continue;  // the owner still holds it
        QByteArray b = std::move(used[k]);
        used[k] = std::move(used.back());
        used.pop_back();
        b.resize(0);  // its room is kept
        return b;
    }
    QByteArray b;
    b.reserve(kBlockBytes);
    return b;
}

void TmidClient::Impl::Publish(qsizetype from) {
    // Keep-alive words are found here, before any line is handled, however few or many lines
    // came before them. Bounded too: past that size they keep their place.
    const bool overtake = urgentHeld < kUrgentBacklog;
    const int lines = framer.Frame(block, blockStart, from, overtake ? &urgentLines : nullptr,
                                   urgentTest.load(std::memory_order_relaxed),
                                   urgentFirst.load(std::memory_order_relaxed));
    if (lines > 0) {
        // While the thread reads on, the block fills and goes over whole when the owner is
        // told: one block per take, however many reads filled it.
        if (!holdPost)
            Hand_Over();
        else if (kBlockBytes - block.size() < kMinRead)
            Announce();
        else
            postHeld = true;
    }
    if (urgentLines.isEmpty()) return;
    bool post;
    {
        std::lock_guard g(lock);
        urgentBuffer.append(urgentLines);
        urgentHeld = urgentBuffer.size();
        post = !urgentPosted.exchange(true);
    }
    if (post) Post(WM_SOCKET_READ);
    urgentLines.truncate(0);
}

void TmidClient::Impl::Hand_Over() {
    if (blockStart == 0) return;
    // The lines go over in their block; the unfinished line begins the next one.
    Waiting_Block done;
    QByteArray next = Free_Block();
    next.append(block.constData() + blockStart, block.size() - blockStart);
    block.resize(blockStart);
    blockStart = 0;
    done.text = std::exchange(block, std::move(next));
    if (used.size() < kUsedBlocks) used.push_back(done.text);  // shared from here on
    bool post;
    {
        std::lock_guard g(lock);
        received += done.text.size();
        waiting.push_back(std::move(done));
        // Decided under the lock that the takes clear it under: a take that empties the
        // buffer between this text and its message can never leave the flag set.
        post = !holdPost && !readPosted.exchange(true);
    }
    if (post) Post(WM_SOCKET_READ);
}

void TmidClient::Impl::Announce() {
    postHeld = false;
    Hand_Over();
    bool post;
    {
        std::lock_guard g(lock);
        post = !waiting.empty() && !readPosted.exchange(true);
    }
    if (post) Post(WM_SOCKET_READ);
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
        const ssize_t n = Receive(MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return;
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
        d_->sendWaiting = true;
        // Only a connected, idle-writing state turns into a write; a pending disconnect stays.
        quint8 connected = kConnected;
        if (d_->linkUp) d_->state.compare_exchange_strong(connected, kWriting);
    }
    if (wake) d_->Wake();
}

void TmidClient::SendLine(const QByteArray& utf8) {
    Send(utf8 + '\n');
}

void TmidClient::SetUrgent(Urgent_Test test, char first) {
    std::lock_guard g(d_->lock);
    d_->urgentTest = test;
    d_->urgentFirst = first;
}

QByteArray TmidClient::Impl::Take(qsizetype max, Received_Lines* lines) {
    std::vector<QByteArray> whole;  // blocks taken whole, joined outside the lock
    qsizetype skip = 0;             // bytes of whole's first block taken before
    QByteArray cutText;             // the front of a block cut at max
    bool wake;
    bool more = false;  // lines left behind for the owner's next message
    {
        std::lock_guard g(lock);
        wake = received >= kReceiveWindow;
        qsizetype budget = max < 0 ? received.load() : max;
        bool any = false;
        qsizetype joined = 0;
        while (!waiting.empty()) {
            Waiting_Block& b = waiting.front();
            const qsizetype left = b.text.size() - frontTaken;
            // Lines are handed over in their own block: a take joins small blocks only, so a
            // run of full ones is never copied again.
            if (lines && any && joined + left > kJoinBytes) {
                more = true;
                break;
            }
            if (left <= budget) {
                joined += left;
                if (whole.empty()) skip = frontTaken;
                budget -= left;
                whole.push_back(std::move(b.text));
                waiting.pop_front();
                frontTaken = 0;
                any = true;
                continue;
            }
            // The lines of this block that fit, or its first line alone when nothing came
            // before it.
            const char* const t = b.text.constData() + frontTaken;
            const auto* nl =
                budget > 0 ? static_cast<const char*>(::memrchr(t, '\n', size_t(budget))) : nullptr;
            if (!nl && !any) nl = static_cast<const char*>(std::memchr(t, '\n', size_t(left)));
            if (nl) {
                const qsizetype cut = nl - t + 1;
                cutText = QByteArray(t, cut);
                frontTaken += cut;
            }
            break;
        }
        qsizetype took = cutText.size();
        for (const QByteArray& b : whole) took += b.size();
        took -= skip;
        received -= took;
        if (waiting.empty()) readPosted = false;
    }
    if (wake) Wake();  // it stopped reading at the window
    if (more) Post(WM_SOCKET_READ);  // the flag stays set: this message stands for it

    QByteArray text;
    if (whole.size() == 1 && skip == 0 && cutText.isEmpty()) {
        text = std::move(whole.front());  // the very block the text was read into
    } else {
        qsizetype size = cutText.size() - skip;
        for (const QByteArray& b : whole) size += b.size();
        text.reserve(size);
        for (size_t k = 0; k < whole.size(); ++k) {
            const qsizetype from = k == 0 ? skip : 0;
            text.append(whole[k].constData() + from, whole[k].size() - from);
        }
        text.append(cutText);
    }
    if (lines) {
        // Every "\n" of framed text ends a line: found here, on the taker's side, by masks.
        std::vector<quint32>& ends = lines->ends;
        ends.clear();
        ends.reserve(size_t(text.size() / 32) + 16);
        quint32 found[kNewlineBatch + 64];
        const char* const b = text.constData();
        for (qsizetype p = 0; p < text.size();) {
            const int n = kScan.newlines(b, p, text.size(), found);
            for (int k = 0; k < n; ++k) ends.push_back(found[k] + 1);
        }
    }
    return text;
}

QByteArray TmidClient::TakeReceived(qsizetype max) {
    return d_->Take(max, nullptr);
}

Received_Lines TmidClient::TakeLines(qsizetype max) {
    Received_Lines r;
    r.text = d_->Take(max, &r);
    return r;
}

qsizetype TmidClient::Received_Bytes() const {
    return d_->received;
}

QByteArray TmidClient::TakeUrgent() {
    std::lock_guard g(d_->lock);
    d_->urgentPosted = false;
    d_->urgentHeld = 0;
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
