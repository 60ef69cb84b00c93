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
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>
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
    // The view is told of new lines on a later pass of the event loop, and
    // lays them out at once: spins the loop (no sleeps) until it has them.
    bool laidOut()
    {
        return testsupport::everyLineShown(list.get()) && list->verticalScrollBar()->maximum() == wholeRange();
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

// Lines of one form are measured once, and each is as wide as measured
// whole; the form is the line with its digits alike.
TEST(LineWidths, AreTheWidthsOfTheLinesMeasuredWhole)
{
    const QFont fonts[] = {QFont(), QFont(QStringLiteral("DejaVu Sans"), 13), QFont(QStringLiteral("Liberation Sans"), 9)};
    for (const QFont &font : fonts) {
        LineWidths widths(font);
        const QFontMetrics metrics(font);
        const QStringList lines{
            QStringLiteral("10800--27500--V качество сигнала : 45"),
            QStringLiteral("11111--11111--V качество сигнала : 11"),
            QStringLiteral("12345--67890--H качество сигнала : 9"),
            QStringLiteral("14.12.2026 11:20:18 Уровень сигнала 45 Качество сигнала 30"),
            QStringLiteral("14.12.2026 11:20:19 Уровень сигнала 7 Качество сигнала 1"),
            QStringLiteral("1/2 L=77 Q=0"),
            QStringLiteral("7/8 L=11 Q=44"),
            QStringLiteral("AVAVAV Te 1T 1a 11 7. 7, 4A"),
            QStringLiteral("WWWW"),
            QString(),
            QString(300, QLatin1Char('1')) + QStringLiteral("W"),
            QString(300, QLatin1Char('0')) + QStringLiteral("W"),
        };
        for (int round = 0; round < 2; ++round)
            for (const QString &line : lines)
                EXPECT_EQ(widths.of(line), metrics.horizontalAdvance(line))
                    << qPrintable(font.family()) << " " << qPrintable(line.left(60));
    }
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

// New lines land below: the rows on screen stay, the user's place (near the
// top or far down) stays, and the scroll range never shrinks.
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

// A hidden list holds nothing back, and one whose lines wait for the view
// tells it of them when its window is hidden meanwhile.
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

namespace {

// Lines as the blind search lists them: one line, then the search's pass of
// the event loop, whose input, timers and paints run about once a frame.
struct SearchPace {
    explicit SearchPace(LineListView *list, std::function<void()> afterEachPass = [] {})
        : list(list), afterEachPass(std::move(afterEachPass))
    {
    }
    LineListView *list;
    std::function<void()> afterEachPass;
    const PacedMessages paced;
    int next = 1;

    void lines(int count)
    {
        for (int i = 0; i < count; ++i) {
            list->addItem(QStringLiteral("10800--%1--V качество сигнала : 45").arg(next++));
            ProcessMessages();
            afterEachPass();
        }
    }
    // Lines until the condition holds, for at most 5 s; says whether it did.
    bool linesUntil(const std::function<bool()> &condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 5000)
            lines(1);
        return condition();
    }
};

// The rows in view as the screen has them, not as a fresh paint would draw.
QImage rowsOnScreen(LineListView *list)
{
    const QImage window = list->screen()->grabWindow(list->window()->winId()).toImage();
    return window.copy(QRect(list->viewport()->mapTo(list->window(), QPoint()), list->viewport()->size()));
}

// The screens a list shows while it is used: one grabbed after every pass
// that painted its rows after their last scroll, so that it shows one place
// whole, with the place it shows.
class ScreenRecorder : public QObject {
public:
    explicit ScreenRecorder(LineListView *list) : list_(list)
    {
        list->viewport()->installEventFilter(this);
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ++scrolls_; });
    }
    struct Screen {
        int place;
        QImage rows;
    };
    std::vector<Screen> screens;
    int scrolls() const { return scrolls_; }

    void look()
    {
        if (paints_ == lookedAt_ || scrollsAtPaint_ != scrolls_)
            return;
        lookedAt_ = paints_;
        screens.push_back({list_->verticalScrollBar()->value(), rowsOnScreen(list_)});
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints_;
            scrollsAtPaint_ = scrolls_;
        }
        return false;
    }

private:
    LineListView *list_;
    int paints_ = 0, lookedAt_ = 0, scrolls_ = 0, scrollsAtPaint_ = -1;
};

// Draws each place recorded again with the list at rest, every line shown,
// and says which screens differ.
std::vector<int> screensUnlikeAtRest(LineListView *list, const std::vector<ScreenRecorder::Screen> &screens)
{
    std::vector<int> unlike;
    if (!testsupport::everyLineShown(list))
        return {-1};
    for (const ScreenRecorder::Screen &screen : screens) {
        list->verticalScrollBar()->setValue(screen.place);
        settle();
        if (rowsOnScreen(list) != screen.rows)
            unlike.push_back(screen.place);
    }
    return unlike;
}

void wheel(LineListView *list, int delta)
{
    const QPointF at(10, 10);
    QCoreApplication::postEvent(list->viewport(),
                                new QWheelEvent(at, list->viewport()->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton,
                                                Qt::NoModifier, Qt::NoScrollPhase, false));
}

}  // namespace

// However fast lines come, every screen shows one place of the list whole,
// as it is drawn at rest: no rows of an earlier place left standing, no
// place skipped, while the user turns the wheel down and up again.
TEST_F(ListBoxTest, LinesPouringInWhileTheUserScrollsShowEachPlaceAsAtRest)
{
    showSettled();
    list->addItems(numbered(1, 50000));
    ASSERT_TRUE(laidOut());
    list->verticalScrollBar()->setValue(20000 * rowHeight());
    settle();
    ScreenRecorder recorder(list.get());
    {
        SearchPace search(list.get(), [&] { recorder.look(); });
        for (int turn = 0; turn < 40; ++turn) {
            const int scrolls = recorder.scrolls();
            const std::size_t screens = recorder.screens.size();
            wheel(list.get(), turn < 20 ? -120 : 120);
            const auto scrolledAndShown = [&] { return recorder.screens.size() > screens && recorder.scrolls() > scrolls; };
            ASSERT_TRUE(search.linesUntil(scrolledAndShown)) << turn;
            search.lines(100);
        }
    }
    ASSERT_GE(recorder.screens.size(), 40u);
    EXPECT_EQ(screensUnlikeAtRest(list.get(), recorder.screens), std::vector<int>{});
}

// A place the user drags the scroll bar to, while lines come, is the place
// shown at the next paint, and stays.
TEST_F(ListBoxTest, AScrollBarDraggedWhileLinesPourInShowsItsPlaceAndKeepsIt)
{
    showSettled();
    list->addItems(numbered(1, 50000));
    ASSERT_TRUE(laidOut());
    QScrollBar *bar = list->verticalScrollBar();
    ScreenRecorder recorder(list.get());
    SearchPace search(list.get(), [&] { recorder.look(); });
    search.lines(200);

    QStyleOptionSlider thumb;
    thumb.initFrom(bar);
    thumb.subControls = QStyle::SC_All;
    thumb.orientation = Qt::Vertical;
    thumb.minimum = bar->minimum();
    thumb.maximum = bar->maximum();
    thumb.sliderPosition = thumb.sliderValue = bar->value();
    thumb.singleStep = bar->singleStep();
    thumb.pageStep = bar->pageStep();
    const QPoint grip =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &thumb, QStyle::SC_ScrollBarSlider, bar).center();
    const QPoint middle(grip.x(), bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, middle);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, middle);
    const int place = bar->value();
    ASSERT_GT(place, bar->maximum() / 4);

    const std::size_t before = recorder.screens.size();
    ASSERT_TRUE(search.linesUntil([&] { return recorder.screens.size() > before; }));
    EXPECT_EQ(list->indexAt(QPoint(5, 1)).row(), place / rowHeight());
    const QImage shown = recorder.screens.back().rows;
    search.lines(20000);
    EXPECT_EQ(bar->value(), place);
    for (std::size_t i = before; i < recorder.screens.size(); ++i)
        EXPECT_EQ(recorder.screens[i].place, place) << i;
    EXPECT_EQ(rowsOnScreen(list.get()), shown);
    EXPECT_EQ(screensUnlikeAtRest(list.get(), {{place, shown}}), std::vector<int>{});
}

// Clicks and keys while lines pour in do at once what they do on the same
// list at rest, however long the list.
TEST_F(ListBoxTest, ClicksAndKeysWhileLinesPourInMoveTheHighlightAsOnAnIdleList)
{
    showSettled();
    list->addItems(numbered(1, 30000));
    ASSERT_TRUE(laidOut());
    list->verticalScrollBar()->setValue(10000 * rowHeight());
    LineListView idle(nullptr, "idle", list->geometry());
    idle.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&idle));
    settle();
    const int height = rowHeight();
    struct Action {
        const char *name;
        std::function<void(LineListView *)> act;
    };
    const auto key = [](Qt::Key key) { return [key](LineListView *view) { QTest::keyClick(view, key); }; };
    const std::vector<Action> actions{
        {"click", [height](LineListView *view) {
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(10, 5 * height + height / 2));
         }},
        {"Down", key(Qt::Key_Down)},
        {"PageDown", key(Qt::Key_PageDown)},
        {"PageDown again", key(Qt::Key_PageDown)},
        {"End", key(Qt::Key_End)},
        {"PageUp", key(Qt::Key_PageUp)},
        {"Home", key(Qt::Key_Home)},
        {"PageDown from the top", key(Qt::Key_PageDown)},
    };
    SearchPace search(list.get());
    for (const Action &action : actions) {
        search.lines(1000);
        // The same rows at rest, at the same place, the same row highlighted.
        idle.clear();
        idle.addItems(list->lines().mid(0, list->model()->rowCount()));
        idle.setCurrentRow(list->model()->rowCount() - 1);
        idle.setCurrentRow(list->currentRow());
        idle.verticalScrollBar()->setValue(list->verticalScrollBar()->value());
        ASSERT_EQ(idle.model()->rowCount(), list->model()->rowCount()) << action.name;

        QElapsedTimer clock;
        clock.start();
        action.act(list.get());
        const qint64 took = clock.elapsed();
        action.act(&idle);
        // A bound for a hang, not a speed goal.
        EXPECT_LT(took, 2000) << action.name;
        EXPECT_EQ(list->currentRow(), idle.currentRow()) << action.name;
        EXPECT_EQ(list->verticalScrollBar()->value(), idle.verticalScrollBar()->value()) << action.name;
    }
    EXPECT_EQ(list->currentRow(), idle.currentRow());
    EXPECT_GT(list->currentRow(), 0);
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
