/*
 * Runs the sign-up dialog: it gathers a new account's details, asks the server whether names are
 * free, posts the form and logs the new player in. Both name checks and the submission go through
 * Start_Request, which counts running requests and hands the body to a callback. Replies are lists
 * of name and value pairs whose order matters, because the item after a result carries its
 * message. A successful sign-up switches the form to a second state through Set_Locked, and
 * Restore_Controls switches it back. The values sent are kept apart from the edits until the reply
 * has been handled.
 */
#include "client/dialogs/sign_up_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QDir>

#include "client/dialogs/dialog_look.h"
#include "client/dialogs/dialogs_lobby.h"
#include "client/services/config.h"
#include "client/services/player_identity.h"
#include "client/services/shared_routines.h"
#include "common/format_text.h"
#include "platform/http_download.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/registry.h"

Tsign_up* sign_up = nullptr;

namespace {

constexpr char kCheckUsername[] = "Check Username Availability";
constexpr char kCheckScreenName[] = "Check Screen Name Availability";
// Largest reply read; a sign-up page answers a few dozen bytes.
constexpr qint64 kMaxReply = 64 * 1024;

// Plus signs are replaced before the percent codes are decoded: "a+b%2Bc" gives "a b+c". In the
// other order the encoded plus would turn into a blank as well.
QString Form_Decode(QByteArray text) {
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// Percent encoding leaves only ASCII characters, so the Latin-1 conversion loses nothing.
QString Encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString Failed_Connection_Text(const TClient_Context& ctx) {
    return Format_Text(QStringLiteral("We have failed to establish a connection to %s"),
                       {ctx.Signup_Domain});
}

QLineEdit* Add_Edit(QWidget* form, const char* name, int maxLength, QRect at, bool secret) {
    auto* edit = new QLineEdit(form);
    edit->setObjectName(QLatin1StringView(name));
    edit->setMaxLength(maxLength);
    edit->setGeometry(at);
    if (secret) edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QPushButton* Add_Button(QWidget* form, const char* name, const QString& caption, QRect at) {
    auto* button = new QPushButton(caption, form);
    button->setObjectName(QLatin1StringView(name));
    button->setGeometry(at);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one. Here Enter moves between the fields instead, through the event filter.
    button->setAutoDefault(false);
    return button;
}

void Add_Caption(QWidget* form, const QString& text, QRect at) {
    auto* label = new QLabel(text, form);
    label->setGeometry(at);
}

}  // namespace

// Keeps the items in the order they arrived, duplicates included, because the callers look at the
// item following a result. "result=success&content=Welcome+Bob" gives (result, success) and
// (content, Welcome Bob). Only the first equals sign splits, so "a=b=c" has the value "b=c". An
// item without one gets an empty value, and empty pieces between ampersands are dropped.
QList<QPair<QString, QString>> Sign_Up_Reply_Items(const QByteArray& reply) {
    QList<QPair<QString, QString>> items;
    for (const QByteArray& item : reply.trimmed().split('&')) {
        if (item.isEmpty()) continue;
        const qsizetype eq = item.indexOf('=');
        items.append({Form_Decode(eq < 0 ? item : item.left(eq)),
                      eq < 0 ? QString() : Form_Decode(item.mid(eq + 1))});
    }
    return items;
}

bool Sign_Up_Success(const QString& value) {
    // Blanks around the word and its case do not matter: " Success " counts, "successful" does
    // not.
    return value.trimmed().compare(u"success", Qt::CaseInsensitive) == 0;
}

Tsign_up::Tsign_up(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("sign_up"));
    setWindowTitle(QStringLiteral("Sign Up"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(420, 464);
    // The manager is borrowed and not owned by the form, which is why Start_Request ties each
    // reply to the form itself.
    net_ = &platform::Network();

    Add_Caption(this, QStringLiteral("User name:"), QRect(14, 14, 110, 22));
    Edit_username = Add_Edit(this, "Edit_username", 25, QRect(124, 14, 130, 22), false);
    Check_Username_Button = Add_Button(this, "Check_Username_Button",
                                       QStringLiteral("Check Username  Availability"),
                                       QRect(260, 11, 150, 32));
    Add_Caption(this, QStringLiteral("Password:"), QRect(14, 44, 110, 22));
    Edit_password = Add_Edit(this, "Edit_password", 25, QRect(124, 44, 130, 22), true);
    Add_Caption(this, QStringLiteral("Repeat password:"), QRect(14, 74, 110, 22));
    Edit_password2 = Add_Edit(this, "Edit_password2", 25, QRect(124, 74, 130, 22), true);
    Add_Caption(this, QStringLiteral("Screen name:"), QRect(14, 104, 110, 22));
    Edit_ScreenName = Add_Edit(this, "Edit_ScreenName", 25, QRect(124, 104, 130, 22), false);
    Check_ScreenName_Button = Add_Button(this, "Check_ScreenName_Button",
                                         QStringLiteral("Check Screen Name  Availability"),
                                         QRect(260, 100, 150, 32));
    Add_Caption(this, QStringLiteral("E-mail:"), QRect(14, 134, 110, 22));
    Edit_email = Add_Edit(this, "Edit_email", 50, QRect(124, 134, 286, 22), false);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setGeometry(14, 168, 396, 190);
    Check_Legal = new QCheckBox(this);
    Check_Legal->setObjectName(QStringLiteral("Check_Legal"));
    Check_Legal->setGeometry(14, 376, 20, 20);
    // A check box draws no wrapped text: a label beside the box carries it, and a click on
    // the label sets the box as a click on the box does.
    Check_Legal->setText(QString());
    auto* legal = new QLabel(QStringLiteral("I certify that I am over the age of eighteen, and "
                                            "have read and agree to the Terms and Conditions of "
                                            "Use"),
                             this);
    legal->setObjectName(QStringLiteral("Check_Legal_Text"));
    legal->setWordWrap(true);
    legal->setGeometry(36, 364, 374, 44);
    // A plain label has no click signal, so its mouse release is picked up in eventFilter.
    legal->installEventFilter(this);
    legalText_ = legal;
    // Submit and Cashier share one rectangle. Set_Locked shows one and hides the other, so they
    // must not both be visible.
    Button_submit = Add_Button(this, "Button_submit", QStringLiteral("Submit"), QRect(14, 420, 80, 30));
    Cashier_button = Add_Button(this, "Cashier_button", QStringLiteral("Cashier"), QRect(14, 420, 80, 30));
    Button_Reset = Add_Button(this, "Button_Reset", QStringLiteral("Reset"), QRect(170, 420, 80, 30));
    Button_Play = Add_Button(this, "Button_Play", QStringLiteral("Play"), QRect(326, 420, 80, 30));
    Button_Close = Add_Button(this, "Button_Close", QStringLiteral("Close"), QRect(326, 420, 80, 30));

    connect(Check_Legal, &QCheckBox::toggled, this, &Tsign_up::Check_LegalClick);
    connect(Edit_username, &QLineEdit::textEdited, this, &Tsign_up::Edit_usernameChange);
    connect(Edit_ScreenName, &QLineEdit::textEdited, this, &Tsign_up::Edit_ScreenNameChange);
    connect(Check_Username_Button, &QPushButton::clicked, this,
            &Tsign_up::Check_Username_ButtonClick);
    connect(Check_ScreenName_Button, &QPushButton::clicked, this,
            &Tsign_up::Check_ScreenName_ButtonClick);
    connect(Button_submit, &QPushButton::clicked, this, &Tsign_up::Button_submit_newClick);
    connect(Cashier_button, &QPushButton::clicked, this, &Tsign_up::Button_deposit_newClick);
    connect(Button_Reset, &QPushButton::clicked, this, &Tsign_up::Button_Reset_newClick);
    connect(Button_Play, &QPushButton::clicked, this, &Tsign_up::Button_Play_newClick);
    connect(Button_Close, &QPushButton::clicked, this, &Tsign_up::Button_Close_newClick);
    for (QLineEdit* e : Edits()) e->installEventFilter(this);
    Apply_Dialog_Look(this, Context());
    // Set after the general look, so that the two check buttons end up with their own smaller font
    // and padding.
    Neutral_Look(Check_Username_Button, QString::fromLatin1(kCheckUsername));
    Neutral_Look(Check_ScreenName_Button, QString::fromLatin1(kCheckScreenName));
    Cashier_button->hide();
    Button_Play->hide();
    // Close sits where Play appears after a sign-up.
    Button_Close->move(326, 420);
    Button_Play->move(326, 420);
    Button_Reset->move(170, 420);
}

// The order matters where the list is searched: if several fields hold inner blanks, the
// submission reports the first one in this order.
QList<QLineEdit*> Tsign_up::Edits() const {
    return {Edit_username, Edit_password, Edit_password2, Edit_ScreenName, Edit_email};
}

void Tsign_up::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A restore after minimising also sends a show event, a spontaneous one. Running FormShow for
    // it would wipe what the user has typed.
    if (!e->spontaneous()) FormShow();
}

void Tsign_up::Show_From_Login() {
    // Without a lobby or a login dialog there is nothing to close, and the form is shown all the
    // same.
    QDialog* login = Dialogs_Lobby() ? Dialogs_Lobby()->Login_Dialog() : nullptr;
    if (login && login->isVisible()) login->close();
    Show_Over_Lobby(this);
}

// Brings the form to a blank start on each programmatic show, since the same dialog object can be
// shown again after an earlier sign-up.
void Tsign_up::FormShow() {
    setWindowTitle(Context().ClientConfig.Designation + QStringLiteral(" - Sign Up"));
    for (QLineEdit* e : Edits()) e->clear();
    typedUser_.clear();
    typedScreen_.clear();
    typedPassword_.clear();
    Cashier_button->hide();
    Button_Play->hide();
    Check_Legal->setChecked(false);
    Check_Username_Button->setEnabled(true);
    Check_ScreenName_Button->setEnabled(true);
    Check_Legal->setEnabled(true);
    Load_Terms();
    // Unchecking the box emits toggled only if it was checked. A box that was already clear would
    // leave Submit as it was, so it is disabled directly.
    Button_submit->setEnabled(false);
    // A dialog closed in its success state without Play comes back ready for a new account.
    if (success_) Restore_Controls();
    // The focus comes last: a disabled field cannot take it, and after an earlier success
    // Restore_Controls has only just enabled this one.
    Edit_username->setFocus();
}

// Also undoes what Submit_Reply did to the same box, which shows the success message in green at
// 12 points. If the file cannot be opened, the box names the path that was tried, so the user sees
// why no terms appear.
void Tsign_up::Load_Terms() {
    Memo2->clear();
    QFont f = Memo2->font();
    f.setPointSize(10);
    f.setBold(false);
    Memo2->setFont(f);
    Memo2->setStyleSheet(QStringLiteral("background: white; color: black;"));
    QFile terms(platform::ResolvePath(QStringLiteral("Files\\Agreement.Txt")));
    if (terms.open(QIODevice::ReadOnly))
        Memo2->setPlainText(QString::fromUtf8(terms.readAll()));
    else
        Memo2->setPlainText(
            QStringLiteral("The terms and conditions could not be read from ") +
            QDir::toNativeSeparators(terms.fileName()) + u'.');
    Memo2->verticalScrollBar()->setValue(0);
}

// Connected to toggled, so it follows changes made by code as well as the user's clicks.
void Tsign_up::Check_LegalClick() { Button_submit->setEnabled(Check_Legal->isChecked()); }

void Tsign_up::Neutral_Look(QPushButton* button, const QString& caption) {
    // The dialog's own button look, with room for a caption on two lines.
    QFont f = button->font();
    f.setBold(false);
    f.setPointSize(8);
    button->setFont(f);
    button->setStyleSheet(QStringLiteral("padding: 1px 6px;"));
    Set_Fitting_Caption(button, caption);
}

// An answer holds only for the name that was checked. The first edit afterwards removes its colour
// and puts the question back on the button.
void Tsign_up::Edit_usernameChange() {
    Neutral_Look(Check_Username_Button, QString::fromLatin1(kCheckUsername));
}
void Tsign_up::Edit_ScreenNameChange() {
    Neutral_Look(Check_ScreenName_Button, QString::fromLatin1(kCheckScreenName));
}

void Tsign_up::Say(const QString& text, bool error) {
    platform::ShowMessageDialog(error ? platform::DialogKind::Error
                                      : platform::DialogKind::Information,
                                windowTitle(), text, {platform::kOk}, this);
}

bool Tsign_up::eventFilter(QObject* o, QEvent* e) {
    if (o == legalText_ && e->type() == QEvent::MouseButtonRelease && Check_Legal->isEnabled()) {
        // Using click() instead of setting the state makes the box emit its signals, which in turn
        // enables or disables Submit.
        Check_Legal->click();
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(o);
    if (edit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The casts give the conditional one common type, because its branches mix line edits
            // with a check box.
            QWidget* next = edit == Edit_username     ? static_cast<QWidget*>(Edit_password)
                            : edit == Edit_password   ? Edit_password2
                            : edit == Edit_password2  ? Edit_email
                            : edit == Edit_email      ? static_cast<QWidget*>(Check_Legal)
                            : edit == Edit_ScreenName ? Edit_email
                                                      : nullptr;
            if (next) next->setFocus();
            // Enter is consumed for every edit, so the dialog does not act on the same key.
            return true;
        }
    }
    // Blanks at the ends are ignored because the text is trimmed wherever it is used: " bob " may
    // be left, "bob smith" may not. The flag stays set until the focus is back, so focus losses
    // caused by the message itself do not queue another one.
    if (edit && e->type() == QEvent::FocusOut && !checkingBlank_ &&
        edit->text().trimmed().contains(u' ')) {
        // Edit_usernameExit: the edit cannot be left while it holds a blank.
        checkingBlank_ = true;
        // The zero timer lets the current focus change finish before a message box opens. The
        // timer is dropped if the form is destroyed, and the QPointer covers the edit.
        QTimer::singleShot(0, this, [this, edit = QPointer<QLineEdit>(edit)] {
            Say(QStringLiteral("Spaces are not allowed"));
            if (edit) edit->setFocus();
            checkingBlank_ = false;
        });
    }
    return QDialog::eventFilter(o, e);
}

// A null form sends a GET, otherwise the bytes are posted. False means that nothing was sent and
// done will not run. True means that done runs later, once, unless the form is destroyed first; it
// gets an empty body when the request failed. Running requests are not refused here, so callers
// test pending_ beforehand.
bool Tsign_up::Start_Request(const QUrl& url, const QByteArray* form,
                             std::function<void(bool, const QByteArray&)> done) {
    // A password never crosses the network in the clear, and the checks go the same way.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) {
        Say(QStringLiteral("This client cannot sign up securely: the sign-up address of %1 does "
                           "not use https. Nothing was sent.")
                .arg(Context().Signup_Domain),
            true);
        return false;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    // A server that stalls for 30 seconds ends the request with an error. Without this limit
    // pending_ could stay above zero and block further checks and submissions.
    request.setTransferTimeout(30000);
    QNetworkReply* reply;
    if (form) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
        // The manager keeps its own data for the upload, so the caller's byte array may go out of
        // scope after this call.
        reply = net_->post(request, *form);
    } else {
        reply = net_->get(request);
    }
    reply->setParent(this);  // closing the form ends its requests
    ++pending_;
    setCursor(Qt::WaitCursor);
    // With the form as context object, the connection goes away with the form and the callback
    // cannot run on a destroyed one.
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        // The reply is still sending its signal, so it may not be deleted directly. It stays
        // readable until control returns to the event loop.
        reply->deleteLater();
        // Counted down before done runs, so the buttons already accept a new request while done
        // shows a message. With two requests running, the first to finish leaves the wait cursor
        // in place.
        if (--pending_ == 0) unsetCursor();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The division keeps the status class: 204 gives 2 and passes, 304 gives 3 and fails.
        const bool ok = reply->error() == QNetworkReply::NoError && status / 100 == 2;
        // Anything beyond the limit is not read, so a huge reply is cut instead of filling memory.
        done(ok, ok ? reply->read(kMaxReply) : QByteArray());
    });
    return true;
}

void Tsign_up::Availability(QLineEdit* edit, QPushButton* button, const char* urlKey,
                            const QString& emptyText) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        Say(emptyText);
        edit->setFocus();
        return;
    }
    // Another check or a submission is still running, so the click is ignored without a message.
    if (pending_) return;
    // Comparing with a QByteArrayView compares the characters; two plain char pointers would
    // compare addresses. A key other than "username" selects the screen name address.
    const QString pattern = urlKey == QByteArrayView("username") ? Context().ClientUrls.ClientCheckUsername
                                                                 : Context().ClientUrls.ClientCheckScreenname;
    // The typed name is encoded so that it stays one value inside the address: "AT&T" goes out as
    // "AT%26T".
    const QUrl url(Format_Text(pattern, {Context().Signup_Domain, Encoded(text), Encoded(Context().ClientConfig.Name)}));
    Start_Request(url, nullptr, [this, button = QPointer<QPushButton>(button)](
                                    bool ok, const QByteArray& reply) {
        if (!ok) {
            Say(Failed_Connection_Text(Context()), true);
            return;
        }
        const auto items = Sign_Up_Reply_Items(reply);
        // For "result=success&content=Free" the first pass turns the button green with the caption
        // "Free", and the second pass shows "Free" in a message box. A result that comes last
        // leaves the caption empty. The button is tested on each pass because it may disappear
        // while a message is open.
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].first == u"result" && button) {
                QFont f = button->font();
                f.setBold(true);
                f.setPointSize(8);
                button->setFont(f);
                const bool free = Sign_Up_Success(items[i].second);
                // Free on the look's green, taken on red: white text stands out on both.
                button->setStyleSheet(
                    QStringLiteral("padding: 1px 6px; color: white; background: %1;")
                        .arg(free ? QStringLiteral("#48751b") : QStringLiteral("#b3261e")));
                Set_Fitting_Caption(button, i + 1 < items.size() ? items[i + 1].second : QString());
            }
            if (items[i].first == u"content") Say(items[i].second);
        }
    });
}

void Tsign_up::Check_Username_ButtonClick() {
    Availability(Edit_username, Check_Username_Button, "username",
                 QStringLiteral("Please enter your username"));
}

void Tsign_up::Check_ScreenName_ButtonClick() {
    Availability(Edit_ScreenName, Check_ScreenName_Button, "screenname",
                 QStringLiteral("Please enter a Screen Name"));
}

void Tsign_up::Button_submit_newClick() {
    // Submit is disabled while the box is clear, but the condition is tested here again. A running
    // request, a name check included, also stops the click, so a double click sends one sign-up.
    if (pending_ || !Check_Legal->isChecked()) return;
    for (QLineEdit* e : {Edit_username, Edit_password, Edit_password2, Edit_ScreenName,
                         Edit_email})
        if (e->text().trimmed().isEmpty()) {
            Say(QStringLiteral("All fields must be filled out"));
            e->setFocus();
            return;
        }
    for (QLineEdit* e : Edits())
        if (e->text().trimmed().contains(u' ')) {
            Say(QStringLiteral("Spaces are not allowed"));
            e->setFocus();
            return;
        }
    // Trimmed on both sides, as the password is when sent, so a stray blank at the end of one
    // entry is no mismatch.
    if (Edit_password->text().trimmed() != Edit_password2->text().trimmed()) {
        Say(QStringLiteral("The passwords you have entered do not match, please try again"));
        Edit_password->setFocus();
        return;
    }
    if (Context().ClientUrls.PageSignup.trimmed().isEmpty()) {
        Say(QStringLiteral("No sign-up page is configured: nothing was sent."), true);
        return;
    }
    // The edits stay usable while the request runs. The reply must set the session's names and log
    // in with the values that were sent, not with what the edits hold by then.
    typedUser_ = Edit_username->text().trimmed();
    typedScreen_ = Edit_ScreenName->text().trimmed();
    typedPassword_ = Edit_password->text().trimmed();
    QByteArray form;
    // Each value is percent encoded, so that an ampersand or equals sign in a password cannot
    // split the form: "a b&c" becomes "a%20b%26c".
    const auto add = [&](const char* key, const QString& value) {
        if (!form.isEmpty()) form += '&';
        form += QByteArray(key) + '=' + QUrl::toPercentEncoding(value);
    };
    add("Pokername", Context().ClientConfig.Name);
    add("UserName", typedUser_);
    add("ScreenName", typedScreen_);
    add("Password", typedPassword_);
    add("email", Edit_email->text().trimmed());
    platform::TRegistry reg;
    reg.RootKey = platform::TRegistry::HKEY_LOCAL_MACHINE;
    // The registry key is opened for reading only. If the key or its value is absent, the field is
    // left out of the form and the sign-up goes on.
    if (reg.OpenKeyReadOnly(QStringLiteral("Software\\") + Context().ClientConfig.Designation) &&
        reg.ValueExists(QStringLiteral("data")))
        add("pf", reg.ReadString(QStringLiteral("data")));
    const QUrl url(Format_Text(Context().ClientUrls.PageSignup, {Context().Signup_Domain, QString()}));
    Start_Request(url, &form, [this](bool ok, const QByteArray& reply) {
        if (!ok) {
            // The password copy is dropped on failure, while the edits keep their text so that the
            // user can submit again without retyping.
            typedPassword_.clear();
            Say(Failed_Connection_Text(Context()), true);
            return;
        }
        Submit_Reply(reply);
    });
}

// Handles each result in turn. "result=error&content=Name+taken" shows "Name taken" and leaves the
// form editable. If a reply holds several results, the last one decides whether the form may close
// at the end. A reply without a result shows nothing.
void Tsign_up::Submit_Reply(const QByteArray& reply) {
    const auto items = Sign_Up_Reply_Items(reply);
    bool succeeded = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].first != u"result") continue;
        const QString message = i + 1 < items.size() ? items[i + 1].second : QString();
        succeeded = Sign_Up_Success(items[i].second);
        if (!succeeded) {
            Say(message);
            continue;
        }
        // The Cashier button builds its address from this context name, so it is set before that
        // button appears.
        Context().UserName = typedUser_;
        Context().ScreenName = typedScreen_;
        Set_Locked(true);
        Memo2->clear();
        QFont f = Memo2->font();
        f.setPointSize(12);
        Memo2->setFont(f);
        Memo2->setStyleSheet(QStringLiteral("background: white; color: #0a7a0a;"));
        Memo2->setPlainText(message);
        // The new account is the session's identity: log in with it now. The login's
        // promotion popup waits for the welcome box, which would otherwise open under it.
        TDialogs_Lobby* lobby = Dialogs_Lobby();
        if (lobby) {
            lobby->Hold_Promotion(true);
            lobby->Log_In_New_Account(typedUser_, typedPassword_);
        }
        Say(message);
        // The lobby is asked for again after the message box, because it may have gone or been
        // replaced while the box was open. The stored pointer is used only if it is still the
        // current lobby.
        if (lobby && Dialogs_Lobby() == lobby) lobby->Hold_Promotion(false);
    }
    // The password copy is kept only as long as handling the reply needs it.
    typedPassword_.clear();
    // If Tables_Count is 0 the form stays open in its success state and offers Cashier and Play.
    // If it closes here, success_ is still set and the next FormShow restores the controls.
    if (succeeded && Dialogs_Lobby() && Dialogs_Lobby()->Tables_Count() > 0) close();
}

// Switches the whole form between entry and success. The value is remembered in success_, which
// FormShow reads to tell that an earlier showing ended locked.
void Tsign_up::Set_Locked(bool locked) {
    success_ = locked;
    for (QLineEdit* e : Edits()) e->setEnabled(!locked);
    Check_Username_Button->setEnabled(!locked);
    Check_ScreenName_Button->setEnabled(!locked);
    Cashier_button->setVisible(locked);
    Button_Play->setVisible(locked);
    // The casts are needed because the list must have one element type, and these buttons are
    // handled as plain widgets.
    for (QWidget* w : {static_cast<QWidget*>(Check_Username_Button),
                       static_cast<QWidget*>(Check_ScreenName_Button),
                       static_cast<QWidget*>(Button_Reset), static_cast<QWidget*>(Button_Close),
                       static_cast<QWidget*>(Button_submit)})
        w->setVisible(!locked);
}

// Reloading the terms replaces the success message in the shared text box. Submit is set from the
// check box because Set_Locked changes its visibility only, not whether it is enabled.
void Tsign_up::Restore_Controls() {
    Set_Locked(false);
    Load_Terms();
    Button_submit->setEnabled(Check_Legal->isChecked());
}

void Tsign_up::Button_deposit_newClick() {
    // Uses the session's user name and not the edit, so the page opens for the account that was
    // created. The name is encoded because it becomes part of an address.
    Open_Web_Page(Format_Text(Context().ClientUrls.PageCashierLinkUserName,
                              {Context().Signup_Domain, QStringLiteral("Cashier_button"),
                               Encoded(Context().UserName)}));
}

void Tsign_up::Button_Reset_newClick() {
    for (QLineEdit* e : Edits()) e->clear();
    // The copies of an earlier submission go too, so a cleared form keeps no password behind.
    typedUser_.clear();
    typedScreen_.clear();
    typedPassword_.clear();
    Check_Legal->setChecked(false);
    Check_Legal->setEnabled(true);
    // Disabled directly for the same reason as in FormShow: a box that was already clear emits no
    // signal.
    Button_submit->setEnabled(false);
    Edit_username->setFocus();
}

void Tsign_up::Button_Play_newClick() {
    // Restoring before closing clears success_, so the next show has no locked state to undo.
    Restore_Controls();
    close();
}

void Tsign_up::Button_Close_newClick() {
    // Close is hidden in the success state, so this path belongs to the entry state, and success_
    // is left alone.
    for (QLineEdit* e : Edits()) e->setEnabled(true);
    Check_Username_Button->setEnabled(true);
    Check_ScreenName_Button->setEnabled(true);
    close();
}
