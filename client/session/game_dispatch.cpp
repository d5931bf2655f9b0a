/*
 * Takes the text lines of the game queue, splits each into words once and walks it through two
 * ordered lists of rows that pair a test with a handler. The connection rows come first, and the
 * last of them passes what is left to the message rows. A handler that returns true, or a row
 * marked as stopping, ends the walk, so the order of the rows decides who sees a line. Handlers
 * act through fx_, while GR, TR and TRB lines go on to Routing. Chat lines enter separately and
 * skip both lists. A balance line also completes a buy-in that was waiting for fresh amounts.
 */
#include "client/session/game_dispatch.h"

#include <QDateTime>

#include "client/services/game_options_record.h"
#include "client/services/lang_texts.h"
#include "client/services/money.h"
#include "client/services/player_identity.h"
#include "client/session/dispatch_words.h"
#include "common/format_text.h"

namespace {

// Exact, case-sensitive comparison of one word with a literal. N counts the literal's closing
// zero, hence N - 1. An index past the end is simply no match, so row tests may ask for word 4 of
// a two-word line.
template <qsizetype N>
bool W(const QStringList& w, int i, const char (&text)[N]) {
    return i < w.size() && w.at(i) == QLatin1String(text, N - 1);
}

// The same test for text that arrives as a pointer, where the array length is lost and has to be
// measured.
bool Word_Of(const QStringList& w, int i, const char* text) {
    return i < w.size() && w.at(i) == QLatin1String(text);
}

// Word i read in place, empty past the end.
QStringView Word_View(const QStringList& w, int i) {
    // The view points into the list's own string, so it must not outlive the list.
    return i < w.size() ? QStringView(w.at(i)) : QStringView();
}

// The words of a line that carries the appended blank, without that last empty word.
qsizetype Word_Count(const QStringList& words) {
    // "QUIT BAN " splits into QUIT, BAN and an empty word and counts as 2. Just one empty word is
    // taken off. Tests for a minimum length need this count, since size() would be one too high.
    return !words.isEmpty() && words.last().isEmpty() ? words.size() - 1 : words.size();
}

// Local time at which the line is handled, not a time read from the record. Without an AM/PM mark
// hh runs from 00 to 23, so five past nine in the evening ends in 21:05.
QString Now_Text() {
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// Test for rows that want to see whatever reaches them; such rows carry no list of first words.
bool Always(const QStringList&) {
    return true;
}

// The code must be the whole of word 1: "E1288" matches, "E1288:" does not.
bool Err(const QStringList& w, const char* code) {
    return W(w, 0, "ERR:") && Word_Of(w, 1, code);
}

// A system record needs words 0 to 7 and a company record words 0 to 9, the highest ones their
// handlers read without a fallback. Word 8 of the first and word 10 of the second are optional.
bool Notification_Short(const QStringList& w) {
    // The link word of a system record may be missing.
    return W(w, 0, "NOTIFICATION") && (W(w, 1, "REQ_COMPANY") || W(w, 1, "SYSTEM")) &&
           Word_Count(w) < (W(w, 1, "SYSTEM") ? 8 : 10);
}

}  // namespace

// Routing is declared before fx_ and so is built first; it has to be given the parameter, as fx_
// does not exist yet at that point. The context is kept by Routing alone, and Context() reads it
// from there.
TGame_Dispatch::TGame_Dispatch(const TDispatch_Effects& effects, TClient_Context& context)
    : Routing(effects, context), fx_(effects) {}

// The two TS rows do not stop, so their lines also reach the message rows. The last row takes
// whatever is left and stops, which means a new row has to go above it to be reached.
const QList<TGame_Dispatch::Row>& TGame_Dispatch::Connection_Rows() {
    using D = TGame_Dispatch;
    static const QList<Row> rows = {
        {[](const QStringList& w) { return W(w, 0, "TSEXIT"); }, &D::Ts_Exit, false, {"TSEXIT"}},
        {[](const QStringList& w) { return W(w, 0, "TSENTER"); }, &D::Ts_Enter, false, {"TSENTER"}},
        {[](const QStringList& w) { return W(w, 0, "DENIED:"); }, &D::Denied, true, {"DENIED:"}},
        {[](const QStringList& w) { return W(w, 0, "PING"); }, &D::Ping, true, {"PING"}},
        {[](const QStringList& w) { return W(w, 0, "PONG"); }, &D::Pong, true, {"PONG"}},
        {Always, &D::To_Handle_Message, true},
    };
    return rows;
}

// Narrow tests stand before wider ones: the short-notification row must precede the two that read
// a full record, and the gate must precede the ACCEPTED row. The words in braces repeat the first
// words a test accepts and have to be kept in step with it. A line that no row claims ends here
// without a log entry.
const QList<TGame_Dispatch::Row>& TGame_Dispatch::Message_Rows() {
    using D = TGame_Dispatch;
    static const QList<Row> rows = {
        // Right after an accepted login a repeated ACCEPTED is dropped.
        {Always, &D::Accepted_Gate, false},
        {[](const QStringList& w) { return Err(w, "E1288") || Err(w, "E1289"); },
         &D::Watching_As_Guest,
         false,
         {"ERR:"}},
        {[](const QStringList& w) { return Err(w, "E1240"); }, &D::Login_Needed, false, {"ERR:"}},
        {[](const QStringList& w) { return Err(w, "E1222") && W(w, 2, "LOGIN"); },
         &D::Other_Location,
         true,
         {"ERR:"}},
        {[](const QStringList& w) { return Err(w, "E1282"); }, &D::Ignored, true, {"ERR:"}},
        {[](const QStringList& w) { return Err(w, "E1280"); }, &D::Join_Refused, true, {"ERR:"}},
        {[](const QStringList& w) { return W(w, 0, "QUIT") && W(w, 1, "GEOIP"); },
         &D::Quit_Geoip,
         true,
         {"QUIT"}},
        {[](const QStringList& w) { return W(w, 0, "QUIT") && W(w, 1, "New") && W(w, 2, "login"); },
         &D::Quit_New_Login,
         true,
         {"QUIT"}},
        {[](const QStringList& w) { return W(w, 0, "QUIT") && W(w, 1, "BAN"); },
         &D::Quit_Ban,
         true,
         {"QUIT"}},
        {[](const QStringList& w) { return W(w, 0, "QUIT") && W(w, 1, "KICK"); },
         &D::Quit_Kick,
         true,
         {"QUIT"}},
        {[](const QStringList& w) { return W(w, 0, "POPUPDATA"); },
         &D::Popup_Data,
         false,
         {"POPUPDATA"}},
        {[](const QStringList& w) { return W(w, 0, "PROMODATA"); },
         &D::Promo_Data,
         false,
         {"PROMODATA"}},
        {[](const QStringList& w) { return W(w, 0, "COMPANY"); }, &D::Company, false, {"COMPANY"}},
        {[](const QStringList& w) { return W(w, 0, "COMPANYMEMBERS"); },
         &D::Company_Members,
         false,
         {"COMPANYMEMBERS"}},
        // A record without its words would be a blank notification.
        {Notification_Short, &D::Short_Notification, true, {"NOTIFICATION"}},
        {[](const QStringList& w) { return W(w, 0, "NOTIFICATION") && W(w, 1, "REQ_COMPANY"); },
         &D::Company_Notification,
         false,
         {"NOTIFICATION"}},
        {[](const QStringList& w) { return W(w, 0, "NOTIFICATION") && W(w, 1, "SYSTEM"); },
         &D::System_Notification,
         false,
         {"NOTIFICATION"}},
        {[](const QStringList& w) { return W(w, 0, "MEMBER"); }, &D::Member, false, {"MEMBER"}},
        {[](const QStringList& w) { return W(w, 0, "USERPROFILEDATA"); },
         &D::User_Profile,
         false,
         {"USERPROFILEDATA"}},
        {[](const QStringList& w) { return W(w, 0, "STARS"); }, &D::Stars, false, {"STARS"}},
        {[](const QStringList& w) { return W(w, 0, "MEMBERSHIP"); },
         &D::Membership,
         false,
         {"MEMBERSHIP"}},
        {[](const QStringList& w) {
             // Word 2 is checked as well because the appended blank counts as a word in the list:
             // "VORLAK_SOLDIER SOLDIER " has an empty word 2 and is refused here.
             return W(w, 0, "VORLAK_SOLDIER") && Word_Count(w) > 1 && !Word_At(w, 2).isEmpty();
         },
         &D::Vorlak_Soldier,
         false,
         {"VORLAK_SOLDIER"}},
        {[](const QStringList& w) { return W(w, 0, "ACCEPTED"); },
         &D::Accepted,
         false,
         {"ACCEPTED"}},
        {[](const QStringList& w) { return W(w, 0, "BALANCE") || W(w, 0, "FREEBAL"); },
         &D::Balance,
         true,
         {"BALANCE", "FREEBAL"}},
        {[](const QStringList& w) { return W(w, 0, "GR") || W(w, 0, "TR") || W(w, 0, "TRB"); },
         &D::Window_Line,
         true,
         {"GR", "TR", "TRB"}},
        {[](const QStringList& w) { return W(w, 0, "MPEXIT"); }, &D::Table_Lost, false, {"MPEXIT"}},
        // Lines of open table windows.
        {[](const QStringList& w) { return W(w, 0, "GRB"); }, &D::Grb, false, {"GRB"}},
        {[](const QStringList& w) { return W(w, 0, "GBO") && W(w, 3, "deal"); },
         &D::Gbo,
         true,
         {"GBO"}},
        {[](const QStringList& w) { return W(w, 0, "R"); }, &D::Rejected, true, {"R"}},
    };
    return rows;
}

// Built on the first call from the finished row list and shared by all dispatch objects, since
// rows hold member pointers and no object.
const TRows_By_First<TGame_Dispatch::Row>& TGame_Dispatch::Connection_Index() {
    static const TRows_By_First<Row> index(Connection_Rows());
    return index;
}

const TRows_By_First<TGame_Dispatch::Row>& TGame_Dispatch::Message_Index() {
    static const TRows_By_First<Row> index(Message_Rows());
    return index;
}

// Tries the candidate rows in order until one ends the walk. Several handlers may act on the same
// line when they return false and their rows do not stop.
void TGame_Dispatch::Run(const TRows_By_First<Row>& rows, const TLine& l) {
    for (const Row* row : rows.For(l.w)) {
        // The first word alone does not settle a match: QUIT BAN and QUIT KICK share theirs, so
        // the full test still has to run.
        if (!row->Test(l.w)) continue;
        // The handler stands on the left of the ||, so it runs for a stopping row too; there its
        // result no longer matters.
        if ((this->*row->Handle)(l) || row->Stop) return;
    }
}

void TGame_Dispatch::Traiter_List_Message(const QString& received) {
    fx_.Link.Log_Line(QStringLiteral(" -> "), received);
    // An appended blank ends the last field; the line is split once for every row after, and
    // its text with the blank is made only for a handler that reads it.
    const QStringList w = Line_Words_Blank_Ended(received);
    // False says that the text does not have its blank yet. The line and the words are locals that
    // TLine only refers to, so a handler must not keep a TLine after it returns.
    const TLine_Text line(received, false);
    Run(Connection_Index(), {line, w});
}

// Skips the connection rows, so a PING given to this entry would not be answered. The words are
// taken on trust to belong to the line; nothing here splits it again.
void TGame_Dispatch::handle_message(const QString& line, const QStringList& words) {
    const TLine_Text text(line, true);
    Run(Message_Index(), {text, words});
}

// Passes the same words and text on, which spares a second split. What the inner walk did is not
// reported back; the outer one ends either way.
bool TGame_Dispatch::To_Handle_Message(const TLine& l) {
    Run(Message_Index(), l);
    return true;
}

// Only remembers the slot; Ts_Enter does the sending. Comparing with the three exact texts keeps
// the index inside the array, so "3" or an empty word marks nothing.
bool TGame_Dispatch::Ts_Exit(const TLine& l) {
    const QString slot = Word_At(l.w, 1);
    if (slot == u"0" || slot == u"1" || slot == u"2") Tourn_Rejoin[slot.toInt()] = true;
    return false;
}

// Sends one re-join for each slot marked since the last TSENTER. After "TSEXIT 1", with a window
// of id 57 in slot 1, it sends "TOURNJOIN 1 57".
bool TGame_Dispatch::Ts_Enter(const TLine&) {
    for (int k = 0; k < 3; ++k) {
        if (!Tourn_Rejoin[k]) continue;
        // Cleared before the window is looked at, so a slot with nothing to re-join is not tried
        // again at the next TSENTER.
        Tourn_Rejoin[k] = false;
        // A tournament window closed since its exit, or without an id, has nothing to re-join.
        TRouted_Tournament* t = fx_.Windows.Tournament_At(k);
        const QString id = t ? t->Tourn_Id() : QString();
        // Trimming serves the emptiness test only; the id goes out as the window gave it.
        if (!id.trimmed().isEmpty())
            fx_.Link.Send(QStringLiteral("TOURNJOIN ") + QString::number(k) + u' ' + id);
    }
    return false;
}

bool TGame_Dispatch::Denied(const TLine& l) {
    fx_.Login.Login_Denied(l.line());
    return true;
}

// Sends word 1 back unchanged: "PING 42" is answered with "PONG 42".
bool TGame_Dispatch::Ping(const TLine& l) {
    fx_.Link.Send(QStringLiteral("PONG ") + Word_At(l.w, 1));
    return true;
}

bool TGame_Dispatch::Pong(const TLine& l) {
    fx_.Link.Pong(l.line());
    return true;
}

// Once a login is accepted, a second ACCEPTED straight after it ends here. Another message line in
// between clears the flag, and the next ACCEPTED is handled again. PING, PONG and DENIED: lines
// stop in the connection rows and leave the flag as it is.
bool TGame_Dispatch::Accepted_Gate(const TLine& l) {
    if (!W(l.w, 0, "ACCEPTED")) Just_Accepted = false;
    return Just_Accepted;
}

bool TGame_Dispatch::Watching_As_Guest(const TLine&) {
    Context().UserName = QStringLiteral("GUEST");
    // The first ".." in the language text becomes a full stop and a line break, so "One..Two" is
    // shown on two lines; later pairs stay as they are.
    fx_.Boxes.Show_Error(Replace_First(Lang_Text(QStringLiteral("sSNoLoginWatchingTourn")),
                                       QStringLiteral(".."), QStringLiteral(".\n")));
    return false;
}

bool TGame_Dispatch::Login_Needed(const TLine&) {
    fx_.Login.Show_Login();
    return false;
}

bool TGame_Dispatch::Other_Location(const TLine&) {
    fx_.Boxes.Fatal_End(Lang_Text(QStringLiteral("SYouHaveLoggedInFromAnotherLocati")), false);
    return true;
}

// Returning true swallows the line with no box and no log entry.
bool TGame_Dispatch::Ignored(const TLine&) {
    return true;
}

// No slot is read from this refusal, so it cannot be tied to one join. All remembered joins whose
// slot has no window are therefore forgotten.
bool TGame_Dispatch::Join_Refused(const TLine&) {
    fx_.Boxes.Close_Loading();
    Routing.Forget_Joins_Without_Window();
    return true;
}

bool TGame_Dispatch::Quit_Geoip(const TLine&) {
    fx_.Boxes.Fatal_End(Lang_Text(QStringLiteral("sSProblemWithYourAccount")), false);
    return true;
}

bool TGame_Dispatch::Quit_New_Login(const TLine&) {
    fx_.Boxes.Fatal_End(Lang_Text(QStringLiteral("SMessageC008YourConnectionHasBeen")), false);
    return true;
}

// Joins the words from the third on, each with a blank before it, so the result starts with one:
// "QUIT BAN too many tries" gives " too many tries". Without further words the text is empty.
QString TGame_Dispatch::Ban_Text(const QStringList& w) const {
    QString text;
    for (qsizetype i = 2; i < Word_Count(w); ++i) text += u' ' + w[i];
    return text;
}

bool TGame_Dispatch::Quit_Ban(const TLine& l) {
    fx_.Boxes.Fatal_End(Ban_Text(l.w), false);
    return true;
}

// Differs from the other handlers that end the session in passing true to Fatal_End.
bool TGame_Dispatch::Quit_Kick(const TLine& l) {
    fx_.Boxes.Fatal_End(Ban_Text(l.w), true);
    return true;
}

bool TGame_Dispatch::Popup_Data(const TLine& l) {
    fx_.Records.Popup_Data(l.w);
    return false;
}

bool TGame_Dispatch::Promo_Data(const TLine& l) {
    fx_.Records.Promo_Data(l.w);
    return false;
}

// "COMPANY OUT" hands over an empty list. Otherwise there are ten fields, with field 0 from word 1
// and field 9 from word 10, so a receiver can tell the two cases by the list's size.
bool TGame_Dispatch::Company(const TLine& l) {
    QStringList fields;
    if (!W(l.w, 1, "OUT"))
        for (int i = 0; i < 10; ++i) fields.append(Word_At(l.w, i + 1));
    fx_.Account.Show_Company(fields);
    return false;
}

bool TGame_Dispatch::Company_Members(const TLine& l) {
    fx_.Account.Show_Company_Members(Word_At(l.w, 1));
    return false;
}

// Returning true keeps the record from the two full notification handlers below.
bool TGame_Dispatch::Short_Notification(const TLine& l) {
    fx_.Link.Log_Line(QStringLiteral(" !! "),
                      QStringLiteral("notification too short: ") + l.line());
    return true;
}

bool TGame_Dispatch::Company_Notification(const TLine& l) {
    const QStringList& w = l.w;
    // The count leaves out the appended empty word; with size() a ten-word record would take that
    // empty word 10 as its title. Underscores stand for blanks inside one word: "new_member"
    // becomes "New member".
    const QString title = Word_Count(w) > 10
                              ? Upper_First(QString(Word_At(w, 10)).replace(u'_', u' '))
                              : Lang_Text(QStringLiteral("sNotifFromCompany"));
    // Stored before the record is added, so code running inside Add_Notification already finds the
    // new id.
    Last_Notification_Id = Word_At(w, 3);
    fx_.Records.Add_Notification(title, Word_At(w, 6) + u' ' + Word_At(w, 8), Now_Text(),
                                 Word_At(w, 4), QString(), Word_At(w, 9));
    return false;
}

// Uses other words than the company record: the title is word 6, the text word 7, and words 4 and
// 5 are joined by a blank.
bool TGame_Dispatch::System_Notification(const TLine& l) {
    const QStringList& w = l.w;
    QString link = Word_At(w, 8).trimmed();
    // With the link word missing, index 8 holds the empty word left by the appended blank, and "-"
    // takes its place.
    if (link.isEmpty()) link = QStringLiteral("-");
    Last_Notification_Id = Word_At(w, 3);
    fx_.Records.Add_Notification(Upper_First(QString(Word_At(w, 6)).replace(u'_', u' ')),
                                 Word_At(w, 7), Now_Text(), Word_At(w, 4) + u' ' + Word_At(w, 5),
                                 link, QStringLiteral("Sys"));
    return false;
}

// The times are tried first; when they cannot be read, the line is logged and the avatar word is
// not used either.
bool TGame_Dispatch::Member(const TLine& l) {
    if (!fx_.Records.Member_Times(Word_At(l.w, 3), Word_At(l.w, 4))) {
        fx_.Link.Log_Line(QStringLiteral(" !! "),
                          QStringLiteral("membership times unreadable: ") + l.line());
        return true;
    }
    fx_.Account.Show_Avatar(Word_At(l.w, 5));
    return false;
}

bool TGame_Dispatch::User_Profile(const TLine& l) {
    // The line is passed on unbuilt, since its text is needed only when the slot word is bad and
    // gets logged.
    if (TRouted_Table* table = Routed_Table(Word_View(l.w, 1), l.line))
        table->Message_UserProfile(l.w);
    return false;
}

// The ok flag is needed because a failed conversion also yields 0, which could be a real rating.
bool TGame_Dispatch::Stars(const TLine& l) {
    bool ok = false;
    const qint64 rating = Word_At(l.w, 3).trimmed().toLongLong(&ok);
    if (!ok) {
        fx_.Link.Log_Line(QStringLiteral(" !! "), QStringLiteral("rating unreadable: ") + l.line());
        return true;
    }
    fx_.Account.Show_Stars(rating);
    return false;
}

bool TGame_Dispatch::Membership(const TLine& l) {
    fx_.Account.Show_Membership(Word_At(l.w, 3));
    return false;
}

// SOLDIER needs just word 2, while EQUIPMENT hands over the whole line. With another word 1
// nothing happens.
bool TGame_Dispatch::Vorlak_Soldier(const TLine& l) {
    if (W(l.w, 1, "SOLDIER")) fx_.Account.Show_Soldier(Word_At(l.w, 2));
    if (W(l.w, 1, "EQUIPMENT")) fx_.Account.Show_Equipment(l.line());
    return false;
}

bool TGame_Dispatch::Accepted(const TLine& l) {
    // The flag rises only when the login took the line, so an ACCEPTED it turned down does not
    // block the next one.
    if (fx_.Login.Login_Accepted(l.w)) Just_Accepted = true;
    return false;
}

bool TGame_Dispatch::Balance(const TLine& l) {
    Message_Balance(l.w);
    return true;
}

// Blind_Levels does not claim the line: a TR or TRB line that sets blinds is still routed
// afterwards.
bool TGame_Dispatch::Window_Line(const TLine& l) {
    Routing.Blind_Levels(l.w);
    Routing.Message_GR(l.line, l.w);
    return true;
}

bool TGame_Dispatch::Table_Lost(const TLine& l) {
    // A bad slot word and a slot without a window both end as a null table and get the general
    // text, which names no table. Routed_Table is not used here, so a bad slot is not logged.
    const std::optional<int> slot = Slot_Number(Word_At(l.w, 1), fx_.Windows.Table_Slots());
    TRouted_Table* table = slot ? fx_.Windows.Table_At(*slot) : nullptr;
    if (!table) {
        fx_.Boxes.Show_Message(QStringLiteral("Error"),
                               Lang_Text(QStringLiteral("STheConnectionToThisTableHasBeenL")));
        return false;
    }
    fx_.Boxes.Show_Message(
        QStringLiteral("Error"),
        Format_Text(Lang_Text(QStringLiteral("STheConnectionToTableHasBeenLost")),
                    {table->Table_Name()}));
    // The window's close sends "CLIENT <slot> leave", once.
    table->Connection_Lost();
    return false;
}

// With no table open it leaves before the slot is checked, so such lines make no log entry. Gbo
// does the same.
bool TGame_Dispatch::Grb(const TLine& l) {
    if (fx_.Windows.Tables_Open() < 1) return false;
    if (TRouted_Table* table = Routed_Table(Word_View(l.w, 1), l.line)) table->Message_grb(l.w);
    return false;
}

bool TGame_Dispatch::Gbo(const TLine& l) {
    if (fx_.Windows.Tables_Open() < 1) return true;
    if (TRouted_Table* table = Routed_Table(Word_View(l.w, 1), l.line)) table->message_GBO(l.w);
    return true;
}

// Logged only while a table window is open; otherwise the line is dropped silently.
bool TGame_Dispatch::Rejected(const TLine& l) {
    if (fx_.Windows.Tables_Open() > 0)
        fx_.Link.Log_Line(QStringLiteral(" !! "), QStringLiteral("Unknown comand:") + l.line());
    return true;
}

// Null has two meanings that callers treat alike: a slot word out of range, which is logged, and a
// valid slot with no window, which is not.
TRouted_Table* TGame_Dispatch::Routed_Table(QStringView slotWord, const TLine_Text& line) {
    const std::optional<int> slot = Slot_Number(slotWord, fx_.Windows.Table_Slots());
    if (!slot) {
        fx_.Link.Log_Line(QStringLiteral(" !! "),
                          QStringLiteral("line for no table slot dropped: ") + line());
        return nullptr;
    }
    return fx_.Windows.Table_At(*slot);
}

void TGame_Dispatch::Traiter_List_chat_Message(const QString& received) {
    // Only a line whose first word is CHAT is copied and cut.
    if (!Can_Be_Chat(received)) return;
    const std::optional<TChat_Line> chat = Cut_Chat_Line(received + u' ');
    if (!chat) return;
    const TLine_Text line(received, true);  // logged as received
    // Routed before the option is looked at, so a bad slot word is logged even when the chat would
    // not be shown.
    TRouted_Table* table = Routed_Table(chat->slot, line);
    // Chat reaches the window only while option 3 is exactly "of" and there is text after the slot
    // word.
    if (!table || Context().GameOptions[3] != u"of" || chat->empty) return;
    table->chat_Message(chat->sender, chat->message);
}

// --- Balances ------------------------------------------------------------------------------

void TGame_Dispatch::Message_Balance(const QStringList& words) {
    // The order matches the arguments of Show_Balances. "BALANCE FUN=1000 CRD=250 PTS=0" gives
    // 1000, 250 and 0, in cents.
    static const char* const codes[] = {"FUN", "CRD", "PTS"};
    qint64 values[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<qint64> value = Balance_Of(words, QString::fromLatin1(codes[i]));
        // One unreadable amount drops the whole line before anything is shown, so old and new
        // balances are not mixed. A waiting buy-in stays pending for the next good line.
        if (!value) {
            fx_.Link.Log_Line(QStringLiteral(" !! "),
                              QStringLiteral("balance line without a readable ") + codes[i] +
                                  QStringLiteral(" dropped: ") + words.join(u' '));
            return;
        }
        values[i] = *value;
    }
    fx_.Account.Show_Balances(values[0], values[1], values[2]);

    if (!Buyin_Pending) return;
    // Other currencies may be absent from the line; -1 marks those, as 0 is a real balance.
    for (TMoney& m : Money) m.balance = Balance_Of(words, m.code).value_or(-1);
    // The target is copied and the flag cleared before a window is called. A balance line handled
    // meanwhile then cannot open the same buy-in twice, and a new request made during the call is
    // not wiped afterwards.
    const TBuyinTarget target = BuyinTarget;
    Buyin_Pending = false;
    if (target.kind == TBuyinTarget::Kind::Tournament) {
        // The window may have closed since the request; the buy-in then lapses, as the flag is
        // already down.
        if (TRouted_Tournament* tourn = fx_.Windows.Tournament_At(target.slot))
            tourn->Show_Register();
    } else if (target.kind == TBuyinTarget::Kind::Table) {
        if (TRouted_Table* table = fx_.Windows.Table_At(target.slot)) table->Show_Buy();
    }
}
