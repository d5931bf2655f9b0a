#pragma once
// Two small controls of the buy-in panel: a label that can be clicked and an edit that says
// when it is entered.
#include <QLabel>
#include <QLineEdit>

class TClick_Label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class TBuy_Edit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
signals:
    void entered();

protected:
    void focusInEvent(QFocusEvent* e) override;
};
