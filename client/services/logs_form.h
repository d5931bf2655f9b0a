#pragma once
#include <QAbstractListModel>
#include <QByteArray>
#include <QDateTime>
#include <QListView>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

// The message log keeps only this many recent lines, so a client that runs for days does not
// grow without limit.
inline constexpr int kMaxLogLines = 100000;
// A logged line keeps at most this many characters; the rest is cut and marked, so a flood of
// long lines costs the log a bounded amount of memory.
inline constexpr int kMaxLogLineChars = 1000;

// The value in decimal, left-padded with "0": the rightmost width characters of width zeros
// followed by the number.
QString Pad_Number(int value, int width);

// The start of a log line: the date, ", " and the time, in the system's short date and long
// time formats.
QString Log_Stamp(const QDateTime& when);
// The short date format of the log's stamps once the balancer is done; empty until then.
extern QString Short_Date_Format;
// Log_Stamp of the current time, made once per second.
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
    void Append(const QString& line);
    // Oldest first.
    QString Line(int i) const;
    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    void Set_Capacity(int capacity);  // drops every line
    void Clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void Publish();

    std::vector<QByteArray> ring_;  // UTF-8, half the memory of the text
    int capacity_;
    int first_ = 0;  // index of the oldest line
    int count_ = 0;
    int shown_ = 0;  // rows the views know of
    bool changed_ = false;
    bool publishQueued_ = false;
};

// The view of the log: lays out only the lines on screen.
class TLog_View : public QListView {
    Q_OBJECT
public:
    explicit TLog_View(TLog_Lines* lines, QWidget* parent = nullptr);
    QString toPlainText() const;  // every line, "\n" between
    int Line_Count() const;

private:
    TLog_Lines* lines_;
};

// The message log: protocol lines between client and server. The application's main form,
// never shown to the player.
class TfrmLogs : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLogs(QWidget* parent = nullptr);
    // Appends one finished log line ("date, time -> line"), secrets masked, control
    // characters blanked, long lines cut.
    void Add_Line(const QString& line);
    // Saves the log to "MessageLog-" + stamp of when + ".txt" in the current directory.
    bool Save_Log(const QDateTime& when);

    void FormCreate();
    void btnGuardarClick();
    void btnCerrarClick();

    TLog_Lines* Lines = nullptr;
    TLog_View* MemoLog = nullptr;
    QPushButton* btnGuardar = nullptr;
    QPushButton* btnCerrar = nullptr;
    QLabel* lbMessageSaved = nullptr;
    bool AllowClose = false;

protected:
    void closeEvent(QCloseEvent* e) override;  // FormCloseQuery: only hides unless AllowClose
};

extern TfrmLogs* frmLogs;

// A note of the client's own (not a protocol line) in the message log: stamp, " !! ", text.
void Log_Note(const QString& text);
// Log_Note for a stand-in that a flood may reach at every line: one note per kind (a fixed
// text of the caller's, not server text) in the whole run.
void Log_Note_Once(const char* kind, const QString& text);
