#include "platform/message_dialogs.h"

#include "platform/dialog_skin.h"
#include "platform/window_place.h"

#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QMutex>
#include <QQueue>

namespace platform {
namespace {

struct Script {
    QMutex mutex;
    QQueue<int> answers;
    QStringList shown;
    bool envRead = false;
};

Script& S() {
    static Script s;
    return s;
}

int Parse_Answer(const QString& w) {
    const QString a = w.trimmed().toLower();
    if (a == u"yes") return kYes;
    if (a == u"no") return kNo;
    if (a == u"cancel") return kCancel;
    if (a == u"retry") return kRetry;
    return kOk;
}

}  // namespace

void ScriptAnswers(const QList<int>& answers) {
    QMutexLocker l(&S().mutex);
    for (int a : answers) S().answers.enqueue(a);
}

QStringList TakeShownDialogs() {
    QMutexLocker l(&S().mutex);
    QStringList out;
    out.swap(S().shown);
    return out;
}

int ShowMessageDialog(DialogKind kind, const QString& caption, const QString& text,
                      const QList<int>& buttons, QWidget* parent) {
    {
        QMutexLocker l(&S().mutex);
        S().shown.append(text);
        if (!S().envRead) {
            S().envRead = true;
            const QString env = qEnvironmentVariable("ZENTAK_SCRIPTED_ANSWERS");
            if (!env.isEmpty())
                for (const QString& w : env.split(u',')) S().answers.enqueue(Parse_Answer(w));
        }
        const QString logName = qEnvironmentVariable("ZENTAK_DIALOG_LOG");
        if (!logName.isEmpty()) {
            QFile f(logName);
            if (f.open(QIODevice::Append)) f.write(QString(text).replace(u'\n', u' ').toUtf8() + '\n');
        }
        if (!S().answers.isEmpty()) return S().answers.dequeue();
        if (!qEnvironmentVariable("ZENTAK_SCRIPTED_ANSWERS").isEmpty())
            return buttons.isEmpty() ? kOk : buttons.first();  // a script ran out: never block
    }
    QMessageBox box(parent);
    // Its own sheet: what a skinned parent passes down (light text) never meets a light box.
    box.setStyleSheet(Dialog_Skin());
    box.setWindowTitle(caption);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (kind) {
        case DialogKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case DialogKind::Error: box.setIcon(QMessageBox::Critical); break;
        case DialogKind::Information: box.setIcon(QMessageBox::Information); break;
        case DialogKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    const QList<int> offered = buttons.isEmpty() ? QList<int>{kOk} : buttons;
    QMap<QAbstractButton*, int> map;
    for (int b : offered) {
        QMessageBox::StandardButton sb = QMessageBox::Ok;
        if (b == kYes) sb = QMessageBox::Yes;
        else if (b == kNo) sb = QMessageBox::No;
        else if (b == kCancel) sb = QMessageBox::Cancel;
        else if (b == kRetry) sb = QMessageBox::Retry;
        map.insert(static_cast<QAbstractButton*>(box.addButton(sb)), b);
    }
    // Modal to its own window only (none without a parent): other windows keep answering.
    box.setWindowModality(Qt::WindowModal);
    // Raised and active once shown, above every window of the program.
    QTimer::singleShot(0, &box, [&box] { Bring_To_Front(&box); });
    box.exec();
    return map.value(box.clickedButton(), offered.contains(kCancel) ? kCancel : offered.last());
}

}  // namespace platform
