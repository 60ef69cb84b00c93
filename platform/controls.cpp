/*
 * Builds the standard controls that the windows place at fixed spots. Most factories create the Qt
 * widget through `place`, which sets its objectName and geometry, and then apply that kind's
 * settings. A label gets only a point and sizes itself to its caption. `setFocusOrder` and
 * `labelField` then tie controls built this way together for Tab navigation and for screen
 * readers.
 */
#include "controls.h"

#include <QAbstractItemView>

namespace platform {
namespace {
template <class Control>
Control *place(Control *control, const char *name, QRect where)
{
    // Names come as narrow literals, read as Latin-1, so the objectName matches the name the code
    // passes.
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(where);
    return control;
}
}  // namespace

QToolButton *makeSpeedButton(QWidget *parent, const char *name, const QString &caption, QRect where)
{
    auto *button = place(new QToolButton(parent), name, where);
    button->setText(caption);
    // NoFocus keeps the keyboard focus where it was when the button is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, QRect where, const QString &text)
{
    auto *edit = place(new QLineEdit(parent), name, where);
    edit->setText(text);
    return edit;
}

QComboBox *makePickList(QWidget *parent, const char *name, QRect where, const QStringList &items)
{
    auto *list = place(new QComboBox(parent), name, where);
    list->setEditable(false);
    // Up to 16 items show in the open list before it scrolls.
    list->setMaxVisibleItems(16);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->addItems(items);
    // This must follow addItems: adding items to an empty QComboBox selects the first one, and -1
    // undoes that so nothing starts selected.
    list->setCurrentIndex(-1);
    return list;
}

QCheckBox *makeCheckBox(QWidget *parent, const char *name, const QString &caption, QRect where)
{
    auto *box = place(new QCheckBox(parent), name, where);
    box->setText(caption);
    return box;
}

QRadioButton *makeRadioButton(QWidget *parent, const char *name, const QString &caption, QRect where)
{
    auto *button = place(new QRadioButton(parent), name, where);
    button->setText(caption);
    return button;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, QPoint where)
{
    // Only a point is given, so the label is moved there and sized to its caption by adjustSize
    // instead of going through place.
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(where);
    label->adjustSize();
    return label;
}

LineListView *makeListBox(QWidget *parent, const char *name, QRect where) { return new LineListView(parent, name, where); }

QFrame *makePanel(QWidget *parent, const char *name, QRect where)
{
    auto *panel = place(new QFrame(parent), name, where);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

// Links each control to the next one pairwise: for {a, b, c} it sets a→b and then b→c. A list of
// one or none sets no order.
void setFocusOrder(std::initializer_list<QWidget *> controls)
{
    QWidget *previous = nullptr;
    for (QWidget *control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void selectItem(QComboBox *list, int index) { list->setCurrentIndex(index); }

void labelField(QLabel *label, QWidget *field)
{
    label->setBuddy(field);
    if (qobject_cast<QAbstractItemView *>(field))
        field->setAccessibleName(label->text());
}

}  // namespace platform
