/*
 * Board area widget that keeps one off-screen RGB32 image at the area's size in device pixels,
 * lets the caller's renderer paint it on each paint event and copies it to the screen with one
 * drawImage. Mouse presses, releases and wheel turns go only to the handlers set by
 * SetMouseHandlers, and a resize emits Resized.
 */
#include "app/board_widget.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

CBoardWidget::CBoardWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted from the image: no background erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 64);
}

QSize CBoardWidget::DeviceSize() const {
    // Rounds up so the image covers every device pixel: a width of 101 at ratio 1.5 gives 151.5,
    // so 152.
    const qreal ratio = devicePixelRatioF();
    return {static_cast<int>(std::ceil(width() * ratio)),
            static_cast<int>(std::ceil(height() * ratio))};
}

// The image is made again only when the size in device pixels changes.
void CBoardWidget::PrepareImage() {
    const qreal ratio = devicePixelRatioF();
    const QSize deviceSize = DeviceSize();
    // The same size keeps the old image and its pixels, and the renderer paints over them.
    if (image_.size() != deviceSize) {
        image_ = QImage(deviceSize, QImage::Format_RGB32);
    }
    // Set on every paint, since the ratio can change while the size in device pixels stays the
    // same.
    image_.setDevicePixelRatio(ratio);
}

void CBoardWidget::paintEvent(QPaintEvent*) {
    PrepareImage();
    if (renderer_) {
        renderer_(image_);
    } else {
        image_.fill(palette().color(QPalette::Window));
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
}

void CBoardWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
}

void CBoardWidget::SetMouseHandlers(t_MouseHandler press, t_MouseHandler release,
                                    t_WheelHandler wheel) {
    press_ = std::move(press);
    release_ = std::move(release);
    wheel_ = std::move(wheel);
}

void CBoardWidget::mousePressEvent(QMouseEvent* event) {
    if (press_) {
        press_(*event);
    }
}

void CBoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (release_) {
        release_(*event);
    }
}

void CBoardWidget::wheelEvent(QWheelEvent* event) {
    if (wheel_) {
        wheel_(*event);
    }
}
