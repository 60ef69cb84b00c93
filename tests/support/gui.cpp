/*
 * Drives Qt widgets the way a user would in tests, and reads back what they show: clicks, popup
 * picks, Tab order, paint counts, and list contents as seen through Qt accessibility. readLines
 * relies on everyLineShown, which spins the event loop until the view has caught up with its
 * model. It also relies on readAccessibleList, which discards the view's cached interface after
 * each read so that the next read sees fresh rows. pick by text finds the item's index and then
 * makes the same popup click as pick by index.
 */
#include "gui.h"

#include "platform/list_view.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace testsupport {

void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

void settle()
{
    // Three rounds instead of one, because events handled in one round can post further events,
    // such as a layout that then asks for a repaint.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool PaintCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        ++paints;
        painted += static_cast<QPaintEvent *>(event)->region();
    }
    // Returning false lets the widget still receive and handle the paint, so the counter only
    // observes it.
    return false;
}

void pick(QComboBox *list, int index)
{
    // A disabled combo box would ignore a real click, so picking from one is treated as a test
    // error rather than passing quietly.
    if (!list->isEnabled())
        throw std::runtime_error("pick on a disabled list");
    list->showPopup();
    QAbstractItemView *view = list->view();
    const QModelIndex item = list->model()->index(index, list->modelColumn(), list->rootModelIndex());
    // Scrolling first puts the row's visual rect inside the viewport, so the click at its centre
    // lands on the item even in a long list.
    view->scrollTo(item);
    const QRect place = view->visualRect(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
    if (list->view()->isVisible())
        list->hidePopup();
}

void pick(QComboBox *list, const QString &itemText)
{
    const int index = list->findText(itemText);
    if (index < 0)
        throw std::runtime_error("no such item: " + itemText.toStdString());
    pick(list, index);
}

std::vector<const QWidget *> tabStops(QWidget *first, std::size_t count)
{
    std::vector<const QWidget *> stops;
    for (QWidget *w = first; w && stops.size() < count; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            stops.push_back(w);
    return stops;
}

AccessibleList readAccessibleList(QWidget *list)
{
    AccessibleList read;
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list);
    if (!view)
        return read;
    read.role = view->role();
    for (int i = 0; i < view->childCount(); ++i) {
        QAccessibleInterface *item = view->child(i);
        read.itemRoles.push_back(item ? item->role() : -1);
        read.items << (item ? item->text(QAccessible::Name) : QStringLiteral("<none>"));
    }
    // The view's interface caches its items, and drops them on a change of
    // the rows only while a screen reader is listening, which it never is on
    // the offscreen platform: the next read starts afresh, as a reader's
    // would after the change.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(view));
    return read;
}

bool everyLineShown(platform::LineListView *list)
{
    const auto shown = [list] {
        const QAbstractItemModel *rows = list->model();
        const int count = rows->rowCount();
        // Only a visible, non-empty list must also have a valid rect for its last row, which means
        // layout has placed it; a hidden or empty list needs only the matching count.
        return count == list->count() &&
               (count == 0 || !list->isVisible() || list->visualRect(rows->index(count - 1, 0)).isValid());
    };
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 5000 ms; the call after the loop reports the state at the end, so a list
    // that was ready on the last round still counts.
    while (!shown() && clock.elapsed() < 5000)
        QCoreApplication::processEvents();
    return shown();
}

QStringList readLines(platform::LineListView *list)
{
    EXPECT_TRUE(everyLineShown(list)) << qPrintable(list->objectName());
    QStringList shown;
    for (const QString &line : list->lines())
        shown << line.left(platform::LineListModel::ShownLength);
    const AccessibleList read = readAccessibleList(list);
    EXPECT_EQ(read.role, QAccessible::List) << qPrintable(list->objectName());
    EXPECT_EQ(read.itemRoles, std::vector<int>(read.items.size(), QAccessible::ListItem));
    EXPECT_EQ(read.items, shown);
    return list->lines();
}

}  // namespace testsupport
