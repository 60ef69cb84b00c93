// orlo_client: shows the quality and level that kavora publishes on the
// network, fetched once a second.
#include "Unit1.h"

#include "platform/application.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Orlo Client"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orlo_client"));
    Form1 = new TForm1;
    Form1->setMainForm(true);
    Form1->show();
    const int code = application.exec();
    delete Form1;
    return code;
}
