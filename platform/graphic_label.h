// TLMDGraphicLabel: a label painted by us, for the large raised figures and
// the gradient-filled captions of the level windows.
#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

class TLMDGraphicLabel : public QWidget {
    Q_OBJECT
public:
    TLMDGraphicLabel(QWidget *parent, const char *name, QRect place);

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);

    QColor FontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);

    int Left() const { return x(); }
    void setLeft(int left) { move(left, y()); }

    // Font family and character height in pixels. A family the system lacks
    // falls back to a condensed bold face of the same height.
    void setFace(const QString &family, int pixelHeight);
    // Raised three-dimensional lettering (a light and a dark edge).
    void setRaised(bool raised);
    // Letters filled with a vertical gradient; invalid colours: no fill.
    void setGradientFill(const QColor &top, const QColor &bottom);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
    QColor fontColor_ = Qt::black;
    QColor fillTop_, fillBottom_;
    bool raised_ = false;
};

}  // namespace platform
