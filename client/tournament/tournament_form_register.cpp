// The tournament window's Register button, its buy-in panel and its Join button.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>

#include "client/services/lang_texts.h"
#include "client/services/lobby_link.h"
#include "client/services/money.h"
#include "client/start/config.h"
#include "client/table/table_form.h"
#include "client/tournament/tourn_lobby.h"
#include "client/tournament/tournament_form.h"
#include "common/format_text.h"
#include "platform/message_dialogs.h"

void TfrmTournament::Register_ButtonClick() {
    TLobbyLink* link = Lobby_Link();
    const int slot = Tourn_Index.toInt();
    if (state_.Register_Tag == 1) {
        for (int t : Our_Tables()) Close_Table(t);
        if (state_.Has_Left) {
            Show_Lobby();
            close();
            return;
        }
        if (state_.Started && state_.Registered && !state_.Finished) {
            // Blinded off until the player comes back: the window closes, the player stays.
            const int answer = platform::ShowMessageDialog(
                platform::DialogKind::Warning, ClientConfig.Designation,
                Text(QStringLiteral("SYouWillBeBlindedOffUntilYouEithe")) +
                    Text(QStringLiteral("SAreYouSureYouWantToLeave")),
                {platform::kYes, platform::kNo}, this);
            if (answer != platform::kYes) return;
            close();
            return;
        }
        if (state_.Registered && !state_.Finished) {
            const int answer = platform::ShowMessageDialog(
                platform::DialogKind::Warning, ClientConfig.Designation,
                Text(QStringLiteral("SYouAreCurrentlyRegisteredAtTheTo")) + QStringLiteral("\r\n") +
                    Text(QStringLiteral("SDoYouWantToUnregister")),
                {platform::kYes, platform::kNo, platform::kCancel}, this);
            if (answer == platform::kCancel) return;
            if (answer == platform::kNo) {
                Show_Lobby();
                close();
                return;
            }
            Send(QStringLiteral("TOURN ") + Tourn_Index + QStringLiteral(" deregister"));
        }
        Show_Lobby();
        close();
        return;
    }
    if (link && link->Link_UserName() != u"GUEST") {
        Send(QStringLiteral("UPBAL ALL"));
        BuyinTarget = TBuyinTarget::Tournament(slot);
        Buyin_Pending = true;
        return;
    }
    TTourn_Lobby* lobby = Tourn_Lobby();
    if (lobby && !lobby->Lobby_Is_Activated()) Send(QStringLiteral("POPUPINFO"));
    state_.Register_Pending = true;
    close();
    if (lobby) lobby->Show_Login();
}

void TfrmTournament::Message_accepted() {
    if (!state_.Register_Pending) return;
    Send(QStringLiteral("UPBAL ALL"));
    BuyinTarget = TBuyinTarget::Tournament(Tourn_Index.toInt());
    Buyin_Pending = true;
}

void TfrmTournament::Display_register() {
    for (const TMoney& m : Money)
        if (m.code == state_.Currency) state_.My_Balance = m.balance;
    state_.Points_Balance = Money[3].balance;
    state_.Error_Panel_Visible = false;
    state_.Buy_Panel_Visible = true;
    state_.Texts_Dirty = true;
    Label_Game_name->setText(state_.Game_Name);
    Label_My_balance->setText(state_.Amount_Text(state_.My_Balance));
    Label_mode->setText(Text(QStringLiteral("StournamentName")));
    Label_tourn_buy->setText(state_.Amount_Text(state_.Tourn_Buyin));
    Label_tourn_fee->setText(state_.Amount_Text(state_.Tourn_Fee));
    Label_tourn_pts->setText(QString::number(double(state_.Points_Balance) / 100, 'f', 2));
    Label_tourn_total->setText(state_.Amount_Text(state_.Tourn_Total));
    const bool prizes = !state_.Prize_List.empty();
    Combo_prizes->setVisible(prizes);
    Label_deduction->setVisible(prizes);
    state_.Selected_Ticket.clear();
    if (prizes) {
        Combo_prizes->clear();
        Combo_prizes->addItem(Text(QStringLiteral("sSelectTicket")));
        qint64 deduction = 0;
        int best = -1;
        for (int i = 0; i < int(state_.Prize_List.size()); ++i) {
            const TTourn_Prize& p = state_.Prize_List[size_t(i)];
            Combo_prizes->addItem(p.Name.trimmed() + QStringLiteral("  ") +
                                  state_.Amount_Text(p.Value));
            if (p.Value <= state_.Tourn_Total && p.Value > deduction) {
                deduction = p.Value;
                best = i;
            }
        }
        if (deduction == 0) {
            Label_deduction->setText(u'-' + state_.Currency_Prefix + QStringLiteral("0.00") +
                                     state_.Currency_Suffix);
        } else {
            Label_deduction->setText(u'-' + state_.Amount_Text(deduction));
            Label_tourn_total->setText(
                state_.Amount_Text(std::max<qint64>(0, state_.Tourn_Total - deduction)));
            if (Combo_prizes->count() > 1)
                state_.Selected_Ticket = state_.Prize_List.front().Ticket_Id;
            (void)best;
        }
        Combo_prizes->setCurrentIndex(0);
    }
    Sync();
}

void TfrmTournament::Ok_buttonClick() {
    Send((QStringLiteral("TOURN ") + Tourn_Index + QStringLiteral(" register -1 ") +
          state_.Selected_Ticket)
             .trimmed());
}

void TfrmTournament::Cancel_ButtonClick() {
    state_.Buy_Panel_Visible = false;
    Panel_buy->hide();
    update();
}

void TfrmTournament::Join_buttonClick() {
    if (state_.Tables_Rows.empty()) return;
    const QModelIndex current = cxGridTables->currentIndex();
    const auto* proxy = static_cast<QSortFilterProxyModel*>(cxGridTables->model());
    const int row = current.isValid() ? proxy->mapToSource(current).row() : 0;
    if (!Connected()) {
        // What is wrong is the connection, not the choice of a table.
        Box(QStringLiteral("Warning"), Text(QStringLiteral("SMessageYourConnectionHasBeen")),
            ClientConfig.Designation + QStringLiteral(" - Warning"));
        return;
    }
    const QString name = state_.Tables_Rows[size_t(row)].Name.trimmed();
    if (name.isEmpty()) return;
    QString server = name;
    for (const TTourn_Table& t : state_.Table_List)
        if (t.Display_Name == name) server = t.Server_Name;
    state_.Table_Name = server;
    if (const int slot = Table_Slot_Of(server); slot >= 0) {
        if (TfrmTable* t = Tourn_Lobby()->Table_At(slot)) {
            t->Table_Mode = QStringLiteral("Tournament");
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
            ClientConfig.Designation + QStringLiteral(" - Warning"));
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
