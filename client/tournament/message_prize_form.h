#pragma once
#include <QWidget>

class QLabel;
class QPushButton;

// The prize pool of a tournament over its window; OK or Enter closes it.
class TMessage_Prize_form : public QWidget {
    Q_OBJECT
public:
    explicit TMessage_Prize_form(QWidget* parent = nullptr);
    // Shows the text centred over owner and returns at once.
    void Display_message(const QString& text, QWidget* owner);
    QLabel* Label1 = nullptr;
    QPushButton* bClose = nullptr;
    static constexpr int kMaxHeight = 480;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

extern TMessage_Prize_form* Message_Prize_form;
