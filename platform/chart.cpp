#include "chart.h"

#include "text_file.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int Margin = 4;
constexpr int TickLength = 3;
constexpr int MarkGap = 4;

// A family the system lacks (Arial on Debian) falls back through
// fontconfig to a sans face of the same pixel height.
QFont face(int pixelHeight, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// A value as a mark shows it: whole numbers without a fraction, others
// with at most three decimals.
QString markText(double value)
{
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
    points_.append({x, y, label, colour});
    chart_->update();
}

void TBarSeries::Clear()
{
    points_.clear();
    chart_->update();
}

TChart::TChart(QWidget *parent, const char *name, QRect place) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(place);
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

void TChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter);
}

void TChart::SaveToBitmapFile(const QString &path) const
{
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

void TChart::draw(QPainter &painter) const
{
    const QRect whole = rect();
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Background: white at the top to aqua at the bottom.
    QLinearGradient background(whole.topLeft(), whole.bottomLeft());
    background.setColorAt(0, Qt::white);
    background.setColorAt(1, QColor(0, 255, 255));
    painter.fillRect(whole, background);

    // Title lines.
    const QFont titleFont = face(11, true);
    painter.setFont(titleFont);
    painter.setPen(Qt::blue);
    const int titleLineHeight = QFontMetrics(titleFont).height();
    int top = Margin;
    for (const QString &line : titleLines_) {
        painter.drawText(QRect(0, top, whole.width(), titleLineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
        top += titleLineHeight;
    }

    // Room for the axes' texts around the plot area.
    const QFont axisTitleFont = face(13);
    const QFont axisLabelFont = face(12);
    const QFont pointLabelFont = face(11);
    const QFont markFont = face(8);
    const QFontMetrics axisLabelMetrics(axisLabelFont);
    const QFontMetrics pointLabelMetrics(pointLabelFont);
    const QFontMetrics markMetrics(markFont);

    double minX = 0, maxX = 0;
    bool anyPoint = false;
    int longestLabel = pointLabelMetrics.horizontalAdvance(QStringLiteral("00000"));
    for (const TBarSeries *series : series_) {
        for (const TBarSeries::Point &point : series->Points()) {
            minX = anyPoint ? std::min(minX, point.x) : point.x;
            maxX = anyPoint ? std::max(maxX, point.x) : point.x;
            anyPoint = true;
            longestLabel = std::max(longestLabel, pointLabelMetrics.horizontalAdvance(point.label));
        }
    }

    const int axisLabelWidth = axisLabelMetrics.horizontalAdvance(QStringLiteral("100"));
    const int plotLeft = Margin + QFontMetrics(axisTitleFont).height() + Margin + axisLabelWidth + Margin;
    const int plotRight = std::max(plotLeft + 1, whole.width() - 3 * Margin);
    const int plotTop = top + markMetrics.height() + MarkGap;
    const int labelRoom = std::min(longestLabel, whole.height() / 3);
    const int plotBottom = std::max(plotTop + 1, whole.height() - Margin - labelRoom - TickLength - 2);
    const QRect plot(QPoint(plotLeft, plotTop), QPoint(plotRight, plotBottom));

    // Back wall: white, no border.
    painter.fillRect(plot, Qt::white);

    const double range = leftMaximum_ - leftMinimum_;
    const auto yToPixel = [&](double value) {
        const double clamped = std::clamp(value, leftMinimum_, leftMaximum_);
        return plot.bottom() - (clamped - leftMinimum_) / range * plot.height();
    };

    // Left axis: title turned, labels, blue line; no grid, no outer ticks.
    painter.save();
    painter.setFont(axisTitleFont);
    painter.setPen(Qt::black);
    painter.translate(Margin, plot.center().y());
    painter.rotate(-90);
    const int axisTitleHeight = QFontMetrics(axisTitleFont).height();
    painter.drawText(QRect(-plot.height(), 0, 2 * plot.height(), axisTitleHeight), Qt::AlignCenter, leftAxisTitle_);
    painter.restore();

    painter.setFont(axisLabelFont);
    painter.setPen(Qt::black);
    const double step = axisStep(range, plot.height(), axisLabelMetrics.height());
    for (double value = std::ceil(leftMinimum_ / step) * step; value <= leftMaximum_ + 1e-9; value += step) {
        const int y = static_cast<int>(std::lround(yToPixel(value)));
        const QRect place(plot.left() - Margin - axisLabelWidth - Margin, y - axisLabelMetrics.height() / 2,
                          axisLabelWidth + Margin, axisLabelMetrics.height());
        painter.drawText(place, Qt::AlignRight | Qt::AlignVCenter, markText(value));
    }
    painter.setPen(QPen(Qt::blue, 1));
    painter.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());

    if (!anyPoint)
        return;

    // One point's room along the bottom axis, half a room at either end.
    const double first = minX - 0.5;
    const double room = plot.width() / (maxX - minX + 1.0);
    const auto xToPixel = [&](double x) { return plot.left() + (x - first) * room; };

    for (const TBarSeries *series : series_) {
        const double barWidth = std::max(1.0, room * series->BarWidthPercent / 100.0);
        for (const TBarSeries::Point &point : series->Points()) {
            const double centre = xToPixel(point.x);
            const double barTop = yToPixel(point.y);
            const double base = yToPixel(std::max(leftMinimum_, 0.0));
            painter.fillRect(QRectF(centre - barWidth / 2, std::min(barTop, base), barWidth, std::abs(base - barTop)),
                             point.colour);

            // The label, turned to read upwards, ending under the tick.
            painter.setPen(Qt::black);
            painter.drawLine(QPointF(centre, plot.bottom()), QPointF(centre, plot.bottom() + TickLength));
            painter.save();
            painter.setFont(pointLabelFont);
            painter.translate(centre, plot.bottom() + TickLength + 2);
            painter.rotate(-90);
            painter.drawText(QRectF(-labelRoom, -pointLabelMetrics.height() / 2.0, labelRoom, pointLabelMetrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, point.label);
            painter.restore();
        }
    }

    // Marks last, so that no bar covers them: black on white, no frame.
    painter.setFont(markFont);
    for (const TBarSeries *series : series_) {
        for (const TBarSeries::Point &point : series->Points()) {
            const QString text = markText(point.y);
            const int width = markMetrics.horizontalAdvance(text) + 2;
            const QRectF place(xToPixel(point.x) - width / 2.0, yToPixel(point.y) - MarkGap - markMetrics.height(), width,
                               markMetrics.height());
            painter.fillRect(place, Qt::white);
            painter.setPen(Qt::black);
            painter.drawText(place, Qt::AlignCenter, text);
        }
    }
}

}  // namespace platform
