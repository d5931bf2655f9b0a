/*
 * Shows an animated picture in a frameless window until it is closed by the button, a key or a
 * timer. Showing the window starts both timers through FormShow, and closing it stops them through
 * FormClose, so the same window can be shown again.
 */
#include "client/dialogs/loading_form.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimer>

#include "platform/paths.h"

TForm_Loading* Form_Loading = nullptr;

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 120;
}  // namespace

TForm_Loading::TForm_Loading(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form_Loading"));
    setWindowTitle(QStringLiteral("Loading"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Closing this window does not count towards ending the application when its last window
    // closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kWidth, kHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->setAlignment(Qt::AlignCenter);

    ButtonClose = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->adjustSize();
    ButtonClose->move(kWidth - ButtonClose->width() - 8, kHeight - ButtonClose->height() - 8);
    // Without focus on the button, key presses go to the window and reach keyPressEvent.
    ButtonClose->setFocusPolicy(Qt::NoFocus);
    connect(ButtonClose, &QPushButton::clicked, this, &TForm_Loading::ButtonCloseClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(7000);
    connect(Timer1, &QTimer::timeout, this, &TForm_Loading::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(120000);
    connect(Timer2, &QTimer::timeout, this, &TForm_Loading::Timer2Timer);

    FormCreate();
}

void TForm_Loading::FormCreate() {
    const QString file =
        platform::ResolvePath(QStringLiteral("Images\\loading.gif"), QDir::currentPath());
    if (file.isEmpty() || !QFile::exists(file)) return;
    Movie = new QMovie(file, QByteArray(), this);
    // A file that exists but is no readable animation is dropped here, so a non-null Movie can be
    // played.
    if (!Movie->isValid()) {
        delete Movie;
        Movie = nullptr;
        return;
    }
    Image1->setMovie(Movie);
}

void TForm_Loading::FormShow() {
    if (Movie) {
        // Stopping first makes a repeated showing begin at the first frame.
        Movie->stop();
        Movie->start();
    }
    ButtonClose->hide();
    Timer1->start();
    Timer2->start();
}

void TForm_Loading::Timer1Timer() {
    ButtonClose->show();
    // The timer repeats by default, so it is stopped after its one use.
    Timer1->stop();
}

void TForm_Loading::Timer2Timer() {
    Timer2->stop();
    close();
}

void TForm_Loading::ButtonCloseClick() {
    close();
}

void TForm_Loading::FormClose() {
    // Without this, a window closed early and shown again could be closed by the countdown of its
    // earlier showing.
    Timer1->stop();
    Timer2->stop();
    if (Movie) Movie->stop();
}

void TForm_Loading::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, such as on restoring a minimised
    // window, and must not restart the countdowns.
    if (!e->spontaneous()) FormShow();
}

void TForm_Loading::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
}

void TForm_Loading::keyPressEvent(QKeyEvent* e) {
    // Any key acts as Cancel, also while Cancel is still hidden.
    if (e->text().isEmpty() && e->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(e);
        return;
    }
    ButtonCloseClick();
}
