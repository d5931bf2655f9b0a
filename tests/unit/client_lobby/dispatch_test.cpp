// The game connection's dispatch: which handler each line reaches, the chat cut, the fatal
// lines and the lobby families.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>

#include "client/dialogs/company_info_form.h"
#include "client/dialogs/equipment_form.h"
#include "client/dialogs/loading_form.h"
#include "client/lobby/membership.h"
#include "client/lobby/promotions.h"
#include "client/lobby/reconnect_dialog.h"
#include "client/services/message_form.h"
#include "client/session/dispatch_words.h"
#include "client/session/game_dispatch.h"
#include "platform/window_messages.h"
#include "tests/unit/client_lobby/dispatch_fixture.h"
#include "tests/unit/session_probe.h"

namespace {

// Cut_Chat_Line has three outcomes to keep apart: a cut line, a line flagged empty, and no result
// at all when the line is not a chat line.
TEST(ChatCut, SenderAndTextAreCutByPositionWhateverTheNameIs) {
    struct Case {
        const char* line;
        const char* slot;
        const char* sender;
        const char* message;
    };
    // Names that also occur earlier in the line ("H" in "CHAT", "1" as the slot).
    for (const Case& c :
         {Case{"CHAT 2 H: hi ", "2", "H", " hi"}, Case{"CHAT 1 1: one:two ", "1", "1", " one:two"},
          Case{"CHAT 0 CHAT:x", "0", "CHAT", "x"},
          Case{"CHAT 3 no colon here ", "3", "", "no colon here"}}) {
        // In "CHAT 2 H: hi " the sender ends at the colon, the blank after the colon stays and the
        // blank at the end goes, which gives "H" and " hi". Searching for the name instead of
        // counting positions would hit the "H" of "CHAT" first. Without a colon the sender is
        // empty and all the text after the slot is the message.
        const auto chat = Cut_Chat_Line(c.line);
        ASSERT_TRUE(chat) << c.line;
        EXPECT_EQ(chat->slot, c.slot) << c.line;
        EXPECT_EQ(chat->sender, c.sender) << c.line;
        EXPECT_EQ(chat->message, c.message) << c.line;
        EXPECT_FALSE(chat->empty);
    }
    // A slot followed by blanks alone still gives a result, flagged empty, so the caller can drop
    // it quietly. "CHAT" without a slot gives none, and "CHATTER" shows that the first word must
    // match whole, not just begin with CHAT.
    EXPECT_TRUE(Cut_Chat_Line("CHAT 1  ")->empty);
    EXPECT_FALSE(Cut_Chat_Line("CHAT"));
    EXPECT_FALSE(Cut_Chat_Line("CHATTER 1 a: b"));
}

// The second argument is the number of slots, so it is an exclusive bound: 12 passes with 13 slots
// and fails with 12. Blanks around the number are accepted. A sign, trailing letters, an empty
// word or a number too large for the integer type gives no value rather than slot 0 or a wrapped
// one.
TEST(SlotWords, WholeNumbersInRangeOnly) {
    EXPECT_EQ(Slot_Number("12", 13), 12);
    EXPECT_EQ(Slot_Number(" 1 ", 2), 1);
    EXPECT_FALSE(Slot_Number("12", 12));
    EXPECT_FALSE(Slot_Number("-1", 5));
    EXPECT_FALSE(Slot_Number("1x", 5));
    EXPECT_FALSE(Slot_Number("", 5));
    EXPECT_FALSE(Slot_Number("99999999999999999999", 5));
}

TEST(LobbyFamilies, CompanyMembersMarkersAndColours) {
    // The text has seven pieces between commas, but the empty one after "eve" is skipped, so six
    // members remain. Status o gives (>>), s gives (>), and another non-empty status gives (.).
    // "o:extra" is not the status o, so "fay" gets (.).
    const auto members = Company_Members("ann:o,bob:s,cy:x,dee:,eve,,fay:o:extra");
    ASSERT_EQ(members.size(), 6);
    EXPECT_EQ(members[0].text, "ann (>>)");
    EXPECT_EQ(members[0].color, 0x005652FF);
    EXPECT_EQ(members[1].text, "bob (>)");
    EXPECT_EQ(members[1].color, 0x00FFB218);
    EXPECT_EQ(members[2].text, "cy (.)");
    EXPECT_EQ(members[2].color, 0x0009FFDC);
    EXPECT_EQ(members[3].text, "dee");  // empty status: no marker
    EXPECT_EQ(members[4].text, "eve");
    EXPECT_EQ(members[5].text, "fay (.)");
    EXPECT_TRUE(Company_Members("").isEmpty());
}

TEST(LobbyFamilies, MembershipTextsAndTimes) {
    // The two name helpers differ: a company name has every underscore turned into a blank, a
    // membership name just the first one. Both put a capital at the front.
    EXPECT_EQ(Company_Name_Of("the_iron_fist"), "The iron fist");
    EXPECT_EQ(Membership_Name_Of("gold_plus_member"), "Gold plus_member");
    // 90061 seconds are 86400 + 3600 + 60 + 1, so one day and 01:01:01. The word "days" stays
    // plural for one day.
    EXPECT_EQ(Member_Left_Format(90061), "1 days, 01:01:01 hours");
    EXPECT_EQ(Member_Left_Format(59), "0 days, 00:00:59 hours");
    // The gauge value is held between 1 and 99, so neither end of the scale is ever reached: -4
    // becomes 1 and 101 becomes 99.
    EXPECT_EQ(Stars_Progress(-4), 1);
    EXPECT_EQ(Stars_Progress(101), 99);
    EXPECT_EQ(Stars_Progress(50), 50);
    // The third argument is an offset in seconds taken off both times: 1700003600 - 3600 is the
    // end and 1690000000 - 3600 the start. Member_Left is end minus start, 10003600, and does not
    // depend on the clock. The notice date lies thirty days before the end, counted in UTC.
    ASSERT_TRUE(Set_Member_Times("1700003600", "1690000000", 3600));
    EXPECT_EQ(Member_End, 1700000000);
    EXPECT_EQ(Member_Start, 1689996400);
    EXPECT_EQ(Member_Notice_Date, "2023/10/15");
    EXPECT_EQ(Member_Left, 10003600);
    EXPECT_FALSE(Set_Member_Times("x", "1", 3600));
    // Both words are readable 64-bit numbers, but taking 3600 off the first, or the start off the
    // end, would overflow. The function has to report failure instead of computing with them.
    EXPECT_FALSE(Set_Member_Times("-9223372036854775807", "9223372036854775807", 3600));
}

TEST(Amounts, CentsFormatExactForLargeAmounts) {
    EXPECT_EQ(Format_Cents(123456), "1234.56");
    EXPECT_EQ(Format_Cents(5), "0.05");
    EXPECT_EQ(Format_Cents(-250), "-2.50");
    // The whole part is 2^53 + 1, the first whole number a double cannot hold, so formatting by
    // way of a double would change the last digits.
    EXPECT_EQ(Format_Cents(900719925474099312), "9007199254740993.12");
    // The smallest qint64 has no positive counterpart, so the sign cannot be split off by simply
    // negating the value.
    EXPECT_EQ(Format_Cents(std::numeric_limits<qint64>::min()), "-92233720368547758.08");
}

// Each line and what it reaches, with two open tables and one tournament window.
TEST_F(DispatchTest, EachLineReachesItsHandler) {
    // Two tables are open so that a line sent to the wrong slot shows up: after each line the
    // other table must have recorded nothing.
    RecordingTable* t0 = Add_Table(0);
    RecordingTable* t1 = Add_Table(1);
    struct Case {
        const char* line;
        RecordingTable* table;  // the table that must record call, or none
        const char* call;       // recorded call, or a piece of the log output
    };
    // The words handed to a window end in a blank once joined again, so the expected texts keep a
    // blank at the end that the received lines do not have.
    const Case cases[] = {
        {"GRB 1 poker seat 3", t1, "grb:GRB 1 poker seat 3 "},
        {"GRB 0 poker deal", t0, "grb:GRB 0 poker deal "},
        {"GBO 0 poker deal x", t0, "gbo:GBO 0 poker deal x "},
        {"USERPROFILEDATA 1 ann 12", t1, "profile:USERPROFILEDATA 1 ann 12 "},
    };
    // The records are emptied before each line, or a call left by an earlier line could satisfy
    // the check.
    for (const Case& c : cases) {
        t0->calls.clear();
        t1->calls.clear();
        Captured_Output().clear();
        lobby->Traiter_List_Message(c.line);
        if (c.table) {
            EXPECT_EQ(c.table->calls, QStringList{c.call}) << c.line;
            EXPECT_EQ((c.table == t0 ? t1 : t0)->calls, QStringList{}) << c.line;
        } else {
            EXPECT_TRUE(Captured_Output().contains(c.call))
                << c.line << " gave " << Captured_Output().join('\n').toStdString();
        }
    }
    // The two notification kinds reach the store, with the fields their words give.
    lobby->Traiter_List_Message("NOTIFICATION SYSTEM x 7 k1 k2 hello_there body link");
    lobby->Traiter_List_Message("NOTIFICATION REQ_COMPANY x 9 k a join b c send Red_team");
    // The id is the fourth word of a notification line, and the later line replaces the 7 of the
    // first.
    EXPECT_EQ(lobby->Session->Dispatch.Last_Notification_Id, "9");
    ASSERT_EQ(lobby->Notif_Store.Records.size(), 2);
    const QStringList sys = TNotif_Store::Fields(lobby->Notif_Store.Records[0]);
    // The slice takes the text field alone, then everything from the link field to the end,
    // leaving out the fields between. In the title, hello_there becomes "Hello there".
    EXPECT_EQ(sys.mid(NF_Text, 1) + sys.mid(NF_Link),
              (QStringList{"body", "link", "k1 k2", "Sys", "Hello there"}));
    // A company request builds its text from two words that are not neighbours, "join" and "c",
    // skipping the "b" between them. It has no link, so that field holds "-".
    const QStringList req = TNotif_Store::Fields(lobby->Notif_Store.Records[1]);
    EXPECT_EQ(req.mid(NF_Text, 1) + req.mid(NF_Link),
              (QStringList{"join c", "-", "k", "send", "Red team"}));
    // The avatar lines reach the equipment window.
    frmVorlakEquipment = new TfrmVorlakEquipment;
    lobby->Traiter_List_Message("VORLAK_SOLDIER EQUIPMENT e1 cap 2 1");
    ASSERT_EQ(frmVorlakEquipment->Item_Lines.size(), 1);
    EXPECT_EQ(frmVorlakEquipment->Item_Lines[0].trimmed(), "VORLAK_SOLDIER EQUIPMENT e1 cap 2 1");
    lobby->Traiter_List_Message("VORLAK_SOLDIER SOLDIER a,,1");
    EXPECT_FALSE(frmVorlakEquipment->Soldier_Picture.isNull());  // nothing to fetch
    delete frmVorlakEquipment;
    frmVorlakEquipment = nullptr;
    lobby->Traiter_List_Message("MEMBER 1 2 1700000000 1690000000 face.png");
    EXPECT_EQ(Member_Avatar, "face.png");
}

TEST_F(DispatchTest, WindowLinesForNoWindowAreDroppedAndOutOfRangeSlotsLogged) {
    RecordingTable* t1 = Add_Table(1);  // slot 0 is empty
    // The list has two places, so 12 and 7 are out of range and 1x is no number: these three are
    // logged. "GRB 0" names a valid place without a window. "GBO 1 poker other" names an open
    // table but is not passed on to it.
    for (const char* line : {"GRB 12 poker seat", "GRB 1x poker", "GRB 0 poker seat",
                             "GBO 1 poker other", "USERPROFILEDATA 7 a"})
        lobby->Traiter_List_Message(line);
    EXPECT_TRUE(t1->calls.isEmpty()) << t1->calls.join(',').toStdString();
    // Slot words of two digits name their own slot, not the slot of their first digit.
    EXPECT_TRUE(Log().contains("line for no table slot dropped: GRB 12 poker seat"));
    EXPECT_TRUE(Log().contains("line for no table slot dropped: GRB 1x poker"));
    EXPECT_TRUE(Log().contains("line for no table slot dropped: USERPROFILEDATA 7 a"));
    // An in-range slot whose window is gone is dropped without a log entry; just the unusable slot
    // words are reported.
    EXPECT_FALSE(Log().contains("dropped: GRB 0 poker seat"));

    // With no table open GRB and R lines are not looked at.
    delete lobby->ListTables[1].data();
    // "R 1 2" is no known command, so the "Unknown comand" entry tells whether the line was
    // examined at all: none while no table is open, one as soon as a table exists again.
    lobby->Traiter_List_Message("R 1 2");
    EXPECT_FALSE(Log().contains("Unknown comand"));
    Add_Table(0);
    lobby->Traiter_List_Message("R 1 2");
    EXPECT_TRUE(Log().contains("Unknown comand:R 1 2"));
}

TEST_F(DispatchTest, EveryReceivedLineIsLoggedAndPingIsAnswered) {
    lobby->Traiter_List_Message("PING 10:11:12");
    // The rest of the PING line comes back unchanged. The reply travels over the local socket, so
    // the test has to wait for it.
    EXPECT_TRUE(Wait_Sent("PONG 10:11:12"));
    lobby->Traiter_List_Message("SOMETHING else");
    EXPECT_TRUE(Log().contains(" -> PING 10:11:12"));
    EXPECT_TRUE(Log().contains(" -> SOMETHING else"));
}

TEST_F(DispatchTest, ChatReachesTheTableUnlessHiddenOrEmpty) {
    RecordingTable* t = Add_Table(1);
    lobby->Traiter_List_chat_Message("CHAT 1 H: hello all");
    // The first word is read without the blanks around it, as the line is cut.
    lobby->Traiter_List_chat_Message("\tCHAT 1 T: tabbed");
    EXPECT_EQ(t->calls, (QStringList{"chat:H| hello all", "chat:T| tabbed"}));
    t->calls.clear();
    // Five lines that must not reach the table, each for its own reason: no text, CHAT not as the
    // first word, a slot without a window, an unreadable slot, and the option that hides chat. Of
    // these the unreadable slot must leave a log entry.
    lobby->Traiter_List_chat_Message("CHAT 1   ");
    lobby->Traiter_List_chat_Message("GRB 1 poker CHAT");
    lobby->Traiter_List_chat_Message("CHAT 0 a: b");  // slot 0 holds no window
    lobby->Traiter_List_chat_Message("CHAT x a: b");
    lobby_form1->Context().GameOptions[3] = "on";  // "Hide players chat"
    lobby->Traiter_List_chat_Message("CHAT 1 a: b");
    EXPECT_TRUE(t->calls.isEmpty()) << t->calls.join(',').toStdString();
    EXPECT_TRUE(Log().contains("line for no table slot dropped: CHAT x a: b"));
}

TEST_F(DispatchTest, TournamentRejoinAfterExitAndEnter) {
    Add_Tournament(0, "T0");
    Add_Tournament(1, "T77");
    // TSEXIT remembers the tournament in that slot for a later re-join. The exits for slots 2 and
    // 5 find no window and must not overwrite what slot 1 left.
    lobby->Traiter_List_Message("TSEXIT 1");
    lobby->Traiter_List_Message("TSEXIT 2");  // slot 2 has no window: nothing to re-join
    lobby->Traiter_List_Message("TSEXIT 5");
    lobby->Traiter_List_Message("TSENTER");
    // The first TSENTER uses up the remembered tournament, so a second one sends nothing.
    lobby->Traiter_List_Message("TSENTER");
    // Sent() waits for a mark of its own behind everything else, so a second TOURNJOIN could not
    // still be on its way when the list is compared.
    EXPECT_EQ(Sent().filter("TOURNJOIN"), QStringList{"TOURNJOIN 1 T77"});
}

TEST_F(DispatchTest, FatalLinesShowOneBoxAndEndOnce) {
    lobby->Traiter_List_Message("QUIT BAN you were banned");
    lobby->Traiter_List_Message("QUIT KICK again");
    lobby->Traiter_List_Message("ERR: E1222 LOGIN");
    EXPECT_TRUE(lobby_form1->Context().App_Closing);
    // The first fatal line sets App_Closing, and the later ones then show no box. The text is what
    // follows "QUIT BAN", with its leading blank.
    EXPECT_EQ(platform::TakeShownDialogs(), QStringList{" you were banned"});
}

TEST_F(DispatchTest, FatalLineTexts) {
    struct Case {
        const char* line;
        QString text;
    };
    // BAN and KICK show the server's own words, and a box appears even when there are none. The
    // other lines show a text from the language file.
    const Case cases[] = {
        {"QUIT BAN", ""},
        {"QUIT KICK a b", " a b"},
        {"QUIT GEOIP", lobby->GetLangText("sSProblemWithYourAccount")},
        {"QUIT New login", lobby->GetLangText("SMessageC008YourConnectionHasBeen")},
        {"ERR: E1222 LOGIN", lobby->GetLangText("SYouHaveLoggedInFromAnotherLocati")}};
    for (const Case& c : cases) {
        // App_Closing has to be cleared for each case, because a fatal line that arrives while the
        // program is closing shows no box.
        lobby_form1->Context().App_Closing = false;
        platform::TakeShownDialogs();
        lobby->Traiter_List_Message(c.line);
        EXPECT_TRUE(lobby_form1->Context().App_Closing) << c.line;
        EXPECT_EQ(platform::TakeShownDialogs(), QStringList{c.text}) << c.line;
    }
    // The same error number is fatal with LOGIN but not with TABLE, and QUIT followed by a word
    // without a meaning of its own ends nothing.
    lobby_form1->Context().App_Closing = false;
    lobby->Traiter_List_Message("ERR: E1222 TABLE");
    lobby->Traiter_List_Message("QUIT leaving");
    EXPECT_FALSE(lobby_form1->Context().App_Closing);
}

TEST_F(DispatchTest, RefusalsOfTheLobby) {
    Form_Loading = new TForm_Loading;
    Form_Loading->show();
    // E1280 takes the loading window away without a message.
    lobby->Traiter_List_Message("ERR: E1280");
    EXPECT_FALSE(Form_Loading->isVisible());
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());

    lobby_form1->Context().UserName = "bob";
    // E1288 puts the user back to GUEST and explains why. The first ".." of the language text
    // becomes a full stop and a line break before it is shown.
    lobby->Traiter_List_Message("ERR: E1288 x");
    EXPECT_EQ(lobby_form1->Context().UserName, "GUEST");
    EXPECT_EQ(
        platform::TakeShownDialogs(),
        QStringList{Replace_First(lobby->GetLangText("sSNoLoginWatchingTourn"), "..", ".\n")});
    lobby->Traiter_List_Message("ERR: E1282");
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());
    delete Form_Loading;
    Form_Loading = nullptr;
}

TEST_F(DispatchTest, ServerRefusedTableOrLoginAsksToLogIn) {
    // SetUp marks the lobby as activated; here the refusal arrives before that, and the lobby must
    // both send POPUPINFO and open the login dialog.
    lobby->Lobby_Activated = false;
    lobby->Traiter_List_Message("ERR: E1240");
    EXPECT_TRUE(Wait_Sent("POPUPINFO"));
    // Shown without blocking the other windows.
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(login->isModal());
    login->reject();
}

TEST_F(DispatchTest, GrLinesReachTheirRouting) {
    RecordingTable* t1 = Add_Table(1);
    // The join answer for a slot that already holds a window asks that window's buy-in.
    lobby->Traiter_List_Message("GR 1 poker ok join");
    EXPECT_EQ(t1->Buyin_Requests, 1);
}

TEST_F(DispatchTest, TableConnectionLostOnTheServer) {
    std::unique_ptr<TMessage_form> box(new TMessage_form);
    Message_form = box.get();
    RecordingTable* t = Add_Table(1);
    t->Game().Table_Name = "Amberwood";
    t->Game().My_Seat = 3;
    t->show();
    lobby_form1->Session->Connected();  // the window sends only on a live connection
    lobby->Traiter_List_Message("MPEXIT 1");
    // The PING serves as a fence: lines arrive in the order they were sent, so once its PONG is
    // there, the count of leave lines below is complete.
    lobby->Traiter_List_Message("PING 7");
    EXPECT_TRUE(Wait_Sent("PONG 7"));
    EXPECT_EQ(sent.count("CLIENT 1 leave"), 1) << sent.join('|').toStdString();
    EXPECT_EQ(t->Game().My_Seat, 12);
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(box->Label1->text(),
              lobby->GetLangText("STheConnectionToTableHasBeenLost").replace("%s", "Amberwood"));
    // No window is in slot 5, so there is no table name to put in, and the text without a name is
    // used.
    lobby->Traiter_List_Message("MPEXIT 5");
    EXPECT_EQ(box->Label1->text(), lobby->GetLangText("STheConnectionToThisTableHasBeenL"));
    // The global pointer is cleared before box frees the form at the end of the test, or it would
    // point to a deleted window.
    Message_form = nullptr;
}

TEST_F(DispatchTest, CompanyLinesFillTheLobbyAndTheMemberList) {
    auto* label = new QLabel(lobby);
    // The lobby finds these widgets by object name among its children, so the names must match
    // exactly. As children they are deleted together with the lobby in TearDown.
    label->setObjectName("LabelCompanyName");
    auto* item = new QAction(lobby);
    item->setObjectName("mnuCompanyInfo");
    item->setVisible(false);
    frmCompanyInfo = new TfrmCompanyInfo;
    QListWidget* members = frmCompanyInfo->spSkinListBoxMembers;

    lobby->Traiter_List_Message("COMPANY 1 x the_red_team pic 5 600 7 800 tab 10 11");
    EXPECT_EQ(label->text(), "Company name: The red team");
    // Fields leaves out the command word, so field 2 is the fourth word of the line and field 9
    // the eleventh. Underscores in the name are already replaced when it is stored.
    EXPECT_EQ(lobby->CompanyMsg.Fields[2], "The red team");
    EXPECT_EQ(lobby->CompanyMsg.Fields[9], "10");
    EXPECT_TRUE(item->isVisible());
    lobby->Traiter_List_Message("COMPANYMEMBERS ann:o,bob:s");
    ASSERT_EQ(members->count(), 2);
    EXPECT_EQ(members->item(1)->text(), "bob (>)");
    EXPECT_EQ(members->item(1)->data(Qt::UserRole).toInt(), 0x00FFB218);
    // OUT must undo all that the COMPANY line set: the label, the menu item and the stored fields.
    lobby->Traiter_List_Message("COMPANY OUT");
    EXPECT_EQ(label->text(), "");
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(lobby->CompanyMsg.Fields[2], "");
    delete frmCompanyInfo;
    frmCompanyInfo = nullptr;
}

TEST_F(DispatchTest, MembershipChecksOnlyTheItemsAndNamesThatExist) {
    auto* menu = new QMenu(lobby);
    menu->setObjectName("mnuMembership");
    for (int i = 0; i < 3; ++i) menu->addAction(QString::number(i));
    auto* label = new QLabel(lobby);
    label->setObjectName("LabelMembership");
    const QStringList saved = lobby_form1->Context().sMembershipNames;
    for (const QStringList& names :
         {QStringList{"Gold"}, QStringList{"Silver", "Gold", "Bronze", "Iron", "Wood", "Extra"}}) {
        lobby_form1->Context().sMembershipNames = names;
        // With three menu items the handler meets first one name, then six, and may go no further
        // than the shorter of the two lists. "Gold" is at index 0 in the first round and at index
        // 1 in the second.
        lobby->Traiter_List_Message("MEMBERSHIP 1 2 gold_member");
        EXPECT_EQ(Membership_Name, "Gold member");
        // In the second round the item checked before must lose its mark, as "Gold" has moved to
        // the next place.
        EXPECT_TRUE(menu->actions()[0]->isChecked() == (names[0] == "Gold"));
    }
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_FALSE(menu->actions()[2]->isChecked());
    EXPECT_EQ(label->text(), "Gold member");
    EXPECT_TRUE(lobby->IsMember);
    lobby_form1->Context().sMembershipNames = saved;
}

TEST_F(DispatchTest, StarsGaugeAndUnreadableRating) {
    auto* gauge = new QProgressBar(lobby);
    gauge->setObjectName("GaugeStars");
    // The rating is the fourth word, held between 1 and 99 as in Stars_Progress: 140 shows as 99
    // and -3 as 1.
    lobby->Traiter_List_Message("STARS 1 2 140");
    EXPECT_EQ(gauge->value(), 99);
    lobby->Traiter_List_Message("STARS 1 2 -3");
    EXPECT_EQ(gauge->value(), 1);
    lobby->Traiter_List_Message("STARS 1 2 high");
    // A rating that is no number leaves the gauge where it was and is logged.
    EXPECT_EQ(gauge->value(), 1);
    EXPECT_TRUE(Log().contains("rating unreadable"));
}

TEST_F(DispatchTest, OnlyTheFirstPopupOfTheRunIsRead) {
    // A record short of words is dropped; the first whole one is kept for the run.
    Popup_Data = TPromo_Record();
    lobby->Traiter_List_Message("POPUPDATA a b");
    lobby->Traiter_List_Message("POPUPDATA p.png (null) wb x text localhost title first M 3");
    lobby->Traiter_List_Message("POPUPDATA p.png (null) wb x text localhost title second M 3");
    EXPECT_EQ(Popup_Data.Id, "first");
    EXPECT_TRUE(lobby->Popup_Data_Received);
    Popup_Data = TPromo_Record();
}

}  // namespace

TEST_F(DispatchTest, AFailedGameConnectionHasItsDeliveredLinesHandledFirst) {
    // The list connection has to count as one that was up before. Together with the unconnected
    // client set below, it then reads as lost.
    TSession_Probe::Set_List_Never_Connected(*lobby_form1->Session, false);
    lobby_form1->Session->Connected();
    lobby->Session->ClientLobby =
        std::make_unique<TmidClient>(lobby->Session, 0);  // never connected
    lobby_form1->Session->Game_Queue = std::make_unique<TLine_Queue>();
    lobby_form1->Session->Chat_Queue = std::make_unique<QStringList>();
    // More than one slice of lines, the last of them a PING.
    for (int k = 0; k < 6000; ++k)
        lobby_form1->Session->Chat_Queue->append(QString("ZZ %1").arg(k));
    lobby_form1->Session->Chat_Queue->append("PING 07:07:07");
    for (const QString& line : *lobby_form1->Session->Chat_Queue)
        lobby_form1->Session->Game_Queue->append(line);
    lobby->Session->Launch_Traiter_socket();  // one slice; the rest goes on in queued calls
    // One call handles just a slice of the 6001 lines, so the error posted next arrives while the
    // PING at the very end is still waiting.
    EXPECT_FALSE(lobby_form1->Session->Game_Queue->isEmpty());
    // The test posts the error itself while the socket is still connected, so the answer to that
    // PING can still go out. The handler has to empty the queue before it acts on the error, or
    // the PONG awaited below would never be sent.
    platform::PostMessage(lobby->Session, WM_SOCKET_ERROR, lobby->Session->ClientGame->Handle(), 0);
    // With the list connection down too, the failure is a lost connection: the reconnect
    // dialog, no end.
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Session->Connection_Is_Lost(); }, 5000));
    EXPECT_TRUE(lobby_form1->Session->Game_Queue->isEmpty());
    EXPECT_TRUE(Wait_Sent("PONG 07:07:07"));
    EXPECT_FALSE(lobby_form1->Context().App_Closing);
    EXPECT_NE(TfrmReconnectDialog::Instance(), nullptr);
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());
    TSession_Probe::Set_Connection_Lost(*lobby_form1->Session, true);
    lobby_form1->Session->Game_Queue.reset();
    lobby_form1->Session->Chat_Queue.reset();
    TSession_Probe::Set_List_Never_Connected(*lobby_form1->Session, true);
}
