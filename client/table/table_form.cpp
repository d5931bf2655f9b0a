#include "client/table/table_form.h"

#include <QDebug>
#include <QPushButton>

TfrmTable::TfrmTable(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTable"));
    Waiting_List_button = new QPushButton(this);
    Waiting_List_button->setObjectName(QStringLiteral("Waiting_List_button"));
    Waiting_List_button->hide();
    Panel_buy = new QWidget(this);
    Panel_buy->setObjectName(QStringLiteral("Panel_buy"));
    Panel_buy->hide();
}

// Interim entry points: the table window's own handling comes with the table window.
void TfrmTable::Message_grb(const QStringList& words) {
    qInfo() << "table" << Table_Index << "GRB not handled yet:" << words.join(u' ');
}
void TfrmTable::message_GBO(const QStringList& words) {
    qInfo() << "table" << Table_Index << "GBO not handled yet:" << words.join(u' ');
}
void TfrmTable::Message_UserProfile(const QStringList& words) {
    qInfo() << "table" << Table_Index << "profile not handled yet:" << words.size() << "words";
}
void TfrmTable::chat_Message(const QString& sender, const QString&) {
    qInfo() << "table" << Table_Index << "chat not shown yet, from" << sender;
}
void TfrmTable::Message_accepted() {
    qInfo() << "table" << Table_Index << "re-join not built yet";
}
void TfrmTable::Display_buy() {}
