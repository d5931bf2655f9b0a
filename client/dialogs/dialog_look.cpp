#include "client/dialogs/dialog_look.h"

#include <QDialog>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "client/dialogs/dialogs_lobby.h"
#include "client/services/config.h"

void Apply_Dialog_Look(QWidget* form, const TClient_Context& ctx) {
    bool ok = false;
    const int color = Hex_To_Color(ctx.ClientConfig.Back_Color, &ok);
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

// Smallest pixel size a caption is shrunk to.
constexpr int kSmallestPixels = 8;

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

// Measured in the font the button paints with: after its polish, which gives it the font of
// the style sheets above it (the lobby's skin once the dialog sits over the lobby).
void Fit_Caption(QPushButton* button, const QString& caption) {
    button->ensurePolished();
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.rect = button->rect();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    QFont font = button->font();
    const int start = QFontInfo(font).pixelSize();
    const QString one = caption.simplified();
    QString text = one;
    for (int px = start; px >= std::min(start, kSmallestPixels); --px) {
        if (px != start) font.setPixelSize(px);
        const QFontMetrics fm(font, button);
        if (fm.horizontalAdvance(one) <= room.width() && fm.height() <= room.height()) break;
        const QStringList lines = Broken_Lines(one, fm, room.width());
        if (!lines.isEmpty() && fm.lineSpacing() * (lines.size() - 1) + fm.height() <= room.height()) {
            text = lines.join(u'\n');
            break;
        }
    }
    // The style's own font stays the button's while the caption fits in it.
    if (font != button->font()) button->setFont(font);
    button->setText(text);
}

// Fits the caption again whenever the button's font or style changes: a style sheet's font
// replaces the button's own at each polish (a dialog put over the lobby takes its skin).
class Caption_Fitter : public QObject {
public:
    explicit Caption_Fitter(QPushButton* button) : QObject(button), button_(button) {
        setObjectName(QStringLiteral("caption_fitter"));
        button->installEventFilter(this);
    }
    void Fit(const QString& caption) {
        caption_ = caption;
        fitting_ = true;
        Fit_Caption(button_, caption_);
        fitting_ = false;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == button_ && !fitting_ &&
            (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange))
            Fit(caption_);
        return false;
    }

private:
    QPushButton* button_;
    QString caption_;
    bool fitting_ = false;
};

}  // namespace

void Set_Fitting_Caption(QPushButton* button, const QString& caption) {
    auto* fitter = dynamic_cast<Caption_Fitter*>(
        button->findChild<QObject*>(QStringLiteral("caption_fitter"), Qt::FindDirectChildrenOnly));
    if (!fitter) fitter = new Caption_Fitter(button);
    fitter->Fit(caption);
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
