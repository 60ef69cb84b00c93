#include "gui.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QTest>
#include <stdexcept>

namespace testsupport {

void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool PaintCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        ++paints;
        painted += static_cast<QPaintEvent *>(event)->region();
    }
    return false;
}

void pick(QComboBox *list, int index)
{
    if (!list->isEnabled())
        throw std::runtime_error("pick on a disabled list");
    list->showPopup();
    QAbstractItemView *view = list->view();
    const QModelIndex item = list->model()->index(index, list->modelColumn(), list->rootModelIndex());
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

}  // namespace testsupport
