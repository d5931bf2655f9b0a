/*
 * Finds the program's texts by key, falling back from one source to the next, and writes dates
 * with month names. When a lobby link exists it answers the lookup; otherwise the list compiled in
 * here is asked, then an English file held in the program's resources, and a key unknown to both
 * gives an empty text. The tables behind the fallbacks are built at their first use and kept from
 * then on. Language files on disk are loaded separately, into a table that the caller owns.
 */
#include "client/services/lang_texts.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "client/services/lobby_link.h"
#include "common/lang_file.h"
#include "platform/paths.h"

namespace {

// One line per entry, as the texts are stored.
// clang-format off
const char* const kDefLang[] = {
    "",
    "SWeAreSorryOurServersAreDownForUp= We’re sorry, our servers are unreachable at the moment. This could be because they are receiving maintenance, or your internet connection has been lost. Please try again later or contact support for more info.",
    "SMessageYourConnectionHasBeen= Your connection to the server has been lost. Please check your internet connection and try again.",
    "SMessagePleaseSelectATourname= Please select a tournament first.",
    "SMessageYouHaveAlready3Tourn= You have reached the maximum allowed number of open tournaments, please close one before opening a new one",
    "SMessageYouHaveAlready3Table= You have reached the maximum allowed number of open tables,please close one before opening a new one",
    "SMessageT003PleaseSelectATableFir= Please select a table first.",
    "SThisTournamentHasEnded= Thank you! This tournament has ended",
    "SThatTableIsNotCurrentlyAvailable= That table is not currently available.",
    "SAnErrorOccuredWhenTryingToCreate= An error occurred when trying to create the table. Please try again.",
    "SYouHaveLoggedInFromAnotherLocati= You have logged in from another location. This session will now be closed.",
    "SMessageC008YourConnectionHasBeen= Your connection to the game server has been lost (C008). Please restart the client.",
    "STheConnectionToTableHasBeenLost= We’re sorry, the connection to table %s has been lost",
    "STheConnectionToThisTableHasBeenL= The connection to this table has been lost.",
    "SThatAccountIsCurrentlyBanned= That account is currently banned. Please contact support.",
    "SYouTypedAWrongUsernameOrPassword= You typed a wrong username or password. Please try again.",
    "SMessageC002ErrorDownloadingAnImp= We have encountered an error in downloading a critical file.Please close the client and try again or contact customer support.",
    "STheConfigFileIsMissing= We are unable to locate the configuration settings. You must reinstall the software to remedy this problem.",
    "SEmptyUsername= Please enter your username.",
    "SPleaseLoginFirst= Please log in first.",
    "SEmptyPassword= Please enter your password.",
    "SUnableToInitializeFlashPlayer= Unable to initialize the Flash player.",
    "SEmptyGameList= There are no tables available at the moment. Please try again later.",
    "lobby_myaccount1= &My Account",
    "lobby_signup1= Sign Up",
    "lobby_login_menu= Log in",
    "lobby_myaccount_menu= Account info",
    "lobby_handhistory_menu= Hand History",
    "lobby_banking1= &Banking",
    "lobby_deposit_menu= Deposit",
    "lobby_bonus_menu= Bonus",
    "lobby_options1= Options",
    "lobby_gameoptions1= Game Options",
    "lobby_help2= &Help",
    "lobby_contactus_menu= About...",
    "lobby_gamehelp_menu= Tech Support",
    "lobby_grid_tournaments= Tournaments",
    "lobby_tabsheet_players= Players",
    "lobby_tabsheet_waiting= Waiting",
    "lobby_gridplayers_players= Players",
    "lobby_gridplayers_balance= Balance",
    "lobby_gridwaiting_player= Player",
    "lobby_gridwaiting_rank= Rank",
    "lobby_cashier_btn= Cashier",
    "lobby_login_btn= Log In",
    "lobby_signup_btn= Sign Up",
    "lobby_support_btn= Support",
    "lobby_close_btn= Close",
    "lobby_join_table_btn= Join Table",
    "lobby_join_tour_btn= Join Tournament",
    "options_gbox_sound= Sound",
    "options_cbox_playsounds= Play sounds",
    "options_gbox_chat= Chat",
    "options_cbox_hide_dealer_text= Hide dealer text",
    "options_cbox_hide_players_chat= Hide players' chat",
    "options_cbox_summ_dealer_text= Summarize dealer text",
    "options_gbox_cards= Cards",
    "options_cbox_dont_show_losing= Don't show losing hands",
    "options_cbox_muck_losing= Muck losing hands",
    "options_cbox_four_color= Four-color deck",
    "options_gbox_game= Game",
    "options_cbox_change_focus= Bring the table to the front when it is my turn",
    "options_cbox_show_fold= Show my cards after folding",
    "table_rebuy_button= Rebuy",
    "table_options_button= Options",
    "table_lobby_button= Lobby",
    "table_leave_table_button= Leave Table",
    "table_cashier_button= Cashier",
    "table_send_button= Send",
    "table_join_button= Sit here",
    "table_label_sitout= Deal Me Out",
    "table_label_autoante= Auto Ante",
    "table_label_autofold= Auto Fold",
    "table_gbox1= Buy-in amount",
    "table_full_amount_radio= Full amount",
    "table_amount_radio= Amount",
    "table_out_caption= (Out)",
    "table_bet_caption= Bet",
    "table_player_bets= bets",
    "table_call_caption= Call",
    "table_player_calls= calls",
    "table_player_ante= Ante",
    "table_player_post_sb= Post SB",
    "table_player_post_bb= Post BB",
    "table_player_fold= Fold",
    "table_player_folds= folds",
    "table_player_check= Check",
    "table_player_checks= checks",
    "table_from_main_pot= from main pot",
    "table_from_side_pot= from side pot #",
    "table_player_wins= wins",
    "table_player_raise= Raise",
    "table_player_raises= raises",
    "table_label_rake= Rake:",
    "table_button_im_back= Im Back",
    "table_button_sitout= Sit Out",
    "table_all_in_caption= All in",
    "table_bring_in_caption= Bring-in",
    "table_call_all_in_caption= Call (All in)",
    "table_check_fold_pp= Check/Fold",
    "table_fold_pp= Fold",
    "table_call_pp= Call",
    "table_check_call_pp= Check/Call",
    "table_bet_pp= Bet",
    "table_raise_pp= Raise",
    "table_fold_pp= Fold",
    "table_call_any_pp= Call Any",
    "table_raise_any_pp= Raise Any",
    "SYouMaySelectTheAutoBlindCheckbox= You may select the Auto Blind box to post your blinds automatically.",
    "SYouMaySelectTheAutoAnteCheckboxT= You may select the Auto Ante box to post your antes automatically.",
    "SAreYouSureYouWantToFoldItIsFreeT= Are you sure you want to fold? It is free to check.",
    "SPleaseEnterAValidAmount= Please enter a valid amount.",
    "SDoYouReallyWantToLeaveTheTable= Do you really want to leave the table?",
    "SAnErrorHasBeenDetectedInThisInst= An error has been detected in this installation. Please reinstall the software and try again",
    "SPleaseUninstallAndReinstallTheSo= Please uninstall and reinstall the software.",
    "SThisTableIsNowClosed= This table is now closed",
    "STheGameWillStartInSeconds= This game will start in %d seconds",
    "STheSeatYouHaveChosenHasBeenTaken= The seat you have chosen has been occupied by another player, please choose another.",
    "SYourAccountDoesNotHavePermission= Your account does not have permission to play at this table.",
    "SYouSeemToHaveLeftThisTableInTheM= You have left this table in the middle of a hand, you will be allowed to return to your seat at the end of the hand.",
    "STheSeatYouHaveChosenHasBeenReser= The seat you have chosen is reserved: players from the same address cannot play at the same table.",
    "SThereIsAlreadySomeoneSittingAtTh= There is already someone sitting at this table from your address: players from the same address cannot play at the same table.",
    "SYouHaveInsufficientFundsPleaseGo= You have insufficient funds, please go to Cashier and make a deposit.",
    "SThisTableCanOnlyBeAccessedByPlay= This table can only be accessed by players with a membership.",
    "SAnErrorHasOccurredPleaseReportTh= An error has occurred. Please report this issue to customer support",
    "SBuyinAmountIsGreaterThanTheMaxim= The Buyin Amount you have chosen is greater than the maximum allowed",
    "SBuyinAmountIsLessThanMinimumAllo= The Buyin Amount you have chosen is less than the minimum allowed",
    "SYouAreInTheWaitingListAtPosition= You are in the waiting list at position %d",
    "tour_grid_tables_tables= Table",
    "tour_grid_tables_players= Players",
    "tour_grid_players_players= Player",
    "tour_grid_players_stacks= Chips",
    "tour_grid_total_player= Player",
    "tour_grid_total_placed= Place",
    "SYouWillBeBlindedOffUntilYouEithe= You will be blinded off until you either return or are eliminated.",
    "SAreYouSureYouWantToLeave= Are you sure you want to leave?",
    "SYouAreCurrentlyRegisteredAtTheTo= You are currently registered in this tournament.",
    "SDoYouWantToUnregister= Do you want to unregister?",
    "SYourAccountDoesNotHavePermission= Your account does not have permission to register for this tournament.",
    "SYouHaveToLoginBeforeJoiningAnyTo= You have to log in before joining any tournament.",
    "SThisTournamentRequiresAPassToEnt= This tournament requires a pass to enter.",
    "SThisTournamentHasEnded= This tournament has ended",
    "SInsufficientFundsInYourAccount= Insufficient funds in your account.",
    "SThankYouForRegisteringToThisTour= Thank you for registering to this tournament.",
    "SSorryTheTournamentHasBeenAborted= Sorry, tournament %s has been aborted. Please contact %s support for more information.",
    "STheBuyInAndFeesForThisTournament= The buy-in and fees for this tournament have been returned to your account.",
    "SSorryThereWereNotEnoughPlayersRe= Sorry, there were not enough players registered for tournament %s, so it has been cancelled. %s",
    "SMessageC004YourConnectionHasBeen= Your connection to the server has been lost (C004). Please check your internet connection.",
    "STheTournamentIsOnBreakTheGameWil= The tournament is on break. The game will resume in %.2d m %.2d s",
    "STheTournamentWillStartInMS= This tournament will start in (%.2d m %.2d s)",
    "SNoMorePrizesAvailable= No more prizes available.",
    "tour_lab_curr_blind= Current blinds:",
    "tour_lab_break= Break:",
    "tour_lab_players_registered= Players registered:",
    "tour_lab_players_playing2= Players playing:",
    "tour_lab_tables_opened= Tables opened:",
    "tour_lab_curr_time= Current time:",
    "tour_lab_registration_starts= Registration starts:",
    "tour_lab_tournament_starts= Tournament starts:",
    "tour_lab_next_blind= Next blinds:",
    "tour_lab_next_break= Next break:",
    "tour_lab_players_required= Players required:",
    "tour_lab_description= Description",
    "tour_lab_total_prize_pool= Total prize pool:",
    "tour_lab_tournament= Tournament",
    "tour_lab_tour_name= Name:",
    "tour_lab_tour_game= Game:",
    "tour_lab_tour_buyin= Buy-in:",
    "tour_lab_tour_fees= Fees:",
    "tour_btn_more_prizes= More prizes",
    "tour_btn_cashier= Cashier",
    "tour_btn_cashier2= Cashier",
    "tour_btn_lobby= Lobby",
    "tour_btn_login= Log In",
    "tour_btn_register= Register",
    "tour_btn_unregister= Unregister",
    "tour_btn_join= Go to table",
    "tour_btn_support= Support",
    "tour_btn_close= Close",
    "tour_btn_hide= Hide",
    "tour_tourn_closed= Tournament finished",
    "tour_tourn_cancelled= Tournament cancelled",
    "tour_tourn_aborted= Tournament aborted",
    "tour_tourn_num= Tournament #",
    "SFirstTourWon= The tournament is over. Congratulations to %s, the winner! %s takes first place and wins %s",
    "SYouHaveBeenMovedToAnotherTab= You have been moved to another table.",
    "STourHasBeenMovedToTable= has been moved to table",
    "STourHasBeenMovedToThisTable= has been moved to this table",
    "STourIsTiedAtPosition= is tied at position",
    "STourYouAreTiedAtPosition= you are tied at position",
    "STourHasFinished= has finished in position",
    "STourYouHaveFinished= you have finished in position",
    "STourAwardSAndS= %s and %s",
    "STourHasBeenExchangeForTotal= %s. %s has been exchanged for %s%s%s, for a total of %s%s%s",
    "STourHasBeenExchangeFor= has been exchanged for",
    "STourSorryYouLostAllYourChips= Sorry %s, you have lost all your chips. You finished in position %s",
    "STourCongratulationYouWon= Congratulations %s,%s%s! You won %s",
    "STourWinning= , winning",
    "STourWatingFor= Waiting for",
    "STourStarted= Started",
    "STourGetPlayMoney= Get play money",
    "table_rebuy_button_tour_info= Tournament info",
    "table_label_autoblind= Auto Blind",
    "SDoYouReallyWantCustLang= Do you really want to change current language ? (Requires restart)",
    "lobby_language_menu= Language",
    "lobby_language_menu_en= English",
    "lobby_language_menu_ch= Chinese",
    "lobby_language_menu_pg= Portoguese",
};
// clang-format on

struct Lang_Choice {
    // The identifier that Lang_File_Of compares, letter case included.
    const char* code;
    // A bare file name; Load_Lang_File puts the "files" folder before it.
    const char* file;
};

// The file name cannot be derived from the code: "lang_es" belongs to "lang_esp.txt". A new
// language needs its row here, or Lang_File_Of gives an empty name for its code.
const Lang_Choice kLanguages[] = {
    {"lang_en", "lang_en.txt"},
    {"lang_ch", "lang_ch.txt"},
    {"lang_pg", "lang_pg.txt"},
    {"lang_es", "lang_esp.txt"},
};

}  // namespace

// Reads the whole file first and touches table only at the end, so each false return leaves the
// caller's texts as they were. A caller can therefore try a file on a table in use and simply keep
// the old texts on failure.
bool Load_Lang_File(Lang_Table& table, const QString& file) {
    QFile f(platform::ResolvePath(QStringLiteral("files\\") + file));
    // The isFile test turns away a missing file and also a folder of that name before open is
    // tried.
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = f.readAll();
    // readAll returns the bytes it got even when reading broke off, and only error() tells the
    // difference. Without this check, half a file would be loaded as if it were complete.
    if (f.error() != QFileDevice::NoError) return false;
    // An empty file is no failure: it gives empty data, which is loaded like any other, and the
    // result is true.
    table.Load(Read_Lang_Lines(data));
    return true;
}

// The list is built by the first call and lives until the program ends, so the returned reference
// stays valid and later calls cost nothing. Initialisation of a local static also runs only once
// when several threads arrive together.
const QStringList& Built_In_Lang_Texts() {
    static const QStringList texts = [] {
        QStringList t;
        // The texts hold characters beyond ASCII, such as the curved apostrophe in "We’re", which
        // is three bytes in UTF-8. Read as Latin-1, it would show as three wrong characters.
        for (const char* line : kDefLang) t.append(QString::fromUtf8(line));
        return t;
    }();
    return texts;
}

// Not a constant: code that sees its declaration can change the value while the program runs.
int Lang_File_Retry_Ms = 2000;

// Answers without the lobby link and without any file on disk. The list compiled in above has
// precedence; the resource file is asked only for keys that the list lacks, so where both have a
// key, the wording of the list is shown.
QString Built_In_Lang_Text(const QString& key) {
    // Indexed once: a list burst looks up texts for every record.
    static const Lang_Table table = [] {
        Lang_Table t;
        // The first lookup builds the list as well, if nothing has asked for it yet; the table is
        // then filled from it once.
        t.Load(Built_In_Lang_Texts());
        return t;
    }();
    // A key that is found ends the search, even if its text is empty; only a key that is missing
    // goes on to the fallback.
    if (std::optional<QString> text = table.Text(key)) return *text;
    return English_Fallback_Text(key);
}

// The last source of the chain. It does not look into kDefLang itself, so a caller that wants the
// precedence of that list has to start at Built_In_Lang_Text.
QString English_Fallback_Text(const QString& key) {
    // The shipped English file, compiled in: the texts of every window, also without a language
    // file. The hidden language menu keeps only what the list above gives it.
    static const Lang_Table table = [] {
        Lang_Table t;
        QFile f(QStringLiteral(":/fallback_texts/lang_en.txt"));
        // If the resource cannot be opened, the table stays empty and every key gives an empty
        // text. The table is static, so this outcome also holds for the rest of the run.
        if (f.open(QIODevice::ReadOnly)) {
            QStringList lines = Read_Lang_Lines(f.readAll());
            // Drops these lines before the table is filled, in any letter case. A key such as
            // lobby_language_menu_es, which kDefLang lacks, therefore gives an empty text even if
            // the file has a line for it, while lobby_language_menu_en is still answered from the
            // list.
            lines.removeIf([](const QString& l) {
                return l.startsWith(QLatin1String("lobby_language_menu"), Qt::CaseInsensitive);
            });
            t.Load(lines);
        }
        return t;
    }();
    // A missing key becomes an empty string here, so callers cannot tell it from a key whose text
    // is empty.
    return table.Text(key).value_or(QString());
}

// Looks for an exact match, so "LANG_EN" is not found. The result for "lang_ch" is "lang_ch.txt",
// in the form that Load_Lang_File takes as its file argument.
QString Lang_File_Of(const QString& code) {
    for (const auto& l : kLanguages)
        if (code == QLatin1String(l.code)) return QString::fromLatin1(l.file);
    // An unknown code gives an empty name rather than a default language; the choice of what to do
    // then is the caller's.
    return {};
}

// The lookup for code that may run before the lobby link exists. The link is asked anew at each
// call, so a text fetched early can differ from the same key fetched later, and a window that
// keeps its texts has to ask again to follow the change.
QString Lang_Text(const QString& key) {
    TLobbyLink* link = Lobby_Link();
    // With a link, its answer is final here: this function does not go on to the built-in texts
    // when that answer is empty.
    return link ? link->GetLangText(key) : Built_In_Lang_Text(key);
}

// Takes the names from one text, separated by blanks; repeated blanks do no harm because empty
// parts are skipped. The result has twelve entries in every case, which lets callers index it by
// month number less one.
QStringList Month_Names(const QString& text) {
    QStringList names = text.split(u' ', Qt::SkipEmptyParts);
    // Only the count is checked. A name of two words makes 13 parts, and the whole list is then
    // replaced by the English one, so the two languages are not mixed within a year.
    if (names.size() == 12) return names;
    static const QStringList english = QStringLiteral("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec")
                                           .split(u' ');
    return english;
}

// Takes seconds since the start of 1970 that are already in local time; no time zone is applied
// here. For example, 1700000000 is day 19675 with 80000 seconds left, and gives "14 Nov 2023
// 22:13". The seconds of the minute are dropped, not rounded.
QString Date_Time_Text(qint64 localSeconds, const QStringList& months) {
    // Written out rather than through QLocale: a tournament burst dates every record.
    const qint64 days = localSeconds >= 0 ? localSeconds / 86400 : (localSeconds - 86399) / 86400;
    // days is rounded down, also before 1970, which keeps secs within 0 to 86399. For -1, the
    // division (-1 - 86399) / 86400 gives day -1 and secs 86399, so the text reads 31 Dec 1969
    // 23:59. Plain division would give day 0 and a negative time.
    const qint64 secs = localSeconds - days * 86400;
    const QDate d = QDate(1970, 1, 1).addDays(days);
    // Writes exactly two digits: 7 becomes "07". Hundreds would be lost and a negative value would
    // give wrong characters, but the day, hour and minute passed below lie between 0 and 59.
    const auto two = [](QString& out, int v) {
        out += QChar(u'0' + v / 10 % 10);
        out += QChar(u'0' + v % 10);
    };
    QString text;
    // The usual text has 18 characters with a month name of three letters, so it fits without
    // growing; longer names still work and only cost another allocation.
    text.reserve(20);
    two(text, d.day());
    text += u' ';
    // A list of another length is not indexed at all, since at() needs the entry to exist.
    // Month_Names with an empty text finds no names and so returns the English list. Passing a
    // list made by Month_Names avoids this detour for each record.
    text += months.size() == 12 ? months.at(d.month() - 1) : Month_Names({}).at(d.month() - 1);
    text += u' ';
    // Pads a short year, so 987 becomes "0987"; a year of more than four digits is not cut. This
    // keeps the columns of usual dates equally wide.
    text += QString::number(d.year()).rightJustified(4, u'0');
    text += QStringLiteral("  ");
    // secs is below 86400, so the hour is at most 23. 80000 / 3600 gives 22.
    two(text, int(secs / 3600));
    text += u':';
    // Whole minutes of the day, less the full hours: 80000 / 60 is 1333, and 1333 % 60 leaves 13.
    two(text, int(secs / 60 % 60));
    return text;
}
