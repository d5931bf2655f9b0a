/*
 * Checks the ten game options in their stored form and in the dialog that edits them. The record
 * tests encode and decode byte arrays directly. The dialog tests start from the default record in
 * lobby_form1's context, click the boxes, and then compare that record with files/settings.Dat: OK
 * has to change both, while closing or a failed save has to change neither. The record must be in
 * place before the dialog is built and shown, since the boxes are filled from it.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "client/dialogs/game_options_form.h"
#include "client/services/config.h"
#include "client/services/game_options_record.h"
#include "test_folder.h"

namespace {

// A slot takes three bytes: the length, then two characters with their bits inverted. The letter o
// is 0x6F and is stored as 0x90, n is 0x6E and becomes 0x91, f is 0x66 and becomes 0x99.
const QByteArray kOn("\x02\x90\x91", 3);
const QByteArray kOf("\x02\x90\x99", 3);
// The explicit length is needed because a QByteArray built from a plain C string would stop at the
// first zero byte and be empty.
const QByteArray kEmpty("\0\0\0", 3);

TEST(GameOptionsRecord, Bytes) {
    TGameOptions all;
    all.fill("on");
    // The second slot is written empty even when its option says on. The whole record is 3 + 3 + 8
    // * 3 = 30 bytes.
    EXPECT_EQ(Encode_Game_Options(all), kOn + kEmpty + kOn.repeated(8));

    const QByteArray defaults = Encode_Game_Options(Default_Game_Options());
    EXPECT_EQ(defaults, kOn + kEmpty + kOn + kOf + kOn + kOn + kOn + kOf + kOf + kOf);
    TGameOptions back = Default_Game_Options();
    // The encoder drops the second option, so decoding cannot bring it back and the expected
    // record has to be blanked there.
    back[1] = "";
    EXPECT_EQ(Decode_Game_Options(defaults), back);
}

TEST(GameOptionsRecord, ShortLongAndDamagedFiles) {
    const QByteArray record = Encode_Game_Options(Default_Game_Options());
    // One byte less than the full 30 rejects the whole record; the slots that are complete are not
    // used either.
    EXPECT_EQ(Decode_Game_Options(record.left(29)), Default_Game_Options());
    EXPECT_EQ(Decode_Game_Options(QByteArray()), Default_Game_Options());
    TGameOptions flipped = Default_Game_Options();
    flipped[0] = "of";
    flipped[1] = "";
    // Bytes after the thirtieth are ignored.
    EXPECT_EQ(Decode_Game_Options(Encode_Game_Options(flipped) + "junk"), flipped);

    // Slot n, counted from 0, starts at byte 3 * n, so bytes 3 to 5 are the second slot. The
    // encoder leaves that slot empty, yet the decoder reads whatever it holds.
    QByteArray damaged = record;
    damaged[0] = char(1);    // length 1: one character
    damaged[3] = char(200);  // length past the slot: still two characters
    damaged[4] = char(~'x');
    damaged[5] = char(~'y');
    const TGameOptions d = Decode_Game_Options(damaged);
    EXPECT_EQ(d[0], "o");
    EXPECT_EQ(d[1], "xy");
}

// A click on the box's indicator, whatever the length of its caption.
void Click(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

class OptionsDialogTest : public ProgramFolderTest {
protected:
    // The context belongs to lobby_form1 and not to the fixture, so the default record is set
    // before the dialog is created.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        lobby_form1->Context().GameOptions = Default_Game_Options();
        dialog_ = new Tgame_options;
    }
    // Takes things down in the reverse order of SetUp, the dialog before what the base class set
    // up.
    void TearDown() override {
        delete dialog_;
        ProgramFolderTest::TearDown();
    }
    template <class T>
    T* Find(const char* name) {
        T* w = dialog_->findChild<T*>(QString::fromLatin1(name));
        // An ASSERT macro cannot be used in a function that returns a value, so this records the
        // failure with the control's name and goes on.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    Tgame_options* dialog_ = nullptr;
};

TEST_F(OptionsDialogTest, ShowsTheRecordAndSavesIt) {
    dialog_->show();
    EXPECT_TRUE(Find<QCheckBox>("CheckSound")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("CheckDealer")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckChat")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckDealerSummary")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckDealerSummary")->isEnabled());
    EXPECT_EQ(dialog_->height(), Tgame_options::kNormalHeight);
    EXPECT_FALSE(Find<QLabel>("Label1")->isVisible());
    EXPECT_TRUE(dialog_->windowTitle().startsWith(lobby_form1->Context().ClientConfig.Designation + " - "));

    for (const char* name : {"CheckChat", "CheckFourColor", "CheckShowFold"})
        Click(Find<QCheckBox>(name));
    Click(Find<QCheckBox>("CheckSound"));
    QTest::mouseClick(Find<QPushButton>("bOk"), Qt::LeftButton);
    EXPECT_FALSE(dialog_->isVisible());

    // The three clicks turn slots 4, 9 and 10 on, and CheckSound turns slot 1 off. The second slot
    // is of in memory but empty in the file, which is why the reload below changes it.
    const TGameOptions want = {"of", "of", "on", "on", "on", "on", "on", "of", "on", "on"};
    EXPECT_EQ(lobby_form1->Context().GameOptions, want);
    QByteArray bytes = Read("files/settings.Dat");
    EXPECT_EQ(bytes, kOf + kEmpty + kOn + kOn + kOn + kOn + kOn + kOf + kOn + kOn);
    Load_Game_Options(lobby_form1->Context());
    EXPECT_EQ(lobby_form1->Context().GameOptions[1], "");  // slot 2 is empty after OK
    EXPECT_EQ(lobby_form1->Context().GameOptions[9], "on");
}

// A checked CheckDealer means that the dealer text is hidden. The summary box is then cleared and
// disabled; unchecking CheckDealer enables it and checks it as well.
TEST_F(OptionsDialogTest, DealerTextBoxDrivesTheSummaryBox) {
    dialog_->show();
    auto* dealer = Find<QCheckBox>("CheckDealer");
    auto* summary = Find<QCheckBox>("CheckDealerSummary");
    Click(dealer);  // show the dealer text again
    EXPECT_TRUE(summary->isChecked());
    EXPECT_TRUE(summary->isEnabled());
    Click(dealer);  // hide it
    EXPECT_FALSE(summary->isChecked());
    EXPECT_FALSE(summary->isEnabled());
}

TEST_F(OptionsDialogTest, ClosingWithoutOkDiscardsAndFirstRunLayout) {
    // The flag has to be set before show, which picks the taller layout by it. Closing clears the
    // flag and restores the normal height, so the second show below has no reminder.
    lobby_form1->FirstRunOptions = true;
    dialog_->show();
    EXPECT_EQ(dialog_->height(), Tgame_options::kFirstRunHeight);
    EXPECT_TRUE(Find<QLabel>("Label1")->isVisible());
    EXPECT_TRUE(Find<QLabel>("Label2")->isVisible());
    // The groups moved down with the bottom edge, below the reminder.
    EXPECT_GT(Find<QWidget>("GroupBox1")->y(), Find<QLabel>("Label1")->geometry().bottom());

    Click(Find<QCheckBox>("CheckSound"));
    dialog_->close();
    EXPECT_FALSE(lobby_form1->FirstRunOptions);
    EXPECT_EQ(dialog_->height(), Tgame_options::kNormalHeight);
    EXPECT_EQ(lobby_form1->Context().GameOptions, Default_Game_Options());
    EXPECT_FALSE(QFile::exists(Path("files/settings.Dat")));

    dialog_->show();  // the boxes follow the record again
    EXPECT_TRUE(Find<QCheckBox>("CheckSound")->isChecked());
    EXPECT_FALSE(Find<QLabel>("Label1")->isVisible());
}

TEST_F(OptionsDialogTest, FailedSaveChangesNothingAndStaysOpen) {
    dialog_->show();
    if (!Lock_Folder(Path("files"))) GTEST_SKIP() << "no way to make the folder unwritable here";
    Click(Find<QCheckBox>("CheckSound"));
    // The failed save shows one message while the click is being handled, so its answer is
    // scripted first.
    platform::ScriptAnswers({platform::kOk});
    QTest::mouseClick(Find<QPushButton>("bOk"), Qt::LeftButton);
    Unlock_Folder(Path("files"));
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(lobby_form1->Context().GameOptions, Default_Game_Options());
    EXPECT_EQ(platform::TakeShownDialogs().size(), 1);
    EXPECT_FALSE(QFile::exists(Path("files/settings.Dat")));
}

TEST_F(OptionsDialogTest, CaptionsFromTheLanguageTexts) {
    // Each control's caption is the text of its key (the lookup gives the key's text).
    EXPECT_EQ(Find<QCheckBox>("CheckMuck")->text(),
              lobby_form1->GetLangText("options_cbox_muck_losing"));
    EXPECT_EQ(Find<QLabel>("Label2")->text(), lobby_form1->GetLangText("sFirstTimeOptions1"));
    EXPECT_TRUE(dialog_->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(OptionsDialogTest, SettingsFileFoundWithoutRegardToCase) {
    Write("files/SETTINGS.DAT",
          Encode_Game_Options({"of", "", "of", "of", "of", "of", "of", "of", "of", "of"}));
    Load_Game_Options(lobby_form1->Context());
    EXPECT_EQ(lobby_form1->Context().GameOptions[0], "of");
    dialog_->show();
    // Saving must reuse the file found under the other spelling. Where file names are
    // case-sensitive, writing settings.Dat beside it would leave two entries in the list.
    QTest::mouseClick(Find<QPushButton>("bOk"), Qt::LeftButton);
    EXPECT_EQ(QDir(Path("files")).entryList(QDir::Files), QStringList({"SETTINGS.DAT"}));
}

}  // namespace
