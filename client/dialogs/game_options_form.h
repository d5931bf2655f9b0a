#pragma once
#include <QDialog>
#include "client/services/lobby_link.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The player options dialog: nine options of GameOptions, saved to files\settings.Dat by OK.
class Tgame_options : public QDialog {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit Tgame_options(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void FormClose();
    void CheckDealerClick();
    void bOkClick();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QCheckBox* CheckSound = nullptr;
    QCheckBox* CheckDealer = nullptr;
    QCheckBox* CheckChat = nullptr;
    QCheckBox* CheckDealerSummary = nullptr;
    QCheckBox* CheckLosing = nullptr;
    QCheckBox* CheckMuck = nullptr;
    QCheckBox* CheckShowFold = nullptr;
    QCheckBox* CheckFourColor = nullptr;
    QCheckBox* CheckFocus = nullptr;
    QPushButton* bOk = nullptr;

    static constexpr int kDesignWidth = 444;
    static constexpr int kDesignHeight = 442;
    static constexpr int kNormalHeight = 406;
    static constexpr int kFirstRunHeight = 470;

protected:
    void showEvent(QShowEvent* e) override;
    // Every way the dialog closes (OK, its close button, Escape) ends here.
    void done(int result) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Set_Height(int height);
    // Wider for a caption a larger font or a language makes longer; OK as tall as its text.
    void Fit_Texts();
    int width_ = kDesignWidth;
    // The groups and the button keep their distance to the bottom edge.
    struct Anchored {
        QWidget* widget;
        int bottomGap;  // design height minus the design top
    };
    QList<Anchored> anchored_;
};

extern Tgame_options* game_options;
