#pragma once
#include <QDialog>
#include "client/services/lobby_link.h"

class QLabel;
class QListWidget;
class QPushButton;

// The player's company: its name, balance, donated balance, members and two pictures, from the
// lobby's last COMPANY and COMPANYMEMBERS lines.
class TfrmCompanyInfo : public QDialog {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit TfrmCompanyInfo(QWidget* parent = nullptr);

    void FormShow();
    // The member list from the lobby's last COMPANYMEMBERS line: each entry's text and its
    // colour ($00BBGGRR), in the line's order.
    void Show_Members(const QList<QPair<QString, int>>& members);

    QLabel* LbCompanyNameCP = nullptr;
    QLabel* LbCompanyBalanceCp = nullptr;
    QLabel* LbDonatedBalanceCp = nullptr;
    QLabel* LbCompanyMembersCp = nullptr;
    QLabel* LbCompanyTableCp = nullptr;
    QLabel* LbCompanyName = nullptr;
    QLabel* LbCompanyBalance = nullptr;
    QLabel* LbDonatedBalance = nullptr;
    QLabel* spSkinImageCompany = nullptr;
    QLabel* spSkinImageCompanyTable = nullptr;
    QListWidget* spSkinListBoxMembers = nullptr;
    QPushButton* Button1 = nullptr;

    // The fields of the COMPANY line (counted from 1) that the window shows.
    static constexpr int kNameField = 3;
    static constexpr int kPictureField = 4;
    static constexpr int kBalanceField = 7;
    static constexpr int kDonatedField = 9;
    static constexpr int kTablePictureField = 10;

protected:
    void showEvent(QShowEvent* e) override;
};

extern TfrmCompanyInfo* frmCompanyInfo;
