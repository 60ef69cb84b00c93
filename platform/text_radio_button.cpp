#include "text_radio_button.h"

#include <QButtonGroup>

namespace platform {
namespace {
const QString GroupName = QStringLiteral("TLMDTextRadioButtonGroup");

// The parent's group of these buttons; buttons in a group are left out of
// the exclusive choice among the parent's plain radio buttons.
QButtonGroup *groupOf(QWidget *parent)
{
    auto *group = parent->findChild<QButtonGroup *>(GroupName, Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QButtonGroup(parent);
        group->setObjectName(GroupName);
        group->setExclusive(true);
    }
    return group;
}
}  // namespace

TLMDTextRadioButton::TLMDTextRadioButton(QWidget *parent, const char *name, const QString &caption, QRect place)
    : QRadioButton(caption, parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(place);
    groupOf(parent)->addButton(this);
}

}  // namespace platform
