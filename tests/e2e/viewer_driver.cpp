// The viewer as a user runs it: the meter's address typed into the four
// fields and "Подключиться" pressed. Prints each change of the two figures
// ("figures L Q") and every message box, and whether polling goes on.
#include "platform/application.h"
#include "platform/messages.h"
#include "viewer/Unit1.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::setApplicationTitle(QStringLiteral("Orlo Client"));
    platform::setMessageHook([](const platform::MessageRecord &record) {
        std::printf("message %s\n", qPrintable(record.text));
        std::fflush(stdout);
    });
    Form1 = new TForm1;
    Form1->show();
    Form1->Edit1->setText(QStringLiteral("127"));
    Form1->Edit2->setText(QStringLiteral("0"));
    Form1->Edit3->setText(QStringLiteral("0"));
    Form1->Edit4->setText(QStringLiteral("1"));
    Form1->SpeedButton1->click();

    QString shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString now = Form1->LMDGraphicLabel1->Caption() + QLatin1Char(' ') + Form1->LMDGraphicLabel2->Caption();
        if (now != shown) {
            shown = now;
            std::printf("figures %s\n", qPrintable(now));
        }
        std::printf("polling %d\n", Form1->LMDHiTimer1->Enabled() ? 1 : 0);
        std::fflush(stdout);
    });
    watch.start(250);
    return QApplication::exec();
}
