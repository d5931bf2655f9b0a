#pragma once
// The table area (PanelMesa): one painted surface for the felt, the name plates, the cards, the
// chips, the dealer button and the pot, drawn from the window's table state. Controls the player
// uses are widgets on top of it.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class TfrmTable;

class TTable_Canvas : public QWidget {
    Q_OBJECT
public:
    explicit TTable_Canvas(TfrmTable* table);
    // The state changed: painted at the next turn, or once the frame's gap since the last paint
    // has passed, so a flood of lines paints the table a few dozen times a second at most.
    void Paint_Soon();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    TfrmTable* table_;
    QElapsedTimer painted_;
    QTimer frame_;
    bool booked_ = false;  // an update is asked for and not painted yet
};
