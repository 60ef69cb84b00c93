// The list box of the meter's windows: text lines, one per row, in the order
// added, shown by Qt's own list view over a model that holds the lines, so
// that the keyboard, selection and the accessibility bus (every line a list
// item with its text) come with the stock view. A line is appended in
// constant time however long the list: the view lays its rows out in
// batches, spread over passes of the event loop.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>
#include <QTimer>

namespace platform {

// The lines behind a list box. Lines can be held back from the view while it
// is still laying out the ones it has: they are counted among the lines at
// once and shown together when the view lets them go.
class LineListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // A row shows at most this much of its line: far wider than any list,
    // and a line of megabytes (from a hostile catalogue) is neither measured
    // nor laid out whole.
    static constexpr int ShownLength = 4096;

    using QAbstractListModel::QAbstractListModel;

    // The rows the view has been told of.
    int rowCount(const QModelIndex &parent = {}) const override;
    // The view asks for every row's index at each layout: no more than a
    // bounds check.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Every line, those held back too.
    const QStringList &lines() const { return lines_; }
    void append(const QString &line);
    void append(const QStringList &lines);
    void clear();

    // While held, appended lines wait; let go, they are shown at once.
    void hold(bool held);

private:
    void showWaitingLines();

    QStringList lines_;
    int shown_ = 0;
    bool held_ = false;
};

class LineListView : public QListView {
    Q_OBJECT
public:
    LineListView(QWidget *parent, const char *name, QRect place);

    int count() const { return static_cast<int>(lines_.lines().size()); }
    const QStringList &lines() const { return lines_.lines(); }
    const QString &line(int index) const { return lines_.lines().at(index); }

    // Appends after the last line.
    void addItem(const QString &line);
    void addItems(const QStringList &lines);
    void clear();

    // The highlighted row, -1 for none; the user moves it with the mouse,
    // the arrow and page keys.
    int currentRow() const;
    void setCurrentRow(int row);

    // How wide the widest line shown is, in pixels: every row is laid out
    // this wide, so the view scrolls as far as the widest line.
    int widestLine() const { return widest_; }

    void doItemsLayout() override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void reset() override;
    void updateGeometries() override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void widenFor(const QString &line);
    void startLayingOut();
    void letWaitingLinesIn();
    bool wholeListPlaced() const;
    void screenChanged() { screenCurrent_ = false; }

    LineListModel lines_;
    int widest_ = 0;
    // Between a change of the rows and the layout reaching the last one,
    // and whether that layout takes more than one batch.
    bool awaitingLayout_ = false;
    bool layingOutInBatches_ = false;
    // The layout is whole, and the lines that came meanwhile wait for the
    // rows on screen to be painted from it.
    bool placedAwaitingPaint_ = false;
    QTimer *unpaintedRelease_ = new QTimer(this);

    // What the screen shows: after a whole paint, nothing but lines added
    // below the rows in view has changed. A layout after such lines asks
    // for a repaint of the whole view that would draw the same pixels.
    bool screenCurrent_ = false;
    int paintedBelowRow_ = 0;
    bool samePixelsRequested_ = false;
};

}  // namespace platform
