#pragma once
// The table's question box. It opens without a nested event loop: the answer arrives as a
// signal once the player clicks.
#include <QDialog>

class QLabel;
class QPushButton;

class TfrmMsgTable : public QDialog {
    Q_OBJECT
public:
    enum class Kind { YesNo };
    TfrmMsgTable(Kind kind, const QString& text, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;

signals:
    // Yes (true) or No (false); closing the box otherwise answers nothing.
    void Answered(bool yes);
};
