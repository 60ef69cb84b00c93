#include "graphic_label.h"

#include <QPainter>

namespace platform {

TLMDGraphicLabel::TLMDGraphicLabel(QWidget *parent, const char *name, QRect place) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(place);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TLMDGraphicLabel::setCaption(const QString &caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

void TLMDGraphicLabel::setFontColor(const QColor &color)
{
    if (color == fontColor_)
        return;
    fontColor_ = color;
    update();
}

void TLMDGraphicLabel::setFace(const QString &family, int pixelHeight)
{
    QFont face(family);
    face.setPixelSize(pixelHeight);
    setFont(face);
    update();
}

void TLMDGraphicLabel::setRaised(bool raised)
{
    raised_ = raised;
    update();
}

void TLMDGraphicLabel::setGradientFill(const QColor &top, const QColor &bottom)
{
    fillTop_ = top;
    fillBottom_ = bottom;
    update();
}

void TLMDGraphicLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(fontColor_);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

}  // namespace platform
