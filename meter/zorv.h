// The main window of the meter.
#pragma once

#include "platform/form.h"
#include "platform/hitimer.h"
#include "platform/http_server.h"
#include "platform/wave_comp.h"
#include "receiver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

class TForm1 : public platform::TForm {
    Q_OBJECT
public:
    TForm1();

    QFrame *Panel2;
    QLabel *Label7;
    QComboBox *ComboBox3;
    QLabel *Label8;
    QComboBox *ComboBox4;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox4;
    QToolButton *SpeedButton3;
    QFrame *Panel3;
    QToolButton *SpeedButton4;
    QToolButton *SpeedButton5;
    QToolButton *SpeedButton7;
    QToolButton *SpeedButton6;
    QFrame *Panel1;
    QLabel *Label3;
    QLineEdit *Edit1;
    QLabel *Label4;
    QLineEdit *Edit2;
    QLabel *Label5;
    QComboBox *ComboBox1;
    QLabel *Label6;
    QComboBox *ComboBox2;
    QLabel *Label9;
    QComboBox *ComboBox6;
    QLabel *Label1;
    QComboBox *ComboBox5;
    QLabel *Label2;
    QLineEdit *Edit3;
    QCheckBox *CheckBox3;
    QCheckBox *CheckBox5;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    platform::TLMDHiTimer *LMDHiTimer1;
    platform::TLMDHiTimer *LMDHiTimer2;
    platform::TLMDWaveComp *LMDWaveComp1;
    platform::TLMDWaveComp *LMDWaveComp2;
    std::unique_ptr<platform::TIdHTTPServer> IdHTTPServer1;

    void FormCreate();
    void FormClose();
    void ComboBox5Change();
    void ComboBox3Change();
    void ComboBox4Change();
    void SpeedButton1Click();
    void SpeedButton2Click();
    // The transponder scan of the chosen satellite (zorv_scan.cpp).
    void SpeedButton3Click();
    // Enters the blind search: releases the receiver, swaps the windows.
    void SpeedButton4Click();
    void LMDHiTimer1Timer();
    // The signal log: its start and its 10 s tick (zorv_log.cpp).
    void SpeedButton6Click();
    void LMDHiTimer2Timer();
    // The DVB-S2 FEC trial: nineteen settings on one transponder (zorv_fec.cpp).
    void SpeedButton7Click();
    // Runs on a connection thread: reads level.html, touches no widget.
    void IdHTTPServer1CommandGet(const platform::HttpRequest &request, platform::HttpResponseInfo &response);

    // The receiver as this window binds it: loaded at creation, released at
    // close and on entering the blind search; every operation of this
    // window tunes through it.
    zorv::Receiver &receiver() { return receiver_; }

private:
    zorv::Receiver receiver_;

    // Publishing start and stop: the server on its port, and off again.
    void startPublishing();
    void stopPublishing();

    // Reads frequency, symbol rate and polarisation into the tuning
    // parameters (symbol rate first) and returns the DiSEqC port.
    int readChannelFields();
    // The lock's and the log start's tuning from the fields: monitoring off,
    // the server started when publishing, LofRule, the DiSEqC step, one
    // tuning with the reading discarded. Returns the monitoring generation
    // it left, which a stop, close or log start inside the tuning advances.
    std::uint32_t tuneFromChannelFields(bool publishing);
    // Set while the FEC trial or the scan runs (see running_flag.h).
    bool fecTrialRunning_ = false;
    bool scanRunning_ = false;
    // The reading in the level window's figures: colours, places, texts.
    void showFigures(const zorv::SignalReading &reading);
    // Rewrites the level document with the reading.
    void publishReading(const zorv::SignalReading &reading);
    // The tick's sounds for the reading's quality.
    void playSounds(const zorv::SignalReading &reading);
};

extern TForm1 *Form1;

// Test seam: the port the main window's server binds instead of 80 (0 lets
// the system choose a free one).
void setPublishingPortForTests(int port);
