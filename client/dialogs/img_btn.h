#pragma once
#include <QLabel>
#include <QPixmap>
#include <functional>

// A picture that behaves as a button: its normal picture, another while the left button is
// held over it, another while the cursor hovers over it.
class TImgBtn : public QLabel {
    Q_OBJECT
public:
    explicit TImgBtn(QWidget* parent = nullptr);

    // Setting the normal picture also shows it; the other two are only stored.
    void setPic(const QPixmap& pic);
    void setPicDown(const QPixmap& pic) { PicDown_ = pic; }
    void setPicUp(const QPixmap& pic) { PicUp_ = pic; }
    const QPixmap& Pic() const { return Pic_; }
    const QPixmap& PicDown() const { return PicDown_; }
    const QPixmap& PicUp() const { return PicUp_; }

    bool Supported = true;  // the picture switching and the events below are active
    std::function<void()> OnMouseEnter, OnMouseLeave, OnMouseDown, OnMouseUp;

    bool Mouse_Inside() const { return inside_; }
    bool Button_Held() const { return held_; }

signals:
    void clicked();  // left button pressed and released over the control

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void Mouse_Enters();
    void Mouse_Leaves();
    QPixmap Pic_, PicDown_, PicUp_;
    bool inside_ = false;
    bool held_ = false;
};
