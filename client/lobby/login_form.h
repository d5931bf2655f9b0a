#pragma once
#include <QDialog>
#include <QString>

#include "client/services/player_identity.h"
#include "client/services/lobby_link.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The player's identity (a guest is "GUEST").
extern QString Login_UserName;  // the name typed in the dialog, then the one the server confirmed
extern bool FB_Login_Retried;
extern bool FB_Signup_Failed;

// The login dialog.
class Tlogin : public QDialog {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit Tlogin(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void FormClose();
    void ImgBtn1Click();
    void lbCancelClick();
    void lbNewAccountClick();
    void lbForgotClick();
    void ImgFBLoginClick();
    void acLogInUpdate();

    QLabel* lbUser = nullptr;
    QLabel* lbPass = nullptr;
    QLineEdit* Edit_username = nullptr;
    QLineEdit* Edit_password = nullptr;
    QCheckBox* lbRemmenber = nullptr;
    QAction* acLogIn = nullptr;
    QPushButton* ImgBtn1 = nullptr;
    QPushButton* lbCancel = nullptr;
    QToolButton* lbNewAccount = nullptr;
    QToolButton* lbForgot = nullptr;
    QLabel* ImgFBLogin = nullptr;
    // Shown when the dialog opens after a lost connection.
    QLabel* lbConnectionLost = nullptr;
    bool After_Loss = false;  // the next show is the one after a loss

    int ImgBtn1_Tag = 0;  // 1 while a Log In press is being served
    int Refusal_Count = 0;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Centre_On_Lobby();
};

extern Tlogin* login;
