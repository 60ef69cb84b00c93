// The scan results window's buttons and the chart window with its
// pictures.
#include "meter_fixture.h"
#include "platform/chart.h"
#include "platform/errors.h"
#include "platform/save_dialog.h"
#include "tests/support/screen_reader.h"
#include "tests/support/small_disk.h"

#include <QImage>
#include <QTest>
#include <optional>

using testsupport::click;
using testsupport::Recording;
using testsupport::shownTexts;

namespace {

// Reads a whole file as raw bytes for exact comparison; a file that cannot be opened gives
// "<missing>", which no expected content equals.
std::string fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

class ResultsWindowTest : public MeterTest {
protected:
    // Every test in this fixture begins with the program already started.
    void SetUp() override
    {
        MeterTest::SetUp();
        start();
    }

    // The next save dialogs answer with these names (nullopt: cancel).
    void answers(std::vector<std::optional<QString>> names)
    {
        // The lambda owns the names and a counter, so each dialog takes the next name in turn and
        // any dialog after the last one cancels.
        platform::TSaveDialog::setAnswerHook([names = std::move(names), next = std::size_t{0}](
                                                 const platform::TSaveDialog &) mutable -> std::optional<QString> {
            return next < names.size() ? names[next++] : std::nullopt;
        });
    }

    // Builds a path inside the fixture's folder.
    QString path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }
};

TEST_F(ResultsWindowTest, ControlsHaveTheirDesignSettings)
{
    // Each control is found by object name and read through its "text" property, so labels and
    // buttons are checked the same way.
    const std::pair<const char *, QString> texts[] = {
        {"Label2", QStringLiteral("Спутник")},       {"Label6", QStringLiteral("none")},
        {"Label3", QStringLiteral("Транспондеров")}, {"Label7", QStringLiteral("0")},
        {"Label4", QStringLiteral("Отсканировано")}, {"Label8", QStringLiteral("0")},
        {"Label5", QStringLiteral("Поймано")},       {"Label9", QStringLiteral("0")},
        {"Label1", QStringLiteral("Комментарий")},   {"SpeedButton1", QStringLiteral("Сохранить")},
        {"SpeedButton2", QStringLiteral("Отмена")},  {"SpeedButton3", QStringLiteral("График")},
    };
    for (const auto &[name, text] : texts) {
        const QWidget *control = Form2->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->property("text").toString(), text) << name;
    }
    EXPECT_TRUE(Form2->SpeedButton1->isEnabled());
    EXPECT_EQ(Form2->ListBox1->count(), 0);
    EXPECT_TRUE(Form2->Edit1->text().isEmpty());
    EXPECT_EQ(Form2->SaveDialog1->DefaultExt, QStringLiteral("txt"));
    EXPECT_TRUE(Form2->SaveDialog1->Filter.isEmpty());
}

TEST_F(ResultsWindowTest, EachSaveAddsAnInformationBlockAndWritesTheWholeList)
{
    Form2->ListBox1->addItem(QStringLiteral("Транспондер: 12000,V,27500   |Качество сигнала-45   |Уровень сигнала-70"));
    Form2->Label6->setText(QStringLiteral("Sat 1"));
    Form2->Label7->setText(QStringLiteral("3"));
    Form2->Label9->setText(QStringLiteral("1"));
    // Three saves: the first answers "first" and gets the default extension txt, the second is
    // cancelled, and the third keeps its own .log extension.
    answers({path("first"), std::nullopt, path("second.log")});

    click(Form2->SpeedButton1);  // no comment
    Form2->Edit1->setText(QStringLiteral("  "));
    click(Form2->SpeedButton1);  // cancelled: its block stays
    Form2->Edit1->clear();
    click(Form2->SpeedButton1);

    // Expected bytes of the list line, the information block and the comment heading; every line
    // ends in a carriage return and line feed.
    const std::string line = "\xD2\xF0\xE0\xED\xF1\xEF\xEE\xED\xE4\xE5\xF0: 12000,V,27500   |"
                             "\xCA\xE0\xF7\xE5\xF1\xF2\xE2\xEE \xF1\xE8\xE3\xED\xE0\xEB\xE0-45   |"
                             "\xD3\xF0\xEE\xE2\xE5\xED\xFC \xF1\xE8\xE3\xED\xE0\xEB\xE0-70\r\n";
    const std::string block = "-------------------------\r\n"
                              "\xC8\xED\xF4\xEE\xF0\xEC\xE0\xF6\xE8\xFF\r\n"
                              "\xD1\xEF\xF3\xF2\xED\xE8\xEA - Sat 1\r\n"
                              "\xD2\xF0\xE0\xED\xF1\xEF\xEE\xED\xE4\xE5\xF0\xEE\xE2 : 3\r\n"
                              "\xCD\xE0\xE9\xE4\xE5\xED\xEE : 1\r\n"
                              "-------------------------\r\n";
    const std::string comment = "\xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE8\r\n  \r\n";
    EXPECT_EQ(fileBytes(path("first.txt")), line + block);
    // Each save appends its block and then writes the whole list. So second.log holds the original
    // line, the first block, the second block followed by its two comment lines (the two blanks
    // are kept, not trimmed), and the third block.
    EXPECT_EQ(fileBytes(path("second.log")), line + block + block + comment + block);
    // One original line, two plain blocks of 6 and the commented block of 8 make 21.
    EXPECT_EQ(Form2->ListBox1->count(), 1 + 6 + 8 + 6);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(ResultsWindowTest, AFileThatCannotBeCreatedIsReportedAndTheBlockStays)
{
    // The folder in this path does not exist, so the file cannot be created.
    answers({path("no such folder/list.txt")});
    click(Form2->SpeedButton1);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].startsWith(QStringLiteral("Cannot create file \"") + path("no such folder/list.txt")));
    // The block was added before the failed write and stays: 6 lines.
    EXPECT_EQ(Form2->ListBox1->count(), 6);
}

TEST_F(ResultsWindowTest, CancelActsOnlyWhileAScanRunsAndGraphShowsTheCharts)
{
    // With the save button enabled, cancel leaves its caption alone; with it disabled, which the
    // test treats as a running scan, the caption becomes "ожидайте".
    click(Form2->SpeedButton2);
    EXPECT_EQ(Form2->SpeedButton2->text(), QStringLiteral("Отмена"));
    Form2->SpeedButton1->setEnabled(false);
    click(Form2->SpeedButton2);
    EXPECT_EQ(Form2->SpeedButton2->text(), QStringLiteral("ожидайте"));

    EXPECT_FALSE(Form4->isVisible());
    // The graph button opens the chart window.
    click(Form2->SpeedButton3);
    EXPECT_TRUE(Form4->isVisible());
}

using ChartWindowTest = ResultsWindowTest;

TEST_F(ChartWindowTest, ThreeChartsStackedAndTheSaveButtonHidden)
{
    // The charts stack without gaps: chart i starts at y = 201 × i, that is at 0, 201 and 402,
    // each 857 by 201.
    const platform::TChart *charts[] = {Form4->Chart1, Form4->Chart2, Form4->Chart3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(charts[i]->geometry(), QRect(0, 201 * i, 857, 201));
        EXPECT_EQ(charts[i]->TitleLines(), QStringList{QStringLiteral("Графики уровней спутника")});
    }
    EXPECT_EQ(Form4->Series1->parent(), Form4->Chart1);
    EXPECT_EQ(Form4->BarSeries2->parent(), Form4->Chart3);
    EXPECT_EQ(Form4->Series1->BarWidthPercent, 65);
    EXPECT_EQ(Form4->SpeedButton1->text(), QStringLiteral("Сохранить графики"));
    EXPECT_FALSE(Form4->SpeedButton1->isVisibleTo(Form4));
    EXPECT_EQ(Form4->SaveDialog1->DefaultExt, QStringLiteral("bmp"));
    EXPECT_EQ(Form4->SaveDialog1->Filter, QStringLiteral("*.bmp|bmp"));
}

TEST_F(ChartWindowTest, CaughtCountDecidesHowManyPicturesAreSaved)
{
    // The save button is hidden by design, so it is shown before being clicked.
    Form4->SpeedButton1->show();
    // Caught count against pictures saved: one below 60, two from 60 to 119, three from 120. Each
    // case writes into a new folder so that earlier files don't count.
    const std::pair<int, int> cases[] = {{0, 1}, {59, 1}, {60, 2}, {119, 2}, {120, 3}};
    for (const auto &[caught, pictures] : cases) {
        SCOPED_TRACE(caught);
        const QString dir = path(std::to_string(caught).c_str());
        ASSERT_TRUE(QDir().mkdir(dir));
        zorv::state().CaughtCount = caught;
        answers({dir + QStringLiteral("/sat")});
        click(Form4->SpeedButton1);
        EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/sat.bmp")));
        EXPECT_EQ(QFile::exists(dir + QStringLiteral("/sat-2.bmp")), pictures >= 2);
        EXPECT_EQ(QFile::exists(dir + QStringLiteral("/sat-3.bmp")), pictures >= 3);
    }
    // The third picture has the chart's size, 857 by 201.
    const QImage picture(path("120/sat-3.bmp"), "BMP");
    EXPECT_EQ(picture.size(), QSize(857, 201));
    // The background runs from white at the top to aqua at the bottom.
    EXPECT_GE(picture.pixelColor(1, 0).red(), 250);
    EXPECT_EQ(picture.pixelColor(1, 0).green(), 255);
    EXPECT_LT(picture.pixelColor(1, 200).red(), 8);
    EXPECT_EQ(picture.pixelColor(1, 200).blue(), 255);

    // A cancelled dialog saves nothing and shows no message.
    answers({std::nullopt});
    click(Form4->SpeedButton1);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(ChartWindowTest, BaseNameIsCutAtTheFirstLowerCaseBmp)
{
    // A count of 120 asks for three pictures per save.
    zorv::state().CaughtCount = 120;
    ASSERT_TRUE(QDir().mkpath(path("maps.bmp.d")));
    // The first picture keeps the chosen name. The later ones are named from what comes before the
    // first lower-case ".bmp", plus "-2.bmp" or "-3.bmp". So "maps.bmp.d/sat.bmp" is cut to
    // "maps", while "SAT.BMP", which has no lower-case ".bmp", yields "-2.bmp" and "-3.bmp" in the
    // same folder.
    answers({path("SAT.BMP"), path("maps.bmp.d/sat.bmp")});
    click(Form4->SpeedButton1);
    click(Form4->SpeedButton1);

    for (const char *name : {"SAT.BMP", "-2.bmp", "-3.bmp", "maps.bmp.d/sat.bmp", "maps-2.bmp", "maps-3.bmp"})
        EXPECT_TRUE(QFile::exists(path(name))) << name;
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(ChartWindowTest, APictureThatCannotBeCreatedStopsTheLaterOnes)
{
    zorv::state().CaughtCount = 120;
    ASSERT_TRUE(QDir().mkdir(path("sat-2.bmp")));  // a folder where the second picture goes
    answers({path("sat.bmp")});
    click(Form4->SpeedButton1);

    ASSERT_EQ(shownTexts().size(), 1);
    // The message names the second path and has a period after the closing quote; the first
    // picture is already written and no third one appears.
    EXPECT_TRUE(shownTexts()[0].startsWith(QStringLiteral("Cannot create file \"") + path("sat-2.bmp") + "\"."));
    EXPECT_TRUE(QFile::exists(path("sat.bmp")));
    EXPECT_FALSE(QFile::exists(path("sat-3.bmp")));
    // Hidden entries are listed too, so a leftover temporary file would show up here; only the
    // first picture and the blocking folder exist.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("sat*")}, QDir::AllEntries | QDir::Hidden),
              (QStringList{QStringLiteral("sat-2.bmp"), QStringLiteral("sat.bmp")}));
}

TEST_F(ChartWindowTest, OnAFullDiskTheEarlierPicturesStayWhole)
{
    // Room for one new picture and half of another.
    zorv::state().CaughtCount = 120;
    answers({path("probe.bmp")});
    click(Form4->SpeedButton1);
    // This first save measures one picture so the small disk can be sized from it.
    const std::size_t picture = fileBytes(path("probe.bmp")).size();
    ASSERT_GT(picture, 100000u);
    testsupport::SmallDisk disk(picture * 3 / 2 + 64 * 1024);
    // Skips the test where such a small disk cannot be set up.
    SKIP_WITHOUT_SMALL_DISK(disk);

    const QString names[] = {QStringLiteral("sat.bmp"), QStringLiteral("sat-2.bmp"), QStringLiteral("sat-3.bmp")};
    // Older files with known text sit where the three pictures will go.
    for (const QString &name : names) {
        QFile file(disk.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier " + name.toUtf8());
    }
    answers({disk.filePath(names[0])});
    click(Form4->SpeedButton1);

    // Only "Disk full" is reported; the first picture replaces its older file whole, while the
    // older second and third files keep their text.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Disk full")});
    EXPECT_EQ(fileBytes(disk.filePath(names[0])), fileBytes(path("probe.bmp")));
    EXPECT_EQ(fileBytes(disk.filePath(names[1])), "earlier sat-2.bmp");
    EXPECT_EQ(fileBytes(disk.filePath(names[2])), "earlier sat-3.bmp");
    EXPECT_EQ(disk.entries(), (QStringList{names[1], names[2], names[0]}));
}

// A screen reader reads each chart by its title and its bars in order.
TEST_F(ChartWindowTest, AScreenReaderReadsTheTitleAndTheBarsOfEachChart)
{
    Form4->startScanCharts(QStringLiteral("Astra 1L"));
    // All three bars go to the first chart in the order given; 10714 stays last although it is the
    // lowest.
    Form4->addCaughtBars({{QStringLiteral("11766"), 45}, {QStringLiteral("12012"), 60}, {QStringLiteral("10714"), 38}});
    for (platform::TChart *chart : {Form4->Chart1, Form4->Chart2})
        EXPECT_EQ(testsupport::accessibleRole(chart), QAccessible::Chart) << chart->objectName().toStdString();
    // The chart names carry the satellite passed to startScanCharts; the second chart adds "
    // вторая часть".
    EXPECT_EQ(testsupport::accessibleName(Form4->Chart1), QStringLiteral("Спутниковая карта WK\nСпутник: Astra 1L"));
    EXPECT_EQ(testsupport::accessibleName(Form4->Chart2),
              QStringLiteral("Спутниковая карта WK\nСпутник: Astra 1L вторая часть"));
    QAccessibleInterface *first = QAccessible::queryAccessibleInterface(Form4->Chart1);
    EXPECT_EQ(first->text(QAccessible::Description), QStringLiteral("11766: 45\n12012: 60\n10714: 38"));
    // The second chart received no bars, so its description is empty.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(Form4->Chart2)->text(QAccessible::Description).isEmpty());
}

TEST(BarChart, PointsKeepTheirOrderAndThePictureShowsTheBars)
{
    // A standalone chart with no parent, 300 by 150.
    platform::TChart chart(nullptr, "Chart", {0, 0, 300, 150});
    chart.setLeftAxis(QStringLiteral("%"), 0, 100);
    platform::TBarSeries *series = chart.AddBarSeries("Series");
    // Points are added with x 3 then x 1 and keep that order rather than being sorted by x.
    series->AddXY(3, 90, QStringLiteral("c"), Qt::red);
    series->AddXY(1, 50, QStringLiteral("a"), QColor(0, 128, 0));
    ASSERT_EQ(series->Count(), 2);
    EXPECT_EQ(series->Points()[0].label, QStringLiteral("c"));
    EXPECT_EQ(series->Points()[1].x, 1.0);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.bmp"));
    chart.SaveToBitmapFile(file);
    const QImage picture(file, "BMP");
    ASSERT_EQ(picture.size(), QSize(300, 150));
    // Counts pixels of exactly each bar's colour as passed to AddXY.
    int red = 0, green = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            red += picture.pixelColor(x, y) == QColor(Qt::red);
            green += picture.pixelColor(x, y) == QColor(0, 128, 0);
        }
    }
    // The taller bar covers more pixels.
    EXPECT_GT(red, green);
    EXPECT_GT(green, 100);

    series->Clear();
    EXPECT_EQ(series->Count(), 0);
    // After Clear, saving into a folder that does not exist throws EInOutError.
    EXPECT_THROW(chart.SaveToBitmapFile(dir.filePath(QStringLiteral("none/chart.bmp"))), platform::EInOutError);
}

}  // namespace

// A sideways drag leaves the value axis at 0. A 40-pixel drag down moves the whole range, and once
// the button is released, moving the mouse changes nothing.
TEST(BarChart, DraggingPansTheValueAxisVerticallyOnly)
{
    QWidget window;
    platform::TChart chart(&window, "Chart1", {0, 0, 857, 201});
    chart.setLeftAxis(QStringLiteral("качество сигнала в % "), 0, 100);
    window.show();
    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(400, 60));
    QTest::mouseMove(&chart, QPoint(600, 60));
    EXPECT_DOUBLE_EQ(chart.LeftMinimum(), 0);
    QTest::mouseMove(&chart, QPoint(400, 100));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(400, 100));
    // The range keeps its span and moves up as the bars follow the pointer.
    EXPECT_GT(chart.LeftMinimum(), 0);
    EXPECT_DOUBLE_EQ(chart.LeftMaximum() - chart.LeftMinimum(), 100);
    const double panned = chart.LeftMinimum();
    QTest::mouseMove(&chart, QPoint(400, 180));
    EXPECT_DOUBLE_EQ(chart.LeftMinimum(), panned);
}
