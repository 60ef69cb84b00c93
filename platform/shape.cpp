/*
 * Paints a rectangle in its brush colour with a black outline, either at a fixed place or resized
 * to follow its parent through an event filter installed on that parent.
 */
#include "shape.h"

#include <QEvent>
#include <QPainter>

namespace platform {

TShape::TShape(QWidget *parent, const char *name, const QColor &brush, QRect place)
    : QWidget(parent), brush_(brush), alignClient_(place.isNull())
{
    setObjectName(QString::fromLatin1(name));
    if (alignClient_ && parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    } else {
        setGeometry(place);
    }
}

bool TShape::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(brush_);
    // Shrinking the rectangle by one pixel keeps the right and bottom edges of the one-pixel
    // outline inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace platform
