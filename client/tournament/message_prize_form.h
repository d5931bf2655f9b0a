#pragma once
#include <QWidget>

class TMessage_Prize_form : public QWidget {
    Q_OBJECT
public:
    explicit TMessage_Prize_form(QWidget* parent = nullptr);
};

extern TMessage_Prize_form* Message_Prize_form;
