#include "platform/file_dialogs.h"

#include <QFileDialog>
#include <QQueue>

namespace platform {
namespace {

struct Script {
    QQueue<QString> names;
    QStringList shown;
};

Script& S() {
    static Script s;
    return s;
}

// "File (*.hnd)|*.hnd" -> "File (*.hnd)"; pairs of text and pattern.
QString Qt_Filter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString pattern = i + 1 < parts.size() ? parts[i + 1] : QString();
        out << (parts[i].contains(u'(') ? parts[i]
                                        : parts[i] + QStringLiteral(" (") + pattern + u')');
    }
    return out.join(QStringLiteral(";;"));
}

// Modal to its parent's window only, so the other windows (seated tables) keep answering.
QString Run_Dialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter,
                   const QString& proposedName) {
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

bool Scripted(const QString& record, QString* name) {
    S().shown.append(record);
    if (S().names.isEmpty()) return false;
    *name = S().names.dequeue();
    return true;
}

}  // namespace

QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& proposedName) {
    QString name;
    if (Scripted(QStringLiteral("save|") + filter + u'|' + proposedName, &name)) return name;
    return Run_Dialog(parent, QFileDialog::AcceptSave, Qt_Filter(filter), proposedName);
}

QString GetOpenFileName(QWidget* parent, const QString& filter) {
    QString name;
    if (Scripted(QStringLiteral("open|") + filter + u'|', &name)) return name;
    return Run_Dialog(parent, QFileDialog::AcceptOpen, Qt_Filter(filter), QString());
}

void ScriptFileNames(const QStringList& names) {
    for (const QString& n : names) S().names.enqueue(n);
}

QStringList TakeShownFileDialogs() {
    QStringList out;
    out.swap(S().shown);
    return out;
}

}  // namespace platform
