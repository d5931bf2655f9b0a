#include "client/table/msg_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMsgTable::TfrmMsgTable(Kind, const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMsgTable"));
    setWindowTitle(QStringLiteral("Warning"));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setText(text);
    btnYes = new QPushButton(QStringLiteral("Yes"), this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("No"), this);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    connect(btnYes, &QPushButton::clicked, this, [this] {
        emit Answered(true);
        close();
    });
    connect(btnNo, &QPushButton::clicked, this, [this] {
        emit Answered(false);
        close();
    });
}
