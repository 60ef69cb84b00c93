#include "list_view.h"

#include <QEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

namespace platform {

LineListModel::LineListModel(QObject *parent) : QAbstractListModel(parent)
{
    release_.setSingleShot(true);
    connect(&release_, &QTimer::timeout, this, &LineListModel::showWaitingLines);
}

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
    linesAppended();
}

void LineListModel::append(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    lines_.append(lines);
    linesAppended();
}

void LineListModel::clear()
{
    release_.stop();
    beginResetModel();
    lines_.clear();
    shown_ = 0;
    endResetModel();
}

void LineListModel::setPaced(bool paced)
{
    paced_ = paced;
    if (!paced_)
        showWaitingLines();
}

void LineListModel::laidOut(qint64 costNs)
{
    layoutCostNs_ = costNs;
    sinceLayout_.start();
}

// The first line after a pause is told on the next pass of the event loop,
// with whatever else that pass's work appends; a line within the pause
// waits for its end.
void LineListModel::linesAppended()
{
    if (!paced_) {
        showWaitingLines();
        return;
    }
    if (release_.isActive())
        return;
    qint64 pauseNs = 0;
    if (sinceLayout_.isValid())
        pauseNs = std::max<qint64>(0, PauseInLayouts * layoutCostNs_ - sinceLayout_.nsecsElapsed());
    release_.start(static_cast<int>((pauseNs + 999'999) / 1'000'000));
}

void LineListModel::showWaitingLines()
{
    release_.stop();
    const int all = static_cast<int>(lines_.size());
    if (shown_ == all)
        return;
    beginInsertRows({}, shown_, all - 1);
    shown_ = all;
    endInsertRows();
}

namespace {
// Lines longer than this are measured whole each time: they are rare, and
// their forms would fill the memory.
constexpr qsizetype LongestForm = 256;
constexpr qsizetype MostForms = 4096;

// The characters that the font is probed with beside the digits: printable
// ASCII and the Russian alphabet, all that the lists' own lines hold.
bool probedBesideDigits(QChar c)
{
    return (c >= u' ' && c <= u'~') || (c >= u'\u0410' && c <= u'\u044f') || c == u'\u0401' || c == u'\u0451';
}

bool isDigitButZero(QChar c) { return c >= u'1' && c <= u'9'; }

// The line with its digits all zeros; empty where a character that the
// font was not probed with stands in it.
QString formOf(const QString &line)
{
    QString form = line;
    for (QChar &c : form) {
        if (isDigitButZero(c))
            c = u'0';
        else if (!probedBesideDigits(c))
            return {};
    }
    return form;
}
}  // namespace

// Digits are alike when every digit is as wide as a zero, beside each
// other and beside every probed character: kerning or proportional figures
// in the font make them unalike, and every line is then measured whole.
LineWidths::LineWidths(const QFont &font) : metrics_(font)
{
    const QFontMetricsF exact(font);
    QString neighbours;
    for (char16_t c = u' '; c <= u'~'; ++c)
        if (!QChar(c).isDigit())
            neighbours += QChar(c);
    for (char16_t c = u'\u0410'; c <= u'\u044f'; ++c)
        neighbours += QChar(c);
    neighbours += QChar(u'\u0401');
    neighbours += QChar(u'\u0451');
    const auto beside = [&](char16_t digit) {
        QString probe;
        for (const QChar c : neighbours) {
            probe += c;
            probe += digit;
        }
        return probe + neighbours.front();
    };
    QString pairs;
    for (int n = 0; n < 100; ++n)
        pairs += QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    const qreal zeros = exact.horizontalAdvance(beside(u'0'));
    digitsAlike_ = exact.horizontalAdvance(pairs) == exact.horizontalAdvance(formOf(pairs));
    for (char16_t digit = u'1'; digit <= u'9' && digitsAlike_; ++digit)
        digitsAlike_ = exact.horizontalAdvance(beside(digit)) == zeros;
}

int LineWidths::of(const QString &line)
{
    if (!digitsAlike_ || line.size() > LongestForm)
        return metrics_.horizontalAdvance(line);
    QString form = formOf(line);
    if (form.isEmpty())
        return metrics_.horizontalAdvance(line);
    const auto known = byForm_.constFind(form);
    if (known != byForm_.constEnd())
        return *known;
    if (byForm_.size() >= MostForms)
        byForm_.clear();
    const int width = metrics_.horizontalAdvance(line);
    byForm_.insert(std::move(form), width);
    return width;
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

LineListView::LineListView(QWidget *parent, const char *name, QRect place) : QListView(parent), widths_(font())
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(place);
    setItemDelegate(new WidestLineDelegate(this));
    setModel(&lines_);
    // Every row is one line of one font: the view measures one row and
    // places the others at its size, a few nanoseconds a row, all of them
    // in one go.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
        lines_.showWaitingLines();
    setCurrentIndex(lines_.index(row));
}

void LineListView::widenFor(const QString &line)
{
    const bool cut = line.size() > LineListModel::ShownLength;
    widest_ = std::max(widest_, widths_.of(cut ? line.left(LineListModel::ShownLength) : line));
}

void LineListView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        widths_ = LineWidths(font());
        widest_ = 0;
        for (const QString &line : lines_.lines())
            widenFor(line);
    }
    QListView::changeEvent(event);
}

void LineListView::doItemsLayout()
{
    QElapsedTimer clock;
    clock.start();
    QListView::doItemsLayout();
    lines_.laidOut(clock.nsecsElapsed());
}

// The stock view lays out on its next pass; until then a paint, key or
// click would meet a list without its new rows. A hidden view lays out
// once it is shown.
void LineListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QListView::rowsInserted(parent, start, end);
    if (isVisible())
        executeDelayedItemsLayout();
}

void LineListView::reset()
{
    QListView::reset();
    if (isVisible())
        executeDelayedItemsLayout();
}

void LineListView::showEvent(QShowEvent *event)
{
    lines_.setPaced(true);
    QListView::showEvent(event);
}

// A hidden view lays nothing out: it is told of every line at once.
void LineListView::hideEvent(QHideEvent *event)
{
    QListView::hideEvent(event);
    lines_.setPaced(false);
}

}  // namespace platform
