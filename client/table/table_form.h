#pragma once
#include <QStringList>
#include <QWidget>

class QPushButton;

// One window per table the player follows.
class TfrmTable : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTable(QWidget* parent = nullptr);
    bool Closing = false;  // set by the lobby when it closes every window

    // What the lobby reads and writes. The entry points below only log until the table window
    // is built; they are virtual so the lobby's routing can be tested with a recording table.
    QString Table_Name;
    QString Table_Index;
    QString Table_Mode;
    int My_Seat = 12;  // 12: the player holds no seat
    int Seated_Count = 0;
    int Max_Players = 0;
    QPushButton* Waiting_List_button = nullptr;
    QWidget* Panel_buy = nullptr;

    virtual void Message_grb(const QStringList& words);
    virtual void message_GBO(const QStringList& words);
    virtual void Message_UserProfile(const QStringList& words);
    virtual void chat_Message(const QString& sender, const QString& message);
    virtual void Message_accepted();
    virtual void Display_buy();
};
