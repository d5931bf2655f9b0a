#pragma once
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include "client/services/lobby_link.h"

class QDateTime;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QFrame;

// One item of the figure data: the layer picture's address and its layer number.
struct TSoldier_Layer {
    QString Picture;  // path and file name on the web server
    QString Layer;
};
// The items of a SOLDIER word ("|" between items, "," between fields), in drawing order: by
// the layer field padded to five digits, equal layers in their order of arrival.
QList<TSoldier_Layer> Soldier_Layers(const QString& data);

// The words of one EQUIPMENT line the window uses.
struct TEquipment_Item {
    QString Id, Name, Slot, Picture, Price;
    bool Worn = false;  // word 6 is "1"
};
// False for a line without an item id or with too few words.
bool Equipment_Item_Of(const QString& line, TEquipment_Item& item);
// "_" a blank and a lower-case first letter upper-cased.
QString Equipment_Name(const QString& word);

// The player's avatar figure, composed from layered pictures over a base picture, and the items
// the player may wear beside it: an item's button, or dragging it off the list onto the figure,
// puts it on or takes it off (SOLDIERUPDATE).
// The share picture's file name: the screen name made safe, then the time.
QString Equipment_Picture_Name(const QString& screenName, const QDateTime& when);

class TfrmVorlakEquipment : public QDialog {
    Q_OBJECT
    // The settings and identity, from the lobby this window serves.
    TClient_Context& Context() const { return Lobby_Link()->Context(); }
public:
    explicit TfrmVorlakEquipment(QWidget* parent = nullptr);

    void FormActivate(bool fromUser);
    void ShowSoldier(const QString& data);
    void ShowEquipment(const QString& line);
    void skBtnEquipClick(int index);
    void skBtnUpdateEquipmentClick();
    void spSkinBtnShareClick();

    // The composed figure of the last SOLDIER line (built once its layers are fetched).
    QImage Soldier_Picture;
    QString Rank_Image;  // the rank picture's local file, as the rank loader resolved it
    int Rank_Points = 0;
    QStringList Item_Lines;
    QList<QLabel*> Item_Pictures;
    QList<QPushButton*> Item_Buttons;
    // Layer fetches of the current figure not finished yet.
    int Layers_Pending() const { return pending_; }

    QWidget* skpnlEquipedVorlak = nullptr;
    QLabel* ImgEquipedVorlak = nullptr;
    QWidget* skPnlAvailEquipment = nullptr;
    QScrollArea* skScrollPnlEquipment = nullptr;
    QFrame* Bevel1 = nullptr;
    QPushButton* skBtnClose = nullptr;
    QPushButton* skBtnUpdateEquipment = nullptr;
    QPushButton* spSkinBtnShare = nullptr;
    QWidget* spSkinPanelWaitLoading = nullptr;
    QLabel* lbWaitMessage = nullptr;

    static constexpr int kBaseWidth = 400;
    static constexpr int kBaseHeight = 530;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Compose(const QList<TSoldier_Layer>& layers, const QStringList& files);
    void Set_Busy(bool busy);
    void Send_Refresh();
    void Send_Update(int index);
    QWidget* Add_Item_Row(int index);
    void Fill_Row(int index);

    int Button_Band = 0;
    int pending_ = 0;
    int generation_ = 0;
    bool burstDone_ = false;
    bool activatedByShow_ = false;
    QWidget* list_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QList<QWidget*> rowWidgets_;
    // Dragging an item off the list.
    QPointer<QLabel> dragged_;
    QPoint grab_;
    int dragIndex_ = -1;
};

extern TfrmVorlakEquipment* frmVorlakEquipment;
