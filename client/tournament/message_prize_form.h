#pragma once
#include <QWidget>

#include "client/tournament/tournament_state.h"
#include "client/services/lobby_link.h"

class QLabel;
class QPushButton;

// The prize pool of a tournament over its window; OK or Enter closes it.
class TMessage_Prize_form : public QWidget {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit TMessage_Prize_form(QWidget* parent = nullptr);
    // Shows the text centred over owner and returns at once.
    void Display_message(const QString& text, QWidget* owner);
    // The same, with the prizes in their five labels, headings in bold.
    void Display_Prizes(const TPrize_Popup_Texts& parts, const QString& text, QWidget* owner);
    QLabel* Label1 = nullptr;  // the whole text, on the hidden panel pnUp
    QLabel *lbPrizePot = nullptr, *lbPrizePotCont = nullptr, *lbBonusPrize = nullptr,
           *lbBonusPrizeCont = nullptr, *lbListNoPlayerPot = nullptr;
    QPushButton* bClose = nullptr;
    static constexpr int kMaxHeight = 480;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Stack_Labels();
    QWidget* spSkinPanel1 = nullptr;
};

extern TMessage_Prize_form* Message_Prize_form;
