#include "accessible.h"

#include "chart.h"
#include "graphic_label.h"

#include <QAccessibleWidget>

namespace platform {
namespace {

// A name set on the widget by hand wins over the one its content gives.
bool hasOwnText(const QWidget *widget, QAccessible::Text text)
{
    return (text == QAccessible::Name && !widget->accessibleName().isEmpty()) ||
           (text == QAccessible::Description && !widget->accessibleDescription().isEmpty());
}

// Static text named by what the label shows: a reading in full, an
// overlong caption as far as it is drawn.
class GraphicLabelAccessible : public QAccessibleWidget {
public:
    explicit GraphicLabelAccessible(TLMDGraphicLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text text) const override
    {
        if (text == QAccessible::Name && !hasOwnText(widget(), text))
            return static_cast<TLMDGraphicLabel *>(widget())->shownCaption();
        return QAccessibleWidget::text(text);
    }
};

// A chart named by its title lines; its bars are read out as the
// description, built only when asked for.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(TChart *chart) : QAccessibleWidget(chart, QAccessible::Chart) {}

    QString text(QAccessible::Text text) const override
    {
        const auto *chart = static_cast<const TChart *>(widget());
        if (text == QAccessible::Name && !hasOwnText(chart, text))
            return chart->TitleLines().join(QLatin1Char('\n'));
        if (text == QAccessible::Description && !hasOwnText(chart, text))
            return chart->barsText();
        return QAccessibleWidget::text(text);
    }
};

QAccessibleInterface *paintedWidgetInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(TLMDGraphicLabel::staticMetaObject.className()))
        return new GraphicLabelAccessible(static_cast<TLMDGraphicLabel *>(object));
    if (className == QLatin1String(TChart::staticMetaObject.className()))
        return new ChartAccessible(static_cast<TChart *>(object));
    return nullptr;
}

}  // namespace

void installAccessibleInterfaces()
{
    // Qt keeps one entry per factory; it forgets them all with the
    // application object, so a later application gets them again here.
    QAccessible::installFactory(paintedWidgetInterface);
}

void notifyNameChanged(QObject *object)
{
    // The event would build the object's interface: not for nobody.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace platform
