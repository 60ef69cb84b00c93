/*
 * Drives the main window through the MeterTest fixture. Catalogue files are written with
 * writeCatalogue before start(), because the creation handler reads them while the windows are
 * built. start() may take a named receiver build. calls() then lists the receiver entries that
 * were called, and shownTexts() and shownBoxes() hold the message boxes raised so far. pick and
 * click act on controls as the user would, so each check sees the handlers' full effect.
 */
#include "meter_fixture.h"
#include "meter/Unit3.h"
#include "meter/Unit7.h"
#include "platform/application.h"
#include "tests/support/small_disk.h"

#include <QAccessible>
#include <QGuiApplication>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace std::string_literals;
using testsupport::click;
using testsupport::pick;
using testsupport::shownTexts;

namespace {

// Message text expected whenever the loaded receiver build lacks an entry the program looks for.
const QString NotFound = QStringLiteral("Функция не найдена");

// Collects every item text in list order. An empty list gives an empty QStringList, and the
// current selection plays no part.
QStringList itemsOf(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

}  // namespace

// The catalogue holds one satellite. Start must show only the main window, leave the six tool
// windows built but hidden, and load the receiver.
TEST_F(MeterTest, StartsWithSevenWindowsAndInitialisesTheReceiver)
{
    writeCatalogue("0192.ini", {"[SATTYPE]", "1=0192", "2=Astra 19.2E", "[DVB]", "0=1", "1=11766,V,27500,34,DVB-S"});
    start();

    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Velmora Skylance. Версия 2.01"));
    EXPECT_TRUE(Form1->isVisible());
    const std::pair<QWidget *, QString> secondary[] = {
        {Form2, QStringLiteral("Сканирование транспондеров")},
        {Form3, QStringLiteral("Слепой поиск (только для DVB-S QPSK)")},
        {Form4, QStringLiteral("Графическое представление сигнала")},
        {Form5, QStringLiteral("Уровни сигнала")},
        {Form6, QStringLiteral("Поиск DVB-S2 fec")},
        {Form7, QStringLiteral("Логирование сигнала")},
    };
    for (const auto &[window, caption] : secondary) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_FALSE(window->isVisible()) << caption.toStdString();
    }
    // Exactly one receiver call is expected, so any further call made while starting fails this
    // check.
    EXPECT_EQ(calls(), std::vector<std::string>{"QZ_InitDevCtl"});
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_TRUE(Form1->receiver().loaded());
}

// Title bars show each caption alone: no application display name is set,
// which Qt would append to every title (with none set it stands for the
// application name and follows it). The title captions the message boxes
// and names the program for the desktop.
TEST_F(MeterTest, TitleBarsShowTheCaptionAloneAndTheDesktopKnowsTheProgram)
{
    start();
    EXPECT_EQ(platform::applicationTitle(), QStringLiteral("Velmora Skylance"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Velmora Skylance"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("kavora"));
    // No display name is set, so Qt's display name follows the application name. The next line
    // restores the name so later tests see the original.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmora Skylance"));
}

TEST_F(MeterTest, MainWindowControlsHaveTheirDesignSettings)
{
    start();
    struct Expect {
        const char *name;
        QString text;
        bool enabled;
        bool visible;
    };
    // Each row gives the control's object name, its text, and its enabled and visible state at
    // start. Label2 alone starts hidden.
    const Expect controls[] = {
        {"Label7", QStringLiteral("Спутник"), true, true},
        {"Label8", QStringLiteral("Транспондер выбранного спутника"), true, true},
        {"CheckBox1", QStringLiteral("Повышенная точность измерения"), false, true},
        {"CheckBox2", QStringLiteral("Показывать только пойманные"), true, true},
        {"CheckBox4", QStringLiteral("Построить графики качества сигналов"), true, true},
        {"SpeedButton3", QStringLiteral("Сканирование всех транспондеров"), false, true},
        {"SpeedButton4", QStringLiteral("Слепой поиск"), true, true},
        {"SpeedButton5", QStringLiteral("Поиск перебором"), false, true},
        {"SpeedButton7", QStringLiteral("Подбор FEC DVB-S2"), true, true},
        {"SpeedButton6", QStringLiteral("Лог сигнала"), true, true},
        {"Label3", QStringLiteral("Частота"), true, true},
        {"Label4", QStringLiteral("Символьная скорость"), true, true},
        {"Label5", QStringLiteral("Поляризация"), true, true},
        {"Label6", QStringLiteral("Diseq"), true, true},
        {"Label9", QStringLiteral("FEC"), true, true},
        {"Label1", QStringLiteral("Конвертор"), true, true},
        {"Label2", QStringLiteral("Частота"), true, false},
        {"CheckBox3", QStringLiteral("Звуковое сопровождение"), true, true},
        {"CheckBox5", QStringLiteral("Передавать в сеть"), true, true},
        {"SpeedButton1", QStringLiteral("Залочить канал"), true, true},
        {"SpeedButton2", QStringLiteral("Остановить"), true, true},
    };
    for (const Expect &c : controls) {
        auto *w = Form1->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        QString text;
        // The text is read only from a QLabel or QAbstractButton. Any other widget yields an empty
        // string, so every row names one of these.
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(w->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(w->isVisible(), c.visible) << c.name;
    }
    for (auto *check : {Form1->CheckBox1, Form1->CheckBox2, Form1->CheckBox3, Form1->CheckBox4, Form1->CheckBox5})
        EXPECT_FALSE(check->isChecked());
    for (auto *edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3})
        EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(Form1->Edit3->isVisible());
    EXPECT_FALSE(Form1->ComboBox4->isEnabled());

    EXPECT_EQ(itemsOf(Form1->ComboBox1), (QStringList{QStringLiteral("Вертикальная"), QStringLiteral("Горизонтальная")}));
    EXPECT_EQ(itemsOf(Form1->ComboBox2), (QStringList{QStringLiteral("Нет"), QStringLiteral("Port A"), QStringLiteral("Port B"),
                                                      QStringLiteral("Port C"), QStringLiteral("Port D")}));
    EXPECT_EQ(itemsOf(Form1->ComboBox5), (QStringList{QStringLiteral("Линейный"), QStringLiteral("Круговой"), QStringLiteral("Другой")}));
    const QStringList fec = itemsOf(Form1->ComboBox6);
    // Only the first, thirteenth and last of the 19 FEC entries are checked. The preset index 2 is
    // the third entry, from the design and not the handler.
    ASSERT_EQ(fec.size(), 19);
    EXPECT_EQ(fec.first(), QStringLiteral("DVB-S 1/2 "));
    EXPECT_EQ(fec[12], QStringLiteral("DVB-S2 QPSK 9/10"));
    EXPECT_EQ(fec.last(), QStringLiteral("DVB-S2 8PSK 9/10"));
    EXPECT_EQ(Form1->ComboBox6->currentIndex(), 2);
    // The creation handler presets these three.
    EXPECT_EQ(Form1->ComboBox5->currentIndex(), 0);
    EXPECT_EQ(Form1->ComboBox2->currentIndex(), 0);
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 0);
    // No satellite is chosen at start, which keeps ComboBox4 disabled.
    EXPECT_EQ(Form1->ComboBox3->currentIndex(), -1);

    // Both timers keep their design intervals of 800 ms and 10 s and stay off until an operation
    // starts them.
    EXPECT_EQ(Form1->LMDHiTimer1->Interval(), 800);
    EXPECT_FALSE(Form1->LMDHiTimer1->Enabled());
    EXPECT_EQ(Form1->LMDHiTimer2->Interval(), 10000);
    EXPECT_FALSE(Form1->LMDHiTimer2->Enabled());
}

TEST_F(MeterTest, MainWindowIsFixedWithoutMaximiseAndFocusSkipsSpeedButtons)
{
    start();
    EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize());
    EXPECT_FALSE(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);

    // tabStops walks the tab chain from Edit1 for as many stops as this list has. Because the
    // speed buttons take no focus, none of them shows up in the chain.
    const QWidget *order[] = {Form1->Edit1,     Form1->Edit2,     Form1->ComboBox1, Form1->ComboBox2, Form1->ComboBox3,
                              Form1->ComboBox4, Form1->CheckBox1, Form1->CheckBox2, Form1->CheckBox3, Form1->ComboBox5,
                              Form1->Edit3,     Form1->CheckBox4, Form1->ComboBox6, Form1->CheckBox5};
    EXPECT_EQ(testsupport::tabStops(Form1->Edit1, std::size(order)),
              std::vector<const QWidget *>(std::begin(order), std::end(order)));
    for (auto *button : Form1->findChildren<QToolButton *>())
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
}

// What a screen reader says a field is labelled by: the label it reports for
// it, else its name (a pick list's name is its current item).
static QString readerLabel(QWidget *field)
{
    // A widget without an accessible interface has no reader label and yields an empty string.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(field);
    if (!face)
        return {};
    const auto labels = face->relations(QAccessible::Label);
    // The first Label relation wins when its interface is present. Otherwise the field's own name
    // stands, which for a pick list is its current item.
    if (!labels.isEmpty() && labels.first().first)
        return labels.first().first->text(QAccessible::Name);
    return face->text(QAccessible::Name);
}

// A screen reader names each field, in every window, by the label beside it.
TEST_F(MeterTest, ScreenReadersNameEachFieldByItsLabel)
{
    start();
    const std::pair<QWidget *, const char *> fields[] = {
        {Form1->ComboBox3, "Спутник"},
        {Form1->ComboBox4, "Транспондер выбранного спутника"},
        {Form1->Edit1, "Частота"},
        {Form1->Edit2, "Символьная скорость"},
        {Form1->ComboBox1, "Поляризация"},
        {Form1->ComboBox2, "Diseq"},
        {Form1->ComboBox6, "FEC"},
        {Form1->ComboBox5, "Конвертор"},
        {Form1->Edit3, "Частота"},
        {Form3->Edit1, "от"},
        {Form3->Edit2, "до"},
        {Form3->ComboBox1, "шаг"},
        {Form3->Edit3, "от"},
        {Form3->Edit4, "до"},
        {Form3->ComboBox2, "шаг"},
        {Form3->ListBox1, "Найденные транспондеры:"},
        {Form7->ListBox1, "Изменение сигнала во времени:"},
    };
    // Edit1 and Edit3 share the text Частота. Form3's two ranges repeat от, до and шаг, so each
    // field must be tied to its own neighbouring label.
    for (const auto &[field, name] : fields)
        EXPECT_EQ(readerLabel(field), QString::fromUtf8(name)) << field->objectName().toStdString();
}

// Closing must turn off both timers and call the release entry after the init entry, with no
// message.
TEST_F(MeterTest, ClosingTheMainWindowStopsTimersAndReleasesTheReceiver)
{
    start();
    Form1->LMDHiTimer1->setEnabled(true);
    Form1->LMDHiTimer2->setEnabled(true);
    Form1->close();
    EXPECT_FALSE(Form1->LMDHiTimer1->Enabled());
    EXPECT_FALSE(Form1->LMDHiTimer2->Enabled());
    EXPECT_EQ(calls(), (std::vector<std::string>{"QZ_InitDevCtl", "QZ_ReleaseDevCtl"}));
    EXPECT_TRUE(shownTexts().isEmpty());
}

// Which receiver build is loaded decides the messages at start and close.
TEST_F(MeterTest, MissingEntriesAtStartAndCloseShowTheMessageOnce)
{
    // Each row gives the build to load, the messages expected at start and those expected at
    // close. Each missing entry yields one message at the moment it is needed; "none" is quiet at
    // start and speaks at close.
    const std::tuple<const char *, QStringList, QStringList> cases[] = {
        {"none", {}, {NotFound}},
        {"no_init", {NotFound}, {}},
        {"no_release", {}, {NotFound}},
    };
    for (const auto &[receiver, atStart, atClose] : cases) {
        SCOPED_TRACE(receiver);
        // The seams are cleared before each start and again before close, so each comparison sees
        // only the messages of that step.
        testsupport::clearSeams();
        endProgram();
        start(receiver);
        EXPECT_EQ(shownTexts(), atStart);
        testsupport::clearSeams();
        Form1->close();
        EXPECT_EQ(shownTexts(), atClose);
    }
}

TEST_F(MeterTest, WithoutTheLibraryTheProgramStartsQuietly)
{
    start("none");
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_FALSE(Form1->receiver().loaded());
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 0);
}

// b.ini is a folder, so reading it fails with one error box under the program's caption and the
// handler stops there. c.ini is never listed, and the later presets and receiver loading never
// run. TransponderFiles still holds all three names, so the file names are gathered before any is
// read.
TEST_F(MeterTest, AnUnreadableCatalogueEntryEndsTheCreationHandler)
{
    writeCatalogue("a.ini", {"2=First", "[DVB]"});
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Transponders/b.ini")));
    writeCatalogue("c.ini", {"2=Third", "[DVB]"});
    start();

    ASSERT_EQ(testsupport::shownBoxes().size(), 1u);
    EXPECT_EQ(testsupport::shownBoxes()[0].kind, platform::MessageRecord::Kind::Error);
    EXPECT_EQ(testsupport::shownBoxes()[0].caption, QStringLiteral("Velmora Skylance"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("File access denied")});
    EXPECT_EQ(itemsOf(Form1->ComboBox3), QStringList{QStringLiteral("First")});
    EXPECT_EQ(zorv::state().TransponderFiles.size(), 3u);
    for (auto *list : {Form1->ComboBox5, Form1->ComboBox2, Form1->ComboBox1})
        EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();
    // Index 2 survives because it comes from the design, not from the creation handler that was
    // cut short.
    EXPECT_EQ(Form1->ComboBox6->currentIndex(), 2);
    EXPECT_FALSE(Form1->receiver().loaded());
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_NE(Form2, nullptr);
}

// Only the choice "Другой" shows the converter frequency field. Leaving it hides label and field
// but keeps the text typed into it.
TEST_F(MeterTest, PickingOtherShowsTheConverterFrequencyField)
{
    start();
    Form1->Edit3->setText(QStringLiteral("10000"));
    pick(Form1->ComboBox5, QStringLiteral("Другой"));
    EXPECT_TRUE(Form1->Label2->isVisible());
    EXPECT_TRUE(Form1->Edit3->isVisible());
    pick(Form1->ComboBox5, QStringLiteral("Круговой"));
    EXPECT_FALSE(Form1->Label2->isVisible());
    EXPECT_FALSE(Form1->Edit3->isVisible());
    EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("10000"));
}

// Listed here are b.INI, a.ini.bak, c.initial and the dot-file, but not d.txt. Order follows the
// file names, so .hidden.ini comes first. The name is taken from a 2= line ahead of [DVB], so
// e.ini, whose 2= follows [DVB], lists an empty item.
TEST_F(MeterTest, CatalogueListsMatchingEntriesInNameOrder)
{
    writeCatalogue("b.INI", {"2=Bravo", "[DVB]"});
    writeCatalogue("a.ini.bak", {"2=Alpha copy", "[DVB]"});
    writeCatalogue("a.ini", {"2=Alpha", "[DVB]"});
    writeCatalogue("c.initial", {"2=Charlie", "[DVB]"});
    writeCatalogue(".hidden.ini", {"2=Hidden", "[DVB]"});
    writeCatalogue("d.txt", {"2=Not listed", "[DVB]"});
    writeCatalogue("e.ini", {"[DVB]", "2=After DVB"});
    start();
    EXPECT_EQ(itemsOf(Form1->ComboBox3), (QStringList{QStringLiteral("Hidden"), QStringLiteral("Alpha"), QStringLiteral("Alpha copy"),
                                                      QStringLiteral("Bravo"), QStringLiteral("Charlie"), QString()}));
    EXPECT_EQ(Form1->ComboBox3->currentIndex(), -1);
}

// The raw bytes of the file name are kept in TransponderFiles, so the entry can be opened again
// when picked, and its transponder is listed without any message.
TEST_F(MeterTest, ANameInAnyEncodingIsListedInNameOrder)
{
    writeCatalogue("a.ini", {"2=Alpha", "[DVB]", "1=10970,H,27500"});
    // "mир.ini" with the Cyrillic letters in code page 1251, as an archive
    // unpacked from Windows keeps it: no valid UTF-8.
    const std::string cp1251Name = "m\xE8\xF0.ini";
    writeCatalogueBytesNamed(cp1251Name, "2=Mir\r\n[DVB]\r\n1=11020,V,22000\r\n");
    writeCatalogue("z.ini", {"2=Zulu", "[DVB]"});
    start();

    EXPECT_EQ(itemsOf(Form1->ComboBox3), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Mir"), QStringLiteral("Zulu")}));
    EXPECT_EQ(zorv::state().TransponderFiles, (std::vector<std::string>{"a.ini", cp1251Name, "z.ini"}));
    pick(Form1->ComboBox3, QStringLiteral("Mir"));
    EXPECT_EQ(itemsOf(Form1->ComboBox4), QStringList{QStringLiteral("11020,V,22000")});
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(MeterTest, AtMostAThousandEntriesAreListed)
{
    // Zero padding to four digits makes name order match number order, from s0000 to s1000.
    for (int i = 0; i < 1001; ++i)
        writeCatalogue(QStringLiteral("s%1.ini").arg(i, 4, 10, QLatin1Char('0')), {"2=Sat", "[DVB]"});
    start();
    EXPECT_EQ(Form1->ComboBox3->count(), 1000);
    // The 1001st file, s1000.ini, is dropped, so the last name kept is s0999.ini.
    EXPECT_EQ(zorv::state().TransponderFiles.back(), "s0999.ini");
}

TEST_F(MeterTest, ChoosingASatelliteListsItsTransponders)
{
    writeCatalogue("0130.ini", {"[SATTYPE]", "2=Hot Bird 13E", "[DVB]", "0=3", "1=10971,H,29700,23,S2", "2=11034,V,27500,34,DVB-S",
                                "[UPDATE]", "3=12000,H,27500", "4=12015,H,27500,56,DVB-S"});
    writeCatalogue("0192.ini", {"2=", "[DVB]", "1=11766,V,27500"});
    start();

    pick(Form1->ComboBox3, QStringLiteral("Hot Bird 13E"));
    EXPECT_EQ(itemsOf(Form1->ComboBox4), (QStringList{QStringLiteral("10971,H,29700,23,S2"), QStringLiteral("11034,V,27500,34,DVB-S"),
                                                      QStringLiteral("12015,H,27500,56,DVB-S")}));
    // After filling, no transponder is selected, and the transponder list, the all-transponders
    // scan button and CheckBox1 become usable.
    EXPECT_EQ(Form1->ComboBox4->currentIndex(), -1);
    EXPECT_TRUE(Form1->ComboBox4->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton3->isEnabled());
    EXPECT_TRUE(Form1->CheckBox1->isEnabled());
}

// A catalogue with no 2= name still fills the transponder list, but the controls stay disabled, so
// enabling them depends on the satellite having a name.
TEST_F(MeterTest, ASatelliteWithoutANameFillsTheListButEnablesNothing)
{
    writeCatalogue("0192.ini", {"[DVB]", "2=11766,V,27500"});
    start();
    pick(Form1->ComboBox3, 0);
    EXPECT_EQ(itemsOf(Form1->ComboBox4), QStringList{QStringLiteral("11766,V,27500")});
    EXPECT_FALSE(Form1->ComboBox4->isEnabled());
    EXPECT_FALSE(Form1->SpeedButton3->isEnabled());
    EXPECT_FALSE(Form1->CheckBox1->isEnabled());
}

// When Bravo's file is gone, the message shows and the combo shows Bravo, but the transponder list
// still holds Alpha's line.
TEST_F(MeterTest, AVanishedCatalogueFileKeepsThePreviousTransponders)
{
    writeCatalogue("a.ini", {"2=Alpha", "[DVB]", "1=10970,H,27500"});
    writeCatalogue("b.ini", {"2=Bravo", "[DVB]", "1=11020,V,22000"});
    start();
    pick(Form1->ComboBox3, QStringLiteral("Alpha"));
    ASSERT_TRUE(QFile::remove(QStringLiteral("Transponders/b.ini")));
    pick(Form1->ComboBox3, QStringLiteral("Bravo"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("File not found")});
    EXPECT_EQ(Form1->ComboBox3->currentText(), QStringLiteral("Bravo"));
    EXPECT_EQ(itemsOf(Form1->ComboBox4), QStringList{QStringLiteral("10970,H,27500")});
}

// Lines read frequency, polarisation, symbol rate, FEC code and system. The later lines test a
// missing FEC, an unknown code of 99 and an empty polarisation.
TEST_F(MeterTest, PickingATransponderFillsTheChannelFields)
{
    writeCatalogue("x.ini", {"2=Example Sat", "[DVB]", "1=11600,L,27500,34,DVB-S", "2=12700,R,30000,23,S2", "3=10970,H,27500",
                             "4=10800,V,27500,99,DVB-S", "5=10800,,27500"});
    start();
    // The converter field is shown first, so the check below proves that setting ComboBox5 from
    // code does not hide it.
    pick(Form1->ComboBox5, QStringLiteral("Другой"));
    pick(Form1->ComboBox3, 0);

    pick(Form1->ComboBox4, 0);
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("11600"));
    EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("27500"));
    // For 11600,L,27500,34,DVB-S, L selects Горизонтальная (1) and Круговой (1), and code 34 with
    // DVB-S selects FEC index 2.
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 1);
    EXPECT_EQ(Form1->ComboBox5->currentIndex(), 1);
    EXPECT_EQ(Form1->ComboBox6->currentIndex(), 2);
    // The converter was set from code: its field stays as the user left it.
    EXPECT_TRUE(Form1->Edit3->isVisible());

    pick(Form1->ComboBox4, 1);
    // For 12700,R,30000,23,S2, R selects Вертикальная (0), and 23 with S2 selects index 14.
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(Form1->ComboBox6->currentIndex(), 14);

    // A line without FEC keeps the FEC of the line before.
    pick(Form1->ComboBox4, 2);
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("10970"));
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 1);
    // H selects Горизонтальная and the converter Линейный (0).
    EXPECT_EQ(Form1->ComboBox5->currentIndex(), 0);
    EXPECT_EQ(Form1->ComboBox6->currentIndex(), 14);

    pick(Form1->ComboBox4, 3);
    // The unknown code 99 falls back to index 2, the same as 34.
    EXPECT_EQ(Form1->ComboBox6->currentIndex(), 2);

    // An empty polarisation: two characters are dropped all the same.
    pick(Form1->ComboBox4, 4);
    // In "10800,,27500" the reader skips two characters after the frequency's comma as if a
    // polarisation letter stood there. That consumes ",2", so the symbol rate reads 7500.
    EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("7500"));
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 0);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(MeterTest, HostileCatalogueFilesNeitherCrashNorHang)
{
    // The line is 50 MiB (52428800 bytes) of x behind "2=", and the listed name comes out cut to
    // 32767 characters.
    std::string huge(50u << 20, 'x');
    huge.insert(0, "2=");
    writeCatalogueBytes("huge.ini", huge + "\r\n[DVB]\r\n1=" + std::string(1000, ',') + "\r\n");
    writeCatalogueBytes("nul.ini", "2=Nul\0Sat\r\n[DVB]\r\n1=10\0,H,1"s);
    writeCatalogueBytes("empty.ini", "");
    writeCatalogueBytes("noend.ini", "2=No end");
    // The byte after the first line ends reading, so only Before is taken and 2=After is never
    // seen.
    writeCatalogueBytes("eof.ini", "2=Before\r\n\x1a" "2=After\r\n");
    writeCatalogueBytes("cp1251.ini", "2=\xD1\xEF\xF3\xF2\xED\xE8\xEA\r\n[DVB]\r\n");
    start();
    const QStringList names = itemsOf(Form1->ComboBox3);
    // Six entries in file-name order: cp1251, empty, eof, huge, noend and nul. The empty file
    // lists an empty name, and noend's name is taken without a line end.
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names[0], QStringLiteral("Спутник"));
    EXPECT_EQ(names[1], QString());
    EXPECT_EQ(names[2], QStringLiteral("Before"));
    EXPECT_EQ(names[3].size(), 32767);
    EXPECT_EQ(names[4], QStringLiteral("No end"));
    EXPECT_TRUE(shownTexts().isEmpty());

    pick(Form1->ComboBox3, 3);
    ASSERT_EQ(Form1->ComboBox4->count(), 1);
    // The transponder line of 1000 commas leaves the frequency field empty.
    pick(Form1->ComboBox4, 0);
    EXPECT_EQ(Form1->Edit1->text(), QString());
    pick(Form1->ComboBox3, 5);
    ASSERT_EQ(Form1->ComboBox4->count(), 1);
    pick(Form1->ComboBox4, 0);
    EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("1"));
}

// Entries named like catalogue files that are no files: none may hold the
// start or a choice, each is refused as a folder is.
enum class Entry { Fifo, Socket, LinkToFifo, LinkToDevice };

// Builds, at Transponders/name, one entry of the kind given by the test parameter: a fifo, a
// socket, a link to a fifo, or a link to /dev/zero. No kind is a regular file.
class NoFileEntryTest : public MeterTest, public ::testing::WithParamInterface<Entry> {
protected:
    void makeEntry(const std::string &name)
    {
        const std::string path = "Transponders/" + name;
        switch (GetParam()) {
        case Entry::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Entry::Socket:
            ASSERT_TRUE(testsupport::makeSocketEntry(path));
            break;
        case Entry::LinkToFifo:
            ASSERT_EQ(::mkfifo(("pipe-" + name).c_str(), 0644), 0);
            // The link's target is relative to the Transponders folder, so ../ reaches the fifo
            // made in the working folder.
            ASSERT_EQ(::symlink(("../pipe-" + name).c_str(), path.c_str()), 0);
            break;
        case Entry::LinkToDevice:
            ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
            break;
        }
    }
};

// At start such an entry is refused like a folder. One "File access denied" appears and listing
// stops before c.ini. Later a.ini is swapped for such an entry after it has been listed. Picking
// it gives a second message, and the old transponder list stays.
TEST_P(NoFileEntryTest, IsRefusedAtTheStartAndAtAChoice)
{
    writeCatalogue("a.ini", {"2=First", "[DVB]", "1=10970,H,27500"});
    makeEntry("b.ini");
    writeCatalogue("c.ini", {"2=Third", "[DVB]"});
    start();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("File access denied")});
    EXPECT_EQ(itemsOf(Form1->ComboBox3), QStringList{QStringLiteral("First")});
    EXPECT_TRUE(Form1->isVisible());

    // The same when a listed file has become such an entry by the choice.
    pick(Form1->ComboBox3, QStringLiteral("First"));
    ASSERT_EQ(::unlink("Transponders/a.ini"), 0);
    makeEntry("a.ini");
    pick(Form1->ComboBox3, QStringLiteral("First"));
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("File access denied"), QStringLiteral("File access denied")}));
    EXPECT_EQ(itemsOf(Form1->ComboBox4), QStringList{QStringLiteral("10970,H,27500")});
}

// Turns each parameter into a readable test-name suffix. The array is indexed by the enum's value,
// so its order must match the declaration of Entry.
std::string entryName(const ::testing::TestParamInfo<Entry> &info)
{
    constexpr const char *names[] = {"Fifo", "Socket", "LinkToFifo", "LinkToDevice"};
    return names[int(info.param)];
}

// Runs IsRefusedAtTheStartAndAtAChoice once for each of the four entry kinds.
INSTANTIATE_TEST_SUITE_P(Kinds, NoFileEntryTest,
                         ::testing::Values(Entry::Fifo, Entry::Socket, Entry::LinkToFifo, Entry::LinkToDevice), entryName);
