#pragma once
#include <QWidget>

class TMessage_Bye_form : public QWidget {
    Q_OBJECT
public:
    explicit TMessage_Bye_form(QWidget* parent = nullptr);
    // The first accepted login of a new day prepares it; no path of the client opens it.
    void Prepare();
};

extern TMessage_Bye_form* Message_Bye_form;
