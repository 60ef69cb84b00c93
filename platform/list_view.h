// The list box of the meter's windows: text lines, one per row, in the order
// added, shown by Qt's own list view over a model that holds the lines, so
// that the keyboard, selection and the accessibility bus (every line a list
// item with its text) come with the stock view. The view lays the whole list
// out in one go whenever its rows change, so that no paint, scroll, click or
// key ever meets a list placed in part; the model tells the view of new lines
// at a pace that keeps laying out to about a tenth of the GUI thread however
// long the list. A line is appended in constant time.
#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHash>
#include <QListView>
#include <QStringList>
#include <QTimer>

namespace platform {

// The lines behind a list box. A paced model counts an appended line among
// its lines at once, and tells the view of the lines appended meanwhile
// together: at most once per pass of the event loop, and after a layout that
// took C, not before about ten times C has passed since it.
class LineListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // A row shows at most this much of its line: far wider than any list,
    // and a line of megabytes (from a hostile catalogue) is neither measured
    // nor laid out whole.
    static constexpr int ShownLength = 4096;
    // After a layout, the next waits this many times as long as it took.
    static constexpr int PauseInLayouts = 10;

    explicit LineListModel(QObject *parent = nullptr);

    // The rows the view has been told of.
    int rowCount(const QModelIndex &parent = {}) const override;
    // The view asks for every row's index at each layout: no more than a
    // bounds check.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Every line, those the view is not yet told of too.
    const QStringList &lines() const { return lines_; }
    void append(const QString &line);
    void append(const QStringList &lines);
    void clear();

    // Unpaced (the view is hidden, and lays nothing out), every line is told
    // at once; so is every waiting line when pacing ends.
    void setPaced(bool paced);
    // The view's report of a whole layout and what it cost.
    void laidOut(qint64 costNs);
    // Tells the view of every line now, for what needs a row at once.
    void showWaitingLines();

private:
    void linesAppended();

    QStringList lines_;
    int shown_ = 0;
    bool paced_ = false;
    QTimer release_;
    QElapsedTimer sinceLayout_;
    qint64 layoutCostNs_ = 0;
};

// The widths of lines in one font. Lines that differ only in their digits
// are equally wide where the font's digits are (tabular figures, as in the
// fonts the lists use), and such lines make most of every list: a list's
// lines come in a few forms, each measured once.
class LineWidths {
public:
    explicit LineWidths(const QFont &font);
    int of(const QString &line);

private:
    QFontMetrics metrics_;
    bool digitsAlike_;
    QHash<QString, int> byForm_;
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
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void reset() override;

private:
    void widenFor(const QString &line);

    LineListModel lines_;
    LineWidths widths_;
    int widest_ = 0;
};

}  // namespace platform
