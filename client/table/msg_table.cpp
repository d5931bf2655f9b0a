/*
 * Builds a small question or notice box and reports the click through a signal, so the caller goes
 * on at once. Both kinds share one set of widgets, of which the constructor shows the fitting
 * ones. Show_Table_Message places the box over its owner and shows it; a click emits Answered,
 * then sets the dialog's result and closes. The box deletes itself on closing, so a caller that
 * keeps the pointer must expect it to go stale.
 */
#include "client/table/msg_table.h"
#include "client/services/display_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmMsgTable::TfrmMsgTable(Kind kind, const QString& text, QWidget* parent)
    : TfrmMsgTable(kind, QStringLiteral("Warning"), text, parent) {}

TfrmMsgTable::TfrmMsgTable(Kind kind, const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent) {
    // The style sheet below selects by this name; changing one without the other loses the look.
    setObjectName(QStringLiteral("frmMsgTable"));
    setWindowTitle(Displayable_Text(caption));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Its own light look: the question must read whatever skin the table has.
    setStyleSheet(QStringLiteral("#frmMsgTable { background: #f4f5f6; }"
                                 "#frmMsgTable QLabel { color: #16191c; font-size: 13px; }"
                                 "#frmMsgTable QPushButton { min-width: 72px; }"));
    const auto icon = [this](const QString& name, QStyle::StandardPixmap which) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setPixmap(style()->standardIcon(which).pixmap(32, 32));
        return l;
    };
    Image1 = icon(QStringLiteral("Image1"), QStyle::SP_MessageBoxWarning);
    Image2 = icon(QStringLiteral("Image2"), QStyle::SP_MessageBoxInformation);
    lComments = new QLabel(this);
    lComments->setObjectName(QStringLiteral("lComments"));
    // Markup in the text is shown literally instead of being interpreted.
    lComments->setTextFormat(Qt::PlainText);
    lComments->setWordWrap(true);
    lComments->setText(text);
    const auto button = [this](const QString& name, const QString& caption, bool yes) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, yes] {
            // A slot on Answered may delete the box, so the guard is tested before any member is
            // touched again.
            QPointer<TfrmMsgTable> self = this;
            // The signal goes out before done, so a slot that reads result() does not see Accepted
            // yet.
            emit Answered(yes);
            if (!self) return;
            done(yes ? QDialog::Accepted : QDialog::Rejected);
            close();  // hidden already; frees the box
        });
        return b;
    };
    spSkinButton1 = button(QStringLiteral("spSkinButton1"), QStringLiteral("&Yes"), true);
    spSkinButton2 = button(QStringLiteral("spSkinButton2"), QStringLiteral("&No"), false);
    spSkinButton3 = button(QStringLiteral("spSkinButton3"), QStringLiteral("&Ok"), false);

    // The unused icon and buttons are hidden, not left out: their pointers stay valid and the
    // layout gives them no room.
    const bool ask = kind == Kind::YesNo;
    Image1->setVisible(ask);
    Image2->setVisible(!ask);
    spSkinButton1->setVisible(ask);
    spSkinButton2->setVisible(ask);
    spSkinButton3->setVisible(!ask);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(Image2, 0, Qt::AlignTop);
    top->addWidget(lComments, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinButton1);
    buttons->addWidget(spSkinButton2);
    buttons->addWidget(spSkinButton3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

TfrmMsgTable* Show_Table_Message(TfrmMsgTable::Kind kind, const QString& caption,
                                 const QString& text, QWidget* owner) {
    auto* box = new TfrmMsgTable(kind, caption, text, owner);
    box->setWindowFlag(Qt::Window);
    // Modal to its own table only: the other tables keep playing meanwhile.
    box->setWindowModality(owner ? Qt::WindowModal : Qt::NonModal);
    // The size must be settled first, as the centring below uses it: a 300 by 100 box over an 800
    // by 600 frame at 0,0 lands at 399-149, 299-49, which is 250,250.
    box->adjustSize();
    if (owner) box->move(owner->frameGeometry().center() - box->rect().center());
    box->show();
    return box;
}
