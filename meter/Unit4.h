// The chart window: the quality bars of the last scan on up to three
// charts, and the saving of the charts that hold bars as BMP pictures.
#pragma once

#include "platform/chart.h"
#include "platform/form.h"
#include "platform/save_dialog.h"

#include <QToolButton>
#include <vector>

// One transponder the scan caught: its frequency as decimal text and its
// quality (above 0), in scan order.
struct CaughtTransponder {
    QString frequency;
    int quality;
};

class TForm4 : public platform::TForm {
    Q_OBJECT
public:
    TForm4();

    platform::TChart *Chart1;
    platform::TBarSeries *Series1;
    platform::TChart *Chart2;
    platform::TBarSeries *BarSeries1;
    platform::TChart *Chart3;
    platform::TBarSeries *BarSeries2;
    QToolButton *SpeedButton1;
    platform::TSaveDialog *SaveDialog1;

    void SpeedButton1Click();

    // A scan's start: the older bars go and the titles name the satellite.
    void startScanCharts(const QString &satellite);
    // The caught transponders as bars, spread over the charts. Pending
    // messages run before each bar; the charts repaint once, after the last.
    void addCaughtBars(const std::vector<CaughtTransponder> &caught);
    // A scan's last step: the first series is titled after the satellite.
    void titleScanSeries(const QString &satellite);
};

extern TForm4 *Form4;
