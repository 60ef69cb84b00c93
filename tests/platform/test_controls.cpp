// The list box, the charts' held repaints and the application title.
#include "platform/application.h"
#include "platform/chart.h"
#include "platform/list_view.h"
#include "tests/support/gui.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScrollBar>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace platform;
using testsupport::PaintCounter;
using testsupport::settle;

namespace {

QStringList numbered(int from, int to)
{
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

// Whether a window shows anything but the list's background, as the screen
// has it (not as a fresh paint would).
bool inkOnScreen(QWidget *window, QColor background)
{
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    for (int y = 4; y < image.height() - 24; ++y)
        for (int x = 4; x < 60; ++x)
            if (image.pixelColor(x, y) != background)
                return true;
    return false;
}

struct ListBoxTest : ::testing::Test {
    std::unique_ptr<LineListView> list = std::make_unique<LineListView>(nullptr, "ListBox1", QRect(100, 100, 300, 200));

    void showSettled()
    {
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        settle();
    }
    int rowHeight() const { return list->sizeHintForRow(0); }
    // The scroll range once every row is placed: the view scrolls by pixels.
    int wholeRange() const { return std::max(0, list->count() * rowHeight() - list->viewport()->height()); }
    // The view lays the rows out in batches, one pass of the event loop
    // each; spins the loop (no sleeps) until the list is laid out whole.
    bool laidOut()
    {
        QElapsedTimer clock;
        clock.start();
        while (list->verticalScrollBar()->maximum() != wholeRange() && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        return list->verticalScrollBar()->maximum() == wholeRange();
    }
};

}  // namespace

TEST_F(ListBoxTest, KeepsItsLinesInTheOrderAdded)
{
    EXPECT_EQ(list->objectName(), QStringLiteral("ListBox1"));
    EXPECT_EQ(list->geometry(), QRect(100, 100, 300, 200));
    list->addItem(QStringLiteral("b"));
    list->addItems({QStringLiteral("a"), QString(), QStringLiteral("b")});
    list->addItems({});
    EXPECT_EQ(list->lines(), (QStringList{QStringLiteral("b"), QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->model()->rowCount(), 4);
    EXPECT_EQ(list->line(1), QStringLiteral("a"));
    list->setCurrentRow(2);
    EXPECT_EQ(list->currentRow(), 2);
    list->clear();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(list->currentRow(), -1);
}

// A screen reader reads the list through Qt's accessibility interfaces:
// the list, then one item per line carrying the line's text, capped as the
// row shows it.
TEST_F(ListBoxTest, EveryLineIsAListItemOnTheAccessibilityBus)
{
    showSettled();
    const QString wide(10000, QLatin1Char('W'));
    list->addItems({QStringLiteral("Транспондер: 12000,V,27500"), QString(), wide});
    list->addItem(QStringLiteral("last"));
    settle();
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->role(), QAccessible::List);
    ASSERT_EQ(view->childCount(), 4);
    const QStringList expected{QStringLiteral("Транспондер: 12000,V,27500"), QString(), wide.left(4096), QStringLiteral("last")};
    for (int row = 0; row < 4; ++row) {
        QAccessibleInterface *item = view->child(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), expected.at(row)) << row;
    }
    list->clear();
    EXPECT_EQ(view->childCount(), 0);
}

// Counts the rows a view draws.
struct CountingDelegate : QStyledItemDelegate {
    using QStyledItemDelegate::QStyledItemDelegate;
    mutable int rowsDrawn = 0;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++rowsDrawn;
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// A line added below the rows in view draws none of them, however long the
// list: the cost of a line never grows with the lines already there. A line
// that lands in view, a click and a scroll draw the rows again.
TEST_F(ListBoxTest, OnlyWhatChangesInViewIsDrawn)
{
    showSettled();
    auto *counting = new CountingDelegate(list.get());
    list->addItems(numbered(1, 3));
    list->setItemDelegate(counting);
    ASSERT_TRUE(laidOut());
    settle();
    counting->rowsDrawn = 0;
    list->addItem(QStringLiteral("in view"));
    ASSERT_TRUE(laidOut());
    settle();
    EXPECT_GT(counting->rowsDrawn, 0);

    for (const int lines : {100, 20000}) {
        list->addItems(numbered(list->count() + 1, lines));
        ASSERT_TRUE(testsupport::everyLineShown(list.get()));
        ASSERT_TRUE(laidOut());
        settle();
        counting->rowsDrawn = 0;
        for (int i = 0; i < 20; ++i) {
            list->addItem(QStringLiteral("below"));
            settle();
        }
        ASSERT_TRUE(testsupport::everyLineShown(list.get()));
        ASSERT_TRUE(laidOut());
        settle();
        EXPECT_EQ(counting->rowsDrawn, 0) << lines;
    }

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, rowHeight() / 2));
    settle();
    EXPECT_GT(counting->rowsDrawn, 0);
    counting->rowsDrawn = 0;
    list->verticalScrollBar()->setValue(10 * rowHeight());
    settle();
    EXPECT_GT(counting->rowsDrawn, 0);
    // The first line after a scroll draws the rows once more, the next none.
    list->addItem(QStringLiteral("below again"));
    ASSERT_TRUE(laidOut());
    settle();
    counting->rowsDrawn = 0;
    list->addItem(QStringLiteral("and again"));
    ASSERT_TRUE(laidOut());
    settle();
    EXPECT_EQ(counting->rowsDrawn, 0);
}

TEST_F(ListBoxTest, ScrollsByRowsAndAsFarAsTheWidestLine)
{
    showSettled();
    list->addItems(numbered(1, 100));
    ASSERT_TRUE(laidOut());
    EXPECT_GT(wholeRange(), 0);
    EXPECT_EQ(list->verticalScrollBar()->singleStep(), rowHeight());
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);

    // A wide line scrolls as far as it reaches, wherever it stands.
    list->addItem(QString(200, QLatin1Char('W')));
    list->addItem(QStringLiteral("short"));
    ASSERT_TRUE(laidOut());
    settle();
    const int wide = list->horizontalScrollBar()->maximum();
    EXPECT_GT(wide, 0);
    // A line of megabytes scrolls as far as a row shows, and paints.
    list->addItem(QString(8 << 20, QLatin1Char('W')));
    ASSERT_TRUE(laidOut());
    settle();
    EXPECT_GT(list->horizontalScrollBar()->maximum(), wide);
    EXPECT_LT(list->horizontalScrollBar()->maximum(), 4096 * 64);
    list->clear();
    ASSERT_TRUE(laidOut());
    settle();
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

// The view lays the whole list out again for each new line, in batches, and
// paints no row until the last is placed: meanwhile the rows on screen stay,
// the user's place (near the top or far down) stays, the scroll range never
// shrinks, and lines that come meanwhile are let in together after it.
TEST_F(ListBoxTest, ANewLineKeepsTheRowsOnScreenAndTheUsersPlace)
{
    showSettled();
    list->addItems(numbered(1, 50000));
    ASSERT_TRUE(laidOut());
    const QColor background = list->palette().color(QPalette::Base);
    for (const int row : {3, 40, 30000, 49990}) {
        list->verticalScrollBar()->setValue(row * rowHeight());
        settle();
        const int place = list->verticalScrollBar()->value();
        const int range = list->verticalScrollBar()->maximum();
        list->addItem(QStringLiteral("new"));
        QCoreApplication::processEvents();
        list->addItems({QStringLiteral("newer"), QStringLiteral("newest")});
        QElapsedTimer clock;
        clock.start();
        while (list->model()->rowCount() < list->count() && clock.elapsed() < 5000) {
            EXPECT_EQ(list->verticalScrollBar()->value(), place) << row;
            EXPECT_GE(list->verticalScrollBar()->maximum(), range) << row;
            EXPECT_TRUE(inkOnScreen(list.get(), background)) << row;
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(laidOut()) << row;
        EXPECT_EQ(list->verticalScrollBar()->maximum(), range + 3 * rowHeight()) << row;
        EXPECT_EQ(list->verticalScrollBar()->value(), place) << row;
        settle();
        EXPECT_EQ(list->indexAt(QPoint(5, 1)).row(), place / rowHeight()) << row;
        EXPECT_TRUE(inkOnScreen(list.get(), background)) << row;
    }
    EXPECT_EQ(list->lines().last(), QStringLiteral("newest"));
}

// A hidden list holds nothing back, and one whose lines wait for a layout
// lets them in when its window is hidden meanwhile.
TEST_F(ListBoxTest, AHiddenListShowsEveryLineToTheModel)
{
    list->addItems(numbered(1, 30000));
    list->addItem(QStringLiteral("more"));
    EXPECT_EQ(list->model()->rowCount(), 30001);
    showSettled();
    list->addItem(QStringLiteral("one"));
    list->addItem(QStringLiteral("two"));
    list->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 30003; }, 5000));
}

TEST_F(ListBoxTest, MouseAndKeysMoveTheHighlightedRowIntoView)
{
    showSettled();
    list->addItems(numbered(1, 100));
    ASSERT_TRUE(laidOut());
    const int height = rowHeight();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 2 * height + height / 2));
    EXPECT_EQ(list->currentRow(), 2);
    // Below the last line a click picks nothing new.
    list->clear();
    list->addItems(numbered(1, 3));
    ASSERT_TRUE(laidOut());
    list->setCurrentRow(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 5 * height));
    EXPECT_EQ(list->currentRow(), 1);

    list->addItems(numbered(4, 100));
    ASSERT_TRUE(laidOut());
    list->setFocus();
    QTest::keyClick(list.get(), Qt::Key_End);
    EXPECT_EQ(list->currentRow(), 99);
    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    QTest::keyClick(list.get(), Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 98);
    QTest::keyClick(list.get(), Qt::Key_PageUp);
    EXPECT_LT(list->currentRow(), 98);
    QTest::keyClick(list.get(), Qt::Key_Home);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    QTest::keyClick(list.get(), Qt::Key_PageDown);
    EXPECT_GT(list->currentRow(), 0);
    // The wheel scrolls the list, not the highlighted row.
    const int row = list->currentRow();
    QWheelEvent wheel(QPointF(10, 10), list->viewport()->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list->viewport(), &wheel);
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    EXPECT_EQ(list->currentRow(), row);
}

TEST_F(ListBoxTest, PaintsTheLinesInViewAndNothingBelowTheLast)
{
    showSettled();
    list->addItems({QStringLiteral("█████"), QStringLiteral("█████")});
    settle();
    const QImage image = list->viewport()->grab().toImage();
    const QColor base = list->palette().color(QPalette::Base);
    const auto inkInRow = [&](int row) {
        const int height = rowHeight();
        for (int y = row * height; y < (row + 1) * height && y < image.height(); ++y)
            for (int x = 0; x < 60; ++x)
                if (image.pixelColor(x, y) != base)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkInRow(0));
    EXPECT_TRUE(inkInRow(1));
    EXPECT_FALSE(inkInRow(2));
}

TEST(Chart, PointsAddedWhileRepaintIsHeldCostOneRepaint)
{
    TChart chart(nullptr, "Chart1", {100, 100, 857, 201});
    TBarSeries *series = chart.AddBarSeries("Series1");
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    settle();
    PaintCounter counter(&chart);
    chart.setAutoRepaint(false);
    for (int i = 1; i <= 300; ++i) {
        series->AddXY(i, i % 100, QString::number(10700 + i), Qt::red);
        settle();
    }
    EXPECT_EQ(counter.paints, 0);
    chart.setAutoRepaint(true);
    settle();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(series->Count(), 300);

    series->AddXY(301, 50, QStringLiteral("11000"), Qt::blue);
    settle();
    EXPECT_EQ(counter.paints, 2);
}

// A chart of many bars reads the first ones, marks as drawn, and counts
// the rest, so its description stays small.
TEST(Chart, ItsBarsReadAsTextUpToABound)
{
    TChart chart(nullptr, "Chart1", {100, 100, 857, 201});
    TBarSeries *first = chart.AddBarSeries("Series1");
    TBarSeries *second = chart.AddBarSeries("Series2");
    first->AddXY(1, 45.5, QStringLiteral("11766"), Qt::red);
    first->AddXY(2, -0.0001, QStringLiteral("12012"), Qt::red);
    second->AddXY(1, 100, QStringLiteral("10714"), Qt::red);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&chart);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Chart);
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("11766: 45.5\n12012: 0\n10714: 100"));

    const int many = 3 * TChart::MaxDescribedPoints;
    for (int i = 0; i < many; ++i)
        second->AddXY(i + 2, i % 100, QString::number(10700 + i), Qt::red);
    const QStringList lines = face->text(QAccessible::Description).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), TChart::MaxDescribedPoints + 1);
    EXPECT_EQ(lines[3], QStringLiteral("10700: 0"));
    EXPECT_EQ(lines[TChart::MaxDescribedPoints - 1], QStringLiteral("11696: 96"));
    EXPECT_EQ(lines.back(), QStringLiteral("… ещё %1").arg(many + 3 - TChart::MaxDescribedPoints));
}

// Qt appends a display name, once one is set, to every window title; with
// none set it stands for the application name and follows it.
TEST(ApplicationTitle, CaptionsMessageBoxesAndNamesTheProgramButNoWindowTitle)
{
    setApplicationTitle(QStringLiteral("Velmora Skylance"));
    EXPECT_EQ(applicationTitle(), QStringLiteral("Velmora Skylance"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Velmora Skylance"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmora Skylance"));
}
