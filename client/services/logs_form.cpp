#include "client/services/logs_form.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QVBoxLayout>

#include "common/fields.h"
#include "platform/message_dialogs.h"

TfrmLogs* frmLogs = nullptr;

QString Short_Date_Format;

QString Pad_Number(int value, int width) {
    if (width <= 0) return {};
    return (QString(width, u'0') + QString::number(value)).right(width);
}

QString Log_Stamp(const QDateTime& when) {
    const QLocale loc;
    // The long time format without its time-zone part, as the original platform shows it.
    QString time = loc.timeFormat(QLocale::LongFormat);
    time.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")))
        .replace(QStringLiteral("  "), QStringLiteral(" "));
    // After the balancer the program-wide short date format is "d/MMM/yyyy".
    const QString date = Short_Date_Format.isEmpty()
                             ? loc.toString(when.date(), QLocale::ShortFormat)
                             : loc.toString(when.date(), Short_Date_Format);
    return date + QStringLiteral(", ") + loc.toString(when.time(), time.trimmed());
}

QString Mask_Secrets(const QString& line) {
    QString s = line;
    static const QRegularExpression login(QStringLiteral("(^|\\s)LOGIN(\\s+\\S.*)$"));
    const QRegularExpressionMatch m = login.match(s);
    if (m.hasMatch()) s = s.left(m.capturedStart(2)) + QStringLiteral(" ***");
    static const QRegularExpression secret(
        QStringLiteral(
            "([A-Za-z0-9_]*(?:pass|pwd|token|secret)[A-Za-z0-9_]*\\s*[=:]\\s*)[^\\s&;,]+"),
        QRegularExpression::CaseInsensitiveOption);
    s.replace(secret, QStringLiteral("\\1***"));
    return s;
}

TfrmLogs::TfrmLogs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLogs"));
    // No caption buttons: the window is closed only by the lobby's close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("PokerVorlak - Message log between client and server"));
    resize(786, 502);

    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoLog->setMaximumBlockCount(kMaxLogLines);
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

void TfrmLogs::FormCreate() {
    AllowClose = false;
}

void TfrmLogs::Add_Line(const QString& line) {
    MemoLog->appendPlainText(Blank_Controls(Mask_Secrets(line)));
}

bool TfrmLogs::Save_Log(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    const QString stamp = Pad_Number(d.year(), 4) + Pad_Number(d.month(), 2) +
                          Pad_Number(d.day(), 2) + u'-' + Pad_Number(t.hour(), 2) +
                          Pad_Number(t.minute(), 2) + Pad_Number(t.second(), 2);
    const QString name = QStringLiteral("MessageLog-") + stamp + QStringLiteral(".txt");
    lbMessageSaved->setText(QStringLiteral("Saving message log ....."));
    QSaveFile f(QDir::current().absoluteFilePath(name));
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        for (QTextBlock b = MemoLog->document()->begin(); ok && b.isValid(); b = b.next())
            ok = f.write(b.text().toUtf8() + '\n') >= 0;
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
    close();
    AllowClose = false;
}

void TfrmLogs::closeEvent(QCloseEvent* e) {
    hide();
    if (AllowClose)
        e->accept();
    else
        e->ignore();
}

void Log_Note(const QString& text) {
    if (frmLogs)
        frmLogs->Add_Line(Log_Stamp(QDateTime::currentDateTime()) + QStringLiteral(" !! ") + text);
}
