#pragma once
#include <QWidget>

class TMessage_Bye_form : public QWidget {
    Q_OBJECT
public:
    explicit TMessage_Bye_form(QWidget* parent = nullptr);
};

extern TMessage_Bye_form* Message_Bye_form;
