// The table window's timers: the message bar, the game-start countdown, the turn pointer, the
// seat ticks, the inactivity time-out, the happy-hour clock, the no-game clean-up and the
// blind-level clock of tournament tables.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "client/table/table_lobby.h"
#include "client/services/lang_texts.h"
#include "client/services/logs_form.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/table_layout.h"
#include "client/table/table_timers.h"
#include "client/table/table_tourn_link.h"
#include "common/format_text.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/window_place.h"

void TfrmTable::Display_MsgTable(const QString& kind, const QString& format, bool hideClose,
                                 int seconds, const QVariantList& args) {
    BtnCloseTableMsg->setVisible(!hideClose);
    QPalette pal = PanelMsgTable->palette();
    pal.setColor(QPalette::Window, MsgTable_Colour(kind));
    pal.setColor(QPalette::WindowText, Qt::black);
    PanelMsgTable->setPalette(pal);
    QString text = Format_Text(format, args);
    text.remove(u'\r');  // the hint texts break their lines with LF CR
    // A refusal that came a moment ago is not replaced by what follows it (a bust right after
    // a refused re-buy): it stays on top until its time is over.
    if (!MsgTable_Refusal.isEmpty()) {
        if (MsgTable_Refusal_Shown.hasExpired(qint64(kMsgTable_Refusal_Seconds) * 1000))
            MsgTable_Refusal.clear();
        else if (text != MsgTable_Refusal)
            text = MsgTable_Refusal + u'\n' + text;
    }
    LabelMsgTable->setText(text);

    const int width = this->width();
    const int labelWidth = std::max(1, width - 24 - 8 - (hideClose ? 8 : 40) - 8);
    const QFontMetrics fm(LabelMsgTable->font());
    // Every line of the text, wrapped at the label's width, gets its room.
    int lines = 0;
    for (const QString& line : text.split(u'\n'))
        lines += std::max(1, (fm.horizontalAdvance(line) + labelWidth - 1) / labelWidth);
    const TMsgTable_Size size = MsgTable_Size(labelWidth * lines, fm.height(), labelWidth);
    PanelMsgTable->setGeometry(Message_Bar_Rect(PanelMesa->geometry(), width, size.Bar_Height));
    ImageMsgTable->setGeometry(8, (size.Bar_Height - 24) / 2, 24, 24);
    LabelMsgTable->setGeometry(40, (size.Bar_Height - size.Label_Height) / 2, labelWidth,
                               size.Label_Height);
    BtnCloseTableMsg->setGeometry(width - 36, (size.Bar_Height - 24) / 2, 28, 24);

    // A missing picture leaves the bar without its icon, not without its text.
    const QString file = platform::ResolvePath(QStringLiteral("images\\") + MsgTable_Picture(kind));
    const QPixmap picture(file);
    if (picture.isNull()) {
        ImageMsgTable->clear();
        Log_Note(QStringLiteral("message bar picture missing: ") + MsgTable_Picture(kind));
    } else {
        ImageMsgTable->setPixmap(picture);
    }
    PanelMsgTable->show();
    PanelMsgTable->raise();
    MsgTable_Seconds = seconds;
    TimerMsgTable->start();
}

void TfrmTable::Hide_MsgTable() {
    MsgTable_Refusal.clear();
    PanelMsgTable->hide();
    TimerMsgTable->stop();
    MsgTable_Seconds = 0;
}

void TfrmTable::TimerMsgTableTimer() {
    --MsgTable_Seconds;
    if (MsgTable_Seconds < 0) Hide_MsgTable();
}

void TfrmTable::Tick_StartCountdown() {
    game_.Countdown_Phase = game_.Countdown_Phase == 1 ? 2 : 1;
    if (game_.Countdown_Phase != 1 || game_.Label_Panel_Tournament_Tag != 1) return;
    if (game_.Countdown_Seconds <= 0) {
        game_.Countdown_Phase = 1;
        game_.Countdown_On = false;
        Hide_MsgTable();
        update();
        return;
    }
    --game_.Countdown_Seconds;
    Display_MsgTable(QStringLiteral("I"), Lang_Text(QStringLiteral("STheGameWillStartInSeconds")),
                     true, game_.Countdown_Seconds, {game_.Countdown_Seconds});
}

void TfrmTable::Timer_pointeurTimer() {
    if (!Option_On(7)) return;
    if (game_.Turn_Seat == game_.My_Seat && !isActiveWindow()) {
        if (Pointer_Count > -10) ++Pointer_Count;
        Bring_Forward();
    }
    game_.Turn_Frame_Visible = false;  // Shape1 to the front, hidden
    PanelMesa->update();
}

void TfrmTable::Bring_Forward() {
    // The window manager shows the alert; the window comes up raised and active once per turn,
    // so the player can act at once.
    QApplication::alert(this);
    if (Raised_Turn_Tick == game_.Turn_Tick) return;
    Raised_Turn_Tick = game_.Turn_Tick;
    platform::Uncover(this);
    platform::Bring_To_Front(this);
}

void TfrmTable::WalkerTimerTimer() {
    try {
        game_.WalkerTimerTimer();
    } catch (const std::exception& e) {
        WalkerTimer->stop();
        Log_Note(QStringLiteral("seat timer stopped: ") + QString::fromUtf8(e.what()));
    }
}

void TfrmTable::Timer_outTimer() {
    Timer_out->stop();
    game_.Timer_out_On = false;
    game_.My_Seat = 12;
    close();
    // After the close: the box is the platform's own, with no window of this table under it.
    const QString text = Lang_Text(QStringLiteral("SDueToExtendedInactivityYouHaveBe"));
    QTimer::singleShot(0, qApp, [text] {
        platform::ShowMessageDialog(platform::DialogKind::Information, QString(), text);
    });
}

void TfrmTable::Timer_ExpireTimer() {
    try {
        const bool running = game_.Timer_ExpireTimer();
        Label_Expire2->setText(game_.Label_Expire2_Text);
        if (!running) {
            Timer_Expire->stop();
            for (QPushButton* join : Join_Buttons) join->hide();
        }
    } catch (const std::exception& e) {
        Timer_Expire->stop();
        Log_Note(QStringLiteral("expiry clock stopped: ") + QString::fromUtf8(e.what()));
    }
}

void TfrmTable::Timer_NoGameTimer() {
    Timer_NoGame->stop();
    game_.Timer_NoGameTimer();
    PanelMesa->update();
}

void TfrmTable::TimerLefTimeTimer() {
    if (game_.Tourn_Id.isEmpty() || !Tournament || !Table_Lobby()) return;
    const TTable_Tourn_Link* link = Tourn_Link();
    if (!link) return;
    const QString next = link->Link_Next_Blind();
    if (next.trimmed() == u"N/A") return;
    lNextBreakValue0->setText(next);
    lNextBreakValue0->update();
}
