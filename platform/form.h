// TForm: a top-level window as the meter's windows are built: a caption, a
// border style, centred on the desktop when first shown. A close by the
// user runs OnClose through the guard, then hides the window; closing the
// main form ends the program.
#pragma once

#include <QWidget>
#include <functional>

namespace platform {

class TForm : public QWidget {
    Q_OBJECT
public:
    enum class Border {
        FixedSingle,         // fixed size, system menu and minimise box
        SizeableToolWindow,  // small caption bar with a close button
        FixedToolWindow,     // the same, fixed in size
    };

    TForm(const char *name, const QString &caption, Border border, QSize clientSize);

    // The main form's close ends the program.
    void setMainForm(bool mainForm) { mainForm_ = mainForm; }
    void setStayOnTop(bool stayOnTop);

    std::function<void()> OnClose;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool mainForm_ = false;
    bool centred_ = false;
};

}  // namespace platform
