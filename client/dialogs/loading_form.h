#pragma once
#include <QWidget>

class QLabel;
class QMovie;
class QPushButton;
class QTimer;

// The animated picture shown while the lobby waits for the server to open a table: Cancel
// appears after 7 seconds, and the window closes itself after 2 minutes.
class TForm_Loading : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Loading(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void Timer1Timer();
    void Timer2Timer();
    void ButtonCloseClick();
    void FormClose();

    QLabel* Image1 = nullptr;
    QMovie* Movie = nullptr;  // "Images\loading.gif"; none when the file is missing
    QPushButton* ButtonClose = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;  // FormKeyPress: any key cancels
};

extern TForm_Loading* Form_Loading;
