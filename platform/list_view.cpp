#include "list_view.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

namespace platform {
namespace {
// Rows laid out per pass of the event loop: a few hundredths of a
// millisecond's work, or a thirty-second of a long list, so that a new line
// shows within thirty-two passes however long the list.
constexpr int RowsPerBatch = 2000;
constexpr int BatchesPerList = 32;
// While a screen reader holds items of the list, every row costs more to lay
// out: the steps are smaller.
constexpr int BatchesPerListRead = 64;

int rowsPerBatch(int rows)
{
    return std::max(RowsPerBatch, rows / (QAccessible::isActive() ? BatchesPerListRead : BatchesPerList));
}
// Lines that waited for a layout are let in after a paint of the rows on
// screen, or after this long when none comes (a hidden window).
constexpr int UnpaintedReleaseMs = 100;
}  // namespace

int LineListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : shown_; }

QModelIndex LineListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || row >= shown_ || column != 0 || parent.isValid())
        return {};
    return createIndex(row, column);
}

QVariant LineListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= shown_)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return lines_.at(index.row()).left(ShownLength);
    return {};
}

Qt::ItemFlags LineListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void LineListModel::append(const QString &line)
{
    lines_.append(line);
    showWaitingLines();
}

void LineListModel::append(const QStringList &lines)
{
    lines_.append(lines);
    showWaitingLines();
}

void LineListModel::clear()
{
    beginResetModel();
    lines_.clear();
    shown_ = 0;
    endResetModel();
}

void LineListModel::hold(bool held)
{
    held_ = held;
    showWaitingLines();
}

void LineListModel::showWaitingLines()
{
    const int all = static_cast<int>(lines_.size());
    if (held_ || shown_ == all)
        return;
    beginInsertRows({}, shown_, all - 1);
    shown_ = all;
    endInsertRows();
}

namespace {
// With uniform item sizes the view measures one sample row and lays every
// row out at its size; the sample is as wide as the widest line, so a wide
// line anywhere in the list can be scrolled to.
class WidestLineDelegate : public QStyledItemDelegate {
public:
    explicit WidestLineDelegate(LineListView *view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int shown = option.fontMetrics.horizontalAdvance(index.data().toString());
        size.setWidth(std::max(size.width(), size.width() - shown + view_->widestLine()));
        return size;
    }

private:
    const LineListView *view_;
};
}  // namespace

LineListView::LineListView(QWidget *parent, const char *name, QRect place) : QListView(parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(place);
    unpaintedRelease_->setSingleShot(true);
    unpaintedRelease_->setInterval(UnpaintedReleaseMs);
    connect(unpaintedRelease_, &QTimer::timeout, this, &LineListView::letWaitingLinesIn);
    setItemDelegate(new WidestLineDelegate(this));
    setModel(&lines_);
    // Every row is one line of one font: measuring one row is enough, and
    // laying out in batches keeps a new line from costing a walk over the
    // whole list in one go.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    // The view's offset is then the scroll bar's value, whatever part of the
    // list the layout has placed.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view paints its own background, so that a paint it skips leaves
    // what was on screen.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void LineListView::addItem(const QString &line)
{
    widenFor(line);
    lines_.append(line);
}

void LineListView::addItems(const QStringList &lines)
{
    for (const QString &line : lines)
        widenFor(line);
    lines_.append(lines);
}

void LineListView::clear()
{
    widest_ = 0;
    lines_.clear();
}

int LineListView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void LineListView::setCurrentRow(int row)
{
    if (row < 0 || row >= count()) {
        setCurrentIndex({});
        return;
    }
    if (row >= lines_.rowCount())
        letWaitingLinesIn();
    setCurrentIndex(lines_.index(row));
}

void LineListView::widenFor(const QString &line)
{
    widest_ = std::max(widest_, fontMetrics().horizontalAdvance(line.left(LineListModel::ShownLength)));
}

void LineListView::changeEvent(QEvent *event)
{
    screenChanged();
    if (event->type() == QEvent::FontChange) {
        widest_ = 0;
        for (const QString &line : lines_.lines())
            widenFor(line);
    }
    QListView::changeEvent(event);
}

// Qt's list view lays the whole list out again after every change, from the
// first row on, and until its batches reach the last row it paints none of
// them and knows only the rows above. So new lines wait while it lays out,
// and a layout in batches keeps the rows on screen as they were (the
// viewport is opaque and its paints are skipped), the scroll bars their
// range and the user his place. Once the list is placed whole, the rows on
// screen are painted from it, and then the lines that came meanwhile are
// let in together: one layout per paint, however fast the lines come.
void LineListView::doItemsLayout()
{
    setBatchSize(rowsPerBatch(lines_.rowCount()));
    QListView::doItemsLayout();
    samePixelsRequested_ = screenCurrent_;
}

void LineListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    if (start <= paintedBelowRow_)
        screenChanged();
    QListView::rowsInserted(parent, start, end);
    startLayingOut();
}

void LineListView::reset()
{
    screenChanged();
    QListView::reset();
    startLayingOut();
}

void LineListView::startLayingOut()
{
    // A hidden view lays out once it is shown, and has nothing on screen to
    // keep; one batch is laid out whole before the next paint.
    if (!isVisible())
        return;
    awaitingLayout_ = true;
    layingOutInBatches_ = lines_.rowCount() > rowsPerBatch(lines_.rowCount());
    placedAwaitingPaint_ = false;
    unpaintedRelease_->stop();
    lines_.hold(true);
}

void LineListView::updateGeometries()
{
    if (!wholeListPlaced())
        return;
    QListView::updateGeometries();
    if (!awaitingLayout_)
        return;
    awaitingLayout_ = false;
    layingOutInBatches_ = false;
    if (screenCurrent_) {
        // The view repaints once its layout ends: the same pixels.
        samePixelsRequested_ = true;
        QMetaObject::invokeMethod(this, &LineListView::letWaitingLinesIn, Qt::QueuedConnection);
        return;
    }
    placedAwaitingPaint_ = true;
    viewport()->update();
    // A view that is not on screen gets no paint.
    unpaintedRelease_->start();
}

void LineListView::paintEvent(QPaintEvent *event)
{
    if (layingOutInBatches_)
        return;
    const bool whole = event->region() == QRegion(viewport()->rect());
    if (std::exchange(samePixelsRequested_, false) && whole && screenCurrent_)
        return;
    QPainter(viewport()).fillRect(event->rect(), viewport()->palette().brush(viewport()->backgroundRole()));
    QListView::paintEvent(event);
    if (whole) {
        screenCurrent_ = true;
        const QModelIndex bottom = indexAt(QPoint(0, viewport()->height() - 1));
        paintedBelowRow_ = bottom.isValid() ? bottom.row() : lines_.rowCount();
    }
    if (placedAwaitingPaint_) {
        placedAwaitingPaint_ = false;
        unpaintedRelease_->stop();
        // Not from inside the paint: the next pass lets them in.
        QMetaObject::invokeMethod(this, &LineListView::letWaitingLinesIn, Qt::QueuedConnection);
    }
}

// Whatever else changes what the rows in view look like; a scroll, the
// range's own clamping of the place included, goes through
// scrollContentsBy.
void LineListView::resizeEvent(QResizeEvent *event)
{
    screenChanged();
    QListView::resizeEvent(event);
}

void LineListView::showEvent(QShowEvent *event)
{
    screenChanged();
    QListView::showEvent(event);
}

void LineListView::focusInEvent(QFocusEvent *event)
{
    screenChanged();
    QListView::focusInEvent(event);
}

void LineListView::focusOutEvent(QFocusEvent *event)
{
    screenChanged();
    QListView::focusOutEvent(event);
}

bool LineListView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::Leave:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
        screenChanged();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void LineListView::scrollContentsBy(int dx, int dy)
{
    screenChanged();
    QListView::scrollContentsBy(dx, dy);
}

void LineListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    screenChanged();
    QListView::selectionChanged(selected, deselected);
}

void LineListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    screenChanged();
    QListView::currentChanged(current, previous);
}

// A hidden view may not lay out until it is shown again: nothing waits for it.
void LineListView::hideEvent(QHideEvent *event)
{
    screenChanged();
    QListView::hideEvent(event);
    awaitingLayout_ = false;
    layingOutInBatches_ = false;
    placedAwaitingPaint_ = false;
    unpaintedRelease_->stop();
    lines_.hold(false);
}

void LineListView::letWaitingLinesIn()
{
    if (!awaitingLayout_)
        lines_.hold(false);
}

bool LineListView::wholeListPlaced() const
{
    const int rows = lines_.rowCount();
    return rows == 0 || rectForIndex(lines_.index(rows - 1)).isValid();
}

}  // namespace platform
