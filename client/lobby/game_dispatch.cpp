// The game connection's lines: connection-level words, then the lobby's own families and the
// lines that belong to table and tournament windows.
#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

#include "client/dialogs/company_info_form.h"
#include "client/dialogs/equipment_form.h"
#include "client/dialogs/loading_form.h"
#include "client/lobby/dispatch_words.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/game_options_record.h"
#include "client/services/image_cache.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/services/money.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "common/fields.h"
#include "common/format_text.h"

namespace {

// Slots keep their place in the list after a window goes, and their QPointer then reads null, so
// the list's size would count closed windows too.
int Open_Tables(const QList<QPointer<TfrmTable>>& tables) {
    int n = 0;
    for (const auto& t : tables)
        if (t) ++n;
    return n;
}

// The words of a line that carries the appended blank, without that last empty word.
qsizetype Word_Count(const QStringList& words) {
    // At most one empty word is taken off: the words "QUIT", "KICK", "spam" and "" count as 3. An
    // empty list gives 0, since last() is not called on it.
    return !words.isEmpty() && words.last().isEmpty() ? words.size() - 1 : words.size();
}

QString Now_Text() {
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

template <typename T>
T* Lobby_Child(QObject* lobby, const char* name) {
    // findChild searches the whole tree below the lobby and returns null when no object has both
    // this name and this type, so the callers test the result before using it.
    return lobby->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

// Entry point for a received line. The log gets the text as it came, while the parsing works on
// the copy with a blank appended. DENIED:, PING and PONG are finished here; TSEXIT and TSENTER
// only do their part and then go on to handle_message like the rest.
void Tlobby_form1::Traiter_List_Message(const QString& received) {
    const QString line = received + u' ';
    Log_Line(QStringLiteral(" -> "), received);
    const QString w0 = ::Parse(u' ', line, 1);

    if (w0 == u"TSEXIT") {
        // The slot is compared as text before toInt, so the index stays within the three flags
        // that the TSENTER loop walks. The flag remembers the exit until the next TSENTER.
        const QString slot = ::Parse(u' ', line, 2);
        if (slot == u"0" || slot == u"1" || slot == u"2") Tourn_Rejoin[slot.toInt()] = true;
    }
    if (w0 == u"TSENTER") {
        for (int k = 0; k < 3; ++k) {
            if (!Tourn_Rejoin[k]) continue;
            // Cleared before the window is looked at, so a slot with nothing to re-join is not
            // tried again on a later TSENTER.
            Tourn_Rejoin[k] = false;
            // A tournament window closed since its exit, or without an id, has nothing to
            // re-join.
            if (k < ListTournaments.size() && ListTournaments[k] &&
                !ListTournaments[k]->Tourn_Id().trimmed().isEmpty())
                Sending_socket(QStringLiteral("TOURNJOIN ") + QString::number(k) + u' ' +
                               ListTournaments[k]->Tourn_Id());
        }
    }
    if (w0 == u"DENIED:") {
        Login_Denied(line);
        return;
    }
    if (w0 == u"PING") {
        Sending_socket(QStringLiteral("PONG ") + ::Parse(u' ', line, 2));
        return;
    }
    if (w0 == u"PONG") {
        Handle_Pong(line);
        return;
    }
    handle_message(line);
}

TfrmTable* Tlobby_form1::Routed_Table(const QString& slotWord, const QString& line) {
    // Null has two meanings here: the word names no slot, which is logged, or the slot's window is
    // closed, which is not. Callers need only test for null in both cases.
    const std::optional<int> slot = Slot_Number(slotWord, ListTables.size());
    if (!slot) {
        Log_Line(QStringLiteral(" !! "), QStringLiteral("line for no table slot dropped: ") + line);
        return nullptr;
    }
    return ListTables[*slot].data();
}

void Tlobby_form1::handle_message(const QString& line) {
    const QStringList w = Line_Words(line);
    const QString w0 = Word_At(w, 0), w1 = Word_At(w, 1), w2 = Word_At(w, 2), w3 = Word_At(w, 3);

    // 1. Right after an accepted login a repeated ACCEPTED is dropped.
    if (w0 != u"ACCEPTED") Just_Accepted = false;
    // The flag can still be set here only when this line is itself ACCEPTED, as the test above
    // clears it on any other word. An ACCEPTED that comes after some other line therefore reaches
    // Login_Accepted again.
    if (Just_Accepted) return;

    // 2 to 6. Lobby refusals.
    if (w0 == u"ERR:") {
        // The name falls back to GUEST as well as the message being shown, and Lock_Groups_Line
        // later puts UserName into its request.
        if (w1 == u"E1288" || w1 == u"E1289") {
            UserName = QStringLiteral("GUEST");
            const QString text =
                Replace_First(GetLangText(QStringLiteral("sSNoLoginWatchingTourn")),
                              QStringLiteral(".."), QStringLiteral(".\n"));
            platform::ShowMessageDialog(platform::DialogKind::Error, ClientConfig.Designation, text,
                                        {}, this);
        }
        if (w1 == u"E1240") login_menuClick();
        if (w1 == u"E1222" && w2 == u"LOGIN") {
            Fatal_End(GetLangText(QStringLiteral("SYouHaveLoggedInFromAnotherLocati")));
            return;
        }
        if (w1 == u"E1282") return;
        // No slot is read from this line, so the pending name of each slot without a window is
        // forgotten. The iterator moves on by std::next or by what erase returns, because an
        // erased iterator must not be advanced.
        if (w1 == u"E1280") {
            if (Form_Loading && Form_Loading->isVisible()) Form_Loading->close();
            // The refused join opened no window.
            for (auto it = Pending_Joins.begin(); it != Pending_Joins.end();)
                it = TableExists(it.key()) ? std::next(it) : Pending_Joins.erase(it);
            return;
        }
    }

    // 7 to 10. Lines that end the application.
    if (w0 == u"QUIT") {
        if (w1 == u"GEOIP") {
            Fatal_End(GetLangText(QStringLiteral("sSProblemWithYourAccount")));
            return;
        }
        if (w1 == u"New" && w2 == u"login") {
            Fatal_End(GetLangText(QStringLiteral("SMessageC008YourConnectionHasBeen")));
            return;
        }
        if (w1 == u"BAN" || w1 == u"KICK") {
            // The reason starts at word 2 and each word brings its own blank in front: "QUIT KICK
            // too many" gives " too many". Word_Count keeps the empty last word out, and a line
            // without a reason gives an empty text.
            QString text;
            for (qsizetype i = 2; i < Word_Count(w); ++i) text += u' ' + w[i];
            Fatal_End(text,
                      w1 == u"BAN" ? platform::DialogKind::Warning : platform::DialogKind::Error);
            return;
        }
    }

    // 11. Promotions.
    if (w0 == u"POPUPDATA" && !Popup_Data_Received) {
        // Set before the data is read, so a repeated POPUPDATA is ignored while the flag stands.
        // PROMODATA has no such flag and is read each time it comes.
        Popup_Data_Received = true;
        Read_PopupData(w);
    }
    if (w0 == u"PROMODATA") Read_PromoData(w);

    // 12. The lobby's own families.
    if (w0 == u"COMPANY") {
        if (w1 == u"OUT") {
            CompanyMsg.Clear();
        } else {
            // Field i comes from word i + 1, since word 0 is the family name: Fields[0] is word 1
            // and Fields[2] is word 3. Fields[2] then goes through Company_Name_Of, which must
            // happen before the label below shows it.
            for (int i = 0; i < 10; ++i) CompanyMsg.Fields[i] = Word_At(w, i + 1);
            CompanyMsg.Fields[2] = Company_Name_Of(CompanyMsg.Fields[2]);
        }
        const bool out = w1 == u"OUT";
        if (auto* label = Lobby_Child<QLabel>(this, "LabelCompanyName")) {
            // Plain text makes a name that contains tags appear as written; a QLabel left to
            // detect the format could render it as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setText(out ? QString()
                               : GetLangText(QStringLiteral("sLabelCompanyName")) + u' ' +
                                     CompanyMsg.Fields[2]);
        }
        if (auto* item = Lobby_Child<QAction>(this, "mnuCompanyInfo")) item->setVisible(!out);
        // The answer to COMPANYINFO reaches an open company window.
        if (frmCompanyInfo && frmCompanyInfo->isVisible()) frmCompanyInfo->FormShow();
        update();
    }
    if (w0 == u"COMPANYMEMBERS") {
        if (!frmCompanyInfo) {
            Log_Note_Once("company members",
                          QStringLiteral("company members dropped: no company window"));
        } else {
            QList<QPair<QString, int>> members;
            for (const TCompany_Member& m : Company_Members(w1)) members.append({m.text, m.color});
            frmCompanyInfo->Show_Members(members);
        }
    }
    // A record without its words would be a blank notification: it is dropped (the link word
    // of a system record may be missing).
    if (w0 == u"NOTIFICATION" && (w1 == u"REQ_COMPANY" || w1 == u"SYSTEM") &&
        Word_Count(w) < (w1 == u"SYSTEM" ? 8 : 10)) {
        // The minimum follows the highest word read below. A SYSTEM record needs word 7, hence 8
        // words, with the link at word 8 optional; a REQ_COMPANY record needs word 9, hence 10
        // words, with the title at word 10 optional.
        Log_Line(QStringLiteral(" !! "), QStringLiteral("notification too short: ") + line);
        return;
    }
    if (w0 == u"NOTIFICATION" && w1 == u"REQ_COMPANY") {
        Last_Notification_Id = w3;
        // A title travels as a single word with underscores for blanks: "cup_invite" reaches
        // Upper_First as "cup invite". With 10 words or fewer there is no title, and the language
        // text stands in.
        const QString title = Word_Count(w) > 10
                                  ? Upper_First(QString(Word_At(w, 10)).replace(u'_', u' '))
                                  : GetLangText(QStringLiteral("sNotifFromCompany"));
        Add_Notification(title, Word_At(w, 6) + u' ' + Word_At(w, 8), Now_Text(), Word_At(w, 4),
                         QString(), false, QStringLiteral("S"), Word_At(w, 9));
    }
    if (w0 == u"NOTIFICATION" && w1 == u"SYSTEM") {
        Last_Notification_Id = w3;
        QString link = Word_At(w, 8).trimmed();
        if (link.isEmpty()) link = QStringLiteral("-");
        Add_Notification(Upper_First(QString(Word_At(w, 6)).replace(u'_', u' ')), Word_At(w, 7),
                         Now_Text(), Word_At(w, 4) + u' ' + Word_At(w, 5), link, false,
                         QStringLiteral("S"), QStringLiteral("Sys"));
    }
    if (w0 == u"MEMBER") {
        // Unreadable times end the line here, so the avatar known so far stays and no download
        // starts.
        if (!Set_Member_Times(w3, Word_At(w, 4))) {
            Log_Line(QStringLiteral(" !! "),
                     QStringLiteral("membership times unreadable: ") + line);
            return;
        }
        Member_Avatar = Word_At(w, 5);
        Download_Avatar(Member_Avatar);
    }
    if (w0 == u"USERPROFILEDATA") {
        if (TfrmTable* table = Routed_Table(w1, line)) table->Message_UserProfile(w);
    }
    if (w0 == u"STARS") {
        bool ok = false;
        // Read before the gauge is looked up, so an unreadable rating leaves the old position
        // standing. toLongLong reports failure through ok, as the 0 it then returns could also be
        // a real rating.
        const qint64 rating = w3.trimmed().toLongLong(&ok);
        if (!ok) {
            Log_Line(QStringLiteral(" !! "), QStringLiteral("rating unreadable: ") + line);
            return;
        }
        if (auto* gauge = Lobby_Child<QProgressBar>(this, "GaugeStars")) {
            // The range has to come first, because QProgressBar ignores a value outside the range
            // in force.
            gauge->setRange(0, 100);
            gauge->setValue(Stars_Progress(rating));
        }
    }
    if (w0 == u"MEMBERSHIP") {
        Membership_Name = Membership_Name_Of(w3);
        if (auto* menu = Lobby_Child<QMenu>(this, "mnuMembership")) {
            const QList<QAction*> items = menu->actions();
            // Only the items that exist and the names that are set.
            const qsizetype n = std::min({items.size(), sMembershipNames.size(), qsizetype(5)});
            // contains looks for a part of the text, so an item is checked when its name occurs
            // anywhere in Membership_Name. The other items are unchecked on the same pass, which
            // removes the mark of an earlier membership.
            for (qsizetype i = 0; i < n; ++i) {
                items[i]->setCheckable(true);
                items[i]->setChecked(Membership_Name.contains(sMembershipNames[i]));
            }
        }
        if (auto* image = Lobby_Child<QWidget>(this, "ImageMemberShip")) image->hide();
        IsMember = true;
        if (auto* label = Lobby_Child<QLabel>(this, "LabelMembership")) {
            label->setToolTip(GetLangText(QStringLiteral("sUpgradeMembershipHint")));
            label->setTextFormat(Qt::PlainText);
            label->setText(Membership_Name);
        }
        if (auto* counter = Lobby_Child<QLabel>(this, "LabelNotifications")) {
            counter->setText(QString::number(NotifCount));
            counter->setVisible(NotifCount != 0);
        }
        if (auto* image = Lobby_Child<QWidget>(this, "ImageNotifications"))
            image->setVisible(NotifCount != 0);
    }
    if (w0 == u"VORLAK_SOLDIER" && Word_Count(w) > 1 && !w2.isEmpty()) {
        // The soldier gets word 2 alone, the equipment the whole line. The menu item appears for
        // both, even when the equipment window does not exist and the data goes nowhere.
        if (w1 == u"SOLDIER") Show_Soldier(w2);
        if (w1 == u"EQUIPMENT") Show_Equipment(line);
        if (w1 == u"SOLDIER" || w1 == u"EQUIPMENT")
            if (auto* item = Lobby_Child<QAction>(this, "mnuVorlakEquipment"))
                item->setVisible(true);
    }

    // 13. Accepted login.
    if (w0 == u"ACCEPTED") Login_Accepted(w);

    // 14. Balances.
    if (w0 == u"BALANCE" || w0 == u"FREEBAL") {
        Message_Balance(w);
        return;
    }

    // 15. Table and tournament window lines.
    if (w0 == u"GR" || w0 == u"TR" || w0 == u"TRB") {
        // Blind_Levels picks out the blind lines and ignores the others without reporting which it
        // used, so Message_GR gets every line of these three families afterwards.
        Blind_Levels(w);
        Message_GR(line);
        return;
    }

    // 16. A table's connection was lost on the server's side.
    if (w0 == u"MPEXIT") {
        // Slot_Number is called directly, not through Routed_Table, because a word that names no
        // slot still has to show the player a message here instead of only a log entry.
        const std::optional<int> slot = Slot_Number(w1, ListTables.size());
        TfrmTable* table = slot ? ListTables[*slot].data() : nullptr;
        if (table) {
            Display_message_Tournament(
                QStringLiteral("Error"),
                Format_Text(GetLangText(QStringLiteral("STheConnectionToTableHasBeenLost")),
                            {table->Game().Table_Name}),
                this);
            table->Game().My_Seat = 12;
            // The window's close sends "CLIENT <slot> leave", once (a window closed before
            // sent it then).
            table->close();
        } else {
            Display_message_Tournament(
                QStringLiteral("Error"),
                GetLangText(QStringLiteral("STheConnectionToThisTableHasBeenL")), this);
        }
    }

    // 17. Lines of open table windows.
    if (Open_Tables(ListTables) > 0) {
        // With no table window open, this block is skipped and its lines leave no log entry. A GBO
        // line counts only when word 3 is "deal".
        if (w0 == u"GRB") {
            if (TfrmTable* table = Routed_Table(w1, line)) table->Message_grb(w);
        }
        if (w0 == u"GBO" && w3 == u"deal") {
            if (TfrmTable* table = Routed_Table(w1, line)) table->message_GBO(w);
            return;
        }
        if (w0 == u"R") {
            Log_Line(QStringLiteral(" !! "), QStringLiteral("Unknown comand:") + line);
            return;
        }
    }
}

void Tlobby_form1::Traiter_List_chat_Message(const QString& received) {
    const std::optional<TChat_Line> chat = Cut_Chat_Line(received + u' ');
    if (!chat) return;
    TfrmTable* table = Routed_Table(chat->slot, received);
    // The slot is resolved before the chat option is tested, so a line for no slot is logged even
    // with chat hidden. Chat is passed on only while GameOptions[3] is "of".
    if (!table || GameOptions[3] != u"of" || chat->empty) return;
    table->chat_Message(chat->sender, chat->message);
}

// --- Balances ------------------------------------------------------------------------------

void Tlobby_form1::Message_Balance(const QStringList& words) {
    // One row ties a label to its language key and to the code looked up in the line. Row i
    // belongs to values[i], so the two loops below must use the same order.
    struct Shown {
        const char* label;
        const char* key;
        const char* code;
    };
    static const Shown shown[] = {{"lbPlayerBalanceFun", "SFreeMoney", "FUN"},
                                  {"lbPlayerBalanceCrd", "sCredits", "CRD"},
                                  {"lbPlayerBalancePts", "SPoints", "PTS"}};
    std::optional<qint64> values[3];
    for (int i = 0; i < 3; ++i) {
        // All three amounts are read before any label changes. One that cannot be read drops the
        // whole line, so the labels never mix old and new balances, and a pending buy-in keeps
        // waiting for the next line.
        values[i] = Balance_Of(words, QString::fromLatin1(shown[i].code));
        if (!values[i]) {
            Log_Line(QStringLiteral(" !! "), QStringLiteral("balance line without a readable ") +
                                                 shown[i].code + QStringLiteral(" dropped: ") +
                                                 words.join(u' '));
            return;
        }
    }
    if (auto* header = Lobby_Child<QLabel>(this, "lbPlayerBalanceHeader"))
        header->setText(GetLangText(QStringLiteral("sPlayerBalanceHeader")));
    for (int i = 0; i < 3; ++i) {
        const QString code = QString::fromLatin1(shown[i].code);
        const TMoney* kind = Money_Of(code);
        if (auto* label = Lobby_Child<QLabel>(this, shown[i].label)) {
            label->setTextFormat(Qt::PlainText);
            // A code that Money_Of does not know is shown without a currency sign.
            label->setText(GetLangText(QString::fromLatin1(shown[i].key)) + QStringLiteral(": ") +
                           Format_Cents(*values[i]) + (kind ? QString(kind->sign) : QString()));
        }
    }
    if (auto* panel = Lobby_Child<QWidget>(this, "pnMoney0")) panel->setFixedWidth(402);

    // Most of the method serves any balance line; the rest runs only when a buy-in has been
    // waiting for fresh balances before opening its panel.
    if (!Buyin_Pending) return;
    // A currency whose code is missing or unreadable in the line gets -1, which keeps it apart
    // from a real balance of 0.
    for (TMoney& m : Money) m.balance = Balance_Of(words, m.code).value_or(-1);
    // The target is copied and the flag cleared before any window is called, so a buy-in started
    // from inside those calls keeps its own target and flag.
    const TBuyinTarget target = BuyinTarget;
    Buyin_Pending = false;
    if (target.kind == TBuyinTarget::Kind::Tournament) {
        // The slot was stored when the buy-in was asked for, so both its range and the window are
        // checked again: the window may have closed while the balances were on their way.
        if (target.slot >= 0 && target.slot < ListTournaments.size())
            if (TfrmTournament* tourn = ListTournaments[target.slot]) {
                tourn->Display_register();
                tourn->Panel_buy->show();
                tourn->Panel_buy->raise();
            }
    } else if (target.kind == TBuyinTarget::Kind::Table) {
        if (target.slot >= 0 && target.slot < ListTables.size())
            if (TfrmTable* table = ListTables[target.slot]) {
                table->raise();
                table->activateWindow();
                table->Display_buy();
                table->Panel_buy->show();
                table->Panel_buy->raise();
            }
    }
}

// An empty name and the literal word "null" both select no_rank.png, so a file is requested in
// every case. The points go to the equipment window at once, the picture only after a successful
// download.
void Tlobby_form1::Rank_Picture(const QString& name, int points) {
    QString file = name.trimmed();
    if (file.isEmpty() || file == u"null") file = QStringLiteral("no_rank.png");
    const QString path = QStringLiteral("/images/rank_img/");
    const QString folder = QStringLiteral("tempAvatarImages");
    // The equipment window draws the file the cache resolved, once it is there.
    const QString local = TImage_Cache::Cache_File(path, file, folder);
    if (frmVorlakEquipment) frmVorlakEquipment->Rank_Points = points;
    Image_Cache().Download_Image(findChild<QLabel*>(QStringLiteral("ImgRank")), path, file, folder,
                                 [local](bool ok) {
                                     // The window is tested again because the callback may run
                                     // after it has gone. The local path is captured by value, as
                                     // this method may have returned by then.
                                     if (ok && frmVorlakEquipment)
                                         frmVorlakEquipment->Rank_Image = local;
                                 });
}

// Without an equipment window the data is dropped and not kept for later; Show_Equipment does the
// same.
void Tlobby_form1::Show_Soldier(const QString& data) {
    if (frmVorlakEquipment) frmVorlakEquipment->ShowSoldier(data);
}

void Tlobby_form1::Show_Equipment(const QString& line) {
    if (frmVorlakEquipment) frmVorlakEquipment->ShowEquipment(line);
}

void Tlobby_form1::Download_Avatar(const QString& file) {
    // The picture arrives in the account panel once it is in the cache.
    Image_Cache().Download_Image(findChild<QLabel*>(QStringLiteral("ImageAvatar")),
                                 QStringLiteral("/images/avatars/"), file,
                                 QStringLiteral("tempAvatarImages"));
}
