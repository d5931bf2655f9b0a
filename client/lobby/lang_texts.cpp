/*
 * Looks up the lobby's texts by key and puts them on controls, menus and grid headers found by
 * object name. Load_Language fills the text table for the configured language, then
 * setLangCaptions spreads it over the form; running it again replaces the earlier captions.
 * GetLangText is the common way to a text: it fills an empty table from the English file and falls
 * back to built-in texts when that fails. Choosing a language from the menu changes nothing in the
 * running lobby: the choice is written to a file, the updater is started and the program ends.
 */
#include "client/services/lang_texts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTabWidget>

#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "common/lang_file.h"
#include "platform/application.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/program_names.h"

namespace {

// The caption of one control, whatever kind of control carries it.
void Apply_Caption(QObject* o, const QString& text) {
    // The order of the casts matters: menus, labels, buttons and group boxes are widgets too, so
    // the QWidget branch has to come last or it would take them all.
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setText(text);
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
        m->setTitle(text);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        // Without this a label guesses the format, and a translation that looks like markup would
        // be rendered instead of shown as written.
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        g->setTitle(text);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        // A page of a tab control carries its caption in the tab.
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        // QTabWidget keeps its pages in an inner QStackedWidget, so the tab control is the page's
        // grandparent, not its parent.
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        // A tab draws "&" as a shortcut mark: it is doubled to show as typed ("SIT & GO").
        if (tabs && tabs->indexOf(w) >= 0)
            tabs->setTabText(tabs->indexOf(w), QString(text).replace(u'&', QStringLiteral("&&")));
        else if (w->metaObject()->indexOfProperty("text") >= 0)
            w->setProperty("text", text);
        else
            w->setWindowTitle(text);
    }
}

// An object that is neither an action nor a widget is left alone.
void Apply_Hint(QObject* o, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(o))
        a->setToolTip(text);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setToolTip(text);
}

// Reads a combo box or a list widget; another kind of widget gives an empty list.
QStringList Items_Of(QWidget* list) {
    QStringList items;
    if (auto* c = qobject_cast<QComboBox*>(list))
        for (int k = 0; k < c->count(); ++k) items.append(c->itemText(k));
    if (auto* l = qobject_cast<QListWidget*>(list))
        for (int k = 0; k < l->count(); ++k) items.append(l->item(k)->text());
    return items;
}

// Replaces the texts of a combo box or list widget. With selectFirst the first entry becomes
// current; without it the current position is kept as far as the new list allows.
void Set_Items(QWidget* list, const QStringList& items, bool selectFirst) {
    if (auto* c = qobject_cast<QComboBox*>(list)) {
        // Taken before clear(), which resets the current index.
        const int keep = c->currentIndex();
        c->clear();
        c->addItems(items);
        // A kept index is cut to the last entry: 4 with three new items becomes 2. If nothing was
        // current, -1 stays -1.
        c->setCurrentIndex(selectFirst ? 0 : qMin(keep, c->count() - 1));
    } else if (auto* l = qobject_cast<QListWidget*>(list)) {
        // Existing items get a new text instead of being recreated, so the current row and
        // selection survive. Extra texts are appended, and surplus items are then deleted from the
        // end; takeItem hands over ownership, hence the delete.
        for (int k = 0; k < items.size(); ++k) {
            if (k < l->count())
                l->item(k)->setText(items.at(k));
            else
                l->addItem(items.at(k));
        }
        while (l->count() > items.size()) delete l->takeItem(l->count() - 1);
        if (selectFirst && l->count()) l->setCurrentRow(0);
    }
}

}  // namespace

// Gives the text of a key, loading the English file first when the table is empty. The result
// depends on the table's state: after a failed load it comes from the built-in texts, otherwise
// from the table.
QString Tlobby_form1::GetLangText(const QString& key) {
    // A file that cannot be read leaves the list empty, so a later lookup tries it again; not
    // at every lookup, which would search the folder for each text of a list burst.
    QElapsedTimer& failed = Lang_File_Failed;
    // The timer is valid only after a failed load. Until Lang_File_Retry_Ms has passed the disk is
    // not touched and the built-in text answers.
    if (Lang_Texts.Empty() && (failed.isValid() && failed.elapsed() < Lang_File_Retry_Ms))
        return Built_In_Lang_Text(key);
    if (Lang_Texts.Empty() && !Load_Lang_File(Lang_Texts, QStringLiteral("lang_en.txt"))) {
        // Starts the waiting time anew at each failed attempt.
        failed.start();
        return Built_In_Lang_Text(key);
    }
    // Reached only with texts in the table, so an earlier failure no longer counts.
    failed.invalidate();
    // A key missing from a loaded file gives an empty string, not the built-in text.
    return Lang_Texts.Text(key).value_or(QString());
}

void Tlobby_form1::Set_Form_Language(QWidget*) {}

void Tlobby_form1::Load_Language() {
    // A language without a file leaves both the table and the captions as they are.
    const QString file = Lang_File_Of(Context().Lang);
    if (file.isEmpty()) return;
    // Emptied first, so texts of the previous language cannot remain. If the load below fails, the
    // table stays empty and the captions go through GetLangText's English fallback.
    Lang_Texts.Clear();
    Load_Lang_File(Lang_Texts, file);
    setLangCaptions(Context().Lang);
}

// Puts the texts of the loaded table on the whole form. The argument is not used: the language is
// whatever GetLangText currently answers from. Safe order for a change is table first, then this
// call, as in Load_Language.
void Tlobby_form1::setLangCaptions(const QString&) {
    // Searches the whole object tree below the form by name. A name without an object is skipped,
    // so a renamed control silently keeps its old caption. The tail is added after the translated
    // text.
    auto caption = [this](const char* name, const char* key, const char* tail = "") {
        if (QObject* o = findChild<QObject*>(QLatin1String(name)))
            Apply_Caption(o, GetLangText(QLatin1String(key)) + QLatin1String(tail));
    };
    // Same search as caption, but for the tooltip; several controls may share one key, as the rank
    // controls do.
    auto hint = [this](const char* name, const char* key) {
        if (QObject* o = findChild<QObject*>(QLatin1String(name)))
            Apply_Hint(o, GetLangText(QLatin1String(key)));
    };
    // Added behind the titles that pass it as their tail, which widens them; Create_Service_Menus
    // gives its language menu the same three blanks.
    const char* const blanks = "   ";

    // Menu items.
    caption("myaccount1", "lobby_myaccount1", blanks);
    caption("SignUp1", "lobby_signup1");
    caption("login_menu", "lobby_login_menu");
    caption("myaccount_menu", "lobby_myaccount_menu");
    caption("mnuCompanyInfo", "sCompany_Info_menu");
    caption("banking1", "lobby_banking1", blanks);
    caption("Deposit_menu", "lobby_deposit_menu");
    caption("Bonus_Menu", "lobby_bonus_menu");
    caption("Options1", "lobby_options1", blanks);
    caption("GameOptions1", "lobby_gameoptions1");
    caption("mnuReferAFriendData", "sfrmReferAFriendData_Caption");
    caption("mnuVorlakEquipment", "lobby_playerequipment1");
    caption("Help2", "lobby_help2");
    caption("Contactus_menu", "lobby_contactus_menu");
    caption("Gamehelp_menu", "lobby_gamehelp_menu");
    caption("mnuHowItWorks", "lobby_HowItWorks");
    caption("mnuZentaktour", "lobby_mnuZentaktour");
    caption("mnuQuickHelp", "lobby_mnuQuickHelp");
    caption("Languages1", "lobby_language_menu", blanks);
    caption("English1", "lobby_language_menu_en");
    caption("Chinese1", "lobby_language_menu_ch");
    caption("Portugeze1", "lobby_language_menu_pg");
    caption("Spanish1", "lobby_language_menu_sp");
    caption("Mycount1", "sMycount1");
    caption("mnuMembership", "SmnuMembership");
    caption("sbMnuHandHist", "SMnuHandHist");
    caption("mnuLogout", "sLogout");

    // Labels and tabs.
    caption("lbQuickHelpTitle", "lobby_mnuQuickHelp");
    caption("lbTakeATourTab", "lobby_mnuZentaktour");
    caption("tbsRigGames", "SRingGame");
    caption("tabSitGo", "SSitGo");
    caption("tabTournament", "STournament");
    caption("tabPlayer", "SPlayer");
    caption("tabWating", "SWaiting");
    caption("tabRooms", "SRooms");
    caption("tabRules", "SRules");
    caption("tabTournInfo", "STournInfo");
    caption("tabTournaments", "STournaments");
    caption("spSkinStdLabelNotifications", "sLabelNotifications");
    caption("spSkinStdLabelFacebook", "sLabelFacebookLogin");
    caption("spSkinStatPnlConnection", "sConnectionStatus");
    caption("chkDontShowMeAgainQuickHelp", "sDontShowQuickHelp");

    // Texts other windows use.
    Word_user_enter = GetLangText(QStringLiteral("user_enter"));
    // Kept as members, so these two follow the language only when this method runs again.
    Word_user_table = GetLangText(QStringLiteral("user_table"));

    // Hints.
    hint("Login_Button", "lobby_login_btn");
    hint("Support_button", "lobby_support_btn");
    hint("Store_button", "lobby_store_btn");
    hint("ShareSocial_Button", "lobby_sharesocial_btn");
    hint("btOptions", "lobby_options1");
    hint("btUser", "lobby_user");
    hint("spSkinMenuHistories", "lobby_handhistories");
    hint("LabelMembership", "SGetMembershipHint");
    hint("ImageMemberShip", "sUpgradeMembershipHint");
    hint("ImageAvatar", "SAvatarInfo");
    hint("LbPlayer", "SProfileInfo");
    hint("ImgStars", "SRatingInfo");
    hint("GaugeStars", "SRatingInfo");
    hint("ImgRank", "SRankInfo");
    hint("LbRank", "SRankInfo");
    hint("GaugRank", "SRankInfo");
    hint("ImageBullH", "SNotificationsInfoHint");
    hint("ImageNotifications", "SNotificationsInfoHint");
    hint("LabelNotifications", "SNotificationsInfoHint");

    // Filter lists.
    if (auto* money = findChild<QWidget*>(QStringLiteral("sbMoney")))
        Set_Items(money,
                  {GetLangText(QStringLiteral("SCreditsChk")),
                   GetLangText(QStringLiteral("SFreeMoneyChk")), QStringLiteral("----------------"),
                   GetLangText(QStringLiteral("SPointsChk"))},
                  true);
    // Only the first three entries are translated. A list that already has five keeps its fourth
    // and fifth, and a shorter one is filled up to three.
    if (auto* limits = findChild<QWidget*>(QStringLiteral("sbLimits"))) {
        QStringList items = Items_Of(limits);
        const char* const keys[] = {"SFixLimit", "SNoLimit", "SPotLimit"};
        for (int k = 0; k < 3; ++k) {
            const QString t = GetLangText(QLatin1String(keys[k]));
            if (k < items.size())
                items[k] = t;
            else
                items.append(t);
        }
        // The user's current limit stays selected by position, unlike the money list above, which
        // goes back to its first entry.
        Set_Items(limits, items, false);
    }

    // Grid levels.
    caption("LevelPlayer", "SPlayer");
    caption("LevelWating", "SWaiting");
    caption("LevelRooms", "SRooms");
    caption("LevelTournaments", "STournaments");
    caption("LevelRules", "SRules");

    // Grid columns: a view's model names each column in its header's Qt::UserRole.
    static const char* const kColumns[][2] = {
        {"Names", "SNames"},
        {"Balance", "SBalance"},
        {"NoPlayer", "SNoPlayer"},
        {"WatingPlayer", "SWatingPlayer"},
        {"RoomNo", "SRoomNo"},
        {"tournamentName", "StournamentName"},
        {"MinPlayers", "SMinPlayers"},
        {"MaxPlayers", "SMaxPlayers"},
        {"MinByin", "SMinByin"},
        {"MaxByin", "SMaxByin"},
        {"Watching", "SWatching"},
        {"TournGame", "STournGame"},
        {"TournLocked", "STournLocked"},
        {"TournminPlayer", "STournminPlayer"},
        {"TournTimetoStart", "STournTimetoStart"},
        {"TournDataID", "STournDataID"},
        {"TournStart", "STournStart"},
    };
    // Covers the views anywhere below the form, whatever their model, so a model has to identify
    // its columns itself.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!model) continue;
        for (int c = 0; c < model->columnCount(); ++c) {
            // Columns without a name are passed over. The ring and tournament models answer
            // nothing for this role, so this loop leaves their headers alone.
            const QString name = model->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
            if (name.isEmpty()) continue;
            QString key;
            // The comparison is exact, case included; a name not in the table leaves the key
            // empty.
            for (const auto& col : kColumns)
                if (name == QLatin1String(col[0])) key = QLatin1String(col[1]);
            // The game and tournament view columns need no table entry, as their key is built from
            // the name: "ViewGamesX" looks up "sSViewGamesX".
            if (key.isEmpty() &&
                (name.startsWith(u"ViewGames") || name.startsWith(u"ViewTournaments")))
                key = QStringLiteral("sS") + name;
            if (!key.isEmpty()) model->setHeaderData(c, Qt::Horizontal, GetLangText(key));
        }
    }

    // Membership menu: one item per membership name, its tag the index; the menu stays hidden.
    if (auto* membership = findChild<QMenu*>(QStringLiteral("mnuMembership"))) {
        // actions() returns a list of its own, so removing from the menu does not disturb this
        // loop. The property marks the items created below; other entries of the menu stay.
        for (QAction* a : membership->actions())
            if (a->property("membershipItem").toBool()) {
                membership->removeAction(a);
                // The menu is the item's parent and would keep it until its own end, so repeated
                // language changes would pile up old items.
                delete a;
            }
        for (int k = 0; k < Membership_Names.size(); ++k) {
            auto* item = new QAction(Membership_Names.at(k), membership);
            item->setObjectName(Membership_Names.at(k));
            // The index into Membership_Names, which lets a handler tell the items apart without
            // reading their text.
            item->setData(k);
            item->setProperty("membershipItem", true);
            item->setVisible(true);
            membership->addAction(item);
        }
    }

    // The lobby's own grids and cards take their captions, then the ring view is selected
    // again.
    if (Window) {
        // Runs only when Window is set, as captions can be applied before that.
        Set_List_Captions();
        Show_RingGames();
    }
}

// Builds the language menu and the log action once; a second call returns at the first line. The
// object names matter, because setLangCaptions finds these entries by them and replaces the
// English texts given here.
void Tlobby_form1::Create_Service_Menus() {
    if (Languages1) return;
    Languages1 = new QMenu(this);
    Languages1->setObjectName(QStringLiteral("Languages1"));
    Languages1->setTitle(QStringLiteral("Language   "));
    // Hides the entry that would open the menu from a parent menu; the menu object itself still
    // exists.
    Languages1->menuAction()->setVisible(false);
    // Creates one language entry and connects its click. Languages1 has to exist by now, since it
    // is both parent and container of the entry.
    auto item = [this](const char* name, const QString& text, void (Tlobby_form1::*click)()) {
        auto* a = new QAction(text, Languages1);
        a->setObjectName(QLatin1String(name));
        Languages1->addAction(a);
        connect(a, &QAction::triggered, this, click);
        return a;
    };
    English1 = item("English1", QStringLiteral("English"), &Tlobby_form1::English1Click);
    Spanish1 = item("Spanish1", QStringLiteral("Spanish"), &Tlobby_form1::Spanish1Click);
    Portugeze1 = item("Portugeze1", QStringLiteral("Portuguese"), &Tlobby_form1::Portugeze1Click);
    Chinese1 = item("Chinese1", QStringLiteral("Chinese"), &Tlobby_form1::Chinese1Click);
    // Hidden and disabled, so it cannot be triggered from the menu, although its handler is
    // connected and its caption is still translated.
    Chinese1->setVisible(false);
    Chinese1->setEnabled(false);

    mnuLog = new QAction(QStringLiteral("Message Logs"), this);
    mnuLog->setObjectName(QStringLiteral("mnuLog"));
    mnuLog->setVisible(false);
    // The log window is looked at when the action is triggered, not now, so it may be created
    // later. With the form as context the connection ends with it.
    connect(mnuLog, &QAction::triggered, this, [] {
        if (frmLogs) frmLogs->show();
    });
}

void Tlobby_form1::English1Click() {
    // The code is the language file's name without its extension, as in "lang_en.txt".
    Choose_Language(QStringLiteral("lang_en"));
}
void Tlobby_form1::Spanish1Click() {
    Choose_Language(QStringLiteral("lang_es"));
}
void Tlobby_form1::Portugeze1Click() {
    Choose_Language(QStringLiteral("lang_pg"));
}
void Tlobby_form1::Chinese1Click() {
    Choose_Language(QStringLiteral("lang_ch"));
}

// Asks first, then stores the choice, starts the updater and requests the end of this program. Any
// answer but Yes leaves everything unchanged.
void Tlobby_form1::Choose_Language(const QString& code) {
    if (platform::ShowMessageDialog(platform::DialogKind::Warning, Context().ClientConfig.Designation,
                                    GetLangText(QStringLiteral("SDoYouReallyWantCustLang")),
                                    {platform::kYes, platform::kNo}, this) != platform::kYes)
        return;
    const QString path = platform::ResolvePath(QStringLiteral("files\\cust_lang.txt"));
    // QSaveFile does not create folders; mkpath does nothing when the folder is already there.
    QDir().mkpath(QFileInfo(path).path());
    // Writes to a temporary file that replaces the real one only at commit(), so a failed write
    // leaves the previous choice in place.
    QSaveFile f(path);
    // The steps run in order and stop at the first failure, so commit() is reached only after a
    // complete write. Choosing Spanish writes the one line "lang=lang_es".
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray("lang=") + code.toUtf8() + "\n") < 0 ||
        !f.commit()) {
        // Without the choice file the restart would not change the language.
        platform::ShowMessageDialog(platform::DialogKind::Error, Context().ClientConfig.Designation,
                                    f.errorString(), {}, this);
        // The lobby keeps running in its present language.
        return;
    }
    // Started detached so that the updater outlives this process, and started before the end is
    // requested. The program folder is also its working directory.
    QProcess::startDetached(platform::ProgramFolder() + QLatin1String(platform::kUpdaterProgram),
                            {}, platform::ProgramFolder());
    platform::RequestTerminate(0);
}
