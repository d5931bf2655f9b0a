#pragma once
#include <QListView>
#include <QWidget>

#include "client/services/message_log.h"

class QLabel;
class QPushButton;
class QTimer;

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
    ~TfrmLogs() override;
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
