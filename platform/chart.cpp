/*
 * Paints a bar chart by hand: bar series of labelled, coloured points on a value axis, under
 * centred title lines. Each paint and bitmap save calls draw, which lays the parts out afresh from
 * the size, the titles and every point, then paints background, axis, bars and last the value
 * marks. Series belong to the chart and ask it to repaint after each change unless auto-repaint is
 * off. A left-button drag pans the value axis by rewriting its minimum and maximum.
 */
#include "chart.h"

#include "accessible.h"
#include "faces.h"
#include "text_file.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int Margin = 4;
constexpr int TickLength = 3;
constexpr int MarkGap = 4;

// Without Liberation Sans, fontconfig picks a sans face of the same pixel
// height.
QFont face(int pixelHeight, bool bold = false)
{
    QFont font(SansFace);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// A value as a mark shows it: whole numbers without a fraction, others
// with at most three decimals.
QString markText(double value)
{
    // Fixed three decimals, then trailing zeros and a bare point are cut: 2.5 gives 2.500 then
    // 2.5, 3 gives 3.000, 3. then 3; a negative zero or a tiny negative such as -0.0001 gives
    // -0.000 and ends as 0.
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

// The labelled steps of the value axis: the finest step whose labels do
// not overlap.
double axisStep(double range, double plotHeight, int labelHeight)
{
    // A step fits once its height in pixels leaves two pixels over a label: range 100, plot 200
    // px, label 14 px needs 16 px, so 1, 2 and 5 fail and 10 (20 px) is chosen; when none fits,
    // the whole range is one step.
    for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 500.0, 1000.0}) {
        if (plotHeight * step / range >= labelHeight + 2)
            return step;
    }
    return range;
}

}  // namespace

TBarSeries::TBarSeries(TChart *chart, const char *name) : QObject(chart), chart_(chart)
{
    setObjectName(QString::fromLatin1(name));
}

void TBarSeries::AddXY(double x, double y, const QString &label, const QColor &colour)
{
    // Points keep their order of addition; the repaint waits while the chart's auto-repaint is
    // off.
    points_.append({x, y, label, colour});
    if (chart_->AutoRepaint())
        chart_->update();
}

void TBarSeries::Clear()
{
    points_.clear();
    if (chart_->AutoRepaint())
        chart_->update();
}

TChart::TChart(QWidget *parent, const char *name, QRect place) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(place);
    installAccessibleInterfaces();
}

void TChart::ClearTitle()
{
    titleLines_.clear();
    update();
}

void TChart::AddTitleLine(const QString &line)
{
    titleLines_.append(line);
    update();
}

void TChart::setLeftAxis(const QString &title, double minimum, double maximum)
{
    leftAxisTitle_ = title;
    leftMinimum_ = minimum;
    // A maximum not above the minimum becomes minimum plus one, so yToPixel and axisStep never
    // divide by a zero range.
    leftMaximum_ = maximum > minimum ? maximum : minimum + 1;
    update();
}

TBarSeries *TChart::AddBarSeries(const char *name)
{
    auto *series = new TBarSeries(this, name);
    series_.append(series);
    update();
    return series;
}

QString TChart::barsText() const
{
    QStringList lines;
    int points = 0;
    for (const TBarSeries *series : series_) {
        points += series->Count();
        for (const TBarSeries::Point &point : series->Points()) {
            // Lines stop at MaxDescribedPoints across all series while points counts every point,
            // so the closing line names exactly how many went unread.
            if (lines.size() == MaxDescribedPoints)
                break;
            lines.append(point.label + QStringLiteral(": ") + markText(point.y));
        }
    }
    if (points > MaxDescribedPoints)
        lines.append(QStringLiteral("… ещё %1").arg(points - MaxDescribedPoints));
    return lines.join(QLatin1Char('\n'));
}

void TChart::setAutoRepaint(bool autoRepaint)
{
    // Turning auto-repaint back on repaints once for everything added while it was off.
    if (autoRepaint == autoRepaint_)
        return;
    autoRepaint_ = autoRepaint;
    if (autoRepaint_)
        update();
}

void TChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter);
}

void TChart::SaveToBitmapFile(const QString &path) const
{
    // Same size as the widget, on white; the painter's scope ends before the save so the picture
    // is complete.
    QImage picture(size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        draw(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    saveBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
              SaveErrorStyle::Create);
}

// Where the parts of a chart go at its size, and how values map to pixels.
struct TChart::Layout {
    QFont titleFont = face(11, true);
    QFont axisTitleFont = face(13);
    QFont axisLabelFont = face(12);
    QFont pointLabelFont = face(11);
    QFont markFont = face(8);
    int titleLineHeight = 0;
    int axisLabelWidth = 0;
    int labelRoom = 0;  // the length of the turned labels under the axis
    QRect plot;
    bool anyPoint = false;
    double firstX = 0;  // half a point's room before the lowest X
    double room = 1;    // one point's room along the bottom axis
    double minimum = 0, maximum = 100;

    // Each X unit gets room pixels and each point sits mid-slot: X from 1 to 4 on a 400 px plot
    // gives room 100 and firstX 0.5, so X 1 lands 50 px in and X 4 at 350.
    double xToPixel(double x) const { return plot.left() + (x - firstX) * room; }
    double yToPixel(double value) const
    {
        // Clamped, so values beyond the axis stop at its edge: range 0 to 100, plot height 200 px,
        // bottom at 300 puts 25 at 250 and 150 at 100.
        const double clamped = std::clamp(value, minimum, maximum);
        return plot.bottom() - (clamped - minimum) / (maximum - minimum) * plot.height();
    }
};

TChart::Layout TChart::layOut() const
{
    Layout layout;
    layout.minimum = leftMinimum_;
    layout.maximum = leftMaximum_;
    layout.titleLineHeight = QFontMetrics(layout.titleFont).height();
    const QFontMetrics pointLabelMetrics(layout.pointLabelFont);
    const QFontMetrics axisLabelMetrics(layout.axisLabelFont);

    double minX = 0, maxX = 0;
    // Label room is at least as wide as five zeros, so short labels keep the same layout.
    int longestLabel = pointLabelMetrics.horizontalAdvance(QStringLiteral("00000"));
    for (const TBarSeries *series : series_) {
        for (const TBarSeries::Point &point : series->Points()) {
            minX = layout.anyPoint ? std::min(minX, point.x) : point.x;
            maxX = layout.anyPoint ? std::max(maxX, point.x) : point.x;
            layout.anyPoint = true;
            longestLabel = std::max(longestLabel, pointLabelMetrics.horizontalAdvance(point.label));
        }
    }

    layout.axisLabelWidth = std::max(axisLabelMetrics.horizontalAdvance(markText(leftMinimum_)),
                                     axisLabelMetrics.horizontalAdvance(markText(leftMaximum_)));
    const int left = Margin + QFontMetrics(layout.axisTitleFont).height() + Margin + layout.axisLabelWidth + Margin;
    const int right = std::max(left + 1, width() - 3 * Margin);
    const int top = Margin + static_cast<int>(titleLines_.size()) * layout.titleLineHeight +
                    QFontMetrics(layout.markFont).height() + MarkGap;
    layout.labelRoom = std::min(longestLabel, height() / 3);
    const int bottom = std::max(top + 1, height() - Margin - layout.labelRoom - TickLength - 2);
    layout.plot = QRect(QPoint(left, top), QPoint(right, bottom));
    layout.firstX = minX - 0.5;
    // With no points minX and maxX stay 0, so room is the whole plot width.
    layout.room = layout.plot.width() / (maxX - minX + 1.0);
    return layout;
}

void TChart::draw(QPainter &painter) const
{
    const Layout layout = layOut();
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawBackground(painter, layout);
    drawLeftAxis(painter, layout);
    // Background, titles and axis are drawn even with no point; bars and marks only with one.
    if (!layout.anyPoint)
        return;
    drawBars(painter, layout);
    drawMarks(painter, layout);
}

void TChart::drawBackground(QPainter &painter, const Layout &layout) const
{
    QLinearGradient background(rect().topLeft(), rect().bottomLeft());
    background.setColorAt(0, Qt::white);
    background.setColorAt(1, QColor(0, 255, 255));
    painter.fillRect(rect(), background);

    painter.setFont(layout.titleFont);
    painter.setPen(Qt::blue);
    int top = Margin;
    for (const QString &line : titleLines_) {
        painter.drawText(QRect(0, top, width(), layout.titleLineHeight), Qt::AlignCenter, line);
        top += layout.titleLineHeight;
    }

    // The back wall: white, without border lines.
    painter.fillRect(layout.plot, Qt::white);
}

void TChart::drawLeftAxis(QPainter &painter, const Layout &layout) const
{
    const QRect &plot = layout.plot;
    painter.save();
    painter.setFont(layout.axisTitleFont);
    painter.setPen(Qt::black);
    // Turned a quarter back about a point at the plot's middle height, the title reads upwards,
    // centred along the plot.
    painter.translate(Margin, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-plot.height(), 0, 2 * plot.height(), QFontMetrics(layout.axisTitleFont).height()),
                     Qt::AlignCenter, leftAxisTitle_);
    painter.restore();

    // Labels only: no grid lines, no outer tick marks.
    const QFontMetrics metrics(layout.axisLabelFont);
    painter.setFont(layout.axisLabelFont);
    painter.setPen(Qt::black);
    const double step = axisStep(leftMaximum_ - leftMinimum_, plot.height(), metrics.height());
    // Labels start at the first step multiple at or above the minimum; the 1e-9 keeps the maximum
    // despite rounding in the sums, and a minimum of -5 with step 10 starts at -0, which markText
    // prints as 0.
    for (double value = std::ceil(leftMinimum_ / step) * step; value <= leftMaximum_ + 1e-9; value += step) {
        const int y = static_cast<int>(std::lround(layout.yToPixel(value)));
        const QRect place(plot.left() - 2 * Margin - layout.axisLabelWidth, y - metrics.height() / 2,
                          layout.axisLabelWidth + Margin, metrics.height());
        painter.drawText(place, Qt::AlignRight | Qt::AlignVCenter, markText(value));
    }
    painter.setPen(Qt::blue);
    painter.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    painter.setPen(Qt::black);
    painter.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
}

void TChart::drawBars(QPainter &painter, const Layout &layout) const
{
    const QRect &plot = layout.plot;
    const double labelHeight = QFontMetrics(layout.pointLabelFont).height();
    // Bars grow from zero, or from the axis bottom when the minimum is above zero; negative values
    // reach down from zero.
    const double base = layout.yToPixel(std::max(leftMinimum_, 0.0));
    painter.setFont(layout.pointLabelFont);
    painter.setPen(Qt::black);
    for (const TBarSeries *series : series_) {
        // Width is the series' percent of one point's room, never under one pixel.
        const double barWidth = std::max(1.0, layout.room * series->BarWidthPercent / 100.0);
        for (const TBarSeries::Point &point : series->Points()) {
            const double centre = layout.xToPixel(point.x);
            const double barTop = layout.yToPixel(point.y);
            painter.fillRect(QRectF(centre - barWidth / 2, std::min(barTop, base), barWidth, std::abs(base - barTop)),
                             point.colour);

            // Every label is drawn, turned to read upwards, under its tick.
            painter.drawLine(QPointF(centre, plot.bottom()), QPointF(centre, plot.bottom() + TickLength));
            painter.save();
            painter.translate(centre, plot.bottom() + TickLength + 2);
            painter.rotate(-90);
            // After turning, the label box ends at the tick and reaches labelRoom back,
            // right-aligned, so each label's end sits against its tick.
            painter.drawText(QRectF(-layout.labelRoom, -labelHeight / 2, layout.labelRoom, labelHeight),
                             Qt::AlignRight | Qt::AlignVCenter, point.label);
            painter.restore();
        }
    }
}

void TChart::drawMarks(QPainter &painter, const Layout &layout) const
{
    // Drawn after all bars, so that no bar covers a mark: black on white,
    // without a frame.
    const QFontMetrics metrics(layout.markFont);
    painter.setFont(layout.markFont);
    painter.setPen(Qt::black);
    for (const TBarSeries *series : series_) {
        for (const TBarSeries::Point &point : series->Points()) {
            const QString text = markText(point.y);
            const int width = metrics.horizontalAdvance(text) + 2;
            // Each mark sits MarkGap above its bar's top in a white box two pixels wider than its
            // text.
            const QRectF place(layout.xToPixel(point.x) - width / 2.0,
                               layout.yToPixel(point.y) - MarkGap - metrics.height(), width, metrics.height());
            painter.fillRect(place, Qt::white);
            painter.drawText(place, Qt::AlignCenter, text);
        }
    }
}

}  // namespace platform

namespace platform {

void TChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The start point and range of the drag; each move is measured from them, so moves do not add
    // up.
    panFromY_ = event->position().y();
    panMinimum_ = leftMinimum_;
    panMaximum_ = leftMaximum_;
}

void TChart::mouseMoveEvent(QMouseEvent *event)
{
    if (!panFromY_)
        return QWidget::mouseMoveEvent(event);
    // Range 0 to 100 on a 200 px plot dragged 50 px down shifts by 25 to 25 to 125; the range's
    // width never changes.
    const int height = std::max(1, layOut().plot.height());
    // The bars follow the pointer: dragging down moves the shown range up.
    const double shift = (event->position().y() - *panFromY_) * (panMaximum_ - panMinimum_) / height;
    leftMinimum_ = panMinimum_ + shift;
    leftMaximum_ = panMaximum_ + shift;
    update();
}

void TChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !panFromY_)
        return QWidget::mouseReleaseEvent(event);
    panFromY_.reset();
}

}  // namespace platform
