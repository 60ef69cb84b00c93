/*
 * Paints a label from its own glyph outlines, with optional raised edges and a gradient fill. The
 * setters record caption, face and colours, and each marks stale whichever of two caches it
 * affects, the glyph outline or the finished picture. `paintEvent` rebuilds only what is stale and
 * then copies one image. `buildGlyphs` lays the caption out as a path, squeezed horizontally to
 * fit the width. `buildPicture` renders that path as a coverage mask and tints copies of it into
 * the dark and light edges and the face.
 */
#include "graphic_label.h"

#include "accessible.h"
#include "faces.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Impact's free stand-in: heavy, narrow and present wherever the meter's
// Debian packages are.
constexpr const char *FallbackFamily = "DejaVu Sans";

// The longest text the face is narrowed to fit: any 32-bit number with its
// sign. A longer text keeps that narrowing and runs off the right edge, and
// only the characters that reach into the label are laid out.
constexpr qsizetype MaxFittedCharacters = 11;

// The raised edges are the font colour mixed towards white or black.
QColor mixed(const QColor &color, const QColor &towards, qreal amount)
{
    // Moves each channel the given share of the way towards the target. Navy (0,0,128) at 0.6
    // towards white gives about (153,153,204), and towards black about (0,0,51).
    return QColor::fromRgbF(float(color.redF() + (towards.redF() - color.redF()) * amount),
                            float(color.greenF() + (towards.greenF() - color.greenF()) * amount),
                            float(color.blueF() + (towards.blueF() - color.blueF()) * amount));
}

// The glyph mask recoloured with a brush, keeping the mask's coverage.
QImage tinted(const QImage &mask, const QBrush &brush)
{
    QImage image = mask;
    QPainter painter(&image);
    // SourceIn keeps the mask's alpha and replaces its colour with the brush.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter works in logical units on an image with a pixel ratio, so the device-independent
    // size covers every pixel.
    painter.fillRect(QRectF(QPointF(), image.deviceIndependentSize()), brush);
    return image;
}

}  // namespace

TLMDGraphicLabel::TLMDGraphicLabel(QWidget *parent, const char *name, QRect place) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(place);
    setAttribute(Qt::WA_TranslucentBackground);
    installAccessibleInterfaces();
}

void TLMDGraphicLabel::setCaption(const QString &caption)
{
    // The tick sets the same caption repeatedly; returning here keeps both caches and avoids a
    // repaint.
    if (caption == caption_)
        return;
    caption_ = caption;
    glyphsValid_ = pictureValid_ = false;
    update();
    notifyNameChanged(this);
}

QString TLMDGraphicLabel::shownCaption()
{
    if (!glyphsValid_)
        buildGlyphs();
    return caption_.left(shownLength_);
}

void TLMDGraphicLabel::setFontColor(const QColor &color)
{
    if (color == fontColor_)
        return;
    fontColor_ = color;
    // A colour change leaves the outline intact; only the picture is rebuilt.
    pictureValid_ = false;
    update();
}

void TLMDGraphicLabel::setFace(const QString &family, int pixelHeight)
{
    QFont face(family);
    face.setPixelSize(std::max(1, pixelHeight));
    // QFontInfo reports the family actually matched, so any difference means the system lacks the
    // requested face.
    if (QFontInfo(face).family().compare(family, Qt::CaseInsensitive) != 0) {
        face = QFont(QString::fromLatin1(FallbackFamily));
        face.setPixelSize(std::max(1, pixelHeight));
        face.setStretch(QFont::Condensed);
        face.setWeight(QFont::Bold);
    }
    face.setHintingPreference(QFont::PreferNoHinting);
    setFont(face);
    glyphsValid_ = pictureValid_ = false;
    update();
}

void TLMDGraphicLabel::setRaised(bool raised)
{
    if (raised == raised_)
        return;
    raised_ = raised;
    // Raising changes the edge margins, which change the room and placement used in buildGlyphs.
    glyphsValid_ = pictureValid_ = false;
    update();
}

void TLMDGraphicLabel::setGradientFill(const QColor &top, const QColor &bottom)
{
    fillTop_ = top;
    fillBottom_ = bottom;
    pictureValid_ = false;
    update();
}

QRectF TLMDGraphicLabel::inkRect()
{
    if (!glyphsValid_)
        buildGlyphs();
    if (glyphs_.isEmpty())
        return {};
    const QRectF face = glyphs_.boundingRect();
    // The edges reach lightDepth up and left and darkDepth down and right, the same offsets
    // buildPicture draws them at.
    return raised_ ? face.adjusted(-lightDepth(), -lightDepth(), darkDepth(), darkDepth()) : face;
}

void TLMDGraphicLabel::resizeEvent(QResizeEvent *event)
{
    // The width sets the narrowing and the height sets the baseline, so both caches go stale.
    glyphsValid_ = pictureValid_ = false;
    QWidget::resizeEvent(event);
}

void TLMDGraphicLabel::paintEvent(QPaintEvent *)
{
    if (!glyphsValid_)
        buildGlyphs();
    if (glyphs_.isEmpty())
        return;
    const qreal pixelRatio = devicePixelRatioF();
    // Moving to a screen with a different pixel ratio forces a new picture at the new resolution.
    if (!pictureValid_ || picture_.devicePixelRatio() != pixelRatio)
        buildPicture(pixelRatio);
    QPainter painter(this);
    painter.drawImage(pictureAt_.topLeft(), picture_);
}

// The extrusion grows with the letters: about 6 px on the 320 px figures,
// 1 px on the captions.
int TLMDGraphicLabel::darkDepth() const { return std::max(1, int(std::lround(font().pixelSize() / 56.0))); }
// At 320 px the dark edge is lround(5.71) = 6 and the light edge 2; at 32 px both come out as 1.
int TLMDGraphicLabel::lightDepth() const { return std::max(1, darkDepth() / 3); }

void TLMDGraphicLabel::buildGlyphs()
{
    // The flag is set first, so an empty caption also counts as built and is not laid out again on
    // each paint.
    glyphsValid_ = true;
    glyphs_ = QPainterPath();
    shownLength_ = 0;
    if (caption_.isEmpty())
        return;
    const QFont face = font();
    const QFontMetricsF metrics(face);
    QString shown = caption_.left(MaxFittedCharacters);
    QPainterPath text;
    text.addText(0, 0, face, shown);
    // Three digits always fit: the face is narrowed to make room for "000"
    // and, for a longer text (a sign, a fourth digit), for the whole text
    // up to MaxFittedCharacters.
    QPainterPath digits;
    // Uniting with "000" gives one- and two-digit readings the same narrowing as three digits, so
    // the figure does not grow as the value shrinks.
    digits.addText(0, 0, face, QStringLiteral("000"));
    const QRectF ink = text.boundingRect().united(digits.boundingRect());
    const int before = raised_ ? lightDepth() : 0;
    const int after = raised_ ? darkDepth() : 0;
    const qreal room = std::max(1.0, qreal(width() - before - after - 2));
    // For example, ink 400 px wide with 300 px of room gives a narrowing of 0.75.
    const qreal narrowing = ink.width() > room ? room / ink.width() : 1.0;
    if (caption_.size() > shown.size()) {
        // This is the unscaled x that lands near the label's right edge once narrowed and shifted.
        const qreal reach = ink.left() + (width() - before) / narrowing;
        qreal end = metrics.horizontalAdvance(shown);
        qsizetype count = shown.size();
        // Counting stops at the first character whose advance reaches that edge, so the last
        // character may be partly clipped.
        while (count < caption_.size() && end < reach)
            end += metrics.horizontalAdvance(caption_[count++]);
        // A high surrogate is never left without its low half.
        if (count < caption_.size() && caption_[count - 1].isHighSurrogate())
            ++count;
        shown = caption_.left(count);
        text = QPainterPath();
        text.addText(0, 0, face, shown);
    }
    // Centres ascent plus descent vertically: a height of 400 with ascent 290 and descent 70 puts
    // the baseline at 20 + 290 = 310.
    const qreal baseline = (height() - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    QTransform place;
    // The scale applies to points before the translation, so the ink's left edge lands at before +
    // 1.
    place.translate(before + 1 - ink.left() * narrowing, baseline);
    place.scale(narrowing, 1.0);
    glyphs_ = place.map(text);
    shownLength_ = shown.size();
}

void TLMDGraphicLabel::buildPicture(qreal pixelRatio)
{
    pictureValid_ = true;
    // Only the letters and their edges are drawn: about half the label.
    pictureAt_ = inkRect().toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
    const QSize pixels = (QSizeF(pictureAt_.size()) * pixelRatio).toSize();
    const QPointF origin = -QPointF(pictureAt_.topLeft());
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(pixelRatio);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(origin);
        painter.fillPath(glyphs_, Qt::black);
    }

    picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(pixelRatio);
    picture_.fill(Qt::transparent);
    QPainter painter(&picture_);
    if (raised_) {
        const QImage dark = tinted(mask, mixed(fontColor_, Qt::black, 0.6));
        // Copies run from the deepest step to the nearest, so the nearer, lighter-placed copies
        // lie on top.
        for (int step = darkDepth(); step >= 1; --step)
            painter.drawImage(QPointF(step, step), dark);
        const QImage light = tinted(mask, mixed(fontColor_, Qt::white, 0.6));
        for (int step = lightDepth(); step >= 1; --step)
            painter.drawImage(QPointF(-step, -step), light);
    }
    // The gradient needs both colours; otherwise the face takes the font colour.
    if (fillTop_.isValid() && fillBottom_.isValid()) {
        // The gradient spans the glyph box in picture coordinates, so the top colour meets the top
        // of the letters.
        const QRectF ink = glyphs_.boundingRect().translated(origin);
        QLinearGradient fill(ink.topLeft(), ink.bottomLeft());
        fill.setColorAt(0, fillTop_);
        fill.setColorAt(1, fillBottom_);
        // The face is drawn last, over both edges.
        painter.drawImage(QPointF(0, 0), tinted(mask, fill));
    } else {
        painter.drawImage(QPointF(0, 0), tinted(mask, fontColor_));
    }
}

TLMDGraphicLabel *makeLevelFigure(QWidget *parent, const char *name, QRect place)
{
    auto *figure = new TLMDGraphicLabel(parent, name, place);
    figure->setFace(FigureFace, 320);
    figure->setFontColor(QColor(0, 0, 128));
    figure->setRaised(true);
    figure->setCaption(QStringLiteral("100"));
    return figure;
}

TLMDGraphicLabel *makeFigureHeading(QWidget *parent, const char *name, const QString &caption, QRect place)
{
    auto *heading = new TLMDGraphicLabel(parent, name, place);
    heading->setFace(SansFace, 32);
    heading->setFontColor(Qt::blue);
    heading->setRaised(true);
    heading->setGradientFill(Qt::red, Qt::yellow);
    heading->setCaption(caption);
    return heading;
}

}  // namespace platform
