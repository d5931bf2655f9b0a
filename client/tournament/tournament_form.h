#pragma once
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// One window per tournament the player follows. The lobby creates it in a slot of its
// tournament list and hands it the lines of that slot.
class TfrmTournament : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTournament(QWidget* parent = nullptr);

    // One line of this tournament's slot, as words.
    void Message_gr_Tournament(const QStringList& words);
    void Show_Requirements(bool show);
    void FormShow();
    void FormClose();

    QString Tourn_Index;  // the slot as text
    QString Tourn_Id;
    QString Tourn_Type;   // "GS" Sit&Go, "GM" waits for its player count
    int Table_Index = 0;  // slot of the table window this tournament opened or uses
    int Panel5_Height = 0;
    bool Closed_From_Lobby = false;  // the lobby is closing this window: it shows no more boxes
    QLabel* lTournNameValue = nullptr;

    // How many lines the lobby handed to this window, and the last of them; no copies are
    // kept, so a long session does not grow the window.
    int Lines_Count = 0;
    QStringList Last_Words;
    bool Requirements_Shown = false;

    // The entry points below only log until the tournament window is built; they are virtual so
    // the lobby's routing can be tested with a recording window.
    QPushButton* Login_Button = nullptr;
    QWidget* Panel_buy = nullptr;
    virtual void Message_accepted();
    virtual void Display_register();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

extern TfrmTournament* frmTournament;
