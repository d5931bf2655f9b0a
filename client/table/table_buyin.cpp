// The table window's buy-in panel, the tournament re-buy offer, the waiting list, the table's
// refusals and the window side of the hand's end.
#include <QAbstractButton>
#include <tuple>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "client/services/artwork.h"
#include "client/services/config.h"
#include "client/services/display_text.h"
#include "client/services/error_strip.h"
#include "client/services/lang_texts.h"
#include "client/services/message_form.h"
#include "client/services/money.h"
#include "client/services/player_identity.h"
#include "client/services/shared_routines.h"
#include "client/table/buy_panel_controls.h"
#include "client/table/history_form.h"
#include "client/table/msg_table.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/table_timers.h"
#include "client/table/table_lobby.h"
#include "client/table/table_tourn_link.h"
#include "client/table/window_history_form.h"
#include "common/amount.h"
#include "common/format_text.h"
#include "platform/paths.h"

void TClick_Label::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void TBuy_Edit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    emit entered();
}

namespace {

constexpr qint64 kPlayMoneyCap = 500000;  // "Get Play Money" only below 5,000.00
constexpr int kBuyHeader = 40;  // the buy-in panel's header picture above its contents

QString Two_Decimals(qint64 cents) {
    const bool negative = cents < 0;
    const quint64 a = negative ? quint64(0) - quint64(cents) : quint64(cents);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.' +
           QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
}

// A language text, or its English words when the loaded file lacks the key.
QString Text_Or(const QString& key, const QString& english) {
    const QString text = Lang_Text(key);
    return text.trimmed().isEmpty() ? english : text;
}

QLabel* Panel_Label(QWidget* parent, const char* name, const QRect& at) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(at);
    return l;
}

QLabel* Caption_Label(QWidget* parent, const QString& text, const QRect& at) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(at);
    return l;
}

}  // namespace

QString TfrmTable::Buy_Text(qint64 cents, bool cut) const {
    QString text = Two_Decimals(cents);
    if (cut && game_.Table_Mode == u"Tournament") text = text.section(u'.', 0, 0);
    return game_.Currency_Prefix + text + game_.Currency_Suffix;
}

namespace {

// The buy-in panels fill with the light window colour; the table's light label text would vanish
// on it, so they read dark.
void Dark_Text_On_Light(QWidget* panel) {
    QPalette p = panel->palette();
    const QColor ink(0x1a, 0x1a, 0x1a);
    p.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Active, role, ink), p.setColor(QPalette::Inactive, role, ink);
    panel->setPalette(p);
}

}  // namespace

void TfrmTable::Create_Buy_Panel() {
    Panel_buy->setAutoFillBackground(true);
    Dark_Text_On_Light(Panel_buy);
    Panel_buy->resize(256, 250);
    PanelWaringHandPoint = new QWidget(Panel_buy);
    PanelWaringHandPoint->setObjectName(QStringLiteral("PanelWaringHandPoint"));
    PanelWaringHandPoint->setGeometry(0, 0, 256, 18);
    LabelWaringHandPoint = new TClick_Label(PanelWaringHandPoint);
    LabelWaringHandPoint->setObjectName(QStringLiteral("LabelWaringHandPoint"));
    LabelWaringHandPoint->setTextFormat(Qt::PlainText);
    LabelWaringHandPoint->setWordWrap(true);
    LabelWaringHandPoint->setGeometry(2, 0, 252, 18);
    LabelWaringHandPoint->setText(
        QStringLiteral("This is a Rank Points table, your rank is at risk at this tables"));
    LabelWaringHandPoint->setToolTip(QStringLiteral("Click here for more info"));
    LabelWaringHandPoint->setCursor(Qt::PointingHandCursor);
    connect(LabelWaringHandPoint, &TClick_Label::clicked, this,
            &TfrmTable::LabelWaringHandPointClick);
    PanelWaringHandPoint->hide();

    Label_Game_name = Panel_Label(Panel_buy, "Label_Game_name", {8, 20, 240, 16});
    Label_mode = Panel_Label(Panel_buy, "Label_mode", {8, 36, 240, 16});
    Label_table_name = Panel_Label(Panel_buy, "Label_table_name", {8, 52, 240, 16});
    Caption_Label(Panel_buy, QStringLiteral("Min:"), {8, 70, 60, 16})
        ->setObjectName(QStringLiteral("Caption_min_buy"));
    Label_min_buy = Panel_Label(Panel_buy, "Label_min_buy", {70, 70, 60, 16});
    Caption_Label(Panel_buy, QStringLiteral("Max:"), {132, 70, 40, 16})
        ->setObjectName(QStringLiteral("Caption_max_buy"));
    Label_max_buy = Panel_Label(Panel_buy, "Label_max_buy", {174, 70, 76, 16});
    Caption_Label(Panel_buy, QStringLiteral("Balance:"), {8, 88, 60, 16})
        ->setObjectName(QStringLiteral("Caption_My_balance"));
    // A tournament's amounts say what they are.
    for (const auto& [name, key, y] :
         {std::tuple{"Caption_tourn_buy", "sSViewTournamentsFees", 106},
          std::tuple{"Caption_tourn_fee", "sTournamentFees", 122},
          std::tuple{"Caption_tourn_total", "sTotal", 138}}) {
        QLabel* c = Caption_Label(Panel_buy, Lang_Text(QLatin1String(key)) + u':', {8, y, 70, 16});
        c->setObjectName(QLatin1String(name));
        c->hide();
    }
    Label_My_balance = Panel_Label(Panel_buy, "Label_My_balance", {70, 88, 180, 16});
    Label_My_Points = Panel_Label(Panel_buy, "Label_My_Points", {8, 104, 240, 16});
    Label_My_Points->hide();
    Label_tourn_buy = Panel_Label(Panel_buy, "Label_tourn_buy", {80, 106, 168, 16});
    Label_tourn_fee = Panel_Label(Panel_buy, "Label_tourn_fee", {80, 122, 168, 16});
    Label_tourn_total = Panel_Label(Panel_buy, "Label_tourn_total", {80, 138, 48, 16});
    Label_deduction = Panel_Label(Panel_buy, "Label_deduction", {130, 138, 120, 16});
    for (QLabel* l : {Label_tourn_buy, Label_tourn_fee, Label_tourn_total, Label_deduction})
        l->hide();

    GroupBox1 = new QGroupBox(Panel_buy);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // The group's caption takes its first line: the radios start under it.
    GroupBox1->setGeometry(4, 104, 248, 70);
    Full_Radio = new QRadioButton(QStringLiteral("Full Bankroll:"), GroupBox1);
    Full_Radio->setObjectName(QStringLiteral("Full_Radio"));
    Full_Radio->setGeometry(4, 20, 120, 22);
    Label_Full = Panel_Label(GroupBox1, "Label_Full", {126, 22, 118, 18});
    Amount_Radio = new QRadioButton(QStringLiteral("Other Amount:"), GroupBox1);
    Amount_Radio->setObjectName(QStringLiteral("Amount_Radio"));
    Amount_Radio->setGeometry(4, 44, 120, 22);
    Edit_buy = new TBuy_Edit(GroupBox1);
    Edit_buy->setObjectName(QStringLiteral("Edit_buy"));
    Edit_buy->setGeometry(126, 44, 118, 22);
    connect(Edit_buy, &TBuy_Edit::entered, this, &TfrmTable::Edit_buyEnter);
    connect(Edit_buy, &QLineEdit::returnPressed, this, &TfrmTable::Ok_buttonClick);
    connect(Edit_buy, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.contains(u',')) return;
        const int at = Edit_buy->cursorPosition();
        Edit_buy->setText(QString(text).replace(u',', u'.'));
        Edit_buy->setCursorPosition(at);
    });

    Panel_Error_Buy = new QWidget(Panel_buy);
    Panel_Error_Buy->setObjectName(QStringLiteral("Panel_Error_Buy"));
    Panel_Error_Buy->setGeometry(4, 176, 248, 36);
    Label_Error_buy = new TClick_Label(Panel_Error_Buy);
    Label_Error_buy->setObjectName(QStringLiteral("Label_Error_buy"));
    Label_Error_buy->setTextFormat(Qt::PlainText);
    Label_Error_buy->setWordWrap(true);
    Label_Error_buy->setGeometry(0, 0, 248, 36);
    // The settings' error colour, on a strip it stands out from.
    Panel_Error_Buy->setAttribute(Qt::WA_StyledBackground);
    Panel_Error_Buy->setStyleSheet(Error_Strip_Style(Context().Color_msg_error));
    Label_Error_buy->setStyleSheet(Error_Label_Style(Context().Color_msg_error));
    connect(Label_Error_buy, &TClick_Label::clicked, this, &TfrmTable::Label_Error_buyClick);
    Panel_Error_Buy->hide();

    auto button = [](QWidget* parent, const char* name, const QString& text, QRect at) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(at);
        return b;
    };
    Ok_button = button(Panel_buy, "Ok_button", QStringLiteral("OK"), {8, 214, 60, 26});
    Cancel_Button = button(Panel_buy, "Cancel_Button", QStringLiteral("Cancel"), {72, 214, 66, 26});
    // Wide enough for "Get Play Money".
    Cashier_Button =
        button(Panel_buy, "Cashier_Button", QStringLiteral("Cashier"), {142, 214, 110, 26});
    connect(Ok_button, &QPushButton::clicked, this, &TfrmTable::Ok_buttonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &TfrmTable::Cancel_ButtonClick);
    connect(Cashier_Button, &QPushButton::clicked, this, &TfrmTable::Cashier_ButtonClick);
    // The header picture tells the panel from the table behind it.
    for (QObject* o : Panel_buy->children())
        if (auto* w = qobject_cast<QWidget*>(o)) w->move(w->pos() + QPoint(0, kBuyHeader));
    Panel_buy->resize(256, 250 + kBuyHeader);
    auto* header = new QLabel(Panel_buy);
    header->setObjectName(QStringLiteral("Panel_buy_header"));
    header->setGeometry(0, 0, 256, kBuyHeader);
    const QPixmap headerPicture = artwork::Picture_At_Ratio(
        platform::ResolvePath(QStringLiteral("images\\ImgJoin.png")), devicePixelRatioF());
    if (!headerPicture.isNull()) header->setPixmap(headerPicture);

    Panel_TBuy = new QWidget(this);
    Panel_TBuy->setObjectName(QStringLiteral("Panel_TBuy"));
    Panel_TBuy->setAutoFillBackground(true);
    Dark_Text_On_Light(Panel_TBuy);
    Panel_TBuy->setGeometry(Round_Half_Even(300 * Width_Ratio), 120, 200, kBuyHeader + 84);
    auto* rebuyHeader = new QLabel(Panel_TBuy);
    rebuyHeader->setObjectName(QStringLiteral("Panel_TBuy_header"));
    rebuyHeader->setGeometry(0, 0, 200, kBuyHeader);
    rebuyHeader->setScaledContents(true);
    if (!headerPicture.isNull()) rebuyHeader->setPixmap(headerPicture);
    Label_TBuy = Panel_Label(Panel_TBuy, "Label_TBuy", {8, kBuyHeader + 4, 184, 36});
    Label_TBuy->setWordWrap(true);
    Ok_buttonT = button(Panel_TBuy, "Ok_buttonT", QStringLiteral("Ok"), {8, kBuyHeader + 48, 88, 26});
    Cancel_ButtonT = button(Panel_TBuy, "Cancel_ButtonT", QStringLiteral("Cancel"),
                            {104, kBuyHeader + 48, 88, 26});
    connect(Ok_buttonT, &QPushButton::clicked, this, &TfrmTable::Ok_buttonTClick);
    connect(Cancel_ButtonT, &QPushButton::clicked, this, &TfrmTable::Cancel_ButtonTClick);
    Panel_TBuy->hide();

    Timer_buying = new QTimer(this);
    Timer_buying->setObjectName(QStringLiteral("Timer_buying"));
    Timer_buying->setSingleShot(true);
    connect(Timer_buying, &QTimer::timeout, this, &TfrmTable::Timer_buyingTimer);
    Timer_Tbuyin = new QTimer(this);
    Timer_Tbuyin->setObjectName(QStringLiteral("Timer_Tbuyin"));
    connect(Timer_Tbuyin, &QTimer::timeout, this, &TfrmTable::Timer_TbuyinTimer);

    Waiting_List_button->setGeometry(264, 8, 120, 26);
    // The caption on the button's own pictures (normal, pressed, under the pointer): as a
    // 16-pixel icon the picture was all the face it had.
    Waiting_List_button->setText(QStringLiteral("Join Waiting List"));
    const auto picture = [](const char* name) {
        return platform::ResolvePath(QStringLiteral("images\\") + QLatin1String(name));
    };
    const QString normal = picture("join_waiting_List.gif");
    if (QFile::exists(normal))
        Waiting_List_button->setStyleSheet(
            QStringLiteral("QPushButton{border-image:url(\"%1\");color:white;font-weight:bold}"
                           "QPushButton:pressed{border-image:url(\"%2\")}"
                           "QPushButton:hover{border-image:url(\"%3\")}")
                .arg(normal, picture("join_waiting_List_down.gif"),
                     picture("join_waiting_List_over.gif")));
    connect(Waiting_List_button, &QPushButton::clicked, this, &TfrmTable::Waiting_List_buttonClick);
    Label_ImWaiting = new QLabel(Panel_bottom);
    Label_ImWaiting->setObjectName(QStringLiteral("Label_ImWaiting"));
    Label_ImWaiting->setTextFormat(Qt::PlainText);
    Label_ImWaiting->setGeometry(536, 12, 256, 18);  // right of the support and options buttons
    Label_ImWaiting->hide();
}

// ---------------------------------------------------------------- the panel

void TfrmTable::Display_buy() {
    const bool tournament = game_.Table_Mode == u"Tournament";
    Buyin_Balance_Known = false;
    for (int i = 0; i <= Money_High; ++i) {
        if (Money[i].code.isEmpty() || Money[i].code != game_.Currency) continue;
        Buyin_Balance = Money[i].balance;
        Buyin_Balance_Known = Money[i].balance >= 0;  // -1: the reply did not carry it
        Points_Balance = Money[3].balance;
        if (!tournament) {
            const bool play = Money[i].code == u"FUN";
            Cashier_Tag = play ? 1 : 0;
            Cashier_Button->setText(play ? QStringLiteral("Get Play Money")
                                         : QStringLiteral("Cashier"));
            Cashier_Button->setEnabled(!play || Buyin_Balance < kPlayMoneyCap);
        }
        break;
    }
    PanelWaringHandPoint->setVisible(game_.PanelWaringHandPoint_Visible);
    Panel_Error_Buy->hide();
    Label_Game_name->setText(game_.Game_Name);
    game_.State_Cards_On = false;

    // The captions of the kind of panel shown.
    for (const char* name : {"Caption_min_buy", "Caption_max_buy"})
        if (auto* c = Panel_buy->findChild<QLabel*>(QLatin1String(name))) c->setVisible(!tournament);
    for (const char* name : {"Caption_tourn_buy", "Caption_tourn_fee", "Caption_tourn_total"})
        if (auto* c = Panel_buy->findChild<QLabel*>(QLatin1String(name))) c->setVisible(tournament);
    if (auto* c = Panel_buy->findChild<QLabel*>(QStringLiteral("Caption_My_balance")))
        c->move(tournament ? QPoint(8, 158 + kBuyHeader) : QPoint(8, 88 + kBuyHeader));
    Label_My_balance->move(tournament ? QPoint(80, 158 + kBuyHeader)
                                      : QPoint(70, 88 + kBuyHeader));
    if (tournament) {
        // Money in cents: 5.20 never reads as enough for 5.50.
        Label_My_balance->setText(Buy_Text(Buyin_Balance, false));
        for (QWidget* c : std::initializer_list<QWidget*>{GroupBox1, Label_min_buy, Label_max_buy,
                                                          Label_table_name})
            c->hide();
        for (QLabel* l : {Label_tourn_buy, Label_tourn_fee, Label_tourn_total}) l->show();
        Label_mode->setText(QStringLiteral("Tournament"));
        Label_tourn_buy->setText(Buy_Text(game_.Tourn_Buyin, false));
        Label_tourn_fee->setText(Buy_Text(game_.Tourn_Fee, false));
        Label_tourn_total->setText(Buy_Text(game_.Tourn_Buyin + game_.Tourn_Fee, false));
        Label_My_Points->setText(Buy_Text(Points_Balance, true));
        Ok_button->setEnabled(true);
        if (!Prize_List.isEmpty()) {
            Label_deduction->show();
            Update_Combo_Prizes();
        } else {
            Label_deduction->hide();
        }
        return;
    }

    Label_My_balance->setText(Buy_Text(Buyin_Balance, false));
    Label_My_Points->setText(Two_Decimals(Points_Balance));
    Panel_buy->raise();
    for (QWidget* c : std::initializer_list<QWidget*>{GroupBox1, Edit_buy, Label_min_buy,
                                                      Label_max_buy, Label_table_name})
        c->show();
    for (QLabel* l : {Label_tourn_buy, Label_tourn_fee, Label_tourn_total, Label_deduction})
        l->hide();
    Full_Radio->setEnabled(true);
    Label_Full->setEnabled(true);
    Ok_button->setEnabled(true);
    Edit_buy->setEnabled(true);
    // An amount already confirmed still waits for the hand's end; showing the panel again
    // neither sends nor drops it.
    Edit_buy->clear();
    Label_table_name->setText(game_.Table_Name);
    Label_mode->setText(game_.Table_Mode);
    Label_min_buy->setText(Buy_Text(game_.Min_Buyin, false));
    Amount_Radio->setChecked(true);
    // What "Full" sends: the balance, no more than the table takes.
    Label_Full->setText(Buy_Text(
        game_.Max_Buyin > 0 ? std::min(Buyin_Balance, game_.Max_Buyin) : Buyin_Balance, false));
    const QString none = QStringLiteral("None");
    if (game_.Max_Buyin == 0 && game_.Min_Buyin == 0) {
        Label_min_buy->setText(none);
        Label_max_buy->setText(none);
        Full_Radio->setChecked(true);
        Edit_buy->setText(Buy_Text(0, false));
    } else if (game_.Max_Buyin == 0) {
        Label_max_buy->setText(none);
        Edit_buy->setText(Two_Decimals(std::min(Buyin_Balance, 5 * game_.Min_Buyin)));
    } else if (game_.Max_Buyin == -1) {
        Ok_button->setEnabled(false);
        Edit_buy->setText(QStringLiteral("0.00"));
        Label_max_buy->setText(Buy_Text(0, false));
    } else {
        Label_max_buy->setText(Buy_Text(game_.Max_Buyin, false));
        const bool possible = std::min(Buyin_Balance, game_.Max_Buyin) >= 0;
        Edit_buy->setText(possible ? Label_min_buy->text() : Buy_Text(0, false));
        Edit_buy->setEnabled(possible);
        Ok_button->setEnabled(possible);
    }
    // A balance the client does not know is never sent as an amount.
    if (!Buyin_Balance_Known) {
        Ok_button->setEnabled(false);
        Label_My_balance->setText(QStringLiteral("-"));
        Label_Full->setText(QStringLiteral("-"));
    }
}

void TfrmTable::Update_Combo_Prizes() {
    QList<qint64> amounts;
    for (const QString& entry : std::as_const(Prize_List)) {
        bool ok = false;
        const qint64 v = entry.section(u',', 2, 2).trimmed().toLongLong(&ok);
        if (ok) amounts.append(v);
    }
    std::sort(amounts.begin(), amounts.end());
    const qint64 total = game_.Tourn_Buyin + game_.Tourn_Fee;
    qint64 d = amounts.isEmpty() ? 0 : amounts.last();
    for (qint64 a : std::as_const(amounts))
        if (a >= total) {
            d = a;
            break;
        }
    if (d != 0) {
        Label_deduction->setText(u'-' + Buy_Text(d, false));
        Label_tourn_total->setText(Buy_Text(std::max<qint64>(total - d, 0), false));
    } else {
        Label_deduction->setText(u'-' + Buy_Text(0, false));
        Label_tourn_total->setText(Buy_Text(total, false));
    }
}

void TfrmTable::Show_Buy_Error(const QString& text, bool hand) {
    // A refusal of an amount sent from no open panel (a re-buy, a buy-in held for the hand's
    // end) is read in the table's message bar.
    if (!Panel_buy->isVisible()) {
        MsgTable_Refusal.clear();
        Show_Message_Bar(QStringLiteral("E"), text, kMsgTable_Refusal_Seconds);
        MsgTable_Refusal = text;
        MsgTable_Refusal_Shown.start();
    }
    Panel_Error_Buy->show();
    Panel_Error_Buy->raise();
    Label_Error_buy->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    Label_Error_buy->setText(text);
}

void TfrmTable::Buy_Error(const QString& text) {
    Show_Buy_Error(text, false);
}

void TfrmTable::Ok_buttonClick() {
    const bool tournament = game_.Table_Mode == u"Tournament";
    Ok_button->setEnabled(false);
    Timer_buying->stop();  // the player answered the offer
    if (tournament) {
        Send(QStringLiteral("TOURN ") + QString::number(game_.Tourn_Index) +
             QStringLiteral(" register ") + QString::number(game_.My_Seat));
        return;
    }
    auto refuse = [this](const QString& text, bool hand) {
        Show_Buy_Error(text, hand);
        Edit_buy->setFocus();
        Ok_button->setEnabled(true);
    };
    if (!Buyin_Balance_Known) return;  // OK stays disabled until a balance arrives
    qint64 amount = 0;
    if (Full_Radio->isChecked()) {
        amount = game_.Max_Buyin > 0 ? std::min(Buyin_Balance, game_.Max_Buyin) : Buyin_Balance;
        if (amount <= 0)
            return refuse(Lang_Text(QStringLiteral("SYouHaveInsufficientFundsPleaseGo")), true);
    } else {
        // The edit may show the currency signs the panel put there.
        QString text = Edit_buy->text().trimmed();
        if (!game_.Currency_Prefix.trimmed().isEmpty() &&
            text.startsWith(game_.Currency_Prefix.trimmed()))
            text = text.mid(game_.Currency_Prefix.trimmed().size());
        if (!game_.Currency_Suffix.trimmed().isEmpty() &&
            text.endsWith(game_.Currency_Suffix.trimmed()))
            text.chop(game_.Currency_Suffix.trimmed().size());
        const Amount_Result typed = Parse_Amount_Cents(text.trimmed());
        if (!typed.cents || *typed.cents <= 0)
            return refuse(Lang_Text(QStringLiteral("SPleaseEnterAValidAmount")), false);
        amount = *typed.cents;
        if (amount > Buyin_Balance)
            return refuse(Lang_Text(QStringLiteral("SYouHaveInsufficientFundsPleaseGo")), true);
    }
    game_.Buyin_Amount = QString::number(amount);
    const bool inRange =
        game_.Max_Buyin > 0 && game_.Min_Buyin <= amount && amount <= game_.Max_Buyin;
    if (inRange && !Rebuy_Requested)
        Show_Message_Bar(QStringLiteral("I"),
                         Lang_Text(QStringLiteral("SMessageBigBlindChecked"))
                             .replace(QStringLiteral(". "), QStringLiteral("\n\r")),
                         10);
    Rebuy_Requested = false;
    const bool rebuy = Rebuy_Panel;
    Rebuy_Panel = false;
    if (game_.Between_Hands || !rebuy) {
        game_.Buyin_Deferred = false;
        Send(QStringLiteral("CLIENT ") + game_.Table_Index + QStringLiteral(" buyin ") +
             game_.Buyin_Amount + u' ' + QString::number(game_.My_Seat));
        Ok_button->setEnabled(true);
        const QString head =
            Format_Text(QStringLiteral("%s %s %s Table: %s"),
                        {game_.Game_Name, game_.Table_Mode, QString(), game_.Table_Name});
        setWindowTitle(Displayable_Text(head + QStringLiteral(" - Stakes: ") +
                                        game_.Selected_Stakes + QStringLiteral(" (") + Context().UserName +
                                        u')'));
        if (History_Form)
            History_Form->setWindowTitle(Displayable_Text(
                Lang_Text(QStringLiteral("sInstantHandHistory")) + QStringLiteral(" - ") + head));
        update();
        QApplication::alert(this);
        if (auto* chat = findChild<QWidget*>(QStringLiteral("Edit_chat_new")))
            if (chat->isVisible()) chat->setFocus();
        return;
    }
    // The amount the player confirmed goes out at the end of the running hand.
    game_.Buyin_Deferred = true;
    Panel_buy->hide();
}

void TfrmTable::Ok_buttonTClick() {
    Send(QStringLiteral("TOURN ") + QString::number(game_.Tourn_Index) +
         QStringLiteral(" tourn_rebuy 0"));
    Timer_Tbuyin->stop();
    Panel_TBuy->hide();
}

void TfrmTable::Cancel_ButtonClick() {
    Panel_buy->hide();
    Timer_buying->stop();
    Refresh();
    if (game_.Show_Join) game_.My_Seat = kNoSeat;
    game_.Buyin_Deferred = false;
    Rebuy_Panel = false;
}

void TfrmTable::Cancel_ButtonTClick() {
    Timer_Tbuyin->stop();
    Panel_TBuy->hide();
    Refresh();
    if (game_.Show_Join) game_.My_Seat = kNoSeat;
    game_.Buyin_Deferred = false;
}

void TfrmTable::Edit_buyEnter() {
    Amount_Radio->setChecked(true);
    Ok_button->setEnabled(Buyin_Balance_Known && game_.Max_Buyin != -1);
}

void TfrmTable::Cashier_ButtonClick() {
    Cashier_Button->setEnabled(false);
    Ok_button->setEnabled(false);
    if (Cashier_Tag == 1) {
        Send(QStringLiteral("FREEBAL 1000"));
        Send(QStringLiteral("UPBAL ALL"));
        BuyinTarget = TBuyinTarget::Table(game_.Table_Index.toInt());
        Buyin_Pending = true;
    } else if (TTable_Lobby* lobby = Table_Lobby()) {
        lobby->Open_Cashier_Page();
    }
    Cashier_Button->setEnabled(true);
    Ok_button->setEnabled(Buyin_Balance_Known);
}

void TfrmTable::Label_Error_buyClick() {
    if (Label_Error_buy->cursor().shape() != Qt::PointingHandCursor) return;
    if (TTable_Lobby* lobby = Table_Lobby()) lobby->Open_Support_Page();
}

void TfrmTable::LabelWaringHandPointClick() {
    Open_Web_Page(Context().ClientConfig.Domain_name);
}

void TfrmTable::Can_buyin(int seat, int seconds) {
    if (!isActiveWindow()) show();
    game_.My_Seat = seat;
    Show_Waiting(false);
    Send(QStringLiteral("CLIENT ") + game_.Table_Index + QStringLiteral(" canbuy"));
    Send(QStringLiteral("UPBAL ALL"));
    BuyinTarget = TBuyinTarget::Table(game_.Table_Index.toInt());
    Buyin_Pending = true;
    // An offer without time left stays until the player answers it.
    if (seconds > 0) {
        Timer_buying->start(seconds * Ms_Per_Second);
    } else {
        Timer_buying->stop();
    }
}

void TfrmTable::Timer_buyingTimer() {
    Timer_buying->stop();
    Panel_buy->hide();
    Rebuy_Panel = false;
    Refresh();
    if (game_.My_Seat >= 0 && game_.My_Seat < kChairs && game_.Player(game_.My_Seat).Is_Me)
        return;  // seated meanwhile
    game_.My_Seat = kNoSeat;
}

void TfrmTable::Buyin_Accepted() {
    Timer_buying->stop();
    Panel_buy->hide();
    Ok_button->setEnabled(true);
    // The seated player's controls.
    Rebuy_button->setEnabled(true);
    Rebuy_button1->show();
    Edit_chat_new->show();
    if (!Timer_chat->isActive()) Send_button->show();  // the chat pause keeps it hidden
    Refresh();
    raise();
    activateWindow();
}

void TfrmTable::Show_Tbuy() {
    // What OK buys and what it costs, as the tournament tells them now.
    qint64 chips = 0;
    if (game_.Tourn_Index >= 0 && Table_Lobby())
        if (TTable_Tourn_Link* t = Table_Lobby()->Tourn_Link_At(game_.Tourn_Index)) {
            game_.Tourn_Buyin = t->Link_Buyin();
            chips = t->Link_Rebuy_Chips();
        }
    QString text;
    if (chips > 0)
        text = QString::number(chips) + u' ' +
               Text_Or(QStringLiteral("tour_grid_players_stacks"), QStringLiteral("Chips")).trimmed() +
               u'\n';
    Label_TBuy->setText(
        text + Text_Or(QStringLiteral("tour_lab_tour_buyin"), QStringLiteral("Buy-in:")).trimmed() +
        u' ' + Buy_Text(game_.Tourn_Buyin, false));
    Panel_TBuy->raise();
    Panel_TBuy->show();
    Panel_TBuy->setEnabled(true);
    Refresh();
    Timer_Tbuyin->start(Ms_Per_Second);
    Ok_buttonT->setText(QStringLiteral("Ok (") + QString::number(game_.Tbuyin_Countdown) + u')');
    Ok_buttonT->setFocus();
}

void TfrmTable::Timer_TbuyinTimer() {
    --game_.Tbuyin_Countdown;
    Ok_buttonT->setText(QStringLiteral("Ok (") + QString::number(game_.Tbuyin_Countdown) + u')');
    if (game_.Tbuyin_Countdown > 0) return;
    Timer_Tbuyin->stop();
    Panel_TBuy->hide();
    // The offer ran out; a player who still holds his seat keeps it.
    if (!(game_.My_Seat >= 0 && game_.My_Seat < kChairs && game_.Player(game_.My_Seat).Is_Me))
        game_.My_Seat = kNoSeat;
}

// ---------------------------------------------------------------- waiting list

void TfrmTable::Waiting_List_buttonClick() {
    Send(QStringLiteral("CLIENT ") + game_.Table_Index + QStringLiteral(" wait"));
}

void TfrmTable::Show_Waiting(bool on) {
    game_.On_Waiting_List = on;
    Label_ImWaiting->setVisible(on);
}

void TfrmTable::Set_WaitingPosition(int pos) {
    Waiting_Position = pos;
    Show_Waiting(0 < pos && pos <= Waiting_Count);
    if (game_.On_Waiting_List)
        Label_ImWaiting->setText(
            Format_Text(Lang_Text(QStringLiteral("SYouAreInTheWaitingListAtPosition")), {pos}));
}

void TfrmTable::Set_WaitingCount(int count) {
    Waiting_Count = count;
    if (game_.On_Waiting_List && count < Waiting_Position) Set_WaitingPosition(count);
}

void TfrmTable::ok_waiting(int count) {
    Waiting_List_button->hide();
    Set_WaitingCount(count);
    Set_WaitingPosition(count);
}

// ---------------------------------------------------------------- refusals

void TfrmTable::Message_erreur(const QStringList& w) {
    const QString code = w.value(4).left(5);
    const bool full = game_.Seated_Count == game_.Max_Players && game_.Table_Mode != u"Tournament";
    Ok_button->setEnabled(Buyin_Balance_Known);  // the player may try another amount
    auto seat_back = [&](bool offerList) {
        game_.My_Seat = kNoSeat;
        if (offerList && full) Waiting_List_button->show();
    };
    auto box = [this](const QString& text) {
        // One box at a time: a newer refusal takes the place of an unread one's text, so a run
        // of refusals leaves one box to read, not a pile of them.
        if (Refusal_Box && Refusal_Box->isVisible()) {
            if (Refusal_Box->lComments->text() != text) {
                Refusal_Box->lComments->setText(text);
                Refusal_Box->adjustSize();
            }
            return;  // kept above its table already
        }
        if (Refusal_Box) Refusal_Box->close();
        ++Refusal_Boxes;
        Refusal_Box = Show_Table_Message(TfrmMsgTable::Kind::Ok, windowTitle(), text, this);
    };
    struct Row {
        const char* code;
        const char* key;
        bool offerList;
    };
    static const Row panelRows[] = {
        {"E6022", "STheSeatYouHaveChosenHasBeenTaken", false},
        {"E5212", "SYourAccountDoesNotHavePermission", true},
        {"E6024", "STheSeatYouHaveChosenHasBeenReser", false},
        {"E5206", "SThereIsAlreadySomeoneSittingAtTh", true},
        {"E5216", "SThisTableCanOnlyBeAccessedByPlay", true},
    };
    if (code == u"E5207") {
        if (Message_form)
            Message_form->Display_message(
                QStringLiteral("Warning"),
                Lang_Text(QStringLiteral("SYouSeemToHaveLeftThisTableInTheM")), this);
        seat_back(true);
        return;
    }
    for (const Row& row : panelRows)
        if (code == QLatin1String(row.code)) {
            Show_Buy_Error(Lang_Text(QLatin1String(row.key)), false);
            seat_back(row.offerList);
            return;
        }
    if (code == u"E6010") {
        Show_Buy_Error(Lang_Text(QStringLiteral("SYouHaveInsufficientFundsPleaseGo")), true);
        return;
    }
    if (code == u"E6222" || code == u"E6224" || code == u"E6226") {
        box(Text_Or(QStringLiteral("SInvalidBet"), QStringLiteral("Invalid bet")));
        return;
    }
    if (code == u"E5400" || code == u"E6204") {
        box(Lang_Text(QStringLiteral("SAnErrorHasOccurredPleaseReportTh")));
        return;
    }
    // Any other code is read as a sentence.
    if (w.value(5) == u"Insufficient" && w.value(6) == u"Funds") {
        Panel_buy->show();
        Panel_buy->raise();
        Display_buy();
        Show_Buy_Error(Text_Or(QStringLiteral("SInsufficientMembership"),
                               QStringLiteral("Insufficient membership.")),
                       false);
        return;
    }
    if (w.value(6) == u"Requested" && w.value(7) == u"buyin") {
        Label_Error_buy->setCursor(Qt::ArrowCursor);
        if (w.value(8) == u"greater")
            Label_Error_buy->setText(
                Lang_Text(QStringLiteral("SBuyinAmountIsGreaterThanTheMaxim")));
        else if (w.value(8) == u"less")
            Label_Error_buy->setText(
                Lang_Text(QStringLiteral("SBuyinAmountIsLessThanMinimumAllo")));
        Panel_buy->show();
        Panel_buy->raise();
        Panel_Error_Buy->show();
    }
}

// ---------------------------------------------------------------- the hand's end

void TfrmTable::Capture_Last_Hand() {
    // Once per turn under a flood of hands: the picture of the last of them.
    Update_Controls(Update_Picture);
}

void TfrmTable::Last_Hand_Picture_Wanted() {
    // A picture is a whole render of the window: one a second at most, the last one after
    // the latest hand's end, so a flood of hands does not spend the program on pictures (a
    // hand played at the table's pace takes longer; the button takes a waiting one at once).
    constexpr qint64 kGapMs = 1000;
    if (!Picture_Timer) {
        Picture_Timer = new QTimer(this);
        Picture_Timer->setSingleShot(true);
        connect(Picture_Timer, &QTimer::timeout, this, &TfrmTable::Take_Last_Hand_Picture);
    }
    if (Picture_Timer->isActive()) return;
    const qint64 since = Picture_Clock.isValid() ? Picture_Clock.elapsed() : kGapMs;
    if (since >= kGapMs)
        Take_Last_Hand_Picture();
    else
        Picture_Timer->start(int(kGapMs - since));
}

void TfrmTable::Take_Last_Hand_Picture() {
    Picture_Clock.start();
    Capture_Table();
    if (frmWindowHistory) frmWindowHistory->Picture_Taken();
}

void TfrmTable::Hand_Ended() {
    if (spSkinButtonLastHand) spSkinButtonLastHand->setEnabled(true);
    if (!PanelMesa->toolTip().isEmpty()) PanelMesa->setToolTip(QString());
}

void TfrmTable::Bust_Rebuy() {
    // A pause on a timer, not on the main thread: lines keep arriving meanwhile, and the seat
    // and balance are read again when it ends.
    QPointer<TfrmTable> self(this);
    QTimer::singleShot(Bust_Wait_Ms, this, [self] {
        if (!self || !self->isVisible()) return;
        if (self->Game().Tourn_Index >= 0 || self->Game().Table_Mode == u"Tournament") return;
        const int seat = self->Game().My_Seat;
        if (seat < 0 || seat >= kChairs || self->Game().Player(seat).Balance != 0) return;
        ++self->Bust_Rebuys;
        self->Rebuy_buttonClick();
    });
}
