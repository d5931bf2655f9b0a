#include "client/services/logs_form.h"

#include "platform/log_output.h"

#include <QCloseEvent>
#include <QSet>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>
#include <QVBoxLayout>
#include <algorithm>

#include "common/fields.h"
#include "platform/message_dialogs.h"

TfrmLogs* frmLogs = nullptr;

QString Short_Date_Format;

QString Pad_Number(int value, int width) {
    if (width <= 0) return {};
    return (QString(width, u'0') + QString::number(value)).right(width);
}

namespace {

// The long time format without its time-zone part, as the original platform shows it.
const QString& Time_Format() {
    static const QString format = [] {
        QString time = QLocale().timeFormat(QLocale::LongFormat);
        time.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")))
            .replace(QStringLiteral("  "), QStringLiteral(" "));
        return time.trimmed();
    }();
    return format;
}

}  // namespace

QString Log_Stamp(const QDateTime& when) {
    const QLocale loc;
    // After the balancer the program-wide short date format is "d/MMM/yyyy".
    const QString date = Short_Date_Format.isEmpty()
                             ? loc.toString(when.date(), QLocale::ShortFormat)
                             : loc.toString(when.date(), Short_Date_Format);
    return date + QStringLiteral(", ") + loc.toString(when.time(), Time_Format());
}

QString Log_Stamp_Now() {
    static qint64 second = -1;
    static QString format;
    static QString stamp;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (now != second || format != Short_Date_Format) {
        second = now;
        format = Short_Date_Format;
        stamp = Log_Stamp(QDateTime::fromSecsSinceEpoch(now));
    }
    return stamp;
}

namespace {

// Whether the text holds one of the words the masks look for, in any case: one pass, so that
// the lines that hold none (almost all) cost no pattern.
bool Might_Hold_Secret(QStringView text) {
    static constexpr const char* kWords[] = {"login", "pass", "pwd", "token", "secret"};
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i] | 0x20;
        if (c != u'l' && c != u'p' && c != u't' && c != u's') continue;
        for (const char* w : kWords) {
            if (char16_t(w[0]) != c) continue;
            qsizetype k = 1;
            while (w[k] && i + k < n && (p[i + k] | 0x20) == char16_t(w[k])) ++k;
            if (!w[k]) return true;
        }
    }
    return false;
}

}  // namespace

QString Mask_Secrets(const QString& line) {
    if (!Might_Hold_Secret(line)) return line;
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

// --- TLog_Lines --------------------------------------------------------------------------------

TLog_Lines::TLog_Lines(int capacity, QObject* parent)
    : QAbstractListModel(parent), capacity_(std::max(1, capacity)) {}

void TLog_Lines::Append(const QString& line) {
    QByteArray* slot;
    if (count_ < capacity_) {
        if (ring_.empty()) ring_.reserve(size_t(capacity_));
        if (int(ring_.size()) < capacity_) ring_.emplace_back();
        slot = &ring_[size_t((first_ + count_) % capacity_)];
        ++count_;
    } else {
        // Full: the oldest line makes room.
        slot = &ring_[size_t(first_)];
        first_ = (first_ + 1) % capacity_;
        changed_ = true;
    }
    // Encoded into the slot's own buffer, which a full ring reuses without allocating. Most
    // lines are ASCII: their bytes are their characters, at their exact size.
    const char16_t* text = reinterpret_cast<const char16_t*>(line.utf16());
    const qsizetype n = line.size();
    qsizetype ascii = 0;
    while (ascii < n && text[ascii] < 0x80) ++ascii;
    if (ascii == n) {
        slot->resize(n);
        char* out = slot->data();
        for (qsizetype i = 0; i < n; ++i) out[i] = char(text[i]);
    } else {
        QStringEncoder utf8(QStringEncoder::Utf8);
        slot->resize(utf8.requiredSpace(n));
        char* end = utf8.appendToBuffer(slot->data(), line);
        slot->truncate(end - slot->constData());
    }
    if (!publishQueued_) {
        publishQueued_ = true;
        QMetaObject::invokeMethod(this, &TLog_Lines::Publish, Qt::QueuedConnection);
    }
}

QString TLog_Lines::Line(int i) const {
    if (i < 0 || i >= count_) return {};
    return QString::fromUtf8(ring_[size_t((first_ + i) % capacity_)]);
}

void TLog_Lines::Set_Capacity(int capacity) {
    beginResetModel();
    capacity_ = std::max(1, capacity);
    ring_.clear();
    first_ = count_ = shown_ = 0;
    changed_ = false;
    endResetModel();
}

void TLog_Lines::Clear() {
    Set_Capacity(capacity_);
}

void TLog_Lines::Publish() {
    publishQueued_ = false;
    if (count_ > shown_) {
        beginInsertRows(QModelIndex(), shown_, count_ - 1);
        shown_ = count_;
        endInsertRows();
    }
    if (changed_ && count_ > 0) {
        changed_ = false;
        emit dataChanged(index(0), index(count_ - 1));
    }
}

int TLog_Lines::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

QVariant TLog_Lines::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return Line(index.row());
}

// --- TLog_View ---------------------------------------------------------------------------------

TLog_View::TLog_View(TLog_Lines* lines, QWidget* parent) : QListView(parent), lines_(lines) {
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

void TfrmLogs::FormCreate() {
    AllowClose = false;
}

void TfrmLogs::Add_Line(const QString& line) {
    if (line.size() > kMaxLogLineChars)
        Lines->Append(platform::Clean_Log_Text(Mask_Secrets(line.left(kMaxLogLineChars))) +
                      QStringLiteral(" ... (") + QString::number(line.size()) +
                      QStringLiteral(" characters)"));
    else
        // Received lines are shown escaped, as on the console: the log is the one view of them as
        // they came.
        Lines->Append(platform::Clean_Log_Text(Mask_Secrets(line)));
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
    if (frmLogs) frmLogs->Add_Line(Log_Stamp_Now() + QStringLiteral(" !! ") + text);
}

void Log_Note_Once(const char* kind, const QString& text) {
    static QSet<QByteArray> noted;
    if (!frmLogs || noted.contains(kind)) return;
    noted.insert(kind);
    Log_Note(text + QStringLiteral(" (noted once)"));
}
