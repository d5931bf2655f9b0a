// Received bytes through the game drain's queue: every line comes out as its bytes decode, in
// order, and the keep-alive lines that overtake or are taken out are the ones the decoded text
// names, each once.
#include <cstddef>
#include <cstdint>

#include "client/session/line_queue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the backlog and where the bytes are cut into two takes.
    const qsizetype backlog = data[0] & 7;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype cut = bytes.isEmpty() ? 0 : (data[0] >> 3) * bytes.size() / 31;
    const QList<QByteArray> lines = bytes.split('\n');
    TLine_Queue q;
    QStringList now, want_now, want;
    qsizetype queued = 0, at = 0;
    Received_Lines take;
    const auto hand_over = [&] {
        q.Append(take, &now, backlog);
        take = Received_Lines();
    };
    for (const QByteArray& line : lines) {
        take.text += line + '\n';
        take.ends.push_back(quint32(take.text.size()));
        at += line.size() + 1;
        if (!line.isEmpty()) {
            const QString text = QString::fromUtf8(line);
            const QString first = text.left(text.indexOf(u' '));
            const bool alive = first == u"PING" || first == u"PONG";
            if (alive && queued >= backlog) {
                want_now << text;
            } else {
                want << text;
                ++queued;
            }
        }
        if (at >= cut && cut > 0 && take.size() > 0 && queued > 0) hand_over();
    }
    hand_over();
    if (now != want_now || q.size() != want.size()) __builtin_trap();
    // Half the lines by takes, then the keep-alive lines out, then the rest.
    QStringList got;
    for (qsizetype i = 0; i < want.size() / 2; ++i) got << q.takeFirst();
    const QStringList alive = q.Take_Keep_Alive();
    while (!q.isEmpty()) got << q.takeFirst();
    QStringList left, want_alive;
    for (qsizetype i = want.size() / 2; i < want.size(); ++i) {
        const QString first = want[i].left(want[i].indexOf(u' '));
        (first == u"PING" || first == u"PONG" ? want_alive : left) << want[i];
    }
    if (alive != want_alive || got != want.mid(0, want.size() / 2) + left) __builtin_trap();
    return 0;
}
