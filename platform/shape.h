// TShape: a rectangle with a brush colour and a thin black outline, placed
// at a fixed spot or kept filling its parent's client area.
#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

class TShape : public QWidget {
    Q_OBJECT
public:
    // An empty place means the whole client area, following its size.
    TShape(QWidget *parent, const char *name, const QColor &brush, QRect place = {});

    QColor BrushColor() const { return brush_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor brush_;
    bool alignClient_;
};

}  // namespace platform
