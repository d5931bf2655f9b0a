#pragma once
#include <QDialog>
#include "client/services/lobby_link.h"

class QLabel;
class QTimer;

// Shown while the connection is lost: retries the list connection every 5 s and closes itself
// once it is up again. At most one exists; it frees itself when it closes.
class TfrmReconnectDialog : public QDialog {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit TfrmReconnectDialog(QWidget* owner);
    ~TfrmReconnectDialog() override;
    static TfrmReconnectDialog* Instance();

    void TimerCheckTimer();
    void Image3Click();

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* lbReconnecting = nullptr;  // the texts over the pictures
    QLabel* lbQuit = nullptr;
    QTimer* TimerCheck = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
