#include "platform/dialog_skin.h"

#include <QWidget>
#include <cmath>

namespace platform {
namespace {

// The lobby's own panel colour until the settings name one.
QColor background(0x23, 0x28, 0x2c);

// Relative luminance as the contrast of text is judged.
double Luminance(const QColor& c) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

}  // namespace

void Set_Dialog_Background(const QColor& window) {
    if (window.isValid()) background = window;
}

QColor Dialog_Background() {
    return background;
}

QColor Text_Color_On(const QColor& back) {
    return Luminance(back) > 0.18 ? QColor(0x15, 0x18, 0x1b) : QColor(0xe8, 0xec, 0xef);
}

QColor Dialog_Text_Color() {
    return Text_Color_On(background);
}

QString Dialog_Skin() {
    const bool dark = Dialog_Text_Color().lightness() > 128;
    const QColor edit = dark ? background.darker(140) : QColor(Qt::white);
    const QColor border = dark ? background.lighter(190) : background.darker(160);
    const QColor link = dark ? QColor(0x8f, 0xd0, 0x4e) : QColor(0x2f, 0x5a, 0x0c);
    return QStringLiteral(
               "QDialog, QMessageBox { background: %1; }\n"
               "QLabel, QCheckBox, QRadioButton, QGroupBox { color: %2; background: transparent; }\n"
               "QPushButton { background: #48751b; color: #ffffff; border: 1px solid #2f4d12; "
               "border-radius: 3px; padding: 4px 14px; min-width: 60px; min-height: 18px; }\n"
               "QPushButton:hover { background: #56891f; }\n"
               "QPushButton:pressed { background: #3a6015; }\n"
               "QPushButton:focus { border-color: #b5e07f; }\n"
               "QPushButton:disabled { background: %5; color: %6; border-color: %5; }\n"
               "QLineEdit { background: %3; color: %2; border: 1px solid %4; border-radius: 2px; "
               "padding: 2px 4px; selection-background-color: #48751b; selection-color: #ffffff; }\n"
               "QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid %4; "
               "border-radius: 2px; background: %3; }\n"
               "QCheckBox::indicator:checked { background: #6fae34; border-color: #8fd04e; }\n"
               "QToolButton { color: %7; background: transparent; border: none; }\n"
               "QToolButton:hover { text-decoration: underline; }\n")
        .arg(background.name(), Dialog_Text_Color().name(), edit.name(), border.name(),
             (dark ? background.lighter(150) : background.darker(115)).name(),
             (dark ? QColor(0x8a, 0x93, 0x9b) : QColor(0x6b, 0x72, 0x78)).name(), link.name());
}

void Apply_Dialog_Skin(QWidget* dialog) {
    if (!dialog) return;
    dialog->setAttribute(Qt::WA_StyledBackground, true);
    dialog->setStyleSheet(Dialog_Skin());
}

}  // namespace platform
