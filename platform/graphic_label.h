// TLMDGraphicLabel: a label painted by us, for the large raised figures and
// the gradient-filled captions of the level windows.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QWidget>

namespace platform {

class TLMDGraphicLabel : public QWidget {
    Q_OBJECT
public:
    TLMDGraphicLabel(QWidget *parent, const char *name, QRect place);

    QString Caption() const { return caption_; }
    // A new caption tells a screen reader, when one listens.
    void setCaption(const QString &caption);
    // The caption as far as the label shows it: all of any reading, the
    // first characters of an overlong text. A screen reader reads this.
    QString shownCaption();

    QColor FontColor() const { return fontColor_; }
    void setFontColor(const QColor &color);

    int Left() const { return x(); }
    void setLeft(int left) { move(left, y()); }

    // Font family and character height in pixels. A family the system lacks
    // (Impact on Debian) falls back to DejaVu Sans Condensed Bold of the
    // same height.
    void setFace(const QString &family, int pixelHeight);
    // Raised three-dimensional lettering: a light edge up-left and a dark
    // edge down-right, both shades of the font colour.
    void setRaised(bool raised);
    // Letters filled with a vertical gradient; invalid colours: no fill,
    // the letters take the font colour.
    void setGradientFill(const QColor &top, const QColor &bottom);

    // Where the letters' ink lies in the label, for layout checks; empty
    // for an empty caption.
    QRectF inkRect();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildGlyphs();
    void buildPicture(qreal pixelRatio);
    int darkDepth() const;
    int lightDepth() const;

    QString caption_;
    QColor fontColor_ = Qt::black;
    QColor fillTop_, fillBottom_;
    bool raised_ = false;

    // The tick sets the same few captions over and over: the glyph outline
    // is built once per caption, face and size, and the finished picture
    // once per look, so a repaint is a single image copy. Both hold only
    // what the label can show, however long the caption.
    QPainterPath glyphs_;
    qsizetype shownLength_ = 0;  // of the caption, in glyphs_
    bool glyphsValid_ = false;
    QImage picture_;
    QRect pictureAt_;
    bool pictureValid_ = false;
};

// The large raised navy figure of a level window (Impact, 320 px), showing
// "100" until the first reading.
TLMDGraphicLabel *makeLevelFigure(QWidget *parent, const char *name, QRect place);

// A raised blue heading with a red-to-yellow fill (Liberation Sans, 32 px),
// as under the level figures.
TLMDGraphicLabel *makeFigureHeading(QWidget *parent, const char *name, const QString &caption, QRect place);

}  // namespace platform
