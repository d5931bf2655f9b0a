// The profile panel beside a seat's avatar: the request, the answer, the 5-second timer and
// the rank pictures' hover sizes.
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QProgressBar>
#include <QTimer>
#include <cmath>

#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/services/shared_routines.h"
#include "client/table/profile_panel.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"

namespace {

// Five stars cut out of the panel's colour: the gauge behind fills them from the left.
QPixmap Stars_Picture(QColor panel) {
    // With an alpha channel: an opaque pixmap would turn the cut-outs black, not clear.
    QImage picture(102, 20, QImage::Format_ARGB32_Premultiplied);
    // The panel's colour covers everything at first, so that only the stars let the gauge through.
    picture.fill(panel);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Clear mode erases whatever the shape covers, so the brush below needs only to be solid; its
    // colour does not matter.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // The star's whole area is cut, not only its outline: the gauge shows through it.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int k = 0; k < 5; ++k) {
        QPolygonF star;
        // Centres lie at x 11, 31, 51, 71 and 91; with a radius of 9 the stars span 2 to 100 of
        // the 102 pixels.
        const QPointF centre(11 + k * 20, 10);
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The
            // first is at 90 degrees; y is negated because it grows downwards, so that corner
            // points up.
            const double r = i % 2 ? 3.8 : 9.0, a = M_PI / 2 + i * M_PI / 5;
            star << centre + QPointF(r * std::cos(a), -r * std::sin(a));
        }
        p.drawPolygon(star);
    }
    p.end();
    return QPixmap::fromImage(picture);
}

// Passes the panel's leave events to the window.
class TLeave_Watch : public QObject {
public:
    TLeave_Watch(TfrmTable* table, QObject* parent) : QObject(parent), table_(table) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The event is only observed: the base class lets it travel on to the panel.
        if (e->type() == QEvent::Leave) table_->spSkinPanelProfileMouseLeave();
        return QObject::eventFilter(watched, e);
    }

private:
    TfrmTable* table_;
};

}  // namespace

void TfrmTable::Watch_Profile_Panel() {
    // The panel owns the filter, so the two go together. Each call would add another filter, so
    // one call per panel is enough.
    spSkinPanelProfile->installEventFilter(new TLeave_Watch(this, spSkinPanelProfile));
}

void TfrmTable::spSkinPanelProfileMouseLeave() {
    // The cursor's real position decides, not the Leave event alone. The comparisons are strict,
    // so column 0 and row 0 count as outside.
    const QPoint at = spSkinPanelProfile->mapFromGlobal(QCursor::pos());
    const bool inside = at.x() > 0 && at.y() > 0 && at.x() < spSkinPanelProfile->width() &&
                        at.y() < spSkinPanelProfile->height();
    if (!inside) spSkinPanelProfile->hide();
}

void TfrmTable::Avatar_Popup(int, QPoint global) {
    // Built on first use and then kept, so the action is connected only once.
    if (!spSkinPopupAvatarMenu) {
        spSkinPopupAvatarMenu = new QMenu(this);
        spSkinPopupAvatarMenu->setObjectName(QStringLiteral("spSkinPopupAvatarMenu"));
        QAction* item = spSkinPopupAvatarMenu->addAction(QStringLiteral("Your picture here"));
        item->setObjectName(QStringLiteral("YourPictureHere"));
        connect(item, &QAction::triggered, this, &TfrmTable::spSkinPopupAvatarMenuItemClick);
    }
    spSkinPopupAvatarMenu->popup(global);
}

// Only a chosen item opens the page; closing the menu otherwise does nothing.
void TfrmTable::spSkinPopupAvatarMenuItemClick() {
    Open_Web_Page(Context().ClientConfig.Domain_name + Context().ClientUrls.PageAvatarsLink);
}

void TfrmTable::Image12Click(int seat) {
    if (seat < 0 || seat >= kChairs || game_.Player(seat).Profile_Key.isEmpty()) return;
    // The panel opens at once with this placeholder; Message_UserProfile puts the points in its
    // place when the answer comes.
    LbPointsProfile->setText(QStringLiteral("Loading"));
    Send(QStringLiteral("USERPROFILE ") + game_.Table_Index + u' ' +
         game_.Player(seat).Profile_Key);
    QRect avatar = Seat_Items(game_.Points, seat).Avatar;
    // The seat's rectangle is in PanelMesa's coordinates, while the panel is positioned in the
    // window's.
    avatar.moveTopLeft(PanelMesa->mapTo(this, avatar.topLeft()));
    spSkinPanelProfile->move(Profile_Panel_Pos(seat, avatar, spSkinPanelProfile->size()));
    Set_RoundRect_Region(spSkinPanelProfile, 16, 16);
    spSkinPanelProfile->show();
    spSkinPanelProfile->raise();
}

void TfrmTable::Message_UserProfile(const QStringList& words) {
    // Every number is read first: a bad answer changes nothing.
    const std::optional<TUser_Profile> profile = Read_User_Profile(words);
    if (!profile) {
        Log_Note(QStringLiteral("table ") + game_.Table_Index +
                 QStringLiteral(": profile refused: ") + words.join(u' ').left(120));
        return;
    }
    // The answer names a key, not a seat. Read_User_Profile refuses an empty key, so seats without
    // one cannot match. With no match, as when the player has left meanwhile, the answer is
    // dropped.
    int seat = -1;
    for (int i = 0; i < kChairs; ++i)
        if (game_.Player(i).Profile_Key == profile->Key) seat = i;
    if (seat < 0) return;
    const TPlayer& p = game_.Player(seat);
    LbPlayerProfile->setText(p.Name);
    // The seat's own pictures, copied in memory.
    ImageRankProfile->setPixmap(
        QPixmap::fromImage(Pictures.Picture(p.Rank_File, ImageRankProfile->size())));
    ImageAvatarProfile->setPixmap(
        QPixmap::fromImage(Pictures.Picture(p.Avatar_File, ImageAvatarProfile->size())));
    Set_Ellipse_Region(spSkinPnlImageAvatarProfile);

    GaugeStarsProfile->setRange(0, 100);
    GaugeStarsProfile->setValue(profile->Stars);
    const QPixmap stars = Stars_Picture(spSkinPanelProfile->palette().color(QPalette::Window));
    ImgStars->setPixmap(stars);
    // The picture overlaps the gauge by one pixel on each side: 102 by 20 over 100 by 18. At that
    // width one percent of the gauge is one pixel.
    ImgStars->setGeometry(QRect(GaugeStarsProfile->pos() - QPoint(1, 1), stars.size()));
    GaugeStarsProfile->resize(stars.width() - 2, stars.height() - 2);
    // The gauge must lie underneath, or it would hide the stars.
    ImgStars->raise();
    LbPointsProfile->setText(profile->Points_Text);
    GaugeRankProfile->setValue(10);
    if (profile->Current_Level < profile->Next_Level)
        GaugeRankProfile->setToolTip(profile->Points_Text);
    // The range comes before the value, as a progress bar ignores values outside its range. Levels
    // 200 and 500 with 350 points give 150 of 300. The casts fit because Read_User_Profile bounds
    // the numbers.
    GaugeRankProfile->setRange(0, int(profile->Rank_Maximum));
    GaugeRankProfile->setValue(int(profile->Rank_Progress));
    // Starting a running timer restarts it, so the panel stays five seconds from the latest
    // answer.
    TimerUserProfile->start(5000);
}

void TfrmTable::TimerUserProfileTimer() {
    // Stopped by hand, so that a repeating timer cannot hide a panel opened later.
    TimerUserProfile->stop();
    spSkinPanelProfile->hide();
}

void TfrmTable::Image12MouseEnter(int seat) {
    if (seat < 0 || seat >= kChairs) return;
    // Only the flag is set here; the new size appears with the repaint requested below.
    game_.Player(seat).Rank_Large = true;
    PanelMesa->update();
}

void TfrmTable::Image12MouseLeave(int seat) {
    if (seat < 0 || seat >= kChairs) return;
    game_.Player(seat).Rank_Large = false;
    PanelMesa->update();
}
