#pragma once
// The message log's store, without widgets: the lines kept, their stamps and masks, and the
// process's one store that every part of the client writes to.
#include <QAbstractListModel>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <ctime>
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

// The message log keeps only this many recent lines, so a client that runs for days does not
// grow without limit.
inline constexpr int kMaxLogLines = 100000;
// A logged line keeps at most this many characters; the rest is cut and marked, so a flood of
// long lines costs the log a bounded amount of memory.
inline constexpr int kMaxLogLineChars = 1000;

// The value in decimal, left-padded with "0": the rightmost width characters of width zeros
// followed by the number.
QString Pad_Number(int value, int width);

// The start of a log line: the date, ", " and the time, in the system's long time format and
// the short date format given (the system's when empty).
QString Log_Stamp(const QDateTime& when, const QString& shortDateFormat = {});
// The process's store's stamp of the current time (Log_Stamp's without a store).
QString Log_Stamp_Now();

// The last safety net before a line is logged: everything after a LOGIN word, and the value of
// any password, token or secret key, is replaced by "***".
QString Mask_Secrets(const QString& line);

// The recent log lines in a ring: adding a line costs the same at any fill. Views hear of new
// lines once per turn of the event loop, not once per line.
class TLog_Lines : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TLog_Lines(int capacity, QObject* parent = nullptr);
    // The stamps' short date format once the balancer is done; empty (the system's) until then.
    void Set_Short_Date_Format(const QString& format);
    QString Short_Date_Format() const { return dateFormat_; }
    // Log_Stamp of the current time in this log's format, made once per second.
    const QString& Stamp_Now();
    // Adds the parts as one finished log line, as Log_Add_Line adds their joined text, without
    // joining them: secrets masked, controls escaped, long lines cut.
    void Add_Line(std::initializer_list<QStringView> parts);
    // Add_Line of the current stamp, the arrow and the text.
    void Add_Stamped(QStringView arrow, QStringView text);
    // The same for a line kept whole until it is written: a burst's lines are written a batch
    // at a time (each with the stamp of its second), the last of them once the event loop
    // turns, and always before anything else reads or adds to the store.
    void Add_Stamped(const QString& arrow, const QString& text);

    void Append(const QString& line);
    // Appends the text with every control character written as a visible escape (as
    // platform::Clean_Log_Text writes it), then tail as it is.
    void Append_Escaped(QStringView text, QStringView tail = {});
    // Oldest first.
    QString Line(int i) const;
    int Count() const {
        Settle();
        return count_;
    }
    int Capacity() const { return capacity_; }
    void Set_Capacity(int capacity);  // drops every line
    void Clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void Publish();
    // The lines waiting in a batch are written first.
    void Settle() const {
        if (!pending_.empty()) const_cast<TLog_Lines*>(this)->Write_Pending();
    }
    void Write_Pending();
    void Write_Stamped(std::time_t second, QStringView arrow, QStringView text);
    const QString& Stamp_At(std::time_t second);
    // Writes the prefix's bytes and the text, escaped, as one line; false, adding no line,
    // when the line needs the general way (not ASCII, cut, or a secret word in the text).
    bool Add_Plain(const char* prefix, qsizetype prefixSize, QStringView text);
    bool Same_Arrow(QStringView arrow) const;
    // Room for a new line of size bytes, the oldest line dropped when the ring is full.
    char* New_Line(qsizetype size) {
        char* out = Room(size);
        Commit(size);
        return out;
    }
    // Where the next line's size bytes go; they are scratch until Commit makes them a line.
    char* Room(qsizetype size);
    // Makes the next size bytes at Room's place the newest line, the oldest dropped when the
    // ring is full.
    void Commit(qsizetype size);
    void End_Line(qsizetype size);  // the new line took only size bytes

    // The lines' UTF-8 (half the memory of the text) one after the other in large blocks: a
    // line costs its bytes and its place in the ring, and no allocation of its own.
    static constexpr qsizetype kBlockBytes = 256 * 1024;
    struct Block {
        std::unique_ptr<char[]> bytes;
        qsizetype size = 0;
        qsizetype used = 0;
    };
    struct Line_Ref {
        qint64 block = 0;  // number of its block, counted from the first block ever made
        qsizetype offset = 0;
        qsizetype size = 0;
    };
    std::deque<Block> blocks_;
    qint64 firstBlock_ = 0;        // number of blocks_.front()
    Block spare_;                  // a dropped block, kept for the next
    std::vector<Line_Ref> lines_;  // the ring
    int capacity_;
    int first_ = 0;  // index of the oldest line
    int count_ = 0;
    int shown_ = 0;  // rows the views know of
    bool changed_ = false;
    bool publishQueued_ = false;
    QString dateFormat_;
    std::time_t stampSecond_ = -1;
    QString stamp_;
    // The last stamp and arrow as bytes, looked over once: a burst's lines share them.
    static constexpr qsizetype kArrowChars = 8;
    char16_t arrow_[kArrowChars] = {};
    qsizetype arrowSize_ = -1;  // none yet
    bool prefixPlain_ = false;  // ASCII, no control, no secret word, not ending in a letter
    QByteArray prefix_;  // 32 zero bytes past its prefixSize_
    qsizetype prefixSize_ = 0;
    // Stamped lines not written yet, with the second each came in; writing_ holds a batch while
    // it is written, so what that writes finds nothing waiting.
    struct Pending {
        QString arrow, text;
        std::time_t second;
    };
    static constexpr size_t kBatchLines = 128;
    std::vector<Pending> pending_, writing_;
};

// The process's log store (the message log window's lines); lines written while there is none
// are dropped.
void Set_Message_Log(TLog_Lines* lines);
TLog_Lines* Message_Log();
// Appends one finished log line ("date, time -> line") to the store (or to `to`): secrets masked,
// control characters blanked, long lines cut.
void Log_Add_Line(const QString& line, TLog_Lines* to = nullptr);

// A note of the client's own (not a protocol line) in the message log: stamp, " !! ", text.
void Log_Note(const QString& text);
// Log_Note for a stand-in that a flood may reach at every line: one note per kind (a fixed
// text of the caller's, not server text) in the whole run.
void Log_Note_Once(const char* kind, const QString& text);
