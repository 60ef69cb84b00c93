// The list box, the charts' held repaints and the application title.
#include "platform/application.h"
#include "platform/chart.h"
#include "platform/list_box.h"
#include "tests/support/gui.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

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

struct ListBoxTest : ::testing::Test {
    std::unique_ptr<TListBox> list = std::make_unique<TListBox>(nullptr, "ListBox1", QRect(100, 100, 300, 200));

    void showSettled()
    {
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        settle();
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
    EXPECT_EQ(list->line(1), QStringLiteral("a"));
    list->clear();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->currentRow(), -1);
}

// A line added below the rows in view repaints nothing of the list, a line
// added in view repaints its own row alone: the cost of a line never grows
// with the lines already there.
TEST_F(ListBoxTest, AddingALineRepaintsAtMostItsOwnRow)
{
    showSettled();
    list->addItems(numbered(1, 2));
    settle();
    PaintCounter counter(list->viewport());
    list->addItem(QStringLiteral("third"));
    settle();
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(counter.painted.boundingRect(), QRect(0, 2 * list->rowHeight(), list->viewport()->width(), list->rowHeight()));

    list->addItems(numbered(4, 5000));
    settle();
    counter.paints = 0;
    for (int i = 0; i < 20; ++i)
        list->addItem(QStringLiteral("more"));
    settle();
    EXPECT_EQ(counter.paints, 0);
}

TEST_F(ListBoxTest, ScrollsByRowsAndAsFarAsTheWidestLine)
{
    showSettled();
    const int inView = list->viewport()->height() / list->rowHeight();
    list->addItems(numbered(1, 100));
    settle();
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 100 - inView);
    EXPECT_EQ(list->verticalScrollBar()->pageStep(), inView);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);

    list->addItem(QString(200, QLatin1Char('W')));
    settle();
    const int wide = list->horizontalScrollBar()->maximum();
    EXPECT_GT(wide, 0);
    // A line of megabytes scrolls as far as a row shows, and paints.
    list->addItem(QString(8 << 20, QLatin1Char('W')));
    settle();
    EXPECT_GT(list->horizontalScrollBar()->maximum(), wide);
    EXPECT_LT(list->horizontalScrollBar()->maximum(), 4096 * 64);
    list->clear();
    settle();
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ListBoxTest, MouseAndKeysMoveTheHighlightedRowIntoView)
{
    showSettled();
    list->addItems(numbered(1, 100));
    settle();
    const int height = list->rowHeight();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 2 * height + height / 2));
    EXPECT_EQ(list->currentRow(), 2);
    // Below the last line a click picks nothing new.
    list->clear();
    list->addItems(numbered(1, 3));
    list->setCurrentRow(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 5 * height));
    EXPECT_EQ(list->currentRow(), 1);

    list->addItems(numbered(4, 100));
    list->setFocus();
    QTest::keyClick(list.get(), Qt::Key_End);
    EXPECT_EQ(list->currentRow(), 99);
    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    QTest::keyClick(list.get(), Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 98);
    QTest::keyClick(list.get(), Qt::Key_Home);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

TEST_F(ListBoxTest, PaintsTheLinesInViewAndNothingBelowTheLast)
{
    showSettled();
    list->addItems({QStringLiteral("█████"), QStringLiteral("█████")});
    settle();
    const QImage image = list->viewport()->grab().toImage();
    const QColor base = list->palette().color(QPalette::Base);
    const auto inkInRow = [&](int row) {
        const int height = list->rowHeight();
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
