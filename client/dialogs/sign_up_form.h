#pragma once
#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointer>
#include <functional>
#include "client/services/lobby_link.h"

class QCheckBox;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;

// The items of a sign-up or availability reply: "key=value" items separated by "&", each key
// and value form-decoded ("+" a blank, "%XX" a byte of UTF-8).
QList<QPair<QString, QString>> Sign_Up_Reply_Items(const QByteArray& reply);
// The one success rule of every reply: "success" in any case.
bool Sign_Up_Success(const QString& value);

// Creates a player account on the operator's web server: user name, screen name, the password
// twice, e-mail, the terms; availability checks of both names; Cashier and Play after success.
// Every request goes over https only; after a successful sign-up the lobby logs in with the new
// account.
class Tsign_up : public QDialog {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit Tsign_up(QWidget* parent = nullptr);

    void FormShow();
    void Check_LegalClick();
    void Edit_usernameChange();
    void Edit_ScreenNameChange();
    void Check_Username_ButtonClick();
    void Check_ScreenName_ButtonClick();
    void Button_submit_newClick();
    void Button_deposit_newClick();
    void Button_Reset_newClick();
    void Button_Play_newClick();
    void Button_Close_newClick();
    // From the login dialog's "Create New Account ...": the login dialog closes first.
    void Show_From_Login();
    bool In_Success_State() const { return success_; }
    bool Busy() const { return pending_ > 0; }

    QLineEdit* Edit_username = nullptr;
    QPushButton* Check_Username_Button = nullptr;
    QLineEdit* Edit_password = nullptr;
    QLineEdit* Edit_password2 = nullptr;
    QLineEdit* Edit_ScreenName = nullptr;
    QPushButton* Check_ScreenName_Button = nullptr;
    QLineEdit* Edit_email = nullptr;
    QCheckBox* Check_Legal = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* Button_submit = nullptr;
    QPushButton* Cashier_button = nullptr;
    QPushButton* Button_Reset = nullptr;
    QPushButton* Button_Play = nullptr;
    QPushButton* Button_Close = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QList<QLineEdit*> Edits() const;
    void Set_Locked(bool locked);
    void Restore_Controls();
    void Neutral_Look(QPushButton* button, const QString& caption);
    void Load_Terms();
    // Sends a request when its address is https; otherwise says why and sends nothing.
    bool Start_Request(const QUrl& url, const QByteArray* form,
                       std::function<void(bool ok, const QByteArray&)> done);
    void Availability(QLineEdit* edit, QPushButton* button, const char* urlKey,
                      const QString& emptyText);
    void Submit_Reply(const QByteArray& reply);
    void Say(const QString& text, bool error = false);

    QNetworkAccessManager* net_ = nullptr;
    QWidget* legalText_ = nullptr;
    int pending_ = 0;
    bool success_ = false;
    bool checkingBlank_ = false;
    QString typedUser_, typedScreen_, typedPassword_;
};

extern Tsign_up* sign_up;
