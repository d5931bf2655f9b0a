/*
 * Shows a tournament's prize pool as a small popup over its owner window, with the prizes in
 * separate labels inside a scroll area. Both display calls end in Display_Prizes, which filters
 * the texts, fills the labels, has Stack_Labels place them, and only then sizes the window from
 * the panel height that results. The call does not block, and nothing here deletes the form on
 * close, so one object can be filled and shown again.
 */
#include "client/tournament/message_prize_form.h"

#include <QKeyEvent>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "client/services/config.h"
#include "client/services/display_text.h"

TMessage_Prize_form* Message_Prize_form = nullptr;

namespace {

QLabel* Prize_Label(QWidget* parent, const char* name, bool bold) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setStyleSheet(bold ? QStringLiteral("color: white; font-weight: bold;")
                          : QStringLiteral("color: white;"));
    l->hide();
    return l;
}

}  // namespace

TMessage_Prize_form::TMessage_Prize_form(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Message_Prize_form"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    // Closing this popup as the last visible window must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedWidth(260);
    setMinimumHeight(280);
    // A long prize list scrolls inside a popup of at most this height.
    setMaximumHeight(kMaxHeight);
    setStyleSheet(QStringLiteral("background: #1f2529; color: white;"));
    auto* layout = new QVBoxLayout(this);
    auto* pnUp = new QWidget(this);
    pnUp->setObjectName(QStringLiteral("pnUp"));
    // Outside the layout and never shown here: Label1 holds the whole text without drawing it.
    pnUp->hide();
    Label1 = new QLabel(pnUp);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    spSkinPanel1 = new QWidget(this);
    spSkinPanel1->setObjectName(QStringLiteral("spSkinPanel1"));
    lbPrizePot = Prize_Label(spSkinPanel1, "lbPrizePot", true);
    lbPrizePotCont = Prize_Label(spSkinPanel1, "lbPrizePotCont", false);
    lbBonusPrize = Prize_Label(spSkinPanel1, "lbBonusPrize", true);
    lbBonusPrizeCont = Prize_Label(spSkinPanel1, "lbBonusPrizeCont", false);
    lbListNoPlayerPot = Prize_Label(spSkinPanel1, "lbListNoPlayerPot", false);
    bClose = new QPushButton(QStringLiteral("OK"), this);
    bClose->setObjectName(QStringLiteral("bClose"));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PrizeScroll"));
    // The panel follows the viewport's size but not below its own minimum height, so the minimum
    // that Stack_Labels sets is what makes the scroll bar appear.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(spSkinPanel1);
    layout->addWidget(scroll, 1);
    layout->addWidget(bClose, 0, Qt::AlignHCenter);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
}

void TMessage_Prize_form::Display_message(const QString& text, QWidget* owner) {
    // Only one of the five labels gets a text; Stack_Labels keeps the empty ones hidden.
    Display_Prizes({{}, text, {}, {}, {}}, text, owner);
}

void TMessage_Prize_form::Display_Prizes(const TPrize_Popup_Texts& parts, const QString& text,
                                         QWidget* owner) {
    setWindowTitle(Context().ClientConfig.Designation + QStringLiteral(" - Prize Pool"));
    // Line breaks stay, the rest of each line passes the display filter.
    const auto lines = [](const QString& t, const QString& end) {
        QString all = t;
        all.remove(u'\r');
        QStringList out;
        for (const QString& l : all.split(u'\n')) out << Displayable_Text(l);
        return out.join(end);
    };
    Label1->setText(lines(text, QStringLiteral("\r\n")));
    // List texts arrive with a line break after each line; untrimmed, the last one would add an
    // empty row to the label's height.
    const auto shown = [&lines](const QString& t) { return lines(t, QStringLiteral("\n")).trimmed(); };
    lbPrizePot->setText(shown(parts.Pot));
    lbPrizePotCont->setText(shown(parts.Pot_Cont));
    lbBonusPrize->setText(shown(parts.Bonus));
    lbBonusPrizeCont->setText(shown(parts.Bonus_Cont));
    lbListNoPlayerPot->setText(shown(parts.No_Player_Pot));
    Stack_Labels();
    // Valid only after Stack_Labels, which has just set this minimum. With a panel of 500 and a
    // button of 24 the sum is 572, cut to 480, and the rest scrolls.
    const int want = spSkinPanel1->minimumHeight() + bClose->sizeHint().height() + 48;
    resize(width(), std::clamp(want, minimumHeight(), kMaxHeight));
    if (owner)
        move(owner->x() + (owner->width() - width()) / 2, owner->y() + (owner->height() - height()) / 2);
    show();
    raise();
}

void TMessage_Prize_form::Stack_Labels() {
    // From the top, each label with a text below the previous ones; a heading closer to its
    // lines than the lines to the next heading.
    const int w = width() - 40;
    int top = 10;
    const struct {
        QLabel* label;
        int gap;
    } order[] = {{lbPrizePot, 13}, {lbPrizePotCont, 6}, {lbBonusPrize, 3},
                 {lbBonusPrizeCont, 6}, {lbListNoPlayerPot, 6}};
    for (const auto& o : order) {
        if (o.label->text().isEmpty()) {
            o.label->hide();
            continue;
        }
        // Needs the word wrap that Prize_Label turns on. With only a bonus to show and a heading
        // 16 high, the heading sits at 10 and its lines start at 10 + 16 + 3 = 29.
        const int h = o.label->heightForWidth(w);
        o.label->setGeometry(10, top, w, h);
        o.label->show();
        top += h + o.gap;
    }
    spSkinPanel1->setMinimumHeight(top);
}

void TMessage_Prize_form::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
