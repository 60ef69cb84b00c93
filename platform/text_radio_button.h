// TLMDTextRadioButton: a radio button that forms one group with the other
// buttons of its own kind on the same parent, apart from the parent's plain
// radio buttons, so a window holds two independent choices side by side.
#pragma once

#include <QRadioButton>

namespace platform {

class TLMDTextRadioButton : public QRadioButton {
    Q_OBJECT
public:
    TLMDTextRadioButton(QWidget *parent, const char *name, const QString &caption, QRect place);
};

}  // namespace platform
