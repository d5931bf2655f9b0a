#pragma once
#include <QDialog>
#include "client/services/lobby_link.h"

class QLabel;
class QPushButton;

// The client's name, version and build date, a picture link to the operator's site and a
// "more info" link.
class TfrmAbout : public QDialog {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void LabelMoreInfoClick();
    void spSkinLinkImage3Click();

    QLabel* spSkinLinkImage3 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LbVersion = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LbUpdated = nullptr;
    QLabel* LbComment = nullptr;
    QLabel* LabelMoreInfo = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

extern TfrmAbout* frmAbout;
