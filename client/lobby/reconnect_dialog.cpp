/*
 * Keeps a small topmost window over the lobby while the list connection is down and drives the
 * retries from a timer. The constructor builds the pictures and texts, registers the window as the
 * current instance, starts the timer and shows it. Each tick looks at the lobby's list client and
 * either waits, starts an attempt or closes the window. Closing clears the instance at once and
 * queues the held-back login offer, while the object itself is deleted later.
 */
#include "client/lobby/reconnect_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPixmap>
#include <QThread>
#include <QTimer>

#include "client/dialogs/loading_form.h"
#include "client/lobby/lobby_form.h"
#include "platform/application.h"
#include "platform/dialog_skin.h"
#include "platform/paths.h"

namespace {
TfrmReconnectDialog* instance = nullptr;

// The movie is a child of the label and goes with it. A file that does not play as a movie is
// shown as a still picture instead.
QLabel* Picture(QWidget* parent, const char* name, const QString& file, int x, int y, int w, int h,
                bool animated) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(x, y, w, h);
    const QString path = platform::ResolvePath(file);
    if (animated) {
        auto* movie = new QMovie(path, QByteArray(), label);
        if (movie->isValid()) {
            label->setMovie(movie);
            movie->start();
            return label;
        }
    }
    label->setPixmap(QPixmap(path));
    return label;
}
}  // namespace

TfrmReconnectDialog* TfrmReconnectDialog::Instance() { return instance; }

TfrmReconnectDialog::TfrmReconnectDialog(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog) {
    setObjectName(QStringLiteral("frmReconnectDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    instance = this;
    setFixedSize(300, 133);
    Image1 = Picture(this, "Image1", QStringLiteral("images/reconnecting_bgr.gif"), 0, 0, 300, 133, false);
    Image2 = Picture(this, "Image2", QStringLiteral("images/reconnecting_anim.gif"), 0, 65, 300, 40, true);
    Image3 = Picture(this, "Image3", QStringLiteral("images/reconnecting_btn.gif"), 112, 106, 69, 21, false);
    Image3->setCursor(Qt::PointingHandCursor);
    Image3->installEventFilter(this);
    // The pictures carry no words: the dialog's texts lie over them in the player's language.
    platform::Apply_Dialog_Skin(this);
    auto text = [this](const char* name, const char* key, const QRect& place, int px) {
        auto* l = new QLabel(lobby_form1 ? lobby_form1->GetLangText(QLatin1String(key))
                                         : QString(),
                             this);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(place);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        // The quit text covers exactly the rectangle of Image3 and lies above it. Without this
        // attribute it would take the mouse release and the event filter would not see the click.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setStyleSheet(QStringLiteral("color: #ffffff; font-weight: bold; font-size: %1px;")
                             .arg(px));
        return l;
    };
    lbReconnecting = text("lbReconnecting", "sReconnecting", QRect(76, 8, 216, 46), 13);
    lbQuit = text("lbQuit", "sReconnectQuit", Image3->geometry(), 11);
    // Works because the fixed size is already set. An owner at (100, 100) sized 800x600 has its
    // centre at (499, 399); minus (149, 66) this puts the dialog at (350, 333).
    if (owner) move(owner->geometry().center() - rect().center());

    TimerCheck = new QTimer(this);
    TimerCheck->setObjectName(QStringLiteral("TimerCheck"));
    TimerCheck->setInterval(5000);
    connect(TimerCheck, &QTimer::timeout, this, &TfrmReconnectDialog::TimerCheckTimer);
    TimerCheck->start();
    show();
    if (lobby_form1) lobby_form1->Set_Form_Language(this);
}

TfrmReconnectDialog::~TfrmReconnectDialog() {
    // Deletion comes after the close, so a newer dialog may already be registered here; its
    // pointer must stay.
    if (instance == this) instance = nullptr;
}

void TfrmReconnectDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (Form_Loading && Form_Loading->isVisible()) Form_Loading->close();
}

void TfrmReconnectDialog::closeEvent(QCloseEvent* e) {
    QDialog::closeEvent(e);
    // Freed later; from now on a new loss opens a new dialog.
    if (e->isAccepted() && instance == this) {
        // Cleared before the offer is queued, so a second close event queues nothing. The zero
        // timer runs the offer from the event loop, after this close has finished.
        instance = nullptr;
        // The login held back while this dialog was up comes now, unless the program ends.
        if (lobby_form1 && !Context().App_Closing)
            QTimer::singleShot(0, lobby_form1, [] {
                if (lobby_form1) lobby_form1->Offer_Login_After_Loss();
            });
    }
}

bool TfrmReconnectDialog::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Image3 && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Image3Click();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmReconnectDialog::TimerCheckTimer() {
    // A program that is ending reconnects nothing.
    if (Context().App_Closing) {
        TimerCheck->stop();
        return;
    }
    if (!isVisible()) show();
    if (!lobby_form1 || !lobby_form1->Session->ClientLobby) return;
    TmidClient& list = *lobby_form1->Session->ClientLobby;
    if (list.GetConnected()) {
        // Stopped before closing, so no later tick can show the closed window again.
        TimerCheck->stop();
        close();
        return;
    }
    // An attempt still under way is left alone: if one takes 12 seconds, the ticks at 5 and 10 do
    // not restart it.
    if (list.State() != TmidClient::kConnecting) list.Connect(false);
}

void TfrmReconnectDialog::Image3Click() {
    if (lobby_form1) lobby_form1->Quit_Application();
}
