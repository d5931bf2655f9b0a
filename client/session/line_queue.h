#pragma once
// Received game lines waiting for their drain, kept as the bytes the connection framed: a line
// is decoded once, when it leaves the queue for its handler, so a flood of lines is neither
// decoded ahead of its handling nor held as one string per line.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "client/net/mid_client.h"

// A keep-alive line as the game drain reads it: its first word, up to the first blank, is PING
// or PONG.
bool Is_Game_Keep_Alive(QByteArrayView line);

class TLine_Queue {
public:
    TLine_Queue() = default;
    TLine_Queue(TLine_Queue&&) = default;
    TLine_Queue& operator=(TLine_Queue&&) = default;

    bool isEmpty() const { return live_ == 0; }
    qsizetype size() const { return live_; }
    // One line (without its "\n"); an empty line is not kept.
    void append(const QString& line);
    // The lines the connection framed, copied so that its block goes back to it at once. A
    // keep-alive line with more than backlog lines ahead of it is not queued: it goes to
    // overtaking (when given), in order. Returns the bytes queued.
    qint64 Append(const Received_Lines& lines, QStringList* overtaking = nullptr,
                  qsizetype backlog = 0);
    // The first line, decoded; *bytes its length in the queue. The text shares one buffer
    // with the next line taken once every copy of it is gone.
    QString takeFirst(qint64* bytes = nullptr);
    // Every keep-alive line of the queue, taken out in order; *bytes their length.
    QStringList Take_Keep_Alive(qint64* bytes = nullptr);
    void clear();

private:
    struct TKeep_Alive {
        qsizetype index;
        bool taken;
    };
    struct TPiece {
        QByteArray text;                 // the lines, each ending in "\n"
        std::vector<quint32> ends;       // just past each line's "\n"
        qsizetype next = 0;              // the first line not taken
        std::vector<TKeep_Alive> alive;  // the keep-alive lines from next on
        qsizetype alive_next = 0;
        QByteArrayView Line(qsizetype i) const {
            const quint32 from = i > 0 ? ends[size_t(i - 1)] : 0;
            return QByteArrayView(text.constData() + from, qsizetype(ends[size_t(i)] - from - 1));
        }
        void Reset();
    };
    TPiece& Open_Piece(qsizetype bytes);
    void Pop_Front();
    const QString& Decode(QByteArrayView bytes);

    std::deque<TPiece> pieces_;
    // Emptied pieces, read into again: a running flood allocates nothing per take.
    std::vector<TPiece> spare_;
    qsizetype live_ = 0;
    // The last line decoded; reused when nobody holds it any more.
    QString buffer_;
};
