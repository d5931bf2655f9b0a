#pragma once
// The table area (PanelMesa): one painted surface for the felt, the name plates, the cards, the
// chips, the dealer button and the pot. Controls the player uses are widgets on top of it.
#include <QWidget>

class TfrmTable;

class TTable_Canvas : public QWidget {
    Q_OBJECT
public:
    explicit TTable_Canvas(TfrmTable* table);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TfrmTable* table_;
};

// Chip denominations for an amount, from the largest down; at most 20 chips are drawn.
QList<qint64> Chips_Of(qint64 cents);
