// Started by bench_startup: builds the meter's windows as kavora does (or a
// bare Qt window), and prints the monotonic clock once the main window is
// shown and the message loop runs, then ends.
#include "meter/kavora_app.h"
#include "meter/zorv.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget *window = nullptr;
    if (argc > 1 && std::strcmp(argv[1], "bare") == 0) {
        window = new QWidget;
        window->resize(620, 376);
    } else {
        kavora::createWindows();
        window = Form1;
    }
    window->show();
    QTimer::singleShot(0, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        std::_Exit(0);
    });
    return QApplication::exec();
}
