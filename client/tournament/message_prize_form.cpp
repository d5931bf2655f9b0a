#include "client/tournament/message_prize_form.h"

#include <QKeyEvent>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "client/services/config.h"

TMessage_Prize_form* Message_Prize_form = nullptr;

TMessage_Prize_form::TMessage_Prize_form(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Message_Prize_form"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedWidth(260);
    setMinimumHeight(280);
    // A long prize list scrolls inside a popup of at most this height.
    setMaximumHeight(kMaxHeight);
    setStyleSheet(QStringLiteral("background: #1f2529; color: white;"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bClose = new QPushButton(QStringLiteral("OK"), this);
    bClose->setObjectName(QStringLiteral("bClose"));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PrizeScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(Label1);
    layout->addWidget(scroll, 1);
    layout->addWidget(bClose, 0, Qt::AlignHCenter);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
}

void TMessage_Prize_form::Display_message(const QString& text, QWidget* owner) {
    setWindowTitle(ClientConfig.Designation + QStringLiteral(" - Prize Pool"));
    Label1->setText(text);
    const int want = Label1->heightForWidth(width() - 40) + bClose->sizeHint().height() + 48;
    resize(width(), std::clamp(want, minimumHeight(), kMaxHeight));
    if (owner)
        move(owner->x() + (owner->width() - width()) / 2, owner->y() + (owner->height() - height()) / 2);
    show();
    raise();
}

void TMessage_Prize_form::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
