#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

// A line of the stream that may overtake the lines before it (a keep-alive word).
using Urgent_Test = bool (*)(const char* line, qsizetype len);

// Messages the socket threads post to their owner; WParam is the thread's Handle(), LParam 0.
constexpr int WM_SOCKET_READ = 0x0638;
constexpr int WM_SOCKET_CONNECT = 0x0639;
constexpr int WM_SOCKET_DISCONNECT = 0x063A;
constexpr int WM_SOCKET_ERROR = 0x063B;

// Cuts a received byte stream into "\n"-ended lines. A "\r" before the "\n" is not part of the
// line, empty lines are dropped, and a line longer than the limit (kMaxLineChars characters
// unless given) is dropped up to its "\n" while the stream goes on.
class LineFramer {
public:
    static constexpr int kMaxLineChars = 16384;
    // A smaller limit lets a fuzz target reach the over-long paths with small inputs.
    explicit LineFramer(int maxLineChars = kMaxLineChars)
        : maxChars_(maxLineChars), maxBytes_(4 * qsizetype(maxLineChars) + 1) {}
    // Appends each complete, kept line followed by "\n" to out; returns how many it appended.
    // With urgent given, the lines that pass test go there instead (and are not counted); with
    // first given too, only the lines that begin with it are asked.
    int Feed(const char* data, qsizetype len, QByteArray& out, QByteArray* urgent = nullptr,
             Urgent_Test test = nullptr, char first = '\0');
    // The same in place, for text read straight into block: block[0, start) holds lines framed
    // before, block[start, from) the unfinished line so far, block[from, size) the new bytes.
    // Afterwards block[0, start) holds every kept line followed by "\n" and the rest of block
    // the unfinished line. Kept lines move only to close the gap a dropped one leaves.
    int Frame(QByteArray& block, qsizetype& start, qsizetype from, QByteArray* urgent = nullptr,
              Urgent_Test test = nullptr, char first = '\0');
    void Reset();

private:
    int Emit(const char* line, qsizetype len, QByteArray& out);

    int maxChars_;
    qsizetype maxBytes_;  // a kept line is at most 4 bytes per character, plus a "\r"
    QByteArray partial_;  // bytes of the unfinished line (Feed only)
    bool discarding_ = false;
};

// Lines taken from a connection (TmidClient::TakeLines): the text, each line followed by "\n",
// and where each line ends, found once by the taker.
struct Received_Lines {
    QByteArray text;
    std::vector<quint32> ends;  // just past each line's "\n", counted from the text's start

    qsizetype size() const { return qsizetype(ends.size()); }
    bool isEmpty() const { return ends.empty(); }
    // Line i without its "\n".
    QByteArrayView Line(qsizetype i) const {
        const quint32 from = i > 0 ? ends[size_t(i - 1)] : 0;
        return QByteArrayView(text.constData() + from, qsizetype(ends[size_t(i)] - from - 1));
    }
};

// One connection of the game protocol: a worker thread that connects, frames received lines,
// writes queued text and reports every event by posting a window message to its owner.
// Every public member is called from the owner's (main) thread.
class TmidClient {
public:
    // States, as the owner sees them.
    enum : quint8 { kIdle = 0, kConnecting = 1, kDisconnecting = 2, kConnected = 3, kWriting = 4 };

    TmidClient(QObject* owner, int kind);
    ~TmidClient();  // requests termination, waits for the thread, closes the socket
    TmidClient(const TmidClient&) = delete;
    TmidClient& operator=(const TmidClient&) = delete;

    void SetLineMode(bool on);
    QString GetHost() const;
    void SetHost(const QString& host);
    void SetPort(int port);
    int GetPort() const;
    int Kind() const { return kind_; }

    // The outcome arrives as WM_SOCKET_CONNECT or WM_SOCKET_ERROR. With wait, the calling
    // thread's event loop runs until the attempt has ended.
    void Connect(bool wait);
    // Pending text is written first; WM_SOCKET_DISCONNECT follows. With wait, the event loop
    // runs until the thread is idle again. With readToEnd, what the peer sends until its own
    // close (for at most half a second) is still delivered before the report.
    void Disconnect(bool wait, bool readToEnd = false);
    bool GetConnected();
    void SetConnected(bool value);

    // Lines that pass test overtake the received text waiting to be taken as they are framed:
    // they wait for TakeUrgent instead (at most about kUrgentBacklog bytes of them; more keep
    // their place). Set before connecting.
    // With first given, only the lines that begin with it are asked: the others are framed by
    // masks, not one by one.
    void SetUrgent(Urgent_Test test, char first = '\0');

    // Queues text (UTF-8). Written at once when connected; queued before the first connect it
    // leaves right after that connect. Text queued on a session that then fails or is
    // disconnected is dropped, never written into the next session.
    void Send(const QByteArray& utf8);
    void SendLine(const QByteArray& utf8);
    // Complete lines (each with "\n") from the front of the receive buffer: as many whole lines
    // as fit in max bytes, at least one line when there is any (max < 0: all). The buffer is the
    // blocks the thread read the text into: a take of one whole block hands it over without a
    // copy (most often all of it is one block). At most one WM_SOCKET_READ waits for a take that
    // empties the buffer; text arriving after it is announced anew, so a read message may find
    // the buffer already empty. Text that keeps coming is announced once per run of reads (when
    // the thread would wait, and whenever a 256 KB block is full), and only then handed over.
    // While the buffer holds kReceiveWindow bytes the thread reads nothing more: the peer waits
    // (TCP's own flow control) and no connection is cut for text the owner has not taken yet.
    QByteArray TakeReceived(qsizetype max = -1);
    // The same take with where each line ends (found by the taker, by masks). It joins small
    // blocks only: behind a full one the rest stays for the next take, and a WM_SOCKET_READ of
    // its own announces it.
    Received_Lines TakeLines(qsizetype max = -1);
    qsizetype Received_Bytes() const;
    // The lines that overtook the receive buffer (see SetUrgent), emptied; a WM_SOCKET_READ
    // announces each arrival.
    QByteArray TakeUrgent();
    // Large enough that a flood of long lines faster than the owner takes them is read on
    // (and the keep-alive word behind it found) for seconds before the peer is held back.
    static constexpr qsizetype kReceiveWindow = qsizetype(64) << 20;
    static constexpr qsizetype kUrgentBacklog = qsizetype(256) << 10;

    void Lock();
    void Unlock();

    // Ends the thread and waits for it: text still queued on a live connection is written
    // (for at most a second) before the socket closes. Nothing is posted once this is called.
    void Terminate();
    bool Terminated() const;
    quint8 State() const;
    // The value posted as WParam, unique per instance.
    quintptr Handle() const { return reinterpret_cast<quintptr>(this); }

    struct Impl;

private:
    int kind_;
    std::unique_ptr<Impl> d_;
};
