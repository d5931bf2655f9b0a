#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include "client/services/lobby_link.h"

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QScrollArea;
class QTimer;
class TShape_Button;

// The characters no name or address may hold.
extern const QString Refer_Forbidden;

// The address test of the refer-a-friend form.
bool Is_Valid_Email(const QString& text);
// Text without the characters a name (email false) or an address (email true) may not hold.
QString Refer_Filter(const QString& text, bool email);
// The request's data: {"Sent1":{"Name":..,"Address":..}, ...} for the (name, address) pairs.
QByteArray Refer_Data(const QList<std::pair<QString, QString>>& friends);
// The answer for entry k (from 1) of a reply: "ok" in its "Result" counts as sent; the text is
// what the row shows. None when the reply is no JSON object.
struct TRefer_Result {
    bool Sent = false;
    QString Text;
};
std::optional<QList<TRefer_Result>> Refer_Results(const QByteArray& reply, int entries);

// The refer-a-friend form: up to five friends with a name and an address each, checked as they
// are typed and sent in one request to the operator's web site, which mails them.
class TfrmReferAFriendData : public QWidget {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit TfrmReferAFriendData(QWidget* parent = nullptr);
    ~TfrmReferAFriendData() override;

    // Shows the form centred on the screen.
    void Show_Form();

    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    void edtRefer_NameChange();
    void edtRefer_EmailChange();
    void edtNameDataChange(int row);
    void edtEmailDataChange(int row);
    void lbAddToListClick();
    void lbSendFriendsDataClick();
    void imgCloseReferResultClick();
    void TimerReferResultTimer();
    // Sends the form and calls done with the reply, or with the failure's text (ok false).
    void PostReferData(const QString& url, const QString& userId, const QString& action,
                       const QByteArray& data, const QString& secureCode,
                       std::function<void(bool ok, const QByteArray& reply)> done);

    int Rows() const { return int(Row_NameEdits.size()); }

    QLabel* lbReferTitle1 = nullptr;
    TShape_Button* shReferAward = nullptr;
    QLabel* lbReferAward = nullptr;
    QWidget* spSkinPnlFriendsData = nullptr;
    QLabel* lbRefer_Name = nullptr;
    QLabel* lbRefer_Email = nullptr;
    QLineEdit* edtRefer_Name = nullptr;
    QLineEdit* edtRefer_Email = nullptr;
    TShape_Button* shAddToList = nullptr;
    QLabel* lbAddToList = nullptr;
    QWidget* spSkinPnlData = nullptr;
    // Holds the rows' panel: the rows stay inside the form, scrolled when the screen is short.
    QScrollArea* scrPnlData = nullptr;
    QLabel* lbNameData = nullptr;
    QLabel* lbEmailData = nullptr;
    QLabel* lbCorrectData = nullptr;
    QLineEdit* edtNameData = nullptr;
    QLineEdit* edtEmailData = nullptr;
    TShape_Button* shSendFriendsData = nullptr;
    QLabel* lbSendFriendsData = nullptr;
    QWidget* spSkinPnlReferResult = nullptr;
    QLabel* lbReferResult = nullptr;
    QLabel* imgReferResult = nullptr;
    QLabel* imgCloseReferResult = nullptr;
    QTimer* TimerReferResult = nullptr;

    QList<QLineEdit*> Row_NameEdits, Row_EmailEdits;
    QList<QLabel*> Row_NameLabels, Row_EmailLabels, Row_ResultLabels;
    int Error_Count = 0;
    int Sent_Count = 0;
    QStringList Sent_Addresses;
    bool Sending = false;  // a request is under way

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Set_ButtonState(TShape_Button* shape, QLabel* label, bool enabled);
    void Colour_Edit(QLineEdit* edit, bool good);
    bool Is_Red(const QLineEdit* edit) const;
    void Filter_Edit(QLineEdit* edit, bool email);
    void Row_Limit(QLineEdit* changed);
    void Show_Result(const QColor& frame, const char* picture, const QString& text);
    void Check_Row(int row);
    void Add_Row();
    void Remove_Sent_Rows();
    int Rows_In_View() const;
    void Place_Controls();
    void Apply_Reply(bool ok, const QByteArray& reply, const QList<int>& sentRows);
    QNetworkAccessManager* net_ = nullptr;
    QColor frame_;
    bool boxUp_ = false;
};

extern TfrmReferAFriendData* frmReferAFriendData;
