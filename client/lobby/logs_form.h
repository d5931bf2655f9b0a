#pragma once
#include <QWidget>

class QPlainTextEdit;

// The message log: protocol lines between client and server. Never shown to the player.
class TfrmLogs : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLogs(QWidget* parent = nullptr);
    // Appends one finished log line ("date, time -> line").
    void Add_Line(const QString& line);
    QPlainTextEdit* MemoLog = nullptr;
    bool AllowClose = false;

protected:
    void closeEvent(QCloseEvent* e) override;
};

extern TfrmLogs* frmLogs;
