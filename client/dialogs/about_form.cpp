/*
 * Shows the client's name, version and build date in a small fixed window with two labels that
 * open web pages. The constructor places the widgets and ends with FormCreate, which fills in
 * texts and addresses from the settings. Showing the window runs FormShow, which repeats
 * FormCreate and then adds the version data from the lobby. The tooltip of a clickable label is
 * also its address: FormCreate writes it and the click methods read it back, so changing a tooltip
 * changes the link.
 */
#include "client/dialogs/about_form.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "client/dialogs/dialog_look.h"
#include "client/dialogs/dialogs_lobby.h"
#include "client/services/artwork.h"
#include "client/services/config.h"
#include "client/services/shared_routines.h"

TfrmAbout* frmAbout = nullptr;

namespace {
// The text is shown as plain text, so markup characters in it appear as they are. The form is the
// parent and deletes the label.
QLabel* Add_Label(QWidget* form, const char* name, const QString& text, QRect at) {
    auto* label = new QLabel(text, form);
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(at);
    return label;
}
}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(360, 250);
    spSkinLinkImage3 = Add_Label(this, "spSkinLinkImage3", {}, QRect(20, 16, 320, 64));
    spSkinLinkImage3->setPixmap(artwork::Logo(QSize(320, 64)));
    spSkinLinkImage3->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so its mouse releases are caught in eventFilter.
    spSkinLinkImage3->installEventFilter(this);
    Label6 = Add_Label(this, "Label6", QStringLiteral("Zentak Poker"), QRect(20, 92, 320, 24));
    QFont big = Label6->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    Label6->setFont(big);
    Label2 = Add_Label(this, "Label2", QStringLiteral("Version:"), QRect(20, 124, 110, 20));
    LbVersion = Add_Label(this, "LbVersion", {}, QRect(130, 124, 210, 20));
    Label3 = Add_Label(this, "Label3", QStringLiteral("Updated:"), QRect(20, 146, 110, 20));
    LbUpdated = Add_Label(this, "LbUpdated", {}, QRect(130, 146, 210, 20));
    LbComment = Add_Label(this, "LbComment", {}, QRect(20, 168, 320, 20));
    // It overlaps the link below (y 168 to 188 against 176 to 196). FormShow sets its text but
    // leaves it hidden.
    LbComment->hide();
    LabelMoreInfo =
        Add_Label(this, "LabelMoreInfo", QStringLiteral("More info"), QRect(20, 176, 320, 20));
    LabelMoreInfo->setCursor(Qt::PointingHandCursor);
    LabelMoreInfo->setStyleSheet(QStringLiteral("color: #7fb8ff; text-decoration: underline;"));
    LabelMoreInfo->installEventFilter(this);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(140, 208, 80, 28);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // The style sheet selects the form by its object name, so the name must be set before this
    // call.
    Apply_Dialog_Look(this, Context());
    FormCreate();
}

void TfrmAbout::FormCreate() {
    spSkinLinkImage3->setToolTip(Context().ClientConfig.Domain_name);
    LabelMoreInfo->setToolTip(Context().ClientConfig.Domain_name + Context().ClientUrls.PageAboutUsLink);
    LabelMoreInfo->setText(Dialog_Text("sMoreInfo"));
    setWindowTitle(Dialog_Text("sAboutCaption") + QStringLiteral(" Zentak"));
    Label6->setText(Dialog_Text("sAboutCaptionNameApp"));
}

void TfrmAbout::showEvent(QShowEvent* e) {
    // The texts are renewed before the base class handles the event.
    FormShow();
    QDialog::showEvent(e);
}

void TfrmAbout::FormShow() {
    // The addresses follow the settings read after this window was made.
    FormCreate();
    Label2->setText(Dialog_Text("sVersion"));
    Label3->setText(Dialog_Text("sDateUpdated"));
    // Without a lobby both values keep what they showed before.
    if (TDialogs_Lobby* lobby = Dialogs_Lobby()) {
        LbVersion->setText(lobby->Lobby_Version());
        LbUpdated->setText(lobby->Lobby_Version_Date());
    }
    LbComment->setText(Dialog_Text("SComments"));
}

void TfrmAbout::LabelMoreInfoClick() {
    Open_Web_Page(LabelMoreInfo->toolTip());
    // Visited.
    LabelMoreInfo->setStyleSheet(QStringLiteral("color: #b57edc; text-decoration: underline;"));
}

void TfrmAbout::spSkinLinkImage3Click() { Open_Web_Page(spSkinLinkImage3->toolTip()); }

bool TfrmAbout::eventFilter(QObject* o, QEvent* e) {
    // The type is tested first because the cast holds just for mouse events.
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (o == LabelMoreInfo) LabelMoreInfoClick();
        if (o == spSkinLinkImage3) spSkinLinkImage3Click();
    }
    // The event is passed on, so the labels still get their own mouse handling.
    return QDialog::eventFilter(o, e);
}
