#include "client/dialogs/tour_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "client/dialogs/dialog_look.h"
#include "client/dialogs/dialogs_lobby.h"
#include "client/dialogs/tour_time.h"
#include "client/services/config.h"
#include "client/services/lobby_link.h"
#include "client/services/logs_form.h"
#include "client/services/player_identity.h"
#include "platform/registry.h"
#include "platform/web_view.h"
#include "platform/window_place.h"

TfrmTour* frmTour = nullptr;

namespace {

int Tour_Event_Count = 0;

const char* const kPagePaths[] = {"/tour/TopMenu/TopMenu.html", "/tour/SideMenu/SideMenu.html",
                                  "/tour/PlayerDisplay/PlayerDisplay.html", "/tour/Grid/Grid.html"};
const char* const kItems[] = {"1 - Top Menu", "2 - Side Menu", "3 - Player Menu", "4 - Grid"};
constexpr int kLastPage = 4;
const QString kDashes(56, u'-');

// Finds the embedded player of a tour page and, in the page's first frame, clicks its play
// controls; answers the ids of the frame's elements, or null when the page has no player.
const char kStartScript[] = R"(
(function () {
  var frames = document.getElementsByTagName('iframe'), player = false;
  for (var i = 0; i < frames.length; i++)
    if (frames[i].getAttribute('class') === 'tscplayer_inline') player = true;
  if (!player) return null;
  var ids = [];
  try {
    var doc = window.frames[0].document;
    var all = doc.body ? doc.body.getElementsByTagName('*') : [];
    var play = [];
    for (var j = 0; j < all.length; j++) {
      var id = all[j].id || '';
      if (!id) continue;
      ids.push(id);
      var l = id.toLowerCase();
      if (l === 'videoclicktoplaylink' || l === 'videoclicktoplay') play.push(all[j]);
    }
    play.forEach(function (e) { e.click(); });
  } catch (e) {}
  return ids;
})())";

// The player's two time spans in the page's first frame: [current, duration], or null when
// the current time is not there.
const char kTimeScript[] = R"(
(function () {
  try {
    var doc = window.frames[0].document;
    var c = doc.getElementById('current_time_display');
    if (!c) return null;
    var d = doc.getElementById('duration_display');
    return [c.textContent, d ? d.textContent : ''];
  } catch (e) { return null; }
})())";

// The user's "Tour" key: SOFTWARE\Zentak\<user>\Tour, the user name escaped to one key name.
bool Open_User_Key(platform::TRegistry& reg, const QString& user) {
    reg.RootKey = platform::TRegistry::HKEY_LOCAL_MACHINE;
    return reg.OpenKey(QStringLiteral("SOFTWARE"), true) &&
           reg.OpenKey(QStringLiteral("Zentak"), true) &&
           reg.OpenKey(platform::TRegistry::Key_Name(user), true);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, QRect at) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1StringView(name));
    b->setGeometry(at);
    return b;
}

}  // namespace

TfrmTour::TfrmTour(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmTour"));
    setWindowTitle(QStringLiteral("Zentak Tour"));
    setFixedSize(804, 562);
    // Made before the lobby and its settings: the built-in look until its showing.
    Apply_Dialog_Look(this, TClient_Context());

    WebBrowser1 = new platform::TWebView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(8, 3, 788, 513);
    WebBrowser1->DocumentComplete = [this](const QUrl& url, bool ok) { DocumentComplete(url, ok); };
    // Links of the tour pages stay in the tour; nothing opens another window.
    WebBrowser1->NewWindow = [](const QUrl&) { return nullptr; };

    btnPrev = Button(this, "btnPrev", QStringLiteral("<< Prev"), QRect(8, 522, 79, 25));
    btnPrev->setEnabled(false);
    spComboBoxTour = new QComboBox(this);
    spComboBoxTour->setObjectName(QStringLiteral("spComboBoxTour"));
    spComboBoxTour->setGeometry(92, 522, 161, 25);
    btnNext = Button(this, "btnNext", QStringLiteral("Next >>"), QRect(258, 522, 85, 25));
    lbActVideo = new QLabel(QStringLiteral("Time:  00:00 / 00:00"), this);
    lbActVideo->setObjectName(QStringLiteral("lbActVideo"));
    lbActVideo->setTextFormat(Qt::PlainText);
    lbActVideo->setGeometry(365, 524, 153, 21);
    btnSkip = Button(this, "btnSkip", QStringLiteral("Skip tour"), QRect(538, 522, 86, 25));
    chkDontShowAgain = new QCheckBox(QStringLiteral("Don't show me again at start"), this);
    chkDontShowAgain->setObjectName(QStringLiteral("chkDontShowAgain"));
    chkDontShowAgain->setGeometry(625, 522, 176, 25);
    // The browser's event log and its save button lie below the visible client area.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumBlockCount(2000);
    Memo1->setGeometry(8, 570, 700, 120);
    btnSaveLog = Button(this, "btnSaveLog", QStringLiteral("Save log"), QRect(716, 570, 80, 25));

    // Read often enough that the label keeps up with the player's own time.
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    connect(btnSkip, &QPushButton::clicked, this, [this] { btnSkipClick(); });
    connect(btnSaveLog, &QPushButton::clicked, this, [this] { btnSaveLogClick(); });
    // Only the player's choice plays a page; the set-up selects its item quietly.
    connect(spComboBoxTour, &QComboBox::activated, this, [this](int i) { spComboBoxTourChange(i); });
    connect(chkDontShowAgain, &QCheckBox::clicked, this, [this] { chkDontShowAgainClick(); });

    FormCreate();
}

TfrmTour::~TfrmTour() {
    // The page answers its pending scripts as it goes: those answers find the form closing.
    closing_ = true;
    Timer1.stop();
    delete WebBrowser1;
    WebBrowser1 = nullptr;
}

QString TfrmTour::Text(const char* key, const QString& fallback) const {
    TLobbyLink* link = Lobby_Link();
    const QString text = link ? link->GetLangText(QString::fromLatin1(key)) : QString();
    return text.isEmpty() ? fallback : text;
}

void TfrmTour::FormCreate() {
    // The form is made before the lobby: until then the built-in settings and the guest.
    const TClient_Context builtIn;
    const TClient_Context& ctx = Lobby_Link() ? Context() : builtIn;
    // One user for every write of the tour: the one of this call. A set-up for another user
    // than the last is always a full one, so no user sees or writes another's flags.
    const QString user = ctx.UserName;
    const bool sameUser = !Tour_Pages.isEmpty() && user == Tour_User;
    Tour_User = user;
    // 1.
    if (!Setup_Armed && (sameUser || Tour_Pages.isEmpty())) {
        Setup_Armed = true;
        return;
    }
    // 2.
    Setup_Armed = true;
    const QString menu = Tour_Menu_Caption ? Tour_Menu_Caption() : QString();
    btnSkip->setToolTip(Text("sSeeTourAgain", QString()) + menu);
    btnSkip->setText(Text("sBtnSkip", QStringLiteral("Skip tour")));
    btnPrev->setText(Text("sBtnPrev", QStringLiteral("<< Prev")));
    btnNext->setText(Text("sBtnNext", QStringLiteral("Next >>")));
    chkDontShowAgain->setText(Text("sChkDontShowAgain", QStringLiteral("Don't show me again at start")));
    // 3.
    {
        const QSignalBlocker quiet(spComboBoxTour);
        spComboBoxTour->clear();
        spComboBoxTour->addItem(Text("sAllVideos", QStringLiteral("All videos")));
        for (const char* item : kItems) spComboBoxTour->addItem(QString::fromLatin1(item));
        spComboBoxTour->setCurrentIndex(0);
    }
    Tour_Current = 1;
    Update_Caption();
    // 4.
    Tour_Pages = {QStringLiteral("all")};
    for (const char* path : kPagePaths)
        Tour_Pages << QStringLiteral("https://") + ctx.WebSettings.Operator_Web_Host +
                          QString::fromLatin1(path);
    Tour_Watched = QStringList(kLastPage + 1, QStringLiteral("0"));
    // 5.
    bool hidden = false;
    platform::TRegistry reg;
    if (Open_User_Key(reg, Tour_User)) {
        if (reg.KeyExists(QStringLiteral("Tour")) && reg.OpenKeyReadOnly(QStringLiteral("Tour"))) {
            hidden = reg.ReadString(QStringLiteral("ShowAtStart")) == u"0";
            for (int k = 1; k <= kLastPage; ++k) {
                const QString name = QStringLiteral("Video") + QString::number(k);
                if (reg.ValueExists(name)) Tour_Watched[k] = reg.ReadString(name);
            }
        } else if (reg.OpenKey(QStringLiteral("Tour"), true)) {
            reg.WriteString(QStringLiteral("ShowAtStart"), QStringLiteral("1"));
        }
    }
    // 6.
    Set_Dont_Show(hidden);
    chkDontShowAgain->setEnabled(!hidden);
    Setup_Armed = !hidden;
    Update_Buttons();
    // Set up again while it shows (a login meanwhile): the page follows the new state, so a
    // video still playing is never counted for another page.
    if (isVisible()) FormShow();
}

void TfrmTour::Write_Tour_Value(const QString& name, const QString& value) {
    platform::TRegistry reg;
    if (!Open_User_Key(reg, Tour_User) || !reg.OpenKey(QStringLiteral("Tour"), true) ||
        !reg.WriteString(name, value))
        Log_Note(QStringLiteral("tour: the registry could not be written (") + name + u')');
}

// The skinned box runs its click handler whenever its state is set.
void TfrmTour::Set_Dont_Show(bool checked) {
    chkDontShowAgain->setChecked(checked);
    chkDontShowAgainClick();
}

void TfrmTour::chkDontShowAgainClick() {
    // Unchecking the box offers the tour again: what the box shows is what is stored.
    Write_Tour_Value(QStringLiteral("ShowAtStart"),
                     chkDontShowAgain->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    if (Show_Tour_Tab) Show_Tour_Tab(!chkDontShowAgain->isChecked());
}

void TfrmTour::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (e->spontaneous()) return;
    // The form is made before the settings are read: their colours come at its showing.
    Apply_Dialog_Look(this, Context());
    // Centred on the lobby's screen.
    QWidget* lobby = Dialogs_Lobby() ? Dialogs_Lobby()->Lobby_Widget() : nullptr;
    platform::Centre_Window(this, platform::Screen_Area(lobby), lobby);
    FormShow();
}

void TfrmTour::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (e->spontaneous() || closing_) return;
    // A closed tour plays nothing on behind the lobby.
    Timer1.stop();
    lbActVideo->hide();
    ++page_serial_;
    pending_page_ = 0;
    if (WebBrowser1->Engine_Started()) WebBrowser1->Navigate(QUrl(QStringLiteral("about:blank")));
}

void TfrmTour::FormShow() {
    Tour_Event_Count = 0;
    if (Tour_Pages.isEmpty()) return;
    Update_Caption();
    Go_To_Page(Tour_Current, false);
    Update_Buttons();
}

void TfrmTour::spComboBoxTourChange(int index) {
    Tour_Current = qBound(1, index, kLastPage);
    FormShow();
}

void TfrmTour::Update_Caption() {
    if (Tour_Current >= 1 && Tour_Current < spComboBoxTour->count())
        setWindowTitle(QStringLiteral("Zentak Tour - ") + spComboBoxTour->itemText(Tour_Current));
}

void TfrmTour::Update_Buttons() {
    btnPrev->setEnabled(Tour_Current > 1);
    btnNext->setEnabled(Tour_Current < kLastPage);
    btnSkip->setText(btnNext->isEnabled() ? Text("sBtnSkip", QStringLiteral("Skip tour"))
                                          : Text("sBtnClose", QStringLiteral("Close")));
}

void TfrmTour::btnNextClick() {
    btnSkip->setText(Text("sBtnSkip", QStringLiteral("Skip tour")));
    if (Tour_Current < kLastPage) {
        ++Tour_Current;
        Go_To_Page(Tour_Current, true);
        Update_Caption();
    } else {
        btnSkip->setText(Text("sBtnClose", QStringLiteral("Close")));
    }
    Tour_Event_Count = 0;
    Update_Buttons();
}

void TfrmTour::btnPrevClick() {
    Tour_Event_Count = 0;
    if (Tour_Current > 1) {
        --Tour_Current;
        Go_To_Page(Tour_Current, false);
        Update_Caption();
    }
    Update_Buttons();
}

void TfrmTour::btnSkipClick() {
    Set_Dont_Show(true);
    close();
}

void TfrmTour::btnSaveLogClick() {
    QSaveFile out(QStringLiteral("LogTour.txt"));
    if (!out.open(QIODevice::WriteOnly) || out.write(Memo1->toPlainText().toUtf8()) < 0 ||
        !out.commit())
        Log_Note(QStringLiteral("tour: LogTour.txt could not be written"));
}

void TfrmTour::Go_To_Page(int index, bool blankFirst) {
    if (index < 1 || index >= Tour_Pages.size()) return;
    // The playing video stops watching as its page goes; the next shows no time until read.
    Timer1.stop();
    lbActVideo->hide();
    lbActVideo->setText(QStringLiteral("Time:  00:00 / 00:00"));
    ++page_serial_;
    if (blankFirst) {
        pending_page_ = index;
        WebBrowser1->Navigate(QUrl(QStringLiteral("about:blank")));
    } else {
        pending_page_ = 0;
        WebBrowser1->Navigate(QUrl(Tour_Pages[index]));
    }
    if (!progress_connected_ && WebBrowser1->View()) {
        progress_connected_ = true;
        connect(WebBrowser1->View()->page(), &QWebEnginePage::loadProgress, this, [this](int p) {
            Log(QStringLiteral("ProgressChange: Progress = ") + QString::number(p) +
                QStringLiteral(",  ProgressMax = 100"));
            Log(kDashes);
        });
        connect(WebBrowser1->View()->page(), &QWebEnginePage::loadStarted, this, [this] {
            // A page that is loading again plays nothing until it is complete.
            Timer1.stop();
            lbActVideo->hide();
        });
    }
}

void TfrmTour::DocumentComplete(const QUrl& url, bool ok) {
    ++Tour_Event_Count;
    Log(QString::number(Tour_Event_Count) + QStringLiteral(" - DocumentComplete: ") +
        url.toString(QUrl::RemoveQuery) + (ok ? QString() : QStringLiteral(" (failed)")));
    Log(kDashes);
    if (closing_) return;
    if (url.toString().trimmed() == u"about:blank") {
        // The colour between two videos.
        WebBrowser1->Run_Script(QStringLiteral(
            "document.documentElement.style.background = '#CB0017';"
            "if (document.body) document.body.style.background = '#CB0017';"));
        if (const int next = std::exchange(pending_page_, 0); next > 0 && next < Tour_Pages.size())
            WebBrowser1->Navigate(QUrl(Tour_Pages[next]));
        return;
    }
    if (!ok || Timer1.isActive() || pending_page_ != 0) return;
    if (url.adjusted(QUrl::RemoveFragment) != QUrl(Tour_Pages.value(Tour_Current))) return;
    Start_Video();
}

void TfrmTour::Start_Video() {
    QWebEngineView* view = WebBrowser1->View();
    if (!view) return;
    const int serial = page_serial_;
    QPointer<TfrmTour> self(this);
    view->page()->runJavaScript(QString::fromLatin1(kStartScript), [self, serial](const QVariant& r) {
        if (!self || self->closing_ || serial != self->page_serial_) return;
        if (!r.isValid() || r.isNull()) {
            self->lbActVideo->setVisible(self->Timer1.isActive());
            return;
        }
        self->Timer1.start();
        self->Log(QStringLiteral("---------Tags del frame ---------"));
        self->Log(r.toStringList().join(QStringLiteral(" , ")));
        self->Log(QStringLiteral("---------Tags del frame ---------"));
        // The label shows from the first reading of the player's time, taken now: until then
        // it would show a time the player does not.
        self->Timer1Timer();
    });
}

void TfrmTour::Timer1Timer() {
    QWebEngineView* view = WebBrowser1->View();
    if (!view) {
        Timer1.stop();
        return;
    }
    const int serial = page_serial_;
    QPointer<TfrmTour> self(this);
    view->page()->runJavaScript(QString::fromLatin1(kTimeScript), [self, serial](const QVariant& r) {
        if (!self || self->closing_ || serial != self->page_serial_ || !self->Timer1.isActive())
            return;
        const QStringList times = r.toStringList();
        if (times.size() != 2) {
            self->Timer1.stop();
            return;
        }
        const QString current = times[0].trimmed().left(8);
        const QString duration = times[1].trimmed().left(8);
        self->lbActVideo->setText(QStringLiteral("Time : ") + current + QStringLiteral(" / ") +
                                  duration);
        self->lbActVideo->show();
        if (Tour_Video_Ended(current, duration)) self->Video_Ended();
    });
}

void TfrmTour::Video_Ended() {
    Timer1.stop();
    Tour_Watched[Tour_Current] = QStringLiteral("1");
    Write_Tour_Value(QStringLiteral("Video") + QString::number(Tour_Current), QStringLiteral("1"));
    if (spComboBoxTour->currentIndex() == 0) {
        ++play_all_tag_;
        if (play_all_tag_ > 0 && spComboBoxTour->currentIndex() == 0) {
            lbActVideo->hide();
            WebBrowser1->hide();
            btnNextClick();
            WebBrowser1->show();
            play_all_tag_ = 0;
        }
    }
    bool all = true;
    for (int k = 1; k <= kLastPage; ++k) all = all && Tour_Watched.value(k) == u"1";
    if (all) Set_Dont_Show(true);
}

void TfrmTour::Log(const QString& line) { Memo1->appendPlainText(line); }
