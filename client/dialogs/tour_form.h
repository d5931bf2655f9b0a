#pragma once
// The product tour: four short video pages of the operator's site in a web view, stepped
// through with Prev and Next, picked from a list or played in a row. Which videos were watched
// to their end and whether the tour is offered at start are kept per user in the registry.
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include "client/services/lobby_link.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace platform {
class TWebView;
}

class TfrmTour : public QWidget {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit TfrmTour(QWidget* parent = nullptr);
    ~TfrmTour() override;

    // What the tour needs of the lobby, given by the lobby before each set-up: the caption of
    // its tour menu item and its take-a-tour tab.
    std::function<QString()> Tour_Menu_Caption;
    std::function<void(bool visible)> Show_Tour_Tab;

    // The set-up for the logged-in user: the first call and every call after a set-up that found
    // the tour switched off only arm the next one.
    void FormCreate();

    void btnNextClick();
    void btnPrevClick();
    void btnSkipClick();
    void btnSaveLogClick();
    void spComboBoxTourChange(int index);
    void chkDontShowAgainClick();
    void Timer1Timer();

    QStringList Tour_Pages;    // 0 "all", 1..4 the page addresses
    QStringList Tour_Watched;  // 1..4 "0" or "1"
    int Tour_Current = 1;
    QString Tour_User;
    bool Setup_Armed = false;

    platform::TWebView* WebBrowser1 = nullptr;
    QPushButton* btnPrev = nullptr;
    QComboBox* spComboBoxTour = nullptr;
    QPushButton* btnNext = nullptr;
    QLabel* lbActVideo = nullptr;
    QPushButton* btnSkip = nullptr;
    QCheckBox* chkDontShowAgain = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnSaveLog = nullptr;
    QTimer Timer1;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void FormShow();
    void Go_To_Page(int index, bool blankFirst);
    void Update_Caption();
    void Update_Buttons();
    void Set_Dont_Show(bool checked);
    void DocumentComplete(const QUrl& url, bool ok);
    void Start_Video();
    void Video_Ended();
    void Log(const QString& line);
    QString Text(const char* key, const QString& fallback) const;
    void Write_Tour_Value(const QString& name, const QString& value);

    int page_serial_ = 0;    // answers of an earlier page's scripts are dropped
    int pending_page_ = 0;   // the page to show once the blank one between two videos is up
    int play_all_tag_ = 0;   // the timer's Tag of the play-all step
    bool progress_connected_ = false;
    bool closing_ = false;
};

extern TfrmTour* frmTour;
