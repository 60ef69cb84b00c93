// TChart and TBarSeries: two-dimensional bar charts painted by us, with
// what the meter's quality charts rely on: title lines, a value axis of
// fixed range, one label per point on the bottom axis turned by 90
// degrees, value marks over the bars, and saving as a BMP picture.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QWidget>
#include <optional>

class QPainter;

namespace platform {

class TChart;

// One bar series: points in the order they were added, never sorted.
class TBarSeries : public QObject {
    Q_OBJECT
public:
    struct Point {
        double x;
        double y;
        QString label;
        QColor colour;
    };

    // Appends the point after the existing ones; the chart redraws.
    void AddXY(double x, double y, const QString &label, const QColor &colour);
    void Clear();
    int Count() const { return static_cast<int>(points_.size()); }
    const QList<Point> &Points() const { return points_; }

    // Shown only in a legend, which these charts do not draw.
    QString Title;
    // The share of one point's room that a bar takes.
    int BarWidthPercent = 70;

private:
    friend class TChart;
    TBarSeries(TChart *chart, const char *name);

    TChart *chart_;
    QList<Point> points_;
};

class TChart : public QWidget {
    Q_OBJECT
public:
    TChart(QWidget *parent, const char *name, QRect place);

    // The title's lines, drawn centred at the top, one under the other.
    QStringList TitleLines() const { return titleLines_; }
    void ClearTitle();
    void AddTitleLine(const QString &line);

    // The value axis: its title, turned, and its fixed range.
    void setLeftAxis(const QString &title, double minimum, double maximum);
    double LeftMinimum() const { return leftMinimum_; }
    double LeftMaximum() const { return leftMaximum_; }

    // The points read out as text, for a screen reader: one line
    // "label: value" per point, series by series in the order drawn, the
    // value as its mark shows it. Past MaxDescribedPoints the rest are
    // counted on a last line, so the text stays small however many bars.
    QString barsText() const;
    // As many as a scan's charts hold at the most.
    static constexpr int MaxDescribedPoints = 1000;

    // A new, empty bar series owned by the chart.
    TBarSeries *AddBarSeries(const char *name);

    // Off: points added or removed wait for the next repaint instead of
    // asking for one, so many points cost one repaint; back on, the chart
    // repaints once. Each repaint draws every point.
    bool AutoRepaint() const { return autoRepaint_; }
    void setAutoRepaint(bool autoRepaint);

    // Draws the chart at its current size into a new picture, as it shows
    // on screen, and writes it as a Windows BMP file, created or replaced;
    // a file that cannot be created raises EInOutError.
    void SaveToBitmapFile(const QString &path) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Dragging with the left button pans the value axis, vertically only;
    // there is no zoom.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Layout;
    Layout layOut() const;
    void draw(QPainter &painter) const;
    void drawBackground(QPainter &painter, const Layout &layout) const;
    void drawLeftAxis(QPainter &painter, const Layout &layout) const;
    void drawBars(QPainter &painter, const Layout &layout) const;
    void drawMarks(QPainter &painter, const Layout &layout) const;

    QStringList titleLines_;
    QString leftAxisTitle_;
    double leftMinimum_ = 0;
    double leftMaximum_ = 100;
    QList<TBarSeries *> series_;
    bool autoRepaint_ = true;
    // Where a pan began: the pointer's height and the range shown then.
    std::optional<double> panFromY_;
    double panMinimum_ = 0;
    double panMaximum_ = 0;
};

}  // namespace platform
