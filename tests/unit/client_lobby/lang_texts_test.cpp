/*
 * Follows an interface text from its source to the screen: the built-in list, the language file
 * that takes its place, the captions set on controls, and the menu that changes the language. Each
 * test that uses files makes its own Test_Folder before the lobby and writes the files before the
 * lookup or load meant to find them. GetLangText reads lang_en.txt by itself when no list is
 * loaded, whereas Load_Language picks the file from the language code in the context.
 */
#include "client/services/lang_texts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include "client/lobby/lobby_form.h"
#include "client/services/config.h"
#include "platform/application.h"
#include "platform/message_dialogs.h"
#include "test_folder.h"

namespace {

TEST(LangTexts, BuiltInListHoldsTheKeysInOrder) {
    const QStringList& texts = Built_In_Lang_Texts();
    // One empty entry and 207 keys. Three keys occur twice, which leaves the 204 different ones
    // counted at the end.
    ASSERT_EQ(texts.size(), 208);
    EXPECT_TRUE(texts.first().isEmpty());
    QStringList keys;
    for (int k = 1; k < texts.size(); ++k) {
        const qsizetype eq = texts[k].indexOf("= ");
        ASSERT_GT(eq, 0) << texts[k].toStdString();
        keys.append(texts[k].left(eq));
    }
    EXPECT_EQ(keys.first(), "SWeAreSorryOurServersAreDownForUp");
    EXPECT_EQ(keys.last(), "lobby_language_menu_pg");
    for (const char* twice :
         {"SThisTournamentHasEnded", "SYourAccountDoesNotHavePermission", "table_fold_pp"})
        EXPECT_EQ(keys.count(twice), 2) << twice;
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 204);
}

TEST(LangTexts, WithoutFilesTheBuiltInTextsAnswer) {
    Test_Folder folder;
    Tlobby_form1 lobby;
    EXPECT_EQ(lobby.GetLangText("table_call_caption"), "Call");
    EXPECT_EQ(lobby.GetLangText("SThisTournamentHasEnded"), "Thank you! This tournament has ended");
    EXPECT_EQ(lobby.GetLangText("SYourAccountDoesNotHavePermission"),
              "Your account does not have permission to play at this table.");
    // A key found nowhere gives an empty string, not the key's own name.
    EXPECT_EQ(lobby.GetLangText("lobby_language_menu_sp"), "");
    EXPECT_EQ(lobby.GetLangText("lobby_language_menu_pg"), "Portoguese");
    EXPECT_EQ(lobby.GetLangText("TABLE_CALL_CAPTION"), "Call");
    // The text comes back with its conversions unfilled; putting in the minutes and seconds is
    // left to the caller.
    EXPECT_EQ(lobby.GetLangText("STheTournamentWillStartInMS"),
              "This tournament will start in (%.2d m %.2d s)");
    // Answering from the built-in texts does not fill Lang_Texts, so an empty list still means
    // that no file was loaded.
    EXPECT_TRUE(lobby.Lang_Texts.Empty());
}

TEST(LangTexts, TheFileWinsAndAMissingKeyIsEmpty) {
    Test_Folder folder;
    // The sample mixes a byte order mark, both kinds of line end and a last line without one. The
    // mark must not become part of the first key.
    folder.Write("files/lang_en.txt",
                 "\xEF\xBB\xBFtable_call_caption=   Call   \r\n"
                 "Table_Fold_PP=Fold it\r\n"
                 "table_fold_pp=second\n"
                 "spaced key = never found\n"
                 "no equals sign here\n"
                 "empty=\n"
                 "SDoYouReallyWantCustLang=a=b");
    Tlobby_form1 lobby;
    EXPECT_EQ(lobby.GetLangText("table_call_caption"), "Call");
    // The first of two lines with the same key wins, and case does not tell them apart.
    EXPECT_EQ(lobby.GetLangText("table_fold_pp"), "Fold it");
    EXPECT_EQ(lobby.GetLangText("spaced key"), "");
    // Blanks around a value are trimmed, but a blank before the equals sign belongs to the key, so
    // only the lookup that includes it succeeds.
    EXPECT_EQ(lobby.GetLangText("spaced key "), "never found");
    EXPECT_EQ(lobby.GetLangText("empty"), "");
    // The line is split at its first equals sign; later ones are part of the text.
    EXPECT_EQ(lobby.GetLangText("SDoYouReallyWantCustLang"), "a=b");
    // Loaded, but without the key: no fallback to the built-in text.
    EXPECT_EQ(lobby.GetLangText("SThisTournamentHasEnded"), "");
}

TEST(LangTexts, AnUnreadableFileIsTriedAgainAfterAPause) {
    Test_Folder folder;
    // Opening a folder as a file fails whatever rights the user has, which makes this a dependable
    // way to get an unreadable file.
    QDir().mkpath(folder.Path("files/lang_en.txt"));  // a folder in the file's place
    Tlobby_form1 lobby;
    EXPECT_EQ(lobby.GetLangText("table_call_caption"), "Call");
    EXPECT_TRUE(lobby.Lang_Texts.Empty());
    QDir().rmdir(folder.Path("files/lang_en.txt"));
    folder.Write("files/lang_en.txt", "table_call_caption=Appeler\n");
    // Lookups right after the failure (a list burst's) do not search the folder again.
    EXPECT_EQ(lobby.GetLangText("table_call_caption"), "Call");
    const int retry = Lang_File_Retry_Ms;
    // With no pause the next lookup tries the file at once. The setting is shared by the whole
    // process, so it is put back below; the check between does not end the test when it fails, so
    // that line is always reached.
    Lang_File_Retry_Ms = 0;
    EXPECT_EQ(lobby.GetLangText("table_call_caption"), "Appeler");
    Lang_File_Retry_Ms = retry;
}

TEST(LangTexts, LoadingAtStartFollowsTheLanguageCode) {
    Test_Folder folder;
    folder.Write("files/lang_en.txt", "table_call_caption=english\n");
    folder.Write("files/lang_esp.txt", "table_call_caption=Igualar\n");
    {
        Tlobby_form1 lobby;
        // The code and the file name differ here: "lang_es" loads lang_esp.txt.
        lobby.Context().Lang = "lang_es";
        lobby.Load_Language();
        EXPECT_EQ(lobby.GetLangText("table_call_caption"), "Igualar");
    }
    // Codes are compared exactly: a trailing blank or capital letters make a code unknown, just
    // like an empty one.
    for (const char* other : {"lang_xx", "lang_es ", "LANG_ES", ""}) {
        Tlobby_form1 lobby;
        lobby.Context().Lang = other;
        lobby.Load_Language();
        // Checked before the lookup, because the lookup goes on to read lang_en.txt.
        EXPECT_TRUE(lobby.Lang_Texts.Empty()) << other;
        EXPECT_EQ(lobby.GetLangText("table_call_caption"), "english") << other;
    }
    {
        // A chosen file that cannot be read leaves the list empty: lookups use lang_en.txt.
        Tlobby_form1 lobby;
        lobby.Context().Lang = "lang_pg";
        lobby.Load_Language();
        EXPECT_EQ(lobby.GetLangText("table_call_caption"), "english");
    }
}

TEST(LangTexts, CaptionsAreSetOnTheControlsThatExist) {
    Test_Folder folder;
    folder.Copy_Asset("files/lang_en.txt");
    Tlobby_form1 lobby;
    lobby.Context().Lang = "lang_en";
    auto* account = new QAction(&lobby);
    // Controls are found by object name, so each one below carries the name that its caption is
    // looked up for.
    account->setObjectName("myaccount1");
    auto* title = new QLabel(&lobby);
    title->setObjectName("lbQuickHelpTitle");
    auto* tabs = new QTabWidget(&lobby);
    auto* ring = new QWidget;
    ring->setObjectName("tbsRigGames");
    tabs->addTab(ring, "design");
    auto* login = new QPushButton(&lobby);
    login->setObjectName("Login_Button");
    auto* money = new QComboBox(&lobby);
    money->setObjectName("sbMoney");
    money->addItems({"a", "b"});
    // The second item is chosen so that the return to the first one after the captions are set can
    // be seen.
    money->setCurrentIndex(1);
    auto* limits = new QComboBox(&lobby);
    limits->setObjectName("sbLimits");
    limits->addItems({"1", "2", "3", "All"});
    auto* grid = new QTableView(&lobby);
    auto* model = new QStandardItemModel(0, 3, grid);
    // A column keeps its text key under UserRole, and the caption goes to the display role. Column
    // 2 has no key and must keep its own text.
    model->setHeaderData(0, Qt::Horizontal, "Names", Qt::UserRole);
    model->setHeaderData(1, Qt::Horizontal, "ViewGamesStakes", Qt::UserRole);
    model->setHeaderData(2, Qt::Horizontal, "design", Qt::DisplayRole);
    grid->setModel(model);
    auto* membership = new QMenu(&lobby);
    membership->setObjectName("mnuMembership");
    lobby.Membership_Names = {"Gold", "Silver"};

    lobby.Load_Language();
    lobby.setLangCaptions("lang_en");  // twice: the membership items are not doubled

    EXPECT_EQ(account->text(), "&My Account   ");
    EXPECT_EQ(title->text(), "Quick Help");
    EXPECT_EQ(tabs->tabText(0), "Tables");
    EXPECT_EQ(login->toolTip(), "Log In");
    // The two design items are replaced, not added to, and the count is still 4 after the second
    // call.
    EXPECT_EQ(money->count(), 4);
    EXPECT_EQ(money->itemText(0), "Credits");
    EXPECT_EQ(money->itemText(2), "----------------");
    EXPECT_EQ(money->currentIndex(), 0);
    EXPECT_EQ(limits->count(), 4);
    EXPECT_EQ(limits->itemText(1), "No Limit");
    // The last entry still reads "All", and the number of limits does not change.
    EXPECT_EQ(limits->itemText(3), "All");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Stakes");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "design");
    EXPECT_EQ(lobby.Word_user_enter, "Guest");
    EXPECT_EQ(lobby.Word_user_table, "Table");
    ASSERT_EQ(membership->actions().size(), 2);
    EXPECT_EQ(membership->actions()[1]->objectName(), "Silver");
    EXPECT_EQ(membership->actions()[1]->text(), "Silver");
    // Each membership item carries its position in Membership_Names as data, so "Silver" has 1.
    EXPECT_EQ(membership->actions()[1]->data().toInt(), 1);
    EXPECT_EQ(lobby.Spanish1->text(), "Spanish");
}

TEST(LangTexts, TheLanguageMenuIsHiddenAndAsksFirst) {
    Test_Folder folder;
    Tlobby_form1 lobby;
    ASSERT_NE(lobby.Languages1, nullptr);
    // The menu is hidden through its action, yet its entries exist and can still be triggered from
    // code, as is done below.
    EXPECT_FALSE(lobby.Languages1->menuAction()->isVisible());
    EXPECT_EQ(lobby.Languages1->actions().size(), 4);
    EXPECT_FALSE(lobby.Chinese1->isVisible());
    EXPECT_FALSE(lobby.Chinese1->isEnabled());
    EXPECT_TRUE(lobby.Spanish1->isEnabled());

    // Takes away dialogs recorded earlier, so that the list compared below holds just the question
    // asked here.
    platform::TakeShownDialogs();
    // The answer must be scripted before the trigger, since the question is asked during that
    // call.
    platform::ScriptAnswers({platform::kNo});
    lobby.Spanish1->trigger();
    EXPECT_EQ(platform::TakeShownDialogs(),
              QStringList{"Do you really want to change current language ? (Requires restart)"});
    EXPECT_FALSE(QFileInfo::exists(folder.Path("files/cust_lang.txt")));
    // The refusal is tested first: once the accepted change has asked the program to end, this
    // check could no longer pass.
    EXPECT_FALSE(platform::TerminateRequested());

    platform::ScriptAnswers({platform::kYes});
    lobby.Spanish1->trigger();
    QFile choice(folder.Path("files/cust_lang.txt"));
    ASSERT_TRUE(choice.open(QIODevice::ReadOnly));
    // The choice is saved as a language code, not a file name, for the restart that the question
    // announces.
    EXPECT_EQ(choice.readAll(), "lang=lang_es\n");
    EXPECT_TRUE(platform::TerminateRequested());
}

}  // namespace
