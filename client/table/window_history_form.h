#pragma once
// The last-hand window: the picture of the table taken at the end of the last hand, saved as a
// JPEG file. Sharing the saved picture is the share popup's; it plugs in through Share_Handler.
#include <QImage>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

class TfrmWindowHistory : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWindowHistory(QWidget* parent = nullptr);

    QString Table_Name;
    QString Game_Name;
    QString Upload_Reply;  // the stored file name the upload page answered
    QString Saved_File_Path;
    QString Uploaded_File_Path;  // the saved path that was last uploaded
    QString Time_Stamp_Suffix;

    void FormCreate();
    // The end of a hand the user took part in: a new picture can be saved, from the window's
    // next showing when it is on the screen now.
    void Picture_Taken();
    // The table's Last Hand button: fills the window and shows it, modal and on top.
    // Shown on the screen of `near` (the lobby), the first time beside the table `beside` where
    // it fits (centred there where not); later showings keep its place where that fits.
    void Show_Last_Hand(const QImage& picture, const QString& tableName, const QString& gameName,
                        const QWidget* near = nullptr, const QWidget* beside = nullptr);
    void btnSaveClick();
    void spSkinBtnShareClick();

    // Filled by the share popup once it exists; until then the Share button stays disabled.
    static std::function<void(TfrmWindowHistory&)> Share_Handler;

    QLabel* imgLastHistory = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* spSkinBtnShare = nullptr;
    QImage Picture;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Show_Picture();
    bool Picture_Waiting = false;
    bool Placed = false;  // the player's place is kept from the first showing on
};

extern TfrmWindowHistory* frmWindowHistory;
