#include "client/dialogs/dialog_look.h"

#include <QDialog>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include "client/dialogs/dialogs_lobby.h"
#include "client/services/config.h"

void Apply_Dialog_Look(QWidget* form) {
    bool ok = false;
    const int color = Hex_To_Color(ClientConfig.Back_Color, &ok);
    const QString back = (ok ? To_QColor(color) : QColor(0x1d, 0x21, 0x25)).name();
    form->setStyleSheet(QStringLiteral(
                            "QDialog, QWidget#%1 { background: %2; }"
                            "QLabel { color: #dfe3e7; }"
                            "%3"
                            "QListWidget, QPlainTextEdit, QLineEdit { background: #262b30; "
                            "color: #dfe3e7; border: 1px solid #0e1012; }"
                            "QCheckBox { color: #dfe3e7; }")
                            .arg(form->objectName(), back, Dialog_Button_Style()));
}

QString Dialog_Button_Style() {
    return QStringLiteral(
        "QPushButton { background: #48751b; color: white; border: 1px solid "
        "#2f4d12; border-radius: 3px; padding: 3px 12px; }"
        "QPushButton:hover { background: #3a5e16; }"
        "QPushButton:disabled { background: #464c52; color: #8a9096; }");
}

namespace {

// The caption's words on lines no wider than width; empty when a word alone is wider.
QStringList Broken_Lines(const QString& caption, const QFontMetrics& fm, int width) {
    QStringList lines;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        if (fm.horizontalAdvance(word) > width) return {};
        if (!lines.isEmpty() && fm.horizontalAdvance(lines.last() + u' ' + word) <= width)
            lines.last() += u' ' + word;
        else
            lines.append(word);
    }
    return lines;
}

}  // namespace

void Set_Fitting_Caption(QPushButton* button, const QString& caption) {
    button->ensurePolished();
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.rect = button->rect();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    QFont font = button->font();
    const QString one = caption.simplified();
    for (qreal size = font.pointSizeF(); size >= 6; size -= 0.5) {
        if (size > 0) font.setPointSizeF(size);
        const QFontMetrics fm(font);
        if (fm.horizontalAdvance(one) <= room.width() && fm.height() <= room.height()) {
            button->setFont(font);
            button->setText(one);
            return;
        }
        const QStringList lines = Broken_Lines(one, fm, room.width());
        if (!lines.isEmpty() && fm.lineSpacing() * (lines.size() - 1) + fm.height() <= room.height()) {
            button->setFont(font);
            button->setText(lines.join(u'\n'));
            return;
        }
        if (size <= 0) break;
    }
    button->setFont(font);
    button->setText(one);
}

void Show_Over_Lobby(QDialog* dialog) {
    QWidget* lobby = Dialogs_Lobby() ? Dialogs_Lobby()->Lobby_Widget() : nullptr;
    if (lobby && dialog->parentWidget() != lobby) {
        const Qt::WindowFlags flags = dialog->windowFlags();
        dialog->setParent(lobby, flags | Qt::Dialog);
    }
    dialog->setWindowModality(Qt::WindowModal);
    if (lobby) {
        const QRect frame = lobby->frameGeometry();
        dialog->adjustSize();
        dialog->move(frame.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}

QString Dialog_Text(const char* key) {
    return Dialogs_Lobby() ? Dialogs_Lobby()->GetLangText(QString::fromLatin1(key)) : QString();
}
