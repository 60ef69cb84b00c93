// Real user input on the windows under test.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <cstddef>
#include <vector>

namespace testsupport {

// A mouse click on a button.
void click(QAbstractButton *button);

// A user's pick of one item: opens the list's popup and clicks the item.
void pick(QComboBox *list, int index);
void pick(QComboBox *list, const QString &itemText);

// The first count controls that Tab stops at, from the first one on, in
// the order of the focus chain.
std::vector<const QWidget *> tabStops(QWidget *first, std::size_t count);

}  // namespace testsupport
