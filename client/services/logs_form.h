#pragma once
#include <QDateTime>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The message log keeps only this many recent lines, so a client that runs for days does not
// grow without limit.
inline constexpr int kMaxLogLines = 100000;

// The value in decimal, left-padded with "0": the rightmost width characters of width zeros
// followed by the number.
QString Pad_Number(int value, int width);

// The start of a log line: the date, ", " and the time, in the system's short date and long
// time formats.
QString Log_Stamp(const QDateTime& when);
// The short date format of the log's stamps once the balancer is done; empty until then.
extern QString Short_Date_Format;

// The last safety net before a line is logged: everything after a LOGIN word, and the value of
// any password, token or secret key, is replaced by "***".
QString Mask_Secrets(const QString& line);

// The message log: protocol lines between client and server. The application's main form,
// never shown to the player.
class TfrmLogs : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLogs(QWidget* parent = nullptr);
    // Appends one finished log line ("date, time -> line"), secrets masked, control
    // characters blanked.
    void Add_Line(const QString& line);
    // Saves the log to "MessageLog-" + stamp of when + ".txt" in the current directory.
    bool Save_Log(const QDateTime& when);

    void FormCreate();
    void btnGuardarClick();
    void btnCerrarClick();

    QPlainTextEdit* MemoLog = nullptr;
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
