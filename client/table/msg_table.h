#pragma once
// The table's message box. Kind YesNo asks (warning icon, Yes and No); kind Ok tells
// (information icon, Ok). It opens without a nested event loop: the answer arrives as a signal
// once the player clicks, and the dialog's result is Accepted for Yes only.
#include <QDialog>

class QLabel;
class QPushButton;

class TfrmMsgTable : public QDialog {
    Q_OBJECT
public:
    enum class Kind { YesNo, Ok };
    TfrmMsgTable(Kind kind, const QString& caption, const QString& text, QWidget* parent = nullptr);
    // The table's questions, captioned "Warning".
    TfrmMsgTable(Kind kind, const QString& text, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;  // warning
    QLabel* Image2 = nullptr;  // information
    QLabel* lComments = nullptr;
    QPushButton* spSkinButton1 = nullptr;  // &Yes
    QPushButton* spSkinButton2 = nullptr;  // &No
    QPushButton* spSkinButton3 = nullptr;  // &Ok

signals:
    // Yes (true) or No and Ok (false); closing the box otherwise answers nothing.
    void Answered(bool yes);
};

// Shows a box of kind over owner, modal to the application, and returns it (it frees itself
// when closed).
TfrmMsgTable* Show_Table_Message(TfrmMsgTable::Kind kind, const QString& caption,
                                 const QString& text, QWidget* owner);
