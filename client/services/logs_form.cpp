/*
 * Shows the message log in a window and saves it to a text file. TfrmLogs creates the line store,
 * registers it as the program's log and gives it to the view as its model, so lines logged
 * elsewhere appear here without passing through the form. An ordinary close only hides the window,
 * and the store goes on collecting.
 */
#include "client/services/logs_form.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "platform/message_dialogs.h"

TfrmLogs* frmLogs = nullptr;

// --- TLog_View ---------------------------------------------------------------------------------

TLog_View::TLog_View(TLog_Lines* lines, QWidget* parent) : QListView(parent), lines_(lines) {
    // One row is measured for all, and Batched lays out a full log in portions, so the window
    // stays responsive.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setModel(lines);
}

QString TLog_View::toPlainText() const {
    QStringList all;
    all.reserve(lines_->Count());
    for (int i = 0; i < lines_->Count(); ++i) all.append(lines_->Line(i));
    return all.join(u'\n');
}

int TLog_View::Line_Count() const {
    return lines_->Count();
}

TfrmLogs::TfrmLogs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLogs"));
    // No caption buttons: the window is closed only by the lobby's close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("PokerVorlak - Message log between client and server"));
    resize(786, 502);

    Lines = new TLog_Lines(kMaxLogLines, this);
    Set_Message_Log(Lines);
    MemoLog = new TLog_View(Lines, this);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    btnGuardar = new QPushButton(QStringLiteral("Save"), this);
    btnGuardar->setObjectName(QStringLiteral("btnGuardar"));
    btnCerrar = new QPushButton(QStringLiteral("Close"), this);
    btnCerrar->setObjectName(QStringLiteral("btnCerrar"));
    lbMessageSaved = new QLabel(QStringLiteral("Message Log not saved."), this);
    lbMessageSaved->setObjectName(QStringLiteral("lbMessageSaved"));
    lbMessageSaved->setTextFormat(Qt::PlainText);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lbMessageSaved, 1);
    buttons->addWidget(btnGuardar);
    buttons->addWidget(btnCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MemoLog, 1);
    layout->addLayout(buttons);

    connect(btnGuardar, &QPushButton::clicked, this, &TfrmLogs::btnGuardarClick);
    connect(btnCerrar, &QPushButton::clicked, this, &TfrmLogs::btnCerrarClick);
    FormCreate();
}

TfrmLogs::~TfrmLogs() {
    // The child objects, Lines among them, are deleted after this body, so the global pointer is
    // cleared first; later log calls would otherwise reach a dead store. A store registered by
    // someone else is left alone.
    if (Message_Log() == Lines) Set_Message_Log(nullptr);
}

void TfrmLogs::FormCreate() {
    AllowClose = false;
}

void TfrmLogs::Add_Line(const QString& line) {
    Log_Add_Line(line, Lines);
}

bool TfrmLogs::Save_Log(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    // Fixed widths make the names sort by time: month 3 and hour 9 become "03" and "09". Two saves
    // within one second share a name, and the later one replaces the earlier.
    const QString stamp = Pad_Number(d.year(), 4) + Pad_Number(d.month(), 2) +
                          Pad_Number(d.day(), 2) + u'-' + Pad_Number(t.hour(), 2) +
                          Pad_Number(t.minute(), 2) + Pad_Number(t.second(), 2);
    const QString name = QStringLiteral("MessageLog-") + stamp + QStringLiteral(".txt");
    lbMessageSaved->setText(QStringLiteral("Saving message log ....."));
    QSaveFile f(QDir::current().absoluteFilePath(name));
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        // The first failed write ends the loop and skips commit(), so QSaveFile discards its
        // temporary file and an older file of that name stays.
        for (int i = 0; ok && i < Lines->Count(); ++i)
            ok = f.write(Lines->Line(i).toUtf8() + '\n') >= 0;
        ok = ok && f.commit();
    }
    if (!ok) {
        platform::ShowMessageDialog(
            platform::DialogKind::Error, windowTitle(),
            QStringLiteral("Cannot create file \"%1\". %2")
                .arg(QDir::current().absoluteFilePath(name), f.errorString()),
            {}, this);
        return false;
    }
    lbMessageSaved->setText(QStringLiteral("Saved message log in file ") + name);
    return true;
}

void TfrmLogs::btnGuardarClick() {
    Save_Log(QDateTime::currentDateTime());
}

void TfrmLogs::btnCerrarClick() {
    // closeEvent runs inside close(), so the reset has to follow it: an AllowClose set beforehand
    // counts for this one close.
    close();
    AllowClose = false;
}

void TfrmLogs::closeEvent(QCloseEvent* e) {
    // Hidden in both cases: an ignored close event alone would leave the window on screen.
    hide();
    if (AllowClose)
        e->accept();
    else
        e->ignore();
}
