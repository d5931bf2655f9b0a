// Received lines through TmidClient over loopback, against a plain read-and-split loop.
//
//   ReceiveLines/<bytes per line>: a peer thread writes as fast as it can; the owner drains on
//     WM_SOCKET_READ with TakeLines and looks at each line. Each iteration also runs the
//     baseline (one thread reading a socket of the same kind, splitting at "\n" and looking at
//     each line the same way) on the same amount, the two taking turns at going first, so
//     vs_baseline = TmidClient's rate / the baseline's rate, measured side by side. On a loaded
//     machine the wall clock mostly measures the scheduler: cpu_vs_baseline compares the
//     process's CPU time (writer included on both sides) the same way.
//   LineLatency: ping-pong; the time from the peer's write of one line to the owner's handling
//     of WM_SOCKET_READ, median and 99th percentile over all samples; beside it (untimed) the
//     same exchange read straight off a plain socket, plain_median_us, and vs_plain.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "client/net/mid_client.h"
#include "platform/window_messages.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSocketReceiveBuffer = 65536;  // as TmidClient sets it
constexpr size_t kReadChunk = 128 * 1024;

class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t l = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &l);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd_); }
    int port() const { return port_; }
    int Accept() {
        const int c = ::accept(fd_, nullptr, nullptr);
        const int one = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return c;
    }

private:
    int fd_;
    int port_;
};

// The baseline's socket: what TmidClient's worker gets, minus the thread.
int ConnectPlain(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    const int rcvbuf = kSocketReceiveBuffer;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return s;
}

void WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w <= 0) return;
        p += w;
        n -= size_t(w);
    }
}

// About 64 KiB of lines of lineBytes bytes each, "\n" included.
struct Block {
    QByteArray bytes;
    int lines = 0;
    int lineBytes = 0;
    explicit Block(int lineBytes) : lineBytes(lineBytes) {
        QByteArray line = "GRB 3 seat 7 bet 2500 pot 12000 ";
        while (line.size() < lineBytes - 1) line += char('a' + line.size() % 26);
        line.truncate(lineBytes - 1);
        line += '\n';
        lines = std::max(1, 65536 / lineBytes);
        bytes = line.repeated(lines);
    }
};

void WriteLines(int fd, const Block& b, qint64 count) {
    for (; count >= b.lines; count -= b.lines) WriteAll(fd, b.bytes.constData(), b.bytes.size());
    WriteAll(fd, b.bytes.constData(), size_t(count) * b.lineBytes);
}

// Looks at every line as a consumer would (its length and first byte), so the split cannot be
// optimised away.
struct Splitter {
    qint64 lines = 0;
    qint64 bytes = 0;
    unsigned sum = 0;
    void Line(const char* p, qsizetype n) {
        ++lines;
        bytes += n;
        sum += static_cast<unsigned char>(p[0]);
    }
    void Split(const char* p, size_t n) {
        const char* const end = p + n;
        while (const auto* nl = static_cast<const char*>(std::memchr(p, '\n', end - p))) {
            Line(p, nl - p);
            p = nl + 1;
        }
    }
};

class Owner : public QObject {
public:
    TmidClient* client = nullptr;
    Splitter split;
    std::atomic<qint64>* sentAt = nullptr;  // latency mode: the peer's write time
    std::vector<double> samples;            // microseconds

protected:
    bool event(QEvent* e) override {
        if (!platform::WindowMessage::Is(e)) return QObject::event(e);
        const auto* m = static_cast<platform::WindowMessage*>(e);
        if (m->msg() != WM_SOCKET_READ || !client) return true;
        const auto now = Clock::now().time_since_epoch().count();
        const Received_Lines lines = client->TakeLines();
        if (lines.isEmpty()) return true;
        const qint64 before = split.lines;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArrayView line = lines.Line(i);
            split.Line(line.data(), line.size());
        }
        if (sentAt && split.lines > before)
            samples.push_back(double(now - sentAt->load()) / 1000.0);
        return true;
    }
};

// The game connection's keep-alive test, as the lobby sets it: every line is looked at.
bool Keep_Alive(const char* line, qsizetype len) {
    const auto word = [&](const char* w) {
        return len >= 4 && std::memcmp(line, w, 4) == 0 && (len == 4 || line[4] == ' ');
    };
    return word("PING") || word("PONG");
}

struct Connection {
    Listener listener;
    Owner owner;
    TmidClient client{&owner, 1};
    int peer = -1;
    Connection() {
        owner.client = &client;
        client.SetLineMode(true);
        client.SetUrgent(Keep_Alive, 'P');
        client.SetHost(QStringLiteral("127.0.0.1"));
        client.SetPort(listener.port());
        client.Connect(true);
        peer = listener.Accept();
    }
    ~Connection() {
        client.Terminate();
        owner.client = nullptr;
        ::close(peer);
    }
};

double Cpu_Seconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void ReceiveLines(benchmark::State& state) {
    const Block block(int(state.range(0)));
    const qint64 perIteration = (8 << 20) / block.lineBytes;
    Connection c;
    if (!c.client.GetConnected()) {
        state.SkipWithError("TmidClient did not connect");
        return;
    }
    Listener plainListener;
    const int plain = ConnectPlain(plainListener.port());
    const int plainPeer = plainListener.Accept();
    auto buffer = std::make_unique<char[]>(kReadChunk);

    double midSeconds = 0, plainSeconds = 0, midCpu = 0, plainCpu = 0;
    const auto runMid = [&] {
        const qint64 target = c.owner.split.lines + perIteration;
        const double cpu0 = Cpu_Seconds();
        const auto t0 = Clock::now();
        std::thread writer(WriteLines, c.peer, std::cref(block), perIteration);
        while (c.owner.split.lines < target)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const double mid = std::chrono::duration<double>(Clock::now() - t0).count();
        writer.join();
        midCpu += Cpu_Seconds() - cpu0;
        return mid;
    };
    const auto runPlain = [&] {
        Splitter base;
        const double cpu0 = Cpu_Seconds();
        const auto t0 = Clock::now();
        std::thread plainWriter(WriteLines, plainPeer, std::cref(block), perIteration);
        while (base.lines < perIteration) {
            const ssize_t n = ::recv(plain, buffer.get(), kReadChunk, 0);
            if (n <= 0) break;
            base.Split(buffer.get(), size_t(n));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        plainWriter.join();
        plainCpu += Cpu_Seconds() - cpu0;
        benchmark::DoNotOptimize(base.bytes);
        benchmark::DoNotOptimize(base.sum);
        return seconds;
    };
    bool midFirst = true;
    for (auto _ : state) {
        // Turns at going first: neither side always meets the caches or the clock the other
        // left.
        double mid;
        if (midFirst) {
            mid = runMid();
            plainSeconds += runPlain();
        } else {
            plainSeconds += runPlain();
            mid = runMid();
        }
        midFirst = !midFirst;
        state.SetIterationTime(mid);
        midSeconds += mid;
    }
    const double lines = double(perIteration) * double(state.iterations());
    state.SetItemsProcessed(qint64(lines));
    state.SetBytesProcessed(qint64(lines) * block.lineBytes);
    state.counters["lines_per_s"] = lines / midSeconds;
    state.counters["baseline_lines_per_s"] = lines / plainSeconds;
    state.counters["vs_baseline"] = plainSeconds / midSeconds;
    state.counters["cpu_vs_baseline"] = plainCpu / midCpu;
    ::close(plain);
    ::close(plainPeer);
}

// The peer's side of the ping-pong: every "NEXT" is answered with one line, stamped with the
// moment it is written.
void AnswerEachNext(int fd, std::atomic<qint64>* sentAt) {
    char buf[256];
    const QByteArray line = "GR 1 poker can call 200 raise 400 fold\n";
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') continue;
            *sentAt = Clock::now().time_since_epoch().count();
            WriteAll(fd, line.constData(), size_t(line.size()));
        }
    }
}

double Median(std::vector<double> s) {
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
}

void LineLatency(benchmark::State& state) {
    Connection c;
    if (!c.client.GetConnected()) {
        state.SkipWithError("TmidClient did not connect");
        return;
    }
    std::atomic<qint64> sentAt{0};
    c.owner.sentAt = &sentAt;
    std::thread peer(AnswerEachNext, c.peer, &sentAt);

    // The limit, beside it: the same exchange on a plain socket read by this thread at once.
    Listener plainListener;
    const int plain = ConnectPlain(plainListener.port());
    const int plainPeer = plainListener.Accept();
    std::atomic<qint64> plainSentAt{0};
    std::thread plainAnswers(AnswerEachNext, plainPeer, &plainSentAt);
    std::vector<double> plainSamples;

    for (auto _ : state) {
        const size_t want = c.owner.samples.size() + 1;
        c.client.SendLine("NEXT");
        while (c.owner.samples.size() < want)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);

        state.PauseTiming();
        WriteAll(plain, "NEXT\n", 5);
        for (char buf[256];;) {
            const ssize_t n = ::recv(plain, buf, sizeof buf, 0);
            if (n <= 0 || buf[n - 1] == '\n') break;
        }
        plainSamples.push_back(double(Clock::now().time_since_epoch().count() - plainSentAt) /
                               1000.0);
        state.ResumeTiming();
    }
    c.client.Disconnect(false);
    c.client.Terminate();
    ::shutdown(c.peer, SHUT_RDWR);
    peer.join();
    ::shutdown(plainPeer, SHUT_RDWR);
    plainAnswers.join();
    ::close(plain);
    ::close(plainPeer);

    auto s = c.owner.samples;
    if (s.empty() || plainSamples.empty()) return;
    state.counters["median_us"] = Median(s);
    std::sort(s.begin(), s.end());
    state.counters["p99_us"] = s[std::min(s.size() - 1, s.size() * 99 / 100)];
    state.counters["plain_median_us"] = Median(plainSamples);
    state.counters["vs_plain"] = Median(s) / Median(plainSamples);
    state.counters["samples"] = double(s.size());
}

}  // namespace

BENCHMARK(ReceiveLines)->Arg(60)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LineLatency)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
