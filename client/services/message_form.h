#pragma once
#include <QDialog>
#include <QPointer>
#include <functional>
#include "client/services/lobby_link.h"

class QLabel;
class QPushButton;
class QTimer;

// The program's message box: one message of a kind ("Error", "Warning", "Information",
// "Successful") centred over the window that asked for it, closed after 15 seconds.
class TMessage_form : public QDialog {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit TMessage_form(QWidget* parent = nullptr);
    // Shows the message and returns at once; a message already shown is replaced.
    void Display_message(const QString& kind, const QString& text, QWidget* owner);

    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void Place_Label();
    void Timer1Timer();
    void Give_Owner_Focus();
    QPointer<QWidget> owner_;
    int labelDesignLeft_ = 0;
    int labelDesignWidth_ = 0;
};

extern TMessage_form* Message_form;

// Whether a table waits for the player's move; a closing box then leaves its owner where it is,
// under that table. Set by the lobby.
extern std::function<bool()> Table_Turn_Waits;

// The entry the lobby, the hand-history window and the tournament window use: shows nothing
// when the owner is a tournament window that the lobby is closing.
void Display_message_Tournament(const QString& kind, const QString& text, QWidget* owner);
