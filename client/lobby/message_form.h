/*
 * Declares a bare dialog and the global pointer to it.
 */
#pragma once
#include <QDialog>

class TMessage_form : public QDialog {
    Q_OBJECT
public:
    explicit TMessage_form(QWidget* parent = nullptr);
};

extern TMessage_form* Message_form;
