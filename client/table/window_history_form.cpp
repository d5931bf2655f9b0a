/*
 * Shows the picture of the last hand in its own window and lets the player save it and then share
 * the saved file. Show_Last_Hand brings in the picture and opens the window; a successful save
 * swaps the Save button for Share, and a different picture swaps them back. Sharing itself is left
 * to the static Share_Handler, which receives the window.
 */
#include "client/table/window_history_form.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <utility>

#include "client/services/lang_texts.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/services/display_text.h"
#include "client/services/shared_routines.h"
#include "client/table/history_form.h"
#include "platform/file_dialogs.h"
#include "platform/window_place.h"

TfrmWindowHistory* frmWindowHistory = nullptr;
std::function<void(TfrmWindowHistory&)> TfrmWindowHistory::Share_Handler;

TfrmWindowHistory::TfrmWindowHistory(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmWindowHistory"));
    setWindowFlag(Qt::Window);
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent finds
    // its label and buttons already made.
    resize(640, 480);
    imgLastHistory = new QLabel(this);
    imgLastHistory->setObjectName(QStringLiteral("imgLastHistory"));
    imgLastHistory->setScaledContents(true);  // stretched over the whole client area
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    spSkinBtnShare =
        new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Share"), this);
    spSkinBtnShare->setObjectName(QStringLiteral("spSkinBtnShare"));
    spSkinBtnShare->hide();
    connect(btnSave, &QPushButton::clicked, this, &TfrmWindowHistory::btnSaveClick);
    connect(spSkinBtnShare, &QPushButton::clicked, this, &TfrmWindowHistory::spSkinBtnShareClick);
    FormCreate();
}

void TfrmWindowHistory::FormCreate() {
    const QString caption = Lang_Text(QStringLiteral("sLastHandScreenShot")).trimmed();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Last hand") : Displayable_Text(caption));
}

void TfrmWindowHistory::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    imgLastHistory->setGeometry(rect());
    const int y = height() - btnSave->sizeHint().height() - 8;
    btnSave->adjustSize();
    spSkinBtnShare->adjustSize();
    // Both buttons go to the same bottom right corner, which works because one is hidden whenever
    // the other is shown.
    btnSave->move(width() - btnSave->width() - 8, y);
    spSkinBtnShare->move(width() - spSkinBtnShare->width() - 8, y);
    btnSave->raise();
    spSkinBtnShare->raise();
}

void TfrmWindowHistory::Show_Picture() {
    imgLastHistory->setPixmap(QPixmap::fromImage(Picture));
}

void TfrmWindowHistory::Picture_Taken() {
    // The window on the screen keeps its picture and its buttons under the player's pointer;
    // the new hand's picture waits for the next showing.
    if (isVisible()) {
        Picture_Waiting = true;
        return;
    }
    btnSave->show();
    spSkinBtnShare->hide();
}

void TfrmWindowHistory::Show_Last_Hand(const QImage& picture, const QString& tableName,
                                       const QString& gameName, const QWidget* near,
                                       const QWidget* beside) {
    // The exchange stands first so that the flag is cleared on every call. Copies of one QImage
    // share their cache key, so reopening the same picture keeps the Share button. The test must
    // run before Picture is overwritten.
    if (std::exchange(Picture_Waiting, false) || picture.cacheKey() != Picture.cacheKey()) {
        btnSave->show();
        spSkinBtnShare->hide();
    }
    Picture = picture;
    Table_Name = tableName;
    Game_Name = gameName;
    Show_Picture();
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Not modal: the seated tables must keep answering while the picture is open.
    setWindowModality(Qt::NonModal);
    // The first showing goes through Place_Beside and later ones through Keep_On_Screen; a window
    // that is still visible is not moved.
    if (!isVisible()) {
        if (std::exchange(Placed, true)) platform::Keep_On_Screen(this, near);
        else platform::Place_Beside(this, beside, near);
    }
    show();
    raise();
}

void TfrmWindowHistory::btnSaveClick() {
    Time_Stamp_Suffix =
        u'_' + QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy_hhmmss"));
    const QString proposed =
        QStringLiteral("LastHand_Table") + File_Safe_Name(Table_Name) + Time_Stamp_Suffix;
    // The dialog must not open behind this window.
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const bool shown = isVisible();
    if (onTop) {
        // Changing a window flag hides the window in Qt, so it is shown again, but only if it was
        // visible before.
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        if (shown) show();
    }
    QString f = platform::GetSaveFileName(this, QStringLiteral("File (*.jpg)|*.jpg"), proposed);
    // The flag is restored before the result is looked at, so a cancelled dialog also leaves the
    // window on top.
    if (onTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (shown) show();
    }
    if (f.isEmpty()) return;
    // A name typed without a suffix gets one: "hand" becomes "hand.jpg".
    if (QFileInfo(f).suffix().isEmpty()) f += QStringLiteral(".jpg");
    // On failure the method leaves before the paths and buttons change, so Save stays available
    // for another try.
    if (!Save_Bitmap_Jpeg(Picture, f)) {
        Log_Note(QStringLiteral("Last hand picture not saved: ") + f);
        Display_message_Tournament(QStringLiteral("Error"),
                                   QStringLiteral("The picture could not be saved."), this);
        return;
    }
    Saved_File_Path = f;
    // An upload path from an earlier save does not belong to the new file.
    Uploaded_File_Path.clear();
    btnSave->hide();
    spSkinBtnShare->setEnabled(bool(Share_Handler));
    spSkinBtnShare->show();
}

void TfrmWindowHistory::spSkinBtnShareClick() {
    // The handler is static and may change after the button was enabled, so it is tested again;
    // calling an empty one would throw.
    if (!Share_Handler) {
        Log_Note(QStringLiteral("Last hand share: no share road is set"));
        return;
    }
    Share_Handler(*this);
}
