/*
 * Builds a read-only text window that gathers log lines; a close request hides it, and AllowClose
 * decides whether the close event is accepted too.
 */
#include "client/lobby/logs_form.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmLogs* frmLogs = nullptr;

TfrmLogs::TfrmLogs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLogs"));
    setWindowTitle(QStringLiteral("PokerVorlak - Message log between client and server"));
    resize(786, 502);
    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MemoLog);
}

void TfrmLogs::Add_Line(const QString& line) { MemoLog->appendPlainText(line); }

void TfrmLogs::closeEvent(QCloseEvent* e) {
    // Hiding comes first, so the window leaves the screen even when the event is ignored.
    hide();
    if (AllowClose)
        e->accept();
    else
        e->ignore();
}
