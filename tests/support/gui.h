// Real user input on the windows under test.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QRegion>
#include <QStringList>
#include <cstddef>
#include <vector>

namespace platform {
class LineListView;
}

namespace testsupport {

// A mouse click on a button.
void click(QAbstractButton *button);

// A user's pick of one item: opens the list's popup and clicks the item.
void pick(QComboBox *list, int index);
void pick(QComboBox *list, const QString &itemText);

// Runs what is queued for the main thread, layouts and repaints included.
void settle();

// Counts the paint events a widget gets, and the region they cover, for as
// long as the counter lives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A list as assistive technology reads it, through Qt's accessibility
// interfaces: its role, and each item's role and text.
struct AccessibleList {
    int role = -1;
    std::vector<int> itemRoles;
    QStringList items;
};
AccessibleList readAccessibleList(QWidget *list);

// Runs the event loop, for at most 5 s, until the list box's view has taken
// every line and placed the last one; says whether it did.
bool everyLineShown(platform::LineListView *list);

// The lines of a list box, read as a screen reader reads them: once the view
// has taken every line, the list must be a list whose items carry the lines
// (as far as a row shows them), else the test fails.
QStringList readLines(platform::LineListView *list);

// The first count controls that Tab stops at, from the first one on, in
// the order of the focus chain.
std::vector<const QWidget *> tabStops(QWidget *first, std::size_t count);

}  // namespace testsupport
