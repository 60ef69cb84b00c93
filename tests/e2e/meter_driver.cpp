// The meter as a user runs it, in the current directory, on the stand-in
// receiver: a channel locked with "Передавать в сеть" checked. Reports
// "publishing" once the lock is done, and presses "Остановить" when a line
// "stop" arrives on its input; ends when its input closes.
#include "meter/kavora_app.h"
#include "meter/zorv.h"
#include "platform/messages.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::setMessageHook([](const platform::MessageRecord &record) {
        std::printf("message %s\n", qPrintable(record.text));
        std::fflush(stdout);
    });
    kavora::createWindows();
    Form1->show();
    Form1->Edit1->setText(QStringLiteral("11766"));
    Form1->Edit2->setText(QStringLiteral("27500"));
    Form1->CheckBox5->setChecked(true);
    Form1->SpeedButton1->click();
    std::printf("publishing %d\n", Form1->IdHTTPServer1->Active() ? 1 : 0);
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64];
        const ssize_t got = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (got <= 0) {
            Form1->close();
            return;
        }
        Form1->SpeedButton2->click();
        std::printf("stopped %d\n", Form1->IdHTTPServer1->Active() ? 1 : 0);
        std::fflush(stdout);
    });
    const int code = QApplication::exec();
    kavora::destroyWindows();
    return code;
}
