#pragma once

#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <functional>

// The board area of the main window. The board is painted off screen into one image of the
// area's size in device pixels, so that it stays crisp on high-density screens, and copied to
// the screen in one operation; the area holds the keyboard focus while the game is played.
class CBoardWidget : public QWidget {
    Q_OBJECT

public:
    // Paints the whole board into the image, which has the area's size in device pixels and
    // the area's device pixel ratio.
    using t_Renderer = std::function<void(QImage& image)>;

    explicit CBoardWidget(QWidget* parent = nullptr);

    void SetRenderer(t_Renderer renderer) { renderer_ = std::move(renderer); }
    // The mouse on the board goes to these handlers: button presses, releases and the wheel.
    using t_MouseHandler = std::function<void(const QMouseEvent& event)>;
    using t_WheelHandler = std::function<void(const QWheelEvent& event)>;
    void SetMouseHandlers(t_MouseHandler press, t_MouseHandler release, t_WheelHandler wheel);
    // The image of the last paint.
    const QImage& Image() const { return image_; }
    // The area's size in device pixels, the size of the image it paints.
    QSize DeviceSize() const;

signals:
    // The area changed its size: a board that follows the window fits itself again.
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PrepareImage();

    t_Renderer renderer_;
    t_MouseHandler press_;
    t_MouseHandler release_;
    t_WheelHandler wheel_;
    QImage image_;
};
