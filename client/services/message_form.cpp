#include "client/services/message_form.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "platform/dialog_skin.h"
#include "platform/paths.h"
#include "platform/window_place.h"

TMessage_form* Message_form = nullptr;
std::function<bool()> Table_Turn_Waits;

namespace {

constexpr int kShowMs = 15000;

struct Kind_Picture {
    const char* word;
    const char* picture;
};

const Kind_Picture kKindPictures[] = {
    {"Error", "images\\error.png"},
    {"Warning", "images\\warning.png"},
    {"Information", "images\\info.png"},
    {"Successful", "images\\success.png"},
};

}  // namespace

TMessage_form::TMessage_form(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Message_form"));
    // Its own task-bar button: a top-level window, not owned by another form.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(600, 150);
    setWindowTitle(QStringLiteral("Message"));
    platform::Apply_Dialog_Skin(this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 24, 32, 32);
    Image1->setScaledContents(true);
    Image1->hide();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);  // texts from the server or files are never markup
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setGeometry(36, 12, 527, 80);
    labelDesignLeft_ = Label1->x();
    labelDesignWidth_ = Label1->width();

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry((width() - 90) / 2, 104, 90, 30);
    connect(Button1, &QPushButton::clicked, this, &TMessage_form::close);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TMessage_form::Timer1Timer);
}

void TMessage_form::Display_message(const QString& kind, const QString& text, QWidget* owner) {
    owner_ = owner;
    // The settings' colours may have come after the box was made.
    if (styleSheet() != platform::Dialog_Skin()) platform::Apply_Dialog_Skin(this);
    setWindowTitle(Context().ClientConfig.Designation + QStringLiteral(" - ") + kind);
    Label1->setText(text);
    if (owner) {
        const QRect o = owner->frameGeometry();
        move(o.left() + (o.width() - width()) / 2, o.top() + (o.height() - height()) / 2);
        platform::Keep_On_Screen(this, owner);
    }

    // One picture per kind word the kind holds, in the table's order; no word, no picture.
    QString picture;
    for (const auto& k : kKindPictures)
        if (kind.contains(QLatin1String(k.word))) picture += QLatin1String(k.picture);
    const QString path = platform::ResolvePath(picture);
    const bool shown = !picture.isEmpty() && QFileInfo(path).isFile();
    Image1->setVisible(shown);
    if (shown) Image1->setPixmap(QPixmap(path));
    Place_Label();

    Timer1->start(kShowMs);
    // Above every window of the program and active, also under a window manager.
    platform::Bring_To_Front(this);
}

// Beside a picture the label is narrower; without one it keeps its design place, also when
// a new message replaces a shown one.
void TMessage_form::Place_Label() {
    if (Image1->isVisibleTo(this)) {
        const int left = Image1->x() + Image1->width() + 5;
        Label1->setGeometry(left, Label1->y(), labelDesignWidth_ - Image1->width() - 5,
                            Label1->height());
    } else {
        Label1->setGeometry(labelDesignLeft_, Label1->y(), labelDesignWidth_, Label1->height());
    }
}

void TMessage_form::Give_Owner_Focus() {
    if (!owner_) return;
    if (owner_->isVisible() && owner_->isEnabled()) {
        if (Table_Turn_Waits && Table_Turn_Waits()) return;
        platform::Bring_To_Front(owner_->window());
        owner_->setFocus();
    }
}

void TMessage_form::Timer1Timer() {
    Give_Owner_Focus();
    close();
}

void TMessage_form::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Every way of closing the box (OK, Enter, Escape, its close box, the timer) ends here.
void TMessage_form::done(int r) {
    Timer1->stop();
    QDialog::done(r);
    Give_Owner_Focus();
}

void Display_message_Tournament(const QString& kind, const QString& text, QWidget* owner) {
    // Tournament windows carry the flag as a property, so the box needs no window class.
    if (owner && owner->property("Closed_From_Lobby").toBool()) return;
    if (!Message_form) {
        Log_Note(kind + QStringLiteral(": ") + text);
        return;
    }
    Message_form->Display_message(kind, text, owner);
}
