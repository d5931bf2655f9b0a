/*
 * Runs a modeless-or-modal options dialog whose check boxes mirror numbered slots of the game
 * options record, each holding a word that counts as ticked when it is "on". The constructor
 * builds the controls at design positions, then FormCreate applies the configured look and
 * language and Fit_Texts widens the result. Each showing reloads the boxes through FormShow; OK
 * writes them to a copy of the record, saves that, and only then replaces the record in the
 * context. The groups and the OK button hang from the bottom edge, so changing the height alone
 * opens or closes the space for the first-run header.
 */
#include "client/dialogs/game_options_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "client/dialogs/dialog_look.h"
#include "client/dialogs/dialogs_lobby.h"
#include "client/services/config.h"
#include "client/services/game_options_record.h"
#include "platform/dialog_skin.h"
#include "platform/message_dialogs.h"

// Starts null, and the constructor here does not set it, so whoever creates the dialog has to
// store it.
Tgame_options* game_options = nullptr;

namespace {

// Without a lobby there is no language table and the result is a null string, so callers that must
// keep their built-in captions check for the lobby first.
QString Text_Of(const char* key) {
    return Dialogs_Lobby() ? Dialogs_Lobby()->GetLangText(QString::fromLatin1(key)) : QString();
}

// The group becomes the parent and so owns the box. The 400 pixel width is a starting value that
// Fit_Texts raises for longer captions.
QCheckBox* Add_Box(QGroupBox* group, const char* name, const char* caption, int top) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), group);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(12, top, 400, 22);
    return box;
}

QGroupBox* Add_Group(QWidget* form, const char* name, const char* caption, int top, int height) {
    auto* group = new QGroupBox(QString::fromLatin1(caption), form);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(10, top, Tgame_options::kDesignWidth - 20, height);
    return group;
}

}  // namespace

Tgame_options::Tgame_options(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("game_options"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, 8, 41, 41);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Plain text format shows any markup in a translated text literally instead of rendering it.
    Label2->setGeometry(60, 10, 370, 18);
    Label2->setTextFormat(Qt::PlainText);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(60, 30, 370, 18);
    Label1->setTextFormat(Qt::PlainText);
    for (QLabel* l : {Label1, Label2}) l->setStyleSheet(QStringLiteral("color: white;"));

    // Each group starts 6 pixels below the end of the one before: 64 + 50 = 114, so the next is at
    // 120. Boxes inside a group are 24 pixels apart, so a further box needs a taller group and a
    // shift of everything below.
    GroupBox1 = Add_Group(this, "GroupBox1", "Sound ", 64, 50);
    CheckSound = Add_Box(GroupBox1, "CheckSound", "Play Sounds", 20);
    GroupBox2 = Add_Group(this, "GroupBox2", "Chat ", 120, 96);
    CheckDealer = Add_Box(GroupBox2, "CheckDealer", "Hide Dealer Text", 20);
    CheckChat = Add_Box(GroupBox2, "CheckChat", "Hide players chat", 44);
    CheckDealerSummary = Add_Box(GroupBox2, "CheckDealerSummary", "Summarize Dealer Text", 68);
    GroupBox3 = Add_Group(this, "GroupBox3", "Cards ", 222, 120);
    CheckLosing =
        Add_Box(GroupBox3, "CheckLosing", "Don't show me other player's losing hands", 20);
    CheckMuck =
        Add_Box(GroupBox3, "CheckMuck",
                "Muck Losing/Uncalled Hands (don't show my losing hands to other players)", 44);
    CheckShowFold = Add_Box(GroupBox3, "CheckShowFold", "View my cards after Fold", 68);
    CheckFourColor = Add_Box(GroupBox3, "CheckFourColor", "Four color cards", 92);
    GroupBox4 = Add_Group(this, "GroupBox4", "Game", 348, 50);
    CheckFocus = Add_Box(GroupBox4, "CheckFocus",
                         "Automatically change focus to tables that need my attention", 20);
    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setGeometry((kDesignWidth - 80) / 2, 406, 80, 28);
    bOk->setStyleSheet(Dialog_Button_Style());

    // Stores each widget's distance from its top to the design bottom edge. The list has to be
    // filled before the first Set_Height, which places widgets from it. The header picture and
    // labels are left out and stay at the top.
    for (QWidget* w : {static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(GroupBox2),
                       static_cast<QWidget*>(GroupBox3), static_cast<QWidget*>(GroupBox4),
                       static_cast<QWidget*>(bOk)})
        anchored_.append({w, kDesignHeight - w->y()});
    Set_Height(kDesignHeight);

    connect(CheckDealer, &QCheckBox::clicked, this, &Tgame_options::CheckDealerClick);
    connect(bOk, &QPushButton::clicked, this, &Tgame_options::bOkClick);
    FormCreate();
}

void Tgame_options::FormCreate() {
    // Changing a window flag hides a widget that is already shown, so this is done during
    // construction.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // The client look: every control but the labels takes the client font.
    QFont font = this->font();
    // Stays false when neither a family nor a usable size is configured; the controls then keep
    // their inherited font.
    bool fontSet = false;
    if (!Context().ClientConfig.Font_Name.isEmpty()) {
        font.setFamily(Context().ClientConfig.Font_Name);
        fontSet = true;
    }
    // toInt gives 0 for text that is no number, so both the flag and a positive value are required
    // before the size is used.
    bool sizeOk = false;
    const int size = Context().ClientConfig.Font_Size.toInt(&sizeOk);
    if (sizeOk && size > 0) {
        font.setPointSize(size);
        fontSet = true;
    }
    bool colorOk = false;
    const int fontColor = Hex_To_Color(Context().ClientConfig.Font_Color, &colorOk);
    bool backOk = false;
    const int back = Hex_To_Color(Context().ClientConfig.Back_Color, &backOk);
    // Without a font colour of its own the text stands out from the background it is given.
    const QColor textColor = colorOk  ? To_QColor(fontColor)
                             : backOk ? platform::Text_Color_On(To_QColor(back))
                                      : QColor();
    // Labels are skipped because the header labels carry their own bold font and white style.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w)) continue;
        if (fontSet) w->setFont(font);
        // The OK button keeps its own face: a light text would vanish on it.
        if (textColor.isValid() && (colorOk || !qobject_cast<QPushButton*>(w))) {
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, textColor);
            p.setColor(QPalette::ButtonText, textColor);
            w->setPalette(p);
        }
    }
    if (backOk) {
        QPalette p = palette();
        p.setColor(QPalette::Window, To_QColor(back));
        setPalette(p);
        setAutoFillBackground(true);
    }

    if (Dialogs_Lobby()) {
        GroupBox1->setTitle(Text_Of("options_gbox_sound"));
        CheckSound->setText(Text_Of("options_cbox_playsounds"));
        GroupBox2->setTitle(Text_Of("options_gbox_chat"));
        CheckDealer->setText(Text_Of("options_cbox_hide_dealer_text"));
        CheckChat->setText(Text_Of("options_cbox_hide_players_chat"));
        CheckDealerSummary->setText(Text_Of("options_cbox_summ_dealer_text"));
        GroupBox3->setTitle(Text_Of("options_gbox_cards"));
        CheckLosing->setText(Text_Of("options_cbox_dont_show_losing"));
        CheckMuck->setText(Text_Of("options_cbox_muck_losing"));
        CheckFourColor->setText(Text_Of("options_cbox_four_color"));
        GroupBox4->setTitle(Text_Of("options_gbox_game"));
        CheckFocus->setText(Text_Of("options_cbox_change_focus"));
        CheckShowFold->setText(Text_Of("options_cbox_show_fold"));
        // The two header texts are set after this call, so they stand whatever it does to the
        // labels.
        Dialogs_Lobby()->Set_Form_Language(this);
        Label2->setText(Text_Of("sFirstTimeOptions1"));
        Label1->setText(Text_Of("sFirstTimeOptions2"));
    }
    // Must come after the fonts and captions are final, because the size hints it measures depend
    // on both.
    Fit_Texts();
}

// Gives all boxes the width of the widest caption, at least 400, and sizes the window around it.
// With a widest box of 500 the formula asks for 12 + 500 + 12 + 20 = 544; if that exceeds the
// design width, the groups become 524 wide.
void Tgame_options::Fit_Texts() {
    const QList<QCheckBox*> boxes = findChildren<QCheckBox*>();
    int boxWidth = 400;
    for (QCheckBox* b : boxes) boxWidth = std::max(boxWidth, b->sizeHint().width());
    for (QCheckBox* b : boxes) b->resize(boxWidth, b->height());
    width_ = std::max(int(kDesignWidth), 12 + boxWidth + 12 + 20);
    for (QGroupBox* g : {GroupBox1, GroupBox2, GroupBox3, GroupBox4}) g->resize(width_ - 20, g->height());
    const int okHeight = std::max(28, bOk->sizeHint().height());
    const int okWidth = std::max(80, bOk->sizeHint().width());
    // A taller button grows upwards with its bottom edge fixed, so its stored gap grows by the
    // same amount. From 28 to 34 pixels the gap gains 6 and the top moves up 6; without this the
    // next Set_Height would push it back down.
    for (Anchored& a : anchored_)
        if (a.widget == bOk) a.bottomGap += okHeight - bOk->height();
    bOk->setGeometry((width_ - okWidth) / 2, bOk->y() + bOk->height() - okHeight, okWidth, okHeight);
    Set_Height(height());
}

void Tgame_options::FormShow() {
    setWindowTitle(Context().ClientConfig.Designation + QStringLiteral(" - ") +
                   Text_Of("lobby_gameoptions1"));
    // In slot order; like a skinned box, setting CheckDealer runs its click action.
    CheckSound->setChecked(Context().GameOptions[0] == u"on");
    // setChecked does not emit clicked, hence the direct call after it. That call overwrites the
    // summary box, so slot 7 has to be loaded later or its saved value would be lost.
    CheckDealer->setChecked(Context().GameOptions[2] == u"on");
    CheckDealerClick();
    CheckChat->setChecked(Context().GameOptions[3] == u"on");
    CheckLosing->setChecked(Context().GameOptions[4] == u"on");
    CheckMuck->setChecked(Context().GameOptions[5] == u"on");
    CheckFocus->setChecked(Context().GameOptions[6] == u"on");
    CheckDealerSummary->setChecked(Context().GameOptions[7] == u"on");
    CheckFourColor->setChecked(Context().GameOptions[8] == u"on");
    CheckShowFold->setChecked(Context().GameOptions[9] == u"on");

    const bool firstRun = Dialogs_Lobby() && Dialogs_Lobby()->First_Run_Options();
    Label1->setVisible(firstRun);
    Label2->setVisible(firstRun);
    Set_Height(firstRun ? kFirstRunHeight : kNormalHeight);
}

// The summary box becomes the opposite of the hide box and can be changed only while dealer text
// is shown: hiding the text unticks and disables it.
void Tgame_options::CheckDealerClick() {
    CheckDealerSummary->setChecked(!CheckDealer->isChecked());
    CheckDealerSummary->setEnabled(CheckDealerSummary->isChecked());
}

void Tgame_options::bOkClick() {
    auto state = [](const QCheckBox* b) {
        return QString::fromLatin1(b->isChecked() ? "on" : "of");
    };
    // Slot 1 has no box here and passes through the copy unchanged.
    TGameOptions options = Context().GameOptions;  // slot 2 keeps its value in memory
    options[0] = state(CheckSound);
    options[2] = state(CheckDealer);
    options[3] = state(CheckChat);
    options[4] = state(CheckLosing);
    options[5] = state(CheckMuck);
    options[6] = state(CheckFocus);
    options[7] = state(CheckDealerSummary);
    options[8] = state(CheckFourColor);
    options[9] = state(CheckShowFold);
    QString error;
    if (!Save_Game_Options(options, &error)) {
        // Neither the record nor the file has changed; the dialog stays open.
        platform::ShowMessageDialog(platform::DialogKind::Error, Context().ClientConfig.Designation, error,
                                    {platform::kOk}, this);
        return;
    }
    // Replaced only after a successful save, so memory never runs ahead of what was stored.
    Context().GameOptions = options;
    if (Dialogs_Lobby()) Dialogs_Lobby()->End_First_Run_Options();
    Set_Height(kNormalHeight);
    Label1->hide();
    Label2->hide();
    close();
}

// Also runs after a successful OK, because close() on the visible dialog leads to done();
// End_First_Run_Options is then called a second time.
void Tgame_options::FormClose() {
    if (Dialogs_Lobby()) Dialogs_Lobby()->End_First_Run_Options();
    Set_Height(kNormalHeight);
}

void Tgame_options::showEvent(QShowEvent* e) {
    FormShow();
    QDialog::showEvent(e);
}

// QDialog routes OK's close(), the Escape key and the title bar button through here, which makes
// it the one place for closing work.
void Tgame_options::done(int result) {
    FormClose();
    QDialog::done(result);
}

void Tgame_options::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    for (const Anchored& a : anchored_) a.widget->move(a.widget->x(), height() - a.bottomGap);
}

// Places the anchored widgets directly as well, since Qt holds back the resize event of a hidden
// window until it is shown. A group designed at 64 sits at 14 when the window is 50 pixels shorter
// than the design height.
void Tgame_options::Set_Height(int h) {
    setFixedSize(width_, h);
    for (const Anchored& a : anchored_) a.widget->move(a.widget->x(), h - a.bottomGap);
}
