/*
 * Turns mouse events into picture changes, handler calls and the clicked signal. Enter and leave
 * events, and moves made while the left button is held, meet in Mouse_Enters and Mouse_Leaves;
 * inside_ keeps one crossing from being reported twice.
 */
#include "client/dialogs/img_btn.h"

#include <QMouseEvent>

TImgBtn::TImgBtn(QWidget* parent) : QLabel(parent) {}

void TImgBtn::setPic(const QPixmap& pic) {
    Pic_ = pic;
    setPixmap(Pic_);
}

void TImgBtn::Mouse_Enters() {
    if (!Supported) return;
    inside_ = true;
    // A press dragged out and back in shows PicDown_ again, because held_ stays true until the
    // release.
    setPixmap(held_ ? PicDown_ : PicUp_);
    if (OnMouseEnter) OnMouseEnter();
}

void TImgBtn::Mouse_Leaves() {
    if (!Supported) return;
    inside_ = false;
    setPixmap(Pic_);
    if (OnMouseLeave) OnMouseLeave();
}

void TImgBtn::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    if (!inside_) Mouse_Enters();
}

void TImgBtn::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    if (inside_) Mouse_Leaves();
}

void TImgBtn::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    if (e->button() != Qt::LeftButton || !Supported) return;
    held_ = true;
    if (inside_) setPixmap(PicDown_);
    if (OnMouseDown) OnMouseDown();
}

void TImgBtn::mouseMoveEvent(QMouseEvent* e) {
    QLabel::mouseMoveEvent(e);
    // While the button is held the control keeps the mouse, so crossing its edge shows here.
    if (!held_) return;
    const bool over = rect().contains(e->position().toPoint());
    if (over && !inside_) Mouse_Enters();
    if (!over && inside_) Mouse_Leaves();
}

void TImgBtn::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    const bool over = rect().contains(e->position().toPoint());
    // This comes before the Supported check, so clicked works without the picture switching, and
    // directly connected slots run while held_ is still true.
    if (over) emit clicked();
    if (!Supported) return;
    held_ = false;
    if (inside_) setPixmap(PicUp_);
    if (OnMouseUp) OnMouseUp();
}
