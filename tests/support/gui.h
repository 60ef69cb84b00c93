// Real user input on the windows under test.
#pragma once

#include <QAbstractButton>
#include <QComboBox>

namespace testsupport {

// A mouse click on a button.
void click(QAbstractButton *button);

// A user's pick of one item: opens the list's popup and clicks the item.
void pick(QComboBox *list, int index);
void pick(QComboBox *list, const QString &itemText);

}  // namespace testsupport
