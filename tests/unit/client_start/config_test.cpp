/*
 * Checks how the settings file becomes the fields of a TClient_Context, and what the loader writes
 * back to that file. Tests that call Load_Settings directly read the fixture's own ctx, while
 * those that go through Init_Client read the context held by lobby_form1 and the window's state.
 * The input has to be in files/Config.Dat before either call, and a dialog's answer has to be
 * scripted before the call that shows it. The day rounding, the colour conversion and the custom
 * language file are also tested alone, since the loaded values depend on them.
 */
#include "client/services/config.h"

#include <QDateTime>
#include <QPalette>

#include "common/config_file.h"
#include "platform/application.h"
#include "test_folder.h"

namespace {

// The hour is past noon on purpose: the day number rounds up to 45367, one more than kDay, so a
// loader that merely cut off the time would be noticed.
const QDateTime kOnePm(QDate(2024, 3, 15), QTime(13, 0));
// Days are counted from 30 December 1899, which the RoundedDay test expects to be number 0.
constexpr int kDay = 45366;  // 15 March 2024

// A file that cannot be opened gives an empty array. Load checks its input for that, and a missing
// expected file shows up as a mismatch with the bytes read back.
QByteArray Golden(const char* name) {
    QFile f(QStringLiteral(GOLDEN_DIR "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SettingsTest : public ProgramFolderTest {
protected:
    // Loads golden in as the settings file and returns what the file then holds.
    QByteArray Load(const char* in, QStringList* notes = nullptr) {
        const QByteArray bytes = Golden(in);
        EXPECT_FALSE(bytes.isEmpty()) << in;
        Write("files/Config.Dat", bytes);
        const QStringList n = Load_Settings(ctx, Path("files/Config.Dat"), kOnePm);
        if (notes) *notes = n;
        return Read("files/Config.Dat");
    }
    // One context serves every load within a test, so a second load also shows that values left by
    // the first are replaced.
    TClient_Context ctx;
};

TEST_F(SettingsTest, GoldenFilesRewrittenByteForByteExceptLastRun) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain_in.dat", "plain_out.dat"},
        {"bom_in.dat", "bom_out.dat"},
        {"ansi_in.dat", "ansi_out.dat"},
        {"protected_in.dat", "protected_out.dat"},
    };
    for (const auto& [in, out] : cases) {
        // The list is filled by Load in the first check and read in the second, so their order
        // matters.
        QStringList notes;
        EXPECT_EQ(Load(in, &notes), Golden(out)) << in;
        EXPECT_TRUE(notes.isEmpty()) << in << notes.join(u'\n').toStdString();
    }
}

TEST_F(SettingsTest, EveryKeyOfAFullFile) {
    Load("plain_in.dat");
    EXPECT_FALSE(ctx.Config_Protected);
    EXPECT_EQ(ctx.Lang, "lang_en");
    EXPECT_EQ(ctx.ClientConfig.Name, "XYZ");
    EXPECT_EQ(ctx.ClientConfig.Designation, "Example Room");
    EXPECT_EQ(ctx.ClientConfig.Back_Color, "1A2B3C");
    EXPECT_EQ(ctx.ClientConfig.Domain_name, "https://www.example.org");
    EXPECT_EQ(ctx.Signup_Domain, "https://www.example.org");
    EXPECT_EQ(ctx.ClientConfig.Font_Name, "");  // the font keys have no effect
    // This is the number found in the file, not the 45367 that the same load works out for kOnePm.
    EXPECT_EQ(ctx.Previous_Run, 45000);
    EXPECT_EQ(ctx.GameAddress, "127.0.0.1");
    EXPECT_EQ(ctx.GamePort, "9100");
    EXPECT_EQ(ctx.supportDomain, "https://help.example.org");
    EXPECT_EQ(ctx.Max_Tables, 4);
    EXPECT_EQ(ctx.Max_Tournaments, 50);  // "bad"
    EXPECT_EQ(ctx.Currency_create, "PTS");
    EXPECT_TRUE(ctx.Free_Version);
    EXPECT_EQ(ctx.SkinFile, "pics.dat");
    EXPECT_EQ(ctx.Protocol_Version, "6");
    EXPECT_EQ(ctx.sMembershipNames, QStringList({"Bronze", "Silver", "Gold"}));
    EXPECT_EQ(ctx.QuickHelp_Delay, "5");
    EXPECT_EQ(ctx.MainUrlToLikeShare, "https://share.example.org/like");
    EXPECT_EQ(ctx.MainGpUrlToLikeShare, "https://share.example.org/gp");
    EXPECT_EQ(ctx.Color_row_a_0, 0x0000FF);
    EXPECT_EQ(ctx.Color_row_a_1, 0xFFFFFF);  // not hexadecimal: the default
    EXPECT_EQ(ctx.Color_msg_error, 0x00FF00);
    EXPECT_EQ(ctx.Color1, 8471841);
    EXPECT_EQ(ctx.ClientUrls.PageForgotPassword, "https://www.example.org/forgot");
    EXPECT_EQ(ctx.ClientUrls.PageSignup, "https://www.example.org/signup");
    EXPECT_EQ(ctx.ClientUrls.ClientAccount, "https://www.example.org/account");
    EXPECT_EQ(ctx.ClientUrls.PageRanksLink, "");
    EXPECT_EQ(ctx.ClientUrls.ClientCheckUsername,
              "%s/client/check_username.php?username=%s&sitecode=%s");
}

TEST_F(SettingsTest, DefaultsOfAnEmptySectionAndTheProtectedForm) {
    Write("files/Config.Dat", "[Client]\r\n");
    Load_Settings(ctx, Path("files/Config.Dat"), kOnePm);
    EXPECT_EQ(ctx.ClientConfig.Name, "VZD");
    EXPECT_EQ(ctx.ClientConfig.Designation, "Morvelant");
    EXPECT_EQ(ctx.ClientConfig.Back_Color, "00FF00");
    EXPECT_EQ(ctx.ClientConfig.Domain_name, kDefaultDomainName);
    EXPECT_EQ(ctx.Signup_Domain, kDefaultSignupDomain);
    EXPECT_EQ(ctx.GameAddress, kDefaultGameAddress);
    EXPECT_EQ(ctx.GamePort, "9000");
    EXPECT_EQ(ctx.supportDomain, kDefaultSupportDomain);
    EXPECT_EQ(ctx.Max_Tables, 2);
    EXPECT_EQ(ctx.Max_Tournaments, 50);
    EXPECT_EQ(ctx.Currency_create, "XJQ");
    EXPECT_FALSE(ctx.Free_Version);
    EXPECT_EQ(ctx.SkinFile, "picfiles.dat");
    EXPECT_EQ(ctx.Protocol_Version, "5");
    EXPECT_TRUE(ctx.sMembershipNames.isEmpty());
    EXPECT_EQ(ctx.Color_row_a_0, 0xFFFFFF);
    EXPECT_EQ(ctx.Color1, 8471841);
    EXPECT_EQ(ctx.ClientUrls.PageCashierLinkUserName, "%s/members/login.aspx?link=%s&username=%s");
    EXPECT_EQ(ctx.Previous_Run, kDay);  // yesterday at 13:00 rounds up to today's number
    // The written file gains the Last_run line and nothing else.
    EXPECT_EQ(Read("files/Config.Dat"), "[Client]\r\nLast_run=45367\r\n");

    // The same ctx goes from the defaults to this file's values, for example Max_Tables from 2 to
    // 3. The last check reads the file after the load has rewritten it, so the protected form has
    // to survive the rewrite.
    Load("protected_in.dat");
    EXPECT_TRUE(ctx.Config_Protected);
    EXPECT_EQ(ctx.ClientConfig.Name, "PRT");
    EXPECT_EQ(ctx.GameAddress, "10.1.2.3");
    EXPECT_EQ(ctx.Max_Tables, 3);
    EXPECT_TRUE(Is_Protected_Config(Path("files/Config.Dat")));
}

TEST_F(SettingsTest, BooleanTexts) {
    // The text counts as a number: 1 and 2 are true, 0 is false, and whatever is no number, the
    // word true and the empty text included, is false.
    const std::pair<const char*, bool> cases[] = {{"1", true},  {"true", false}, {"x", false},
                                                  {"0", false}, {"2", true},     {"", false}};
    for (const auto& [text, want] : cases) {
        Write("files/Config.Dat", QByteArray("[Constants]\nFREE_VERSION=") + text + "\n");
        Load_Settings(ctx, Path("files/Config.Dat"), kOnePm);
        EXPECT_EQ(ctx.Free_Version, want) << text;
        // The rewrite must keep the original text, so a value such as x is not replaced by its
        // interpreted form.
        EXPECT_TRUE(Read("files/Config.Dat").contains(QByteArray("FREE_VERSION=") + text + "\n"));
    }
}

TEST_F(SettingsTest, FilesThatAreNeverRewritten) {
    for (const char* name : {"damaged.dat", "nosection.dat"}) {
        QStringList notes;
        EXPECT_EQ(Load(name, &notes), Golden(name)) << name;
        ASSERT_EQ(notes.size(), 1) << name;
        EXPECT_FALSE(ctx.Config_Protected);
        // Read as plain text that holds no settings: every key takes its default.
        EXPECT_EQ(ctx.ClientConfig.Name, "VZD") << name;
    }
    EXPECT_TRUE(Load_Settings(ctx, Path("files/Config.Dat"), kOnePm).first().contains("no section"));
}

TEST_F(SettingsTest, FailedLastRunWriteIsLoggedAndTheStartGoesOn) {
    // The file is written before the folder is locked, so that reading succeeds and only the
    // Last_run write can fail.
    Write("files/Config.Dat", "[Client]\nName=ABC\n");
    if (!Lock_Folder(Path("files"))) GTEST_SKIP() << "no way to make the folder unwritable here";
    lobby_form1->Init_Client();
    Unlock_Folder(Path("files"));
    EXPECT_EQ(lobby_form1->Context().ClientConfig.Name, "ABC");
    EXPECT_TRUE(Log().contains("Last_run not written")) << Log().toStdString();
    EXPECT_EQ(Read("files/Config.Dat"), "[Client]\nName=ABC\n");
    EXPECT_FALSE(platform::TerminateRequested());
}

// Noon is exactly half a day and goes to the even number: 45366.5 becomes 45366, while 45367.5 on
// the next day becomes 45368, which is kDay + 2.
TEST(RoundedDay, HalfDaysToTheEvenNumber) {
    EXPECT_EQ(Rounded_Day(QDateTime(QDate(2024, 3, 15), QTime(11, 0))), kDay);
    EXPECT_EQ(Rounded_Day(QDateTime(QDate(2024, 3, 15), QTime(13, 0))), kDay + 1);
    EXPECT_EQ(Rounded_Day(QDateTime(QDate(2024, 3, 15), QTime(12, 0))), kDay);  // even
    EXPECT_EQ(Rounded_Day(QDateTime(QDate(2024, 3, 16), QTime(12, 0))), kDay + 2);
    EXPECT_EQ(Rounded_Day(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0);
}

// The six digits are red, green, blue, and red lands in the lowest byte: 214581 becomes 0x814521,
// which is 8471841. Digits after the sixth are ignored, so 0000ff7 reads as 0000ff. Fewer than
// six, or a character that is no hexadecimal digit, a blank included, gives 0 with ok false.
TEST(HexToColor, Values) {
    struct C {
        const char* text;
        int want;
        bool ok;
    };
    const C cases[] = {{"214581", 8471841, true},   {"FFFFFF", 0xFFFFFF, true},
                       {"ff0000", 0x0000FF, true},  {"00Ff00", 0x00FF00, true},
                       {"0000ff7", 0xFF0000, true}, {"12345", 0, false},
                       {"zz0000", 0, false},        {"", 0, false},
                       {"12 456", 0, false}};
    for (const C& c : cases) {
        // Starting from the opposite of the expected result proves that the function sets ok in
        // both outcomes.
        bool ok = !c.ok;
        EXPECT_EQ(Hex_To_Color(c.text, &ok), c.want) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

// Only the first line counts, and its value is what follows the equals sign, whatever stands
// before it. Blanks around a name are kept, but a value of blanks alone, like an empty one or a
// missing file, falls back to the language passed in.
TEST_F(SettingsTest, CustomLanguageFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"lang=lang_ch\r\n", "lang_ch"},
        {"lang=\r\n", "lang_en"},
        {"lang=   \n", "lang_en"},
        {"lang= lang_pg \n", " lang_pg "},
        {"nothing\nlang=lang_es\n", "lang_en"},
        {"x=lang_es", "lang_es"},
    };
    for (const auto& [text, want] : cases) {
        Write("files/cust_lang.txt", text);
        EXPECT_EQ(Custom_Language(root_, "lang_en"), QString(want)) << text;
    }
    QFile::remove(Path("files/cust_lang.txt"));
    EXPECT_EQ(Custom_Language(root_, "lang_en"), "lang_en");
}

TEST_F(SettingsTest, InitClientAppliesTheSettings) {
    Write("files/Config.Dat",
          "[Client]\nBack_Color=102030\n[Constants]\nsMembershipNames=Gold Silver\n"
          "MainUrlToLikeShare=https://s.example.org/a\nMainGpUrlToLikeShare=https://s.example.org/"
          "b\n");
    Write("files/cust_lang.txt", "lang=lang_pg\n");
    // An old entry is put in first to show that the names from the file replace the list and are
    // not appended to it.
    lobby_form1->Membership_Names = QStringList{"old"};
    lobby_form1->Init_Client();
    EXPECT_FALSE(platform::TerminateRequested());
    EXPECT_EQ(lobby_form1->Context().Lang, "lang_pg");
    EXPECT_EQ(lobby_form1->Membership_Names, QStringList({"Gold", "Silver"}));
    EXPECT_EQ(lobby_form1->ShareUrlFb, "https://s.example.org/a");
    // Two of the share links come from the one key MainUrlToLikeShare; only ShareUrlGp has a key
    // of its own.
    EXPECT_EQ(lobby_form1->ShareUrlTw, "https://s.example.org/a");
    EXPECT_EQ(lobby_form1->ShareUrlGp, "https://s.example.org/b");
    EXPECT_EQ(lobby_form1->windowTitle(), "Zentak");
    // Here the digits keep their order as red, green and blue, unlike the numbers that
    // Hex_To_Color returns.
    EXPECT_EQ(lobby_form1->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
}

TEST_F(SettingsTest, MissingFileEndsTheStart) {
    // No settings file is written in this test. The answer must be waiting before Init_Client
    // runs, because the message is shown during that call.
    platform::ScriptAnswers({platform::kOk});
    lobby_form1->Init_Client();
    EXPECT_TRUE(platform::TerminateRequested());
    const QStringList shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("We are unable to locate the configuration settings."));
}

}  // namespace
