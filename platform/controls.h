// Standard controls, each at a fixed place of its window and carrying the
// name that the window's code and the tests know it by (its Qt objectName).
#pragma once

#include "list_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QToolButton>
#include <initializer_list>

namespace platform {

// A speed button: a flat push button that never takes the focus.
QToolButton *makeSpeedButton(QWidget *parent, const char *name, const QString &caption, QRect place);
QLineEdit *makeEdit(QWidget *parent, const char *name, QRect place, const QString &text = {});
// A pick list: the user can only pick one of its items; none is selected.
QComboBox *makePickList(QWidget *parent, const char *name, QRect place, const QStringList &items = {});
QCheckBox *makeCheckBox(QWidget *parent, const char *name, const QString &caption, QRect place);
QRadioButton *makeRadioButton(QWidget *parent, const char *name, const QString &caption, QRect place);
QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, QPoint place);
LineListView *makeListBox(QWidget *parent, const char *name, QRect place);
// A panel: a thin bevelled bar used as a separator.
QFrame *makePanel(QWidget *parent, const char *name, QRect place);


// Names a field by the label beside it, as a screen reader reads it: the
// field becomes the label's buddy; a list, whose accessible interface takes
// no buddy, also gets the label's text as its name.
void labelField(QLabel *label, QWidget *field);

// The order in which Tab moves the keyboard focus through the controls.
void setFocusOrder(std::initializer_list<QWidget *> controls);

// Selects an item from code: runs no change handler.
void selectItem(QComboBox *list, int index);

}  // namespace platform
