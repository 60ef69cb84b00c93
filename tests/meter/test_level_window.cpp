#include "operation_fixture.h"
#include "tests/support/screen_reader.h"

#include <QFontInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using platform::TLMDGraphicLabel;
using testsupport::accessibleName;
using testsupport::accessibleRole;
using testsupport::ScreenReader;

namespace {

struct LevelWindow : ::testing::Test {
    std::unique_ptr<TForm5> form = std::make_unique<TForm5>();

    TLMDGraphicLabel *label(const char *name) const { return form->findChild<TLMDGraphicLabel *>(QString::fromLatin1(name)); }
};

}  // namespace

TEST_F(LevelWindow, LayoutAsDesigned)
{
    EXPECT_EQ(form->objectName(), "Form5");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Уровни сигнала"));
    EXPECT_TRUE(form->windowFlags() & Qt::Tool);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(1006, 456));

    EXPECT_EQ(form->Shape1, form->findChild<platform::TShape *>("Shape1"));
    EXPECT_EQ(form->Shape1->geometry(), form->rect());
    EXPECT_EQ(form->Shape1->BrushColor(), QColor(240, 251, 255));
    // The user may size the window: the background follows.
    form->show();
    form->resize(800, 300);
    QTRY_COMPARE_WITH_TIMEOUT(form->Shape1->geometry(), QRect(0, 0, 800, 300), 5000);
    form->hide();

    EXPECT_EQ(form->Panel3, form->findChild<QFrame *>("Panel3"));
    EXPECT_EQ(form->Panel3->geometry(), QRect(494, 8, 9, 409));
    EXPECT_EQ(form->Panel3->palette().color(QPalette::Window), QColor(192, 220, 192));

    const struct {
        TLMDGraphicLabel *member;
        const char *name;
        QRect place;
        QString caption;
        QColor color;
    } labels[] = {
        {form->LMDGraphicLabel1, "LMDGraphicLabel1", {10, -56, 457, 490}, "100", QColor(0, 0, 128)},
        {form->LMDGraphicLabel2, "LMDGraphicLabel2", {510, -65, 457, 490}, "100", QColor(0, 0, 128)},
        {form->LMDGraphicLabel3, "LMDGraphicLabel3", {120, 376, 320, 48}, QStringLiteral("СИГНАЛ (L)"), Qt::blue},
        {form->LMDGraphicLabel4, "LMDGraphicLabel4", {656, 376, 320, 48}, QStringLiteral("КАЧЕСТВО (Q)"), Qt::blue},
    };
    for (const auto &l : labels) {
        ASSERT_EQ(l.member, label(l.name)) << l.name;
        EXPECT_EQ(l.member->geometry(), l.place) << l.name;
        EXPECT_EQ(l.member->Caption(), l.caption) << l.name;
        EXPECT_EQ(l.member->FontColor(), l.color) << l.name;
        // Every caption's letters lie inside its label, edges included.
        const QRectF ink = l.member->inkRect();
        EXPECT_FALSE(ink.isEmpty()) << l.name;
        EXPECT_TRUE(QRectF(l.member->rect()).contains(ink)) << l.name;
    }
    EXPECT_EQ(form->LMDGraphicLabel1->font().pixelSize(), 320);
    EXPECT_EQ(form->LMDGraphicLabel3->font().pixelSize(), 32);
    // The captions in Arial's metric twin; Impact, where missing, gives way
    // to a heavy narrow face.
    for (const TLMDGraphicLabel *caption : {form->LMDGraphicLabel3, form->LMDGraphicLabel4})
        EXPECT_EQ(QFontInfo(caption->font()).family(), QStringLiteral("Liberation Sans"));
    for (const TLMDGraphicLabel *figure : {form->LMDGraphicLabel1, form->LMDGraphicLabel2}) {
        const QFontInfo face(figure->font());
        EXPECT_TRUE(face.family() == QStringLiteral("Impact") ||
                    (face.family() == QStringLiteral("DejaVu Sans") && face.bold()))
            << face.family().toStdString();
    }
}

TEST_F(LevelWindow, TheUsersCloseHidesItAndTellsTheTick)
{
    zorv::state().LevelWindowState = zorv::LevelWindow::OperationStarted;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(zorv::state().LevelWindowState, zorv::LevelWindow::ClosedByUser);
}

TEST_F(LevelWindow, HidingFromCodeLeavesTheStateAlone)
{
    zorv::state().LevelWindowState = zorv::LevelWindow::OperationStarted;
    form->show();
    form->hide();
    EXPECT_EQ(zorv::state().LevelWindowState, zorv::LevelWindow::OperationStarted);
}

// Whatever the receiver reports, the figure's text stays inside its label,
// also where the font has no Impact and a wider face stands in.
TEST_F(LevelWindow, AnyFigureFitsItsLabel)
{
    TLMDGraphicLabel *figure = form->LMDGraphicLabel2;
    for (const char *text : {"0", "57", "100", "888", "-100", "2147483647", "-2147483648"}) {
        figure->setCaption(QString::fromLatin1(text));
        const QRectF ink = figure->inkRect();
        EXPECT_TRUE(QRectF(figure->rect()).contains(ink)) << text;
        // The figures stay tall whatever their length.
        EXPECT_GT(ink.height(), 200) << text;
    }
}

// A caption far longer than any reading is drawn only as far as the label
// shows it: the picture is that of its first characters, not of the whole
// text squeezed.
TEST_F(LevelWindow, AnOverlongFigureShowsOnlyWhatFits)
{
    const auto picture = [](TLMDGraphicLabel *figure, const QString &caption) {
        figure->setCaption(caption);
        QImage image(figure->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        figure->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    const QString overlong = QString(200'000, QLatin1Char('0')) + QLatin1Char('7');
    TLMDGraphicLabel *figure = form->LMDGraphicLabel1;
    const QImage whole = picture(figure, overlong);
    EXPECT_EQ(figure->Caption(), overlong);
    EXPECT_EQ(whole, picture(figure, overlong.left(40)));
    EXPECT_NE(whole, picture(figure, overlong.left(11)));
    EXPECT_GT(figure->inkRect().height(), 200);
}

// The picture is built from the caption and colour the tick set last.
TEST_F(LevelWindow, PaintsTheCurrentLook)
{
    TLMDGraphicLabel *figure = form->LMDGraphicLabel1;
    auto inkColours = [&] {
        QImage image(figure->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        figure->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    colours.insert(image.pixel(x, y));
        return colours;
    };
    figure->setCaption("57");
    figure->setFontColor(QColor(0, 0, 255));
    const QSet<QRgb> blue = inkColours();
    EXPECT_TRUE(blue.contains(qRgb(0, 0, 255)));
    figure->setFontColor(QColor(128, 0, 128));
    const QSet<QRgb> purple = inkColours();
    EXPECT_TRUE(purple.contains(qRgb(128, 0, 128)));
    EXPECT_FALSE(purple.contains(qRgb(0, 0, 255)));
    figure->setCaption("");
    EXPECT_TRUE(inkColours().isEmpty());
}

// A screen reader finds the figures as static text, named by the value they
// show, and hears each new value once.
using MonitoredLevelWindow = ChannelTest;

TEST_F(MonitoredLevelWindow, AScreenReaderReadsTheFiguresAfterATick)
{
    startWith();
    channel("12000", "27500");
    testsupport::click(Form1->SpeedButton1);
    ScreenReader reader;
    testsupport::Recording::pushReading(57, 80);
    Form1->LMDHiTimer1->fire();

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(Form5);
    ASSERT_NE(window, nullptr);
    QStringList texts;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        if (child->role() == QAccessible::StaticText)
            texts << child->text(QAccessible::Name);
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("СИГНАЛ (L)"), QStringLiteral("КАЧЕСТВО (Q)"), "80", "57"}));
    // The background is no text and has nothing to say.
    EXPECT_NE(accessibleRole(Form5->Shape1), QAccessible::StaticText);
    EXPECT_TRUE(accessibleName(Form5->Shape1).isEmpty());

    for (const auto &[figure, value] : {std::pair{Form5->LMDGraphicLabel1, "80"}, {Form5->LMDGraphicLabel2, "57"}}) {
        const auto notices = reader.noticesFrom(figure);
        ASSERT_EQ(notices.size(), 1u) << value;
        EXPECT_EQ(notices[0].type, QAccessible::NameChanged) << value;
        EXPECT_EQ(notices[0].name, QString::fromLatin1(value));
    }
    // The same reading again changes no figure: nothing to announce.
    reader.clear();
    testsupport::Recording::pushReading(57, 80);
    Form1->LMDHiTimer1->fire();
    EXPECT_TRUE(reader.noticesFrom(Form5->LMDGraphicLabel1).empty());
    EXPECT_TRUE(reader.noticesFrom(Form5->LMDGraphicLabel2).empty());
}

// With no screen reader, a new caption builds nothing for one.
TEST_F(LevelWindow, WithoutAScreenReaderACaptionChangeCostsNothingMore)
{
    TLMDGraphicLabel *figure = form->LMDGraphicLabel2;
    figure->setCaption(QStringLiteral("57"));
    EXPECT_FALSE(testsupport::hasAccessibleInterface(figure));

    // The same label with a reader: it is read and hears the change.
    ScreenReader reader;
    figure->setCaption(QStringLiteral("58"));
    EXPECT_TRUE(testsupport::hasAccessibleInterface(figure));
    EXPECT_EQ(reader.noticesFrom(figure).size(), 1u);
}

// An overlong caption is read as far as the label draws it, not as the
// whole text.
TEST_F(LevelWindow, AnOverlongFigureReadsAsFarAsItShows)
{
    ScreenReader reader;
    const QString overlong = QString(200'000, QLatin1Char('0')) + QLatin1Char('7');
    TLMDGraphicLabel *figure = form->LMDGraphicLabel1;
    figure->setCaption(overlong);
    const QString name = accessibleName(figure);
    EXPECT_TRUE(overlong.startsWith(name));
    EXPECT_GT(name.size(), 11);
    EXPECT_LE(name.size(), 40);
    const auto notices = reader.noticesFrom(figure);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].name, name);

    figure->setCaption(QString());
    EXPECT_TRUE(accessibleName(figure).isEmpty());
    EXPECT_EQ(accessibleRole(figure), QAccessible::StaticText);
}
