/*
 * TListBox keeps its own lines and paints only the rows an update asks for. The vertical scroll
 * bar counts whole rows, so its value is the first row shown; the horizontal one counts pixels up
 * to the widest measured line. Each change measures new lines with widenFor before
 * updateScrollRanges, so the horizontal range covers them, then repaints only the affected rows
 * that are in view. current_ is the highlighted row; clicks and keys move it through
 * setCurrentRow, which also scrolls it into view.
 */
#include "list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace platform {
namespace {
// Left padding of each row's text; the horizontal range adds it on both sides of the widest line.
constexpr int TextMargin = 2;
// A row shows at most this much of its line: far wider than any list, and
// a line of megabytes (from a hostile catalogue) is neither measured nor
// laid out whole.
constexpr int ShownLength = 4096;
}  // namespace

TListBox::TListBox(QWidget *parent, const char *name, QRect place) : QAbstractScrollArea(parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(place);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A single step of one moves the view by exactly one row.
    verticalScrollBar()->setSingleStep(1);
    updateScrollRanges();
}

void TListBox::addItem(const QString &line)
{
    lines_.append(line);
    widenFor(line);
    updateScrollRanges();
    // Only a new row that lands in view is painted.
    updateRow(count() - 1);
}

void TListBox::addItems(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    const int first = count();
    lines_.append(lines);
    for (const QString &line : lines)
        widenFor(line);
    updateScrollRanges();
    // Only rows between the old end and the bottom of the view can need painting. With 100 lines,
    // rows 0 to 19 in view and 50 added, the loop runs from 100 to 20 and paints nothing.
    const int last = std::min(count() - 1, firstShownRow() + rowsInView());
    for (int row = std::max(first, firstShownRow()); row <= last; ++row)
        updateRow(row);
}

void TListBox::clear()
{
    lines_.clear();
    widest_ = 0;
    current_ = -1;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollRanges();
    viewport()->update();
}

void TListBox::setCurrentRow(int row)
{
    // An empty list gives count() - 1 == -1, so any row becomes -1 there; a row past the end
    // becomes the last line.
    row = std::clamp(row, -1, count() - 1);
    if (row == current_)
        return;
    // The old row is repainted first so its highlight is drawn away.
    updateRow(current_);
    current_ = row;
    updateRow(current_);
    ensureShown(current_);
}

int TListBox::rowHeight() const { return fontMetrics().height() + 2; }

int TListBox::rowAt(QPoint point) const
{
    if (point.y() < 0)
        return -1;
    // With a row height of 16, a first shown row of 10 and y = 40, the point is on row 12.
    const int row = firstShownRow() + point.y() / rowHeight();
    return row < count() ? row : -1;
}

int TListBox::firstShownRow() const { return verticalScrollBar()->value(); }

// Whole rows only: the last one partly shown does not count.
int TListBox::rowsInView() const { return std::max(1, viewport()->height() / rowHeight()); }

QRect TListBox::rowRect(int row) const
{
    // Rows above the view get a negative top and fail the viewport test in updateRow.
    return {0, (row - firstShownRow()) * rowHeight(), viewport()->width(), rowHeight()};
}

void TListBox::updateRow(int row)
{
    if (row < 0 || row >= count())
        return;
    const QRect place = rowRect(row);
    if (place.intersects(viewport()->rect()))
        viewport()->update(place);
}

void TListBox::updateScrollRanges()
{
    QScrollBar *vertical = verticalScrollBar();
    const int page = rowsInView();
    vertical->setPageStep(page);
    // The largest value leaves a full page of rows: 100 lines with a page of 20 give 0 to 80.
    vertical->setRange(0, std::max(0, count() - page));
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(rowHeight());
    horizontal->setRange(0, std::max(0, widest_ + 2 * TextMargin - viewport()->width()));
}

void TListBox::widenFor(const QString &line)
{
    // Only the part that paintEvent draws is measured.
    widest_ = std::max(widest_, fontMetrics().horizontalAdvance(line.left(ShownLength)));
}

void TListBox::ensureShown(int row)
{
    if (row < 0)
        return;
    QScrollBar *vertical = verticalScrollBar();
    // Scrolls as little as possible: a row above goes to the top, a row below to the bottom row of
    // the view, e.g. row 50 with 20 rows in view sets the value to 31.
    if (row < firstShownRow())
        vertical->setValue(row);
    else if (row >= firstShownRow() + rowsInView())
        vertical->setValue(row - rowsInView() + 1);
}

void TListBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const int height = rowHeight();
    const int first = firstShownRow();
    const int shift = horizontalScrollBar()->value();
    const QRect area = event->rect();
    // The bottom row is taken from the update area, so a row only partly in the area is still
    // drawn.
    const int last = std::min(count() - 1, first + area.bottom() / height);
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    for (int row = first + std::max(0, area.top()) / height; row <= last; ++row) {
        const QRect place = rowRect(row);
        const bool current = row == current_;
        if (current)
            painter.fillRect(place, palette().brush(group, QPalette::Highlight));
        painter.setPen(palette().color(group, current ? QPalette::HighlightedText : QPalette::Text));
        // The horizontal scroll value moves the text left, beyond the margin.
        painter.drawText(place.adjusted(TextMargin - shift, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         lines_.at(row).left(ShownLength));
        if (current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = place;
            focus.backgroundColor = palette().color(group, QPalette::Highlight);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void TListBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

void TListBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // Widths depend on the font, so every line is measured again.
        widest_ = 0;
        for (const QString &line : lines_)
            widenFor(line);
        updateScrollRanges();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

void TListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    if (const int row = rowAt(event->position().toPoint()); row >= 0)
        setCurrentRow(row);
    event->accept();
}

void TListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    event->accept();
}

void TListBox::keyPressEvent(QKeyEvent *event)
{
    const int page = rowsInView();
    int row = current_;
    switch (event->key()) {
    // From -1 (no row), both Up and Down land on row 0; the min below keeps Down and PageDown
    // within the list.
    case Qt::Key_Up: row = std::max(0, current_ - 1); break;
    case Qt::Key_Down: row = current_ + 1; break;
    case Qt::Key_PageUp: row = std::max(0, current_ - page); break;
    case Qt::Key_PageDown: row = current_ + page; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = count() - 1; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // On an empty list the key is still accepted but nothing changes.
    if (count() > 0)
        setCurrentRow(std::min(row, count() - 1));
    event->accept();
}

void TListBox::focusInEvent(QFocusEvent *event)
{
    // The current row is repainted because its colours switch between the Active and Inactive
    // palette groups with focus.
    updateRow(current_);
    QAbstractScrollArea::focusInEvent(event);
}

void TListBox::focusOutEvent(QFocusEvent *event)
{
    updateRow(current_);
    QAbstractScrollArea::focusOutEvent(event);
}

}  // namespace platform
