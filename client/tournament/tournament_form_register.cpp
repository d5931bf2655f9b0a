// The tournament window's Register button, its buy-in panel and its Join button.
#include <QComboBox>
#include <QLabel>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "client/services/config.h"
#include "client/services/display_text.h"
#include "client/services/lang_texts.h"
#include "client/services/lobby_link.h"
#include "client/services/money.h"
#include "client/services/shared_routines.h"
#include "client/table/table_form.h"
#include "client/tournament/tourn_lobby.h"
#include "client/tournament/tournament_form.h"
#include "common/format_text.h"
#include "platform/message_dialogs.h"

void TfrmTournament::Register_ButtonClick() {
    const int slot = Tourn_Index.toInt();
    TTourn_Lobby* lobby = Tourn_Lobby();
    if (state_.Register_Tag == 1) {
        // The tables close only once the player has said to leave: a No or a Cancel keeps
        // the player at them, not blinded off behind a closed window.
        const auto closeTables = [this] {
            for (int t : Our_Tables()) Close_Table(t);
        };
        if (state_.Has_Left) {
            closeTables();
            Show_Lobby();
            close();
            return;
        }
        if (state_.Started && state_.Registered && !state_.Finished) {
            // Blinded off until the player comes back: the window closes, the player stays.
            const int answer = platform::ShowMessageDialog(
                platform::DialogKind::Warning, Context().ClientConfig.Designation,
                Text(QStringLiteral("SYouWillBeBlindedOffUntilYouEithe")) +
                    Text(QStringLiteral("SAreYouSureYouWantToLeave")),
                {platform::kYes, platform::kNo}, this);
            if (answer != platform::kYes) return;
            closeTables();
            close();
            return;
        }
        if (state_.Registered && !state_.Finished) {
            const int answer = platform::ShowMessageDialog(
                platform::DialogKind::Warning, Context().ClientConfig.Designation,
                Text(QStringLiteral("SYouAreCurrentlyRegisteredAtTheTo")) + QStringLiteral("\r\n") +
                    Text(QStringLiteral("SDoYouWantToUnregister")),
                {platform::kYes, platform::kNo, platform::kCancel}, this);
            if (answer == platform::kCancel) return;
            if (answer == platform::kNo) {
                // Still registered: only the window goes.
                Show_Lobby();
                close();
                return;
            }
            Send(QStringLiteral("TOURN ") + Tourn_Index + QStringLiteral(" deregister"));
        }
        closeTables();
        if (!state_.Registered) {
            Send(QStringLiteral("TOURN ") + Tourn_Index + QStringLiteral(" leave"));
            // The server's ok leave closes the window.
            if (!state_.Close_Pending) return;
        }
        Show_Lobby();
        close();
        return;
    }
    if (lobby && lobby->Is_Logged_In()) {
        Send(QStringLiteral("UPBAL ALL"));
        BuyinTarget = TBuyinTarget::Tournament(slot);
        Buyin_Pending = true;
        return;
    }
    if (lobby && !lobby->Lobby_Is_Activated()) Send(QStringLiteral("POPUPINFO"));
    state_.Register_Pending = true;
    close();
    if (lobby) lobby->Show_Login();
}

void TfrmTournament::Message_accepted() {
    if (!state_.Register_Pending) return;
    // Asked once: a later login of the same program is not a new wish to register.
    state_.Register_Pending = false;
    Send(QStringLiteral("UPBAL ALL"));
    BuyinTarget = TBuyinTarget::Tournament(Tourn_Index.toInt());
    Buyin_Pending = true;
}

void TfrmTournament::Display_register() {
    // By the money code only; a kind the reply does not carry is no balance at all.
    // (-1: the reply did not carry it).
    const TMoney* own = nullptr;
    for (const TMoney& m : Money)
        if (!m.code.isEmpty() && m.code == state_.Currency) own = &m;
    if (own && own->balance < 0) own = nullptr;
    state_.My_Balance = own ? own->balance : 0;
    const TMoney* points = Money_Of(QStringLiteral("PTS"));
    if (points && points->balance < 0) points = nullptr;
    state_.Points_Balance = points ? points->balance : 0;
    // A guest's window closed for the login: the panel it asked for brings it back.
    Show_Window();
    state_.Error_Panel_Visible = false;
    state_.Buy_Panel_Visible = true;
    state_.Texts_Dirty = true;
    Label_Game_name->setText(state_.Game_Name);
    Label_My_balance->setText(own ? state_.Amount_Text(state_.My_Balance) : QStringLiteral("n/a"));
    Label_mode->setText(Text(QStringLiteral("StournamentName")));
    Label_tourn_buy->setText(state_.Amount_Text(state_.Tourn_Buyin));
    Label_tourn_fee->setText(state_.Amount_Text(state_.Tourn_Fee));
    Label_tourn_pts->setText(points ? QString::number(double(state_.Points_Balance) / 100, 'f', 2)
                                    : QStringLiteral("n/a"));
    Label_tourn_total->setText(state_.Amount_Text(state_.Tourn_Total));
    Ok_button->setEnabled(true);
    if (Ok_Reply_Timer) Ok_Reply_Timer->stop();
    Update_Combo_Prizes();
    Sync();
}

void TfrmTournament::Update_Combo_Prizes() {
    const bool prizes = !state_.Prize_List.empty();
    Combo_prizes->setVisible(prizes);
    Label_deduction->setVisible(prizes);
    state_.Selected_Ticket.clear();
    if (!prizes) return;
    const QSignalBlocker quiet(Combo_prizes);
    Combo_prizes->clear();
    Combo_prizes->addItem(Text(QStringLiteral("sSelectTicket")));
    // The ticket worth most that the total still covers is offered first.
    int best = -1;
    for (int i = 0; i < int(state_.Prize_List.size()); ++i) {
        const TTourn_Prize& p = state_.Prize_List[size_t(i)];
        Combo_prizes->addItem(Displayable_Text(p.Name).trimmed() + QStringLiteral("  ") + state_.Amount_Text(p.Value));
        if (p.Value > 0 && p.Value <= state_.Tourn_Total &&
            (best < 0 || p.Value > state_.Prize_List[size_t(best)].Value))
            best = i;
    }
    connect(Combo_prizes, &QComboBox::activated, this, &TfrmTournament::Combo_prizesChange,
            Qt::UniqueConnection);
    Combo_prizes->setCurrentIndex(best + 1);
    Combo_prizesChange(best + 1);
}

void TfrmTournament::Combo_prizesChange(int index) {
    // The item shown is the ticket sent and the one deducted: item 0 is none.
    const int i = index - 1;
    if (i < 0 || i >= int(state_.Prize_List.size())) {
        state_.Selected_Ticket.clear();
        Label_deduction->setText(u'-' + state_.Currency_Prefix + QStringLiteral("0.00") +
                                 state_.Currency_Suffix);
        Label_tourn_total->setText(state_.Amount_Text(state_.Tourn_Total));
        return;
    }
    const TTourn_Prize& p = state_.Prize_List[size_t(i)];
    state_.Selected_Ticket = p.Ticket_Id;
    Label_deduction->setText(u'-' + state_.Amount_Text(p.Value));
    Label_tourn_total->setText(state_.Amount_Text(std::max<qint64>(0, state_.Tourn_Total - p.Value)));
}

void TfrmTournament::Ok_buttonClick() {
    // One registration per click: OK waits for the server's answer, or for a time-out.
    Ok_button->setEnabled(false);
    state_.Error_Panel_Visible = false;
    Panel_Error_Buy->hide();
    if (!Ok_Reply_Timer) {
        Ok_Reply_Timer = new QTimer(this);
        Ok_Reply_Timer->setObjectName(QStringLiteral("Ok_Reply_Timer"));
        Ok_Reply_Timer->setSingleShot(true);
        Ok_Reply_Timer->setInterval(kOk_Reply_Ms);
        connect(Ok_Reply_Timer, &QTimer::timeout, this, [this] { Ok_button->setEnabled(true); });
    }
    Ok_Reply_Timer->start();
    state_.Register_From_Window = true;
    Send((QStringLiteral("TOURN ") + Tourn_Index + QStringLiteral(" register -1 ") +
          state_.Selected_Ticket)
             .trimmed());
}

void TfrmTournament::Ok_Reply_Check() {
    // An answer came: a refusal in the strip or the panel gone.
    if (Ok_button->isEnabled() || !Ok_Reply_Timer || !Ok_Reply_Timer->isActive()) return;
    if (state_.Error_Panel_Visible || !state_.Buy_Panel_Visible) {
        Ok_Reply_Timer->stop();
        Ok_button->setEnabled(true);
    }
}

void TfrmTournament::Cancel_ButtonClick() {
    state_.Buy_Panel_Visible = false;
    Panel_buy->hide();
    update();
}

void TfrmTournament::Join_buttonClick() {
    if (state_.Tables_Rows.empty()) return;
    const QModelIndex current = tables_selection_->currentIndex();
    const int row =
        current.isValid() ? proxies_[size_t(TGrid::Tables)]->mapToSource(current).row() : 0;
    if (!Connected()) {
        // What is wrong is the connection, not the choice of a table.
        Box(QStringLiteral("Warning"), Text(QStringLiteral("SMessageYourConnectionHasBeen")),
            Context().ClientConfig.Designation + QStringLiteral(" - Warning"));
        return;
    }
    // The row's table by its id: the name the server knows it by, whatever the row shows.
    const QString id = state_.Tables_Rows[size_t(row)].Id;
    QString server;
    for (const TTourn_Table& t : state_.Table_List)
        if (t.Id == id) server = t.Server_Name;
    if (server.trimmed().isEmpty() || server == u"0") return;
    state_.Table_Name = server;
    if (const int slot = Table_Slot_Of(server); slot >= 0) {
        if (TfrmTable* t = Tourn_Lobby()->Table_At(slot)) {
            t->Game().Table_Mode = QStringLiteral("Tournament");
            t->Waiting_List_button->hide();
            t->show();
            t->raise();
            t->activateWindow();
        }
        return;
    }
    if (Tables_Count() >= Max_Tables()) {
        Box(QStringLiteral("Warning"),
            Format_Text(Text(QStringLiteral("SMessageYouHaveAlready3Table")), {Tables_Count()}),
            Context().ClientConfig.Designation + QStringLiteral(" - Warning"));
        return;
    }
    TTourn_Table_Setup watch;
    watch.State_Initial = true;
    watch.Shown_Once = false;
    watch.Table_Name = server;
    watch.Tourn_Assigned = false;
    // A watcher holds no seat of the tournament.
    watch.Tourn_Registered = false;
    watch.Round_Text = !state_.Blind_Small.trimmed().isEmpty() && !state_.Blind_Big.trimmed().isEmpty()
                           ? QStringLiteral("Blinds (") + state_.Blind_Small + u'/' +
                                 state_.Blind_Big + u')'
                           : QString();
    const int slot = Open_Table(watch);
    if (slot < 0) return;
    state_.Table_Index = slot;
    state_.Rejoin_Watch = true;
    Send(QStringLiteral("JOIN ") + QString::number(slot) + QStringLiteral(" poker ") + server);
    Send(QStringLiteral("ECHO 2381"));
}

namespace {

// A label that reports a left click, as the skinned labels do.
class TLabel_Click : public QObject {
public:
    TLabel_Click(QObject* parent, std::function<void()> click)
        : QObject(parent), click_(std::move(click)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            click_();
        return false;
    }

private:
    std::function<void()> click_;
};

}  // namespace

void TfrmTournament::Install_Label_Clicks() {
    lbExclusReasonsText->installEventFilter(
        new TLabel_Click(lbExclusReasonsText, [this] { lbExclusReasonsTextClick(); }));
    if (QLabel* error = findChild<QLabel*>(QStringLiteral("Label_Error_buy")))
        error->installEventFilter(new TLabel_Click(error, [this] { Label_Error_buyClick(); }));
}

void TfrmTournament::lbExclusReasonsTextClick() {
    // Open_Web_Page hands only http and https addresses to the browser.
    if (state_.Membership_Hint)
        Open_Web_Page(Context().ClientConfig.Domain_name + Context().ClientUrls.PageGetMembershipLink);
}

void TfrmTournament::Label_Error_buyClick() {
    if (state_.Error_Panel_Visible && state_.Error_Hand_Cursor) Open_Web_Page(Context().supportDomain);
}
