/*
 * Collects up to five friends, posts them to the operator's web host as one JSON request and shows
 * a result for each. Text typed in the entry boxes is copied into a row by Add_Row, judged by
 * Check_Row, sent by lbSendFriendsDataClick through PostReferData, and answered in Apply_Reply,
 * which then removes the rows that were sent. The five Row_ lists run in parallel and must grow
 * and shrink together. A result label's text is also its row's state, and one timer serves both
 * the result panel and the closing of the form.
 */
#include "client/dialogs/refer_a_friend_data_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "client/dialogs/dialog_look.h"
#include "client/dialogs/dialogs_lobby.h"
#include "client/dialogs/shape_button.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "platform/http_download.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/window_place.h"

TfrmReferAFriendData* frmReferAFriendData = nullptr;

// Refused in names and addresses alike. The at sign is left out because an address needs it;
// Name_Key_Refused adds it for names.
const QString Refer_Forbidden = QStringLiteral("/\\,:;\"[]()#\u00AC&$%?\u00BF*+<>=^{}~!|\u00A1`");

namespace {

const QColor Refer_Grey(80, 80, 80);
const QColor clMoneyGreen(192, 220, 192);
const QColor kEnabled(55, 146, 55);
const QColor kDisabled(10, 70, 10);
const QColor kPointer(44, 117, 44);
// Code that looks for bad rows searches for the "XX-" in this text, so a new wording has to keep
// it.
const QString kBadRow = QStringLiteral("XX- Incorrect format data -XX");
// Remove_Sent_Rows finds the rows to take away by this text, so it must not appear in a failure
// message.
const QString kSentText = QStringLiteral("Email sent successfuly");
constexpr int kRowHeight = 120;
constexpr int kBaseHeight = 280;
// The reply is read up to 65536 bytes. A JSON object cut off there no longer parses, and the
// posted rows are then shown as failed.
constexpr qint64 kMaxReply = 64 * 1024;

// The result may be empty. The address built from it then has no host, and PostReferData refuses
// it.
QString Refer_Web_Host(const TClient_Context& ctx) {
    return ctx.WebSettings.Operator_Web_Host.trimmed();
}

bool Name_Key_Refused(QChar c) {
    return Refer_Forbidden.contains(c) || c == u'@';
}
// Tests single typed keys. Text that arrives by pasting goes through Refer_Filter instead, whose
// own test has no limit at 126.
bool Email_Key_Refused(QChar c) {
    return Refer_Forbidden.contains(c) || c == u'\'' || c == u' ' || c.unicode() > 126;
}

QLabel* Add_Label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* Add_Edit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    edit->setFrame(false);
    edit->setMaxLength(100);
    return edit;
}

// The result panel draws its frame in the colour of the result.
class Result_Panel : public QWidget {
public:
    explicit Result_Panel(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("spSkinPnlReferResult"));
        setAttribute(Qt::WA_StyledBackground, true);
    }
    QColor frame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(245, 245, 245));
        p.setPen(QPen(frame, 3));
        // The 3 px pen is centred on the line, so the rectangle is drawn 1.5 px in to keep the
        // whole stroke inside the widget.
        p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
};

}  // namespace

bool Is_Valid_Email(const QString& s) {
    const qsizetype L = s.size();
    const qsizetype A = s.indexOf(u'@') + 1;  // positions from 1, 0 for none
    const qsizetype D = s.indexOf(u'.') + 1;
    if (L < 1 || A <= 1 || D <= 1) return false;
    const QString T = s.mid(A - 1);
    // D is the first dot of the whole text and may stand before the at sign, so a dot after the
    // sign is looked for separately. In "a.b@site" D is 2, but T is "@site", P is 0 and the
    // address is refused.
    const qsizetype P = T.indexOf(u'.') + 1;
    return P > 1 && qAbs(D - A) >= 2 && D < L && A < L && !s.endsWith(u'.') &&
           !s.contains(QStringLiteral("@@")) && !s.contains(QStringLiteral("..")) &&
           !s.contains(QStringLiteral(".@")) && !s.contains(QStringLiteral("@.")) &&
           s.count(u'@') == 1;
}

QString Refer_Filter(const QString& text, bool email) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool refused = email ? (Refer_Forbidden.contains(c) || c == u'\'' || c == u' ')
                                   : Name_Key_Refused(c);
        if (!refused) out += c;
    }
    return out;
}

QByteArray Refer_Data(const QList<std::pair<QString, QString>>& friends) {
    QJsonObject data;
    for (qsizetype k = 0; k < friends.size(); ++k)
        data.insert(QStringLiteral("Sent") + QString::number(k + 1),
                    QJsonObject{{QStringLiteral("Name"), friends[k].first},
                                {QStringLiteral("Address"), friends[k].second}});
    return QJsonDocument(data).toJson(QJsonDocument::Compact);
}

// Returns nothing when the reply is not a JSON object. Otherwise the list has exactly as many
// results as entries, because a missing or malformed entry becomes a failure; Apply_Reply depends
// on that when it indexes the list.
std::optional<QList<TRefer_Result>> Refer_Results(const QByteArray& reply, int entries) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject all = doc.object();
    QList<TRefer_Result> results;
    for (int k = 1; k <= entries; ++k) {
        const QJsonValue entry = all.value(QStringLiteral("Sent") + QString::number(k));
        TRefer_Result r;
        if (!entry.isObject()) {
            r.Text = QStringLiteral("Failed: the site gave no answer for this friend");
        } else {
            const QJsonObject o = entry.toObject();
            r.Sent = o.value(QStringLiteral("Result")).toVariant().toString() == u"ok";
            // Going through toVariant keeps a value that is not a string: an Info of 42 becomes
            // "42", where the JSON value's own toString would give an empty text.
            const QString info = o.value(QStringLiteral("Info")).toVariant().toString().trimmed();
            r.Text = r.Sent ? kSentText
                            : QStringLiteral("Failed: ") +
                                  (info.isEmpty() ? QStringLiteral("the site gave no reason") : info);
        }
        results << r;
    }
    return results;
}

TfrmReferAFriendData::TfrmReferAFriendData(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmReferAFriendData"));
    setWindowTitle(QStringLiteral("Refer a friend"));
    // Set once: changing a shown window's flags would hide it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    net_ = &platform::Network();

    lbReferTitle1 = Add_Label(this, "lbReferTitle1");
    QFont title = lbReferTitle1->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 2);
    lbReferTitle1->setFont(title);
    lbReferTitle1->setGeometry(9, 6, 431, 22);
    shReferAward = new TShape_Button("shReferAward", QColor(100, 200, 100), this);
    shReferAward->setGeometry(9, 32, 431, 22);
    shReferAward->unsetCursor();
    lbReferAward = Add_Label(shReferAward, "lbReferAward");
    lbReferAward->setGeometry(0, 0, 431, 22);
    lbReferAward->setAlignment(Qt::AlignCenter);
    lbReferAward->setStyleSheet(QStringLiteral("color: #102010;"));

    // The rows' panel with the hidden templates of a row's controls.
    scrPnlData = new QScrollArea(this);
    scrPnlData->setObjectName(QStringLiteral("scrPnlData"));
    scrPnlData->setFrameShape(QFrame::NoFrame);
    scrPnlData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrPnlData->setWidgetResizable(false);
    scrPnlData->hide();
    spSkinPnlData = new QWidget;
    spSkinPnlData->setObjectName(QStringLiteral("spSkinPnlData"));
    // The scroll area takes ownership of the panel here, which is why the panel was made without a
    // parent.
    scrPnlData->setWidget(spSkinPnlData);
    spSkinPnlData->hide();
    lbNameData = Add_Label(spSkinPnlData, "lbNameData");
    lbNameData->setGeometry(8, 4, 415, 18);
    edtNameData = Add_Edit(spSkinPnlData, "edtNameData");
    edtNameData->setGeometry(8, 22, 415, 24);
    lbEmailData = Add_Label(spSkinPnlData, "lbEmailData");
    lbEmailData->setGeometry(8, 50, 415, 18);
    edtEmailData = Add_Edit(spSkinPnlData, "edtEmailData");
    edtEmailData->setGeometry(8, 68, 415, 24);
    lbCorrectData = Add_Label(spSkinPnlData, "lbCorrectData");
    lbCorrectData->setGeometry(8, 96, 415, 20);
    // Hidden one by one, because showing spSkinPnlData would otherwise show them too. Add_Row
    // takes the geometry, texts and fonts of its copies from them.
    for (QWidget* w : std::initializer_list<QWidget*>{lbNameData, edtNameData, lbEmailData,
                                                      edtEmailData, lbCorrectData})
        w->hide();

    spSkinPnlFriendsData = new QWidget(this);
    spSkinPnlFriendsData->setObjectName(QStringLiteral("spSkinPnlFriendsData"));
    spSkinPnlFriendsData->resize(431, 92);
    lbRefer_Name = Add_Label(spSkinPnlFriendsData, "lbRefer_Name");
    lbRefer_Name->setGeometry(8, 4, 415, 18);
    edtRefer_Name = Add_Edit(spSkinPnlFriendsData, "edtRefer_Name");
    edtRefer_Name->setGeometry(8, 22, 415, 24);
    lbRefer_Email = Add_Label(spSkinPnlFriendsData, "lbRefer_Email");
    lbRefer_Email->setGeometry(8, 48, 415, 18);
    edtRefer_Email = Add_Edit(spSkinPnlFriendsData, "edtRefer_Email");
    edtRefer_Email->setGeometry(8, 66, 415, 24);

    shAddToList = new TShape_Button("shAddToList", kEnabled, this);
    shAddToList->Disabled_Color = kDisabled;
    shAddToList->resize(150, 32);
    // A sibling of its shape, not a child: as a child it would be disabled together with the shape
    // and get no mouse events.
    lbAddToList = Add_Label(this, "lbAddToList");
    shSendFriendsData = new TShape_Button("shSendFriendsData", kEnabled, this);
    shSendFriendsData->Disabled_Color = kDisabled;
    shSendFriendsData->resize(150, 32);
    lbSendFriendsData = Add_Label(this, "lbSendFriendsData");
    for (QLabel* l : {lbAddToList, lbSendFriendsData}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
    }

    auto* result = new Result_Panel(this);
    spSkinPnlReferResult = result;
    spSkinPnlReferResult->hide();
    imgReferResult = Add_Label(spSkinPnlReferResult, "imgReferResult");
    imgReferResult->setGeometry(14, 22, 48, 48);
    imgReferResult->setAlignment(Qt::AlignCenter);
    lbReferResult = Add_Label(spSkinPnlReferResult, "lbReferResult");
    lbReferResult->setGeometry(74, 10, 326, 72);
    lbReferResult->setWordWrap(true);
    lbReferResult->setStyleSheet(QStringLiteral("color: #202020;"));
    imgCloseReferResult = Add_Label(spSkinPnlReferResult, "imgCloseReferResult", QStringLiteral("x"));
    imgCloseReferResult->setGeometry(408, 5, 18, 18);
    imgCloseReferResult->setAlignment(Qt::AlignCenter);
    imgCloseReferResult->setStyleSheet(QStringLiteral("color: #404040; font-weight: bold;"));
    imgCloseReferResult->setCursor(Qt::PointingHandCursor);

    TimerReferResult = new QTimer(this);
    TimerReferResult->setObjectName(QStringLiteral("TimerReferResult"));
    connect(TimerReferResult, &QTimer::timeout, this, &TfrmReferAFriendData::TimerReferResultTimer);

    // The filter drops single refused keys before they reach the box. The textChanged handlers
    // below also catch text that comes in another way, such as by pasting.
    for (QLineEdit* e : {edtRefer_Name, edtRefer_Email}) e->installEventFilter(this);
    connect(edtRefer_Name, &QLineEdit::textChanged, this,
            &TfrmReferAFriendData::edtRefer_NameChange);
    connect(edtRefer_Email, &QLineEdit::textChanged, this,
            &TfrmReferAFriendData::edtRefer_EmailChange);
    for (QWidget* w : std::initializer_list<QWidget*>{shAddToList, lbAddToList, shSendFriendsData,
                                                      lbSendFriendsData, imgCloseReferResult})
        w->installEventFilter(this);
    Apply_Dialog_Look(this, Context());
    FormCreate();
}

TfrmReferAFriendData::~TfrmReferAFriendData() = default;

void TfrmReferAFriendData::FormCreate() {
    const std::pair<QWidget*, const char*> captions[] = {
        {lbReferTitle1, "sLbReferTitle1"},   {lbReferAward, "sLbReferAward"},
        {lbNameData, "sLbNameData"},         {lbEmailData, "sLbEmailData"},
        {lbRefer_Name, "sLbRefer_Name"},     {lbRefer_Email, "sLbRefer_Email"},
        {lbAddToList, "sLbAddToList"},       {lbSendFriendsData, "sLbSendFriendsData"},
    };
    // The cast is unchecked, so a widget added to this table has to be a QLabel.
    for (const auto& [w, key] : captions) static_cast<QLabel*>(w)->setText(Dialog_Text(key));
    const QString caption = Dialog_Text("sfrmReferAFriendData_Caption");
    if (!caption.isEmpty()) setWindowTitle(caption);
    lbCorrectData->clear();
    Set_ButtonState(shAddToList, lbAddToList, false);
    Set_ButtonState(shSendFriendsData, lbSendFriendsData, false);
    // Empty boxes start in the good colours; they are first judged when their text changes.
    for (QLineEdit* e : {edtRefer_Name, edtRefer_Email}) Colour_Edit(e, true);
    Place_Controls();
}

// Has to run after each change in the number of rows, because the positions and the fixed height
// of the form are worked out from Rows() here.
void TfrmReferAFriendData::Place_Controls() {
    // The rows under the title, the entry panel under the rows (the result panel over it), the
    // buttons at the bottom.
    // The rows under the title: as many as the screen has room for in view, the others reached
    // by scrolling, so no row ever leaves the form.
    const int rows = Rows();
    const int shown = std::min(rows, Rows_In_View());
    scrPnlData->setGeometry(9, 62, 431, kRowHeight * shown);
    scrPnlData->setVerticalScrollBarPolicy(rows > shown ? Qt::ScrollBarAlwaysOn
                                                        : Qt::ScrollBarAlwaysOff);
    scrPnlData->setVisible(rows > 0);
    // When the scroll bar is on, the rows are narrowed by its width so that it does not cover
    // their right ends.
    const int inner =
        rows > shown ? 431 - scrPnlData->verticalScrollBar()->sizeHint().width() : 431;
    spSkinPnlData->resize(inner, kRowHeight * rows);
    for (const auto* list : {&Row_NameEdits, &Row_EmailEdits})
        for (QLineEdit* e : *list) e->resize(inner - 2 * e->x(), e->height());
    for (const auto* list : {&Row_NameLabels, &Row_EmailLabels, &Row_ResultLabels})
        for (QLabel* l : *list) l->resize(inner - 2 * l->x(), l->height());
    // With two rows shown the entry panel starts at 76 + 240 = 316, the buttons at 316 + 92 + 26 =
    // 434, and the form becomes 280 + 240 = 520 high.
    const int entryTop = 76 + kRowHeight * shown;
    spSkinPnlFriendsData->move(9, entryTop);
    spSkinPnlReferResult->setGeometry(9, entryTop, 431, 92);
    const int buttons = entryTop + 92 + 26;
    shAddToList->move(60, buttons);
    shSendFriendsData->move(239, buttons);
    for (auto [shape, label] : {std::pair{shAddToList, lbAddToList},
                                std::pair{shSendFriendsData, lbSendFriendsData}}) {
        label->setGeometry(shape->geometry());
        // The caption has to lie above its shape to be seen and to receive the clicks.
        label->raise();
    }
    setFixedSize(449, kBaseHeight + kRowHeight * shown);
    // Grown by a row, the form stays inside the screen.
    if (const QScreen* screen = this->screen(); screen && isVisible()) {
        const QRect area = screen->availableGeometry();
        const int over = frameGeometry().bottom() - area.bottom();
        // Moves up by the overhang, but not past the top of the screen: 50 px too low at y = 30,
        // with the area's top at 0, gives 0 and not -20.
        if (over > 0) move(x(), std::max(area.top(), y() - over));
    }
}

// Gives how many rows fit beside the fixed part of the form, between 1 and 5. An available height
// of 768 leaves 768 - 40 - 280 = 448, which is 3 rows; 1040 leaves 720, which is 6 and is limited
// to 5. Without a screen the full 5 are assumed.
int TfrmReferAFriendData::Rows_In_View() const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return 5;
    // The frame's title bar and borders, as a window manager draws them.
    constexpr int kFrame = 40;
    return std::clamp((screen->availableGeometry().height() - kFrame - kBaseHeight) / kRowHeight,
                      1, 5);
}

void TfrmReferAFriendData::Show_Form() {
    // Centred on the lobby's screen.
    QWidget* lobby = Dialogs_Lobby() ? Dialogs_Lobby()->Lobby_Widget() : nullptr;
    platform::Centre_Window(this, platform::Screen_Area(lobby), lobby);
    platform::Bring_To_Front(this);
}

// The caption is only recoloured, not disabled, so it goes on receiving clicks and the click
// methods must check for themselves whether there is anything to do.
void TfrmReferAFriendData::Set_ButtonState(TShape_Button* shape, QLabel* label, bool enabled) {
    Set_Shape_Color(shape, enabled ? kEnabled : kDisabled);
    shape->setEnabled(enabled);
    label->setStyleSheet(enabled ? QStringLiteral("color: white;") : QStringLiteral("color: #808080;"));
}

void TfrmReferAFriendData::Colour_Edit(QLineEdit* edit, bool good) {
    // Good entries: black on grey; bad ones: red on money green.
    edit->setStyleSheet(good ? QStringLiteral("QLineEdit { color: black; background: %1; }")
                                   .arg(Refer_Grey.name())
                             : QStringLiteral("QLineEdit { color: red; background: %1; }")
                                   .arg(clMoneyGreen.name()));
    // Keeps the verdict where Is_Red reads it back, so the style sheet never has to be examined.
    // An edit that was never coloured has no such property and counts as good.
    edit->setProperty("bad", !good);
}

bool TfrmReferAFriendData::Is_Red(const QLineEdit* edit) const {
    return edit->property("bad").toBool();
}

// Removes refused characters after the fact. setText leads back here through the change handler,
// but the second pass finds nothing to remove and the recursion ends. setText also puts the cursor
// at the end, so its place is restored, limited to the shorter text.
void TfrmReferAFriendData::Filter_Edit(QLineEdit* edit, bool email) {
    const QString clean = Refer_Filter(edit->text(), email);
    if (clean != edit->text()) {
        const int at = edit->cursorPosition();
        edit->setText(clean);  // its change handler runs again on the clean text
        edit->setCursorPosition(qMin(at, int(clean.size())));
    }
}

void TfrmReferAFriendData::edtRefer_NameChange() {
    Filter_Edit(edtRefer_Name, false);
    const bool good = !edtRefer_Name->text().isEmpty();
    Colour_Edit(edtRefer_Name, good);
    // With five rows in place a new name is not accepted: Row_Limit empties the box and shows the
    // warning.
    if (Rows() < 5)
        Set_ButtonState(shAddToList, lbAddToList, good && !Is_Red(edtRefer_Email));
    else
        Row_Limit(edtRefer_Name);
}

void TfrmReferAFriendData::edtRefer_EmailChange() {
    Filter_Edit(edtRefer_Email, true);
    const bool valid = Is_Valid_Email(edtRefer_Email->text());
    Colour_Edit(edtRefer_Email, valid);
    Set_ButtonState(shAddToList, lbAddToList, valid && !edtRefer_Name->text().isEmpty());
    // Has to come last, because the line above may just have enabled the add button and Row_Limit
    // switches it off again.
    if (Rows() >= 5) Row_Limit(edtRefer_Email);
}

// Closes the entry panel once five rows exist. It is reached not only by typing: when Add_Row has
// added the fifth row and empties the entry boxes, their change handlers lead here, so the notice
// follows directly on the fifth friend.
void TfrmReferAFriendData::Row_Limit(QLineEdit* changed) {
    spSkinPnlFriendsData->hide();
    if (!changed->text().isEmpty()) {
        // Without the blocker clear() would emit textChanged, and the change handler would call
        // this method a second time.
        const QSignalBlocker quiet(changed);
        changed->clear();
    }
    Show_Result(Qt::red, "warning.png",
                QStringLiteral("You can to refer no more than 5 friends an once. Please, end this "
                               "five and repeat again."));
    TimerReferResult->start(5000);
    Set_ButtonState(shAddToList, lbAddToList, false);
}

// Fills and shows the result panel but starts no countdown; a caller that wants the panel to go
// away by itself starts TimerReferResult. A picture that cannot be loaded leaves its place empty
// beside the text.
void TfrmReferAFriendData::Show_Result(const QColor& frame, const char* picture,
                                       const QString& text) {
    // The constructor stores a Result_Panel in this pointer, and the cast depends on that.
    static_cast<Result_Panel*>(spSkinPnlReferResult)->frame = frame;
    QPixmap image(platform::ResolvePath(QStringLiteral("images\\") + QLatin1StringView(picture)));
    imgReferResult->setPixmap(image.isNull() ? QPixmap()
                                             : image.scaled(imgReferResult->size(),
                                                            Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
    lbReferResult->setText(text);
    spSkinPnlReferResult->show();
    spSkinPnlReferResult->raise();
    // show() does nothing for a panel already on screen, so a new frame colour needs its own
    // repaint.
    spSkinPnlReferResult->update();
}

// Works in two steps when the entry panel is hidden, as it is after a failed sending: the first
// click brings the panel back with the add button off, and a later click adds the row. With five
// rows it adds nothing.
void TfrmReferAFriendData::lbAddToListClick() {
    if (Rows() >= 5) {
        spSkinPnlFriendsData->hide();
        Set_ButtonState(shAddToList, lbAddToList, false);
        return;
    }
    if (spSkinPnlFriendsData->isHidden()) {
        spSkinPnlFriendsData->show();
        spSkinPnlReferResult->hide();
        Set_ButtonState(shAddToList, lbAddToList, false);
        return;
    }
    Add_Row();
}

void TfrmReferAFriendData::Add_Row() {
    // The index of the new row, taken before the lists grow. It also sets the row's place: the
    // name edit, at y = 22 in the template, stands at 22 + 240 = 262 for i = 2.
    const int i = Rows();
    auto copyLabel = [&](QLabel* t) {
        auto* l = new QLabel(t->text(), spSkinPnlData);
        // The result label will show text sent by the site, which must not be taken for rich text.
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(t->geometry().translated(0, kRowHeight * i));
        l->setAlignment(t->alignment());
        l->setFont(t->font());
        l->setProperty("Tag", i);
        l->show();
        return l;
    };
    auto copyEdit = [&](QLineEdit* t, bool email) {
        auto* e = new QLineEdit(spSkinPnlData);
        e->setFrame(false);
        e->setMaxLength(t->maxLength());
        e->setGeometry(t->geometry().translated(0, kRowHeight * i));
        e->setFont(edtRefer_Name->font());
        // The index stays right for the life of the edit, because rows are only taken from the end
        // of the lists and never from the middle.
        e->setProperty("Tag", i);
        e->installEventFilter(this);
        // Tells eventFilter to apply the address rules to keys typed in this edit.
        e->setProperty("email", email);
        e->show();
        return e;
    };
    Row_NameLabels << copyLabel(lbNameData);
    Row_EmailLabels << copyLabel(lbEmailData);
    QLabel* result = copyLabel(lbCorrectData);
    result->setAutoFillBackground(false);
    Row_ResultLabels << result;
    QLineEdit* name = copyEdit(edtNameData, false);
    QLineEdit* email = copyEdit(edtEmailData, true);
    Row_NameEdits << name;
    Row_EmailEdits << email;
    connect(name, &QLineEdit::textChanged, this, [this, name] {
        edtNameDataChange(name->property("Tag").toInt());
    });
    connect(email, &QLineEdit::textChanged, this, [this, email] {
        edtEmailDataChange(email->property("Tag").toInt());
    });
    // The panel needs its new height before the scrolling below, or the new row would lie outside
    // the scroll range.
    Place_Controls();
    spSkinPnlData->show();
    // The new row in view, whole.
    scrPnlData->ensureVisible(0, kRowHeight * i + kRowHeight / 2, 0, kRowHeight / 2);
    name->setText(edtRefer_Name->text().trimmed());
    email->setText(edtRefer_Email->text().trimmed());
    // Called directly as well, since setText emits nothing when the text stays empty, and such a
    // row must still be judged and marked.
    edtNameDataChange(i);
    edtEmailDataChange(i);
    edtRefer_Name->clear();
    edtRefer_Email->clear();
    bool sendable = false;
    // One row without the bad-data mark is enough to allow sending; bad rows are passed over when
    // the request is built.
    for (QLabel* l : Row_ResultLabels) sendable = sendable || !l->text().contains(u"XX-");
    if (sendable) Set_ButtonState(shSendFriendsData, lbSendFriendsData, true);
}

void TfrmReferAFriendData::edtNameDataChange(int row) {
    if (row < 0 || row >= Rows()) return;
    Filter_Edit(Row_NameEdits[row], false);
    Colour_Edit(Row_NameEdits[row], !Row_NameEdits[row]->text().isEmpty());
    Check_Row(row);
}

void TfrmReferAFriendData::edtEmailDataChange(int row) {
    if (row < 0 || row >= Rows()) return;
    Filter_Edit(Row_EmailEdits[row], true);
    Colour_Edit(Row_EmailEdits[row], Is_Valid_Email(Row_EmailEdits[row]->text()));
    Check_Row(row);
}

// Sets the row's state from the colours of its two edits, so both must be coloured before the
// call. Correcting a row also clears an earlier failure message. A bad row does not switch the
// send button off, because other rows may still be good; the click checks them again.
void TfrmReferAFriendData::Check_Row(int row) {
    QLabel* result = Row_ResultLabels[row];
    if (Is_Red(Row_NameEdits[row]) || Is_Red(Row_EmailEdits[row])) {
        result->setText(kBadRow);
        result->setStyleSheet(QStringLiteral("color: white; background: red;"));
    } else {
        result->clear();
        result->setStyleSheet(QString());
        Set_ButtonState(shSendFriendsData, lbSendFriendsData, true);
    }
}

// Sends the rows that are not marked bad. The Sending flag ignores further clicks until the answer
// has been handled, which matters because the caption reacts even when its button is disabled.
void TfrmReferAFriendData::lbSendFriendsDataClick() {
    if (Sending) return;
    bool sendable = false;
    for (QLabel* l : Row_ResultLabels) sendable = sendable || !l->text().contains(u"XX-");
    if (!sendable) {
        // No friend fit to send: said at once, the rows left marked for correction.
        Show_Result(Qt::red, "warning.png", Dialog_Text("sReferNothingToSend"));
        TimerReferResult->start(5000);
        Set_ButtonState(shSendFriendsData, lbSendFriendsData, false);
        return;
    }
    Show_Result(Qt::blue, "info.png", QStringLiteral("Checking data and sending emails."));
    Set_Shape_Color(shSendFriendsData, kPointer);
    Error_Count = 0;
    Sent_Count = 0;
    Sent_Addresses.clear();
    QList<std::pair<QString, QString>> friends;
    // Remembers which row each posted friend came from. If rows 0 and 2 are good, the list is {0,
    // 2}, and the answer under "Sent2" belongs to row 2.
    QList<int> sentRows;
    for (int r = 0; r < Rows(); ++r) {
        if (Row_ResultLabels[r]->text().contains(u"XX-")) {
            // Rows held back for bad data count as errors too, so the closing message reports
            // success only when no row was left out.
            ++Error_Count;
            continue;
        }
        friends.append({Row_NameEdits[r]->text().trimmed(), Row_EmailEdits[r]->text().trimmed()});
        Sent_Addresses << Row_EmailEdits[r]->text().trimmed();
        sentRows << r;
    }
    // Set before the call, because PostReferData may call back at once when it refuses the
    // request, and Apply_Reply then clears the flag.
    Sending = true;
    setCursor(Qt::WaitCursor);
    const QString url = QStringLiteral("https://") + Refer_Web_Host(Context()) +
                        QStringLiteral("/actionsc/action-req.php");
    PostReferData(url, Dialogs_Lobby() ? Dialogs_Lobby()->Player_Id() : QString(),
                  QStringLiteral("refer_a_friend"), Refer_Data(friends), Context().ReferSecureCode,
                  [self = QPointer<TfrmReferAFriendData>(this), sentRows](bool ok,
                                                                          const QByteArray& reply) {
                      if (self) self->Apply_Reply(ok, reply, sentRows);
                  });
}

// Posts the four fields as a web form and reports through done: true with the reply's bytes, or
// false with the reason as text. The checks at the top call done before this method returns; a
// posted request calls it later from the event loop.
void TfrmReferAFriendData::PostReferData(const QString& url, const QString& userId,
                                         const QString& action, const QByteArray& data,
                                         const QString& secureCode,
                                         std::function<void(bool, const QByteArray&)> done) {
    const QUrl target(url);
    if (secureCode.trimmed().isEmpty()) {
        done(false, QByteArrayLiteral("this client has no secure code for the refer-a-friend "
                                      "request"));
        return;
    }
    // Anything but https is refused before the secure code and the friends' addresses are put into
    // a request.
    if (!target.isValid() || target.scheme() != u"https" || target.host().isEmpty()) {
        done(false, QByteArrayLiteral("the refer-a-friend address is not an https address"));
        return;
    }
    auto field = [](const char* key, const QByteArray& value) {
        // Encoding keeps characters of the value from being read as form syntax: "a&b" is sent as
        // "a%26b" and does not start a new field.
        return QByteArray(key) + '=' + QUrl::toPercentEncoding(QString::fromUtf8(value));
    };
    const QByteArray form = field("user_id", userId.toUtf8()) + '&' +
                            field("action", action.toUtf8()) + '&' +
                            field("secure_code", secureCode.toUtf8()) + '&' + field("data", data);
    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    // A transfer stalled for 30 seconds is aborted, and the error arrives through the same
    // finished handler.
    request.setTransferTimeout(30000);
    QNetworkReply* reply = net_->post(request, form);
    reply->setParent(this);  // closing the form ends its request
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        // The reply is deleted only when control is back in the event loop, so it can still be
        // read below.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status / 100 != 2) {
            // A status such as 404 is reported as "HTTP status 404". When no status came, as with
            // a failed connection, the network's own error text is used.
            const QString why = status != 0 && status / 100 != 2
                                    ? QStringLiteral("HTTP status ") + QString::number(status)
                                    : reply->errorString();
            done(false, why.toUtf8());
            return;
        }
        done(true, reply->read(kMaxReply));
    });
}

// Writes the outcome into the posted rows, shows the total and takes away the sent rows. When ok
// is false, reply holds the reason and not an answer from the site, and that reason goes to each
// posted row.
void TfrmReferAFriendData::Apply_Reply(bool ok, const QByteArray& reply, const QList<int>& sentRows) {
    Sending = false;
    unsetCursor();
    std::optional<QList<TRefer_Result>> results;
    QString failure;
    if (ok) {
        results = Refer_Results(reply, int(sentRows.size()));
        if (!results) failure = QStringLiteral("the site's answer could not be read");
    } else {
        failure = QStringLiteral("Error encountered during POST: ") + QString::fromUtf8(reply);
    }
    for (qsizetype j = 0; j < sentRows.size(); ++j) {
        const int r = sentRows[j];
        // The form may have been closed while the request ran, and closing removes the rows.
        if (r >= Rows()) continue;
        const TRefer_Result res =
            results ? (*results)[j] : TRefer_Result{false, QStringLiteral("Failed: ") + failure};
        if (res.Sent)
            ++Sent_Count;
        else
            ++Error_Count;
        QLabel* label = Row_ResultLabels[r];
        label->setText(res.Text);
        label->setStyleSheet(res.Sent ? QStringLiteral("color: #39d353;")
                                      : QStringLiteral("color: white; background: red;"));
    }
    if (Error_Count < 1) {
        Show_Result(QColor(0, 128, 0), "success.png",
                    QString::number(Sent_Count) + QStringLiteral(" emails were sent."));
    } else {
        Show_Result(Qt::red, "error.png",
                    Error_Count == 1
                        ? Dialog_Text("sReferOneErrorSending")
                        : QString::number(Error_Count) + QStringLiteral(" errors sending emails."));
        // The entry panel makes way for the result, which lies in the same place. The add button
        // stays on so that a click can bring the panel back.
        spSkinPnlFriendsData->hide();
        Set_ButtonState(shAddToList, lbAddToList, true);
    }
    TimerReferResult->start(6000);
    // Comes after the loop, because the removal recognises sent rows by the texts written there.
    if (Sent_Count > 0) Remove_Sent_Rows();
    raise();
    if (!failure.isEmpty()) {
        Log_Note(QStringLiteral("refer-a-friend request failed: ") + failure);
        // The box comes after the form shows the failure; the form stays while it is up.
        QTimer::singleShot(0, this, [self = QPointer<TfrmReferAFriendData>(this), failure] {
            if (!self) return;
            // The box takes the activation from the form, and without this flag FormDeactivate
            // would start the countdown that closes it. self is tested again afterwards because
            // the form can be deleted while the box is up.
            self->boxUp_ = true;
            platform::ShowMessageDialog(platform::DialogKind::Error, self->windowTitle(), failure,
                                        {}, self);
            if (self) self->boxUp_ = false;
        });
    }
}

// If the first and third of three rows were sent, the second is kept: the last two rows are
// deleted and its texts go into row 0. Deleting from the end keeps the "Tag" of the remaining
// edits correct.
void TfrmReferAFriendData::Remove_Sent_Rows() {
    // The rows left move up: their texts go into the rows above and the last rows go.
    QList<std::tuple<QString, QString, QString, QString>> kept;
    for (int r = 0; r < Rows(); ++r)
        if (!Row_ResultLabels[r]->text().contains(kSentText))
            kept.append({Row_NameEdits[r]->text(), Row_EmailEdits[r]->text(),
                         Row_ResultLabels[r]->text(), Row_ResultLabels[r]->styleSheet()});
    while (Rows() > kept.size()) {
        delete Row_NameEdits.takeLast();
        delete Row_EmailEdits.takeLast();
        delete Row_NameLabels.takeLast();
        delete Row_EmailLabels.takeLast();
        delete Row_ResultLabels.takeLast();
    }
    for (qsizetype r = 0; r < kept.size(); ++r) {
        const auto& [name, email, text, style] = kept[r];
        {
            // Keeps the change handlers from judging the row while only one of its two texts has
            // been moved; the colours are set directly below.
            const QSignalBlocker a(Row_NameEdits[r]), b(Row_EmailEdits[r]);
            Row_NameEdits[r]->setText(name);
            Row_EmailEdits[r]->setText(email);
        }
        Colour_Edit(Row_NameEdits[r], !name.isEmpty());
        Colour_Edit(Row_EmailEdits[r], Is_Valid_Email(email));
        Row_ResultLabels[r]->setText(text);
        Row_ResultLabels[r]->setStyleSheet(style);
    }
    if (kept.isEmpty()) spSkinPnlData->hide();
    Place_Controls();
    // Greyed until a row is corrected or a new one added; Check_Row or Add_Row then enables it
    // again.
    Set_ButtonState(shSendFriendsData, lbSendFriendsData, false);
}

void TfrmReferAFriendData::imgCloseReferResultClick() {
    TimerReferResult->stop();
    spSkinPnlReferResult->hide();
}

// The interval tells why the timer ran. After 5000 or 6000 ms a message has been shown long enough
// and only the panel goes; 3000 ms is set by FormDeactivate and also closes the form.
void TfrmReferAFriendData::TimerReferResultTimer() {
    TimerReferResult->stop();
    spSkinPnlReferResult->hide();
    if (TimerReferResult->interval() == 3000) close();
}

bool TfrmReferAFriendData::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) FormActivate();
    // Closing the window deactivates it too; the visibility check keeps that from starting a
    // countdown on a hidden form.
    if (e->type() == QEvent::WindowDeactivate && isVisible()) FormDeactivate();
    return QWidget::event(e);
}

// Coming back within three seconds cancels the pending close. It also stops the countdown of a
// message, which then stays until it is closed by hand or a new countdown ends. Without rows the
// entry panel is shown, ready for the first friend.
void TfrmReferAFriendData::FormActivate() {
    if (Rows() == 0) {
        spSkinPnlFriendsData->show();
        Set_ButtonState(shAddToList, lbAddToList, false);
    }
    TimerReferResult->stop();
}

void TfrmReferAFriendData::FormDeactivate() {
    // Our own message box keeps the form while it is up.
    if (boxUp_) return;
    // Replaces any countdown already running. The value must stay equal to the one
    // TimerReferResultTimer compares with, or the form would no longer close by itself.
    TimerReferResult->start(3000);
}

void TfrmReferAFriendData::closeEvent(QCloseEvent* e) {
    FormClose();
    QWidget::closeEvent(e);
}

// Leaves the form without rows for its next showing. The five lists are shortened together, so
// that Rows() holds for all of them, and the layout is worked out again afterwards.
void TfrmReferAFriendData::FormClose() {
    TimerReferResult->stop();
    while (Rows() > 0) {
        delete Row_NameEdits.takeLast();
        delete Row_EmailEdits.takeLast();
        delete Row_NameLabels.takeLast();
        delete Row_EmailLabels.takeLast();
        delete Row_ResultLabels.takeLast();
    }
    spSkinPnlData->hide();
    spSkinPnlReferResult->hide();
    Place_Controls();
    Set_ButtonState(shSendFriendsData, lbSendFriendsData, false);
}

// Filters typed keys, turns clicks on shapes and captions into actions, and colours the buttons
// under the cursor. Returning true ends the handling of the event.
bool TfrmReferAFriendData::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        if (auto* edit = qobject_cast<QLineEdit*>(o)) {
            const QString text = static_cast<QKeyEvent*>(e)->text();
            const bool email = edit == edtRefer_Email || edit->property("email").toBool();
            // Only a single printable character can be refused, so Backspace, the arrow keys and
            // shortcuts such as Ctrl+V pass through.
            if (text.size() == 1 && text[0].isPrint() &&
                (email ? Email_Key_Refused(text[0]) : Name_Key_Refused(text[0])))
                return true;  // the key is dropped
        }
        return false;
    }
    const bool press = e->type() == QEvent::MouseButtonPress;
    const bool release = e->type() == QEvent::MouseButtonRelease;
    if ((press || release) && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (o == imgCloseReferResult && release) imgCloseReferResultClick();
        // The shapes act when the button goes down, the captions when it comes up; a caption
        // acts whatever its button's state, the actions guard themselves.
        if (press && o == shAddToList && shAddToList->isEnabled()) {
            Set_Shape_Color(shAddToList, kEnabled);
            lbAddToListClick();
        }
        if (release && o == lbAddToList) lbAddToListClick();
        if (press && o == shSendFriendsData && shSendFriendsData->isEnabled())
            lbSendFriendsDataClick();
        if (release && o == lbSendFriendsData) lbSendFriendsDataClick();
        if (press && o == lbSendFriendsData) {
            Set_Shape_Color(shSendFriendsData, kEnabled);
            // Paints the pressed colour at once, without waiting for the event loop.
            repaint();
        }
        return o == shAddToList || o == lbAddToList || o == shSendFriendsData ||
               o == lbSendFriendsData || o == imgCloseReferResult;
    }
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        const bool enter = e->type() == QEvent::Enter;
        // Shape and caption stand for the same button, so entering or leaving either one recolours
        // the shape. A disabled shape keeps its dark colour.
        TShape_Button* shape = (o == shAddToList || o == lbAddToList) ? shAddToList
                               : (o == shSendFriendsData || o == lbSendFriendsData)
                                   ? shSendFriendsData
                                   : nullptr;
        if (shape && shape->isEnabled()) Set_Shape_Color(shape, enter ? kPointer : kEnabled);
    }
    return QWidget::eventFilter(o, e);
}
