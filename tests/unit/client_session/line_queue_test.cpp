// The game drain's queue: lines kept as the connection's bytes, decoded as they leave.
#include "client/session/line_queue.h"

#include <gtest/gtest.h>

namespace {

// Lines as the connection hands them over: each followed by "\n", with where each ends.
Received_Lines Framed(const QList<QByteArray>& lines) {
    Received_Lines r;
    for (const QByteArray& line : lines) {
        r.text += line + '\n';
        r.ends.push_back(quint32(r.text.size()));
    }
    return r;
}

QStringList Take_All(TLine_Queue& q) {
    QStringList out;
    while (!q.isEmpty()) out << q.takeFirst();
    return out;
}

TEST(LineQueue, LinesLeaveDecodedAsTheirBytesReadInOrderAndEmptyOnesAreDropped) {
    // ASCII past the 16-byte steps, a character of two and of three bytes after position 16,
    // an invalid byte, a line exactly 16 bytes long and one shorter.
    const QList<QByteArray> first = {
        "GRB 0 poker call 0 10",
        "CHAT 0 Ada: caf\xc3\xa9 au lait, s'il vous pla\xc3\xaet",
        "",
        "GR 0 poker state player seat=1 name=\xe6\x9d\x8e balance=10",
        "bad \xff byte in the middle of a long line",
        "0123456789abcdef",
        "x",
    };
    const QList<QByteArray> second = {"GRB 0 poker end game", "", "GRB 0 poker start"};
    qint64 bytes = 0;  // the lines' own bytes, without their "\n"
    for (const QByteArray& line : first) bytes += line.size();
    TLine_Queue q;
    EXPECT_EQ(q.Append(Framed(first)), bytes);
    q.Append(Framed(second));
    q.append(QStringLiteral("TSENTER \u00e9"));
    q.append(QString());
    EXPECT_EQ(q.size(), 9);
    QStringList want;
    for (const QByteArray& line : first + second)
        if (!line.isEmpty()) want << QString::fromUtf8(line);
    want << QStringLiteral("TSENTER \u00e9");
    EXPECT_EQ(Take_All(q), want);
    EXPECT_TRUE(q.takeFirst().isNull());  // an empty queue gives nothing
}

TEST(LineQueue, ALineStillHeldKeepsItsTextWhileTheNextOnesAreDecoded) {
    TLine_Queue q;
    q.Append(Framed({"CHAT 0 Ada: first and longer than the rest", "short", "third line"}));
    const QString held = q.takeFirst();
    const QString second = q.takeFirst();
    QString third = q.takeFirst();
    EXPECT_EQ(held, u"CHAT 0 Ada: first and longer than the rest");
    EXPECT_EQ(second, u"short");
    EXPECT_EQ(third, u"third line");
    // A line let go gives its room to the next one; the next one is its own text all the same.
    third = QString();
    q.append(QStringLiteral("fourth"));
    EXPECT_EQ(q.takeFirst(), u"fourth");
    EXPECT_EQ(held, u"CHAT 0 Ada: first and longer than the rest");
}

TEST(LineQueue, KeepAliveLinesBehindTheBacklogOvertakeTheRestWaitToBeTakenOut) {
    struct Case {
        const char* line;
        bool keep_alive;
    };
    const Case cases[] = {
        {"PING 12:00:01", true}, {"PONG 12:00:01", true}, {"PING", true},
        {"PINGS 1", false},      {"PONGO", false},        {" PING 1", false},
        {"PIN", false},          {"PING\r", false},       {"ping 1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Is_Game_Keep_Alive(QByteArrayView(c.line)), c.keep_alive) << c.line;

    // Two lines of backlog: a keep-alive line with two or more lines ahead of it overtakes,
    // one with fewer keeps its place (and overtaken ones do not count as ahead).
    TLine_Queue q;
    QStringList now;
    EXPECT_EQ(q.Append(Framed({"PING 1", "GRB a", "PONG 2", "PING 3", "GRB b"}), &now, 2),
              6 + 5 + 5);
    EXPECT_EQ(now, QStringList({"PONG 2", "PING 3"}));
    EXPECT_EQ(q.size(), 3);
    q.Append(Framed({"GRB c", "PING 4", "GRB d"}));  // no backlog given: all queued
    q.append(QStringLiteral("PONG 5"));
    EXPECT_EQ(q.size(), 7);

    // The rest are taken out ahead of the lines before them, in order, and never come again.
    EXPECT_EQ(q.takeFirst(), u"PING 1");
    qint64 bytes = 0;
    EXPECT_EQ(q.Take_Keep_Alive(&bytes), QStringList({"PING 4", "PONG 5"}));
    EXPECT_EQ(bytes, 12);
    EXPECT_EQ(q.size(), 4);
    EXPECT_TRUE(q.Take_Keep_Alive().isEmpty());
    EXPECT_EQ(Take_All(q), QStringList({"GRB a", "GRB b", "GRB c", "GRB d"}));

    // A take of nothing but overtaking lines leaves the queue empty.
    now.clear();
    q.Append(Framed({"GRB e", "GRB f"}));
    q.Append(Framed({"PING 6", "PONG 7"}), &now, 1);
    EXPECT_EQ(now, QStringList({"PING 6", "PONG 7"}));
    EXPECT_EQ(Take_All(q), QStringList({"GRB e", "GRB f"}));
    q.append(QStringLiteral("PING 8"));
    EXPECT_EQ(q.Take_Keep_Alive(), QStringList({"PING 8"}));
    EXPECT_TRUE(q.isEmpty());
}

}  // namespace
