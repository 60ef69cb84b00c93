// The blind-search window: tries every polarisation, frequency and symbol
// rate within what the user sets and lists those that catch a signal.
#pragma once

#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/module.h"
#include "platform/save_dialog.h"
#include "platform/text_radio_button.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <cstdint>
#include <utility>

class TForm3 : public platform::TForm {
    Q_OBJECT
public:
    TForm3();

    QLabel *Label1;
    QLabel *Label4;
    QLineEdit *Edit1;
    QLabel *Label5;
    QLineEdit *Edit2;
    QLabel *Label6;
    QComboBox *ComboBox1;
    QFrame *Panel1;
    QLabel *Label2;
    QRadioButton *RadioButton1;
    QLineEdit *Edit5;
    QRadioButton *RadioButton2;
    QLineEdit *Edit6;
    QRadioButton *RadioButton3;
    QLabel *Label9;
    QLineEdit *Edit3;
    QLabel *Label8;
    QLineEdit *Edit4;
    QLabel *Label7;
    QComboBox *ComboBox2;
    QFrame *Panel2;
    QLabel *Label3;
    platform::TLMDTextRadioButton *LMDTextRadioButton1;
    platform::TLMDTextRadioButton *LMDTextRadioButton2;
    platform::TLMDTextRadioButton *LMDTextRadioButton3;
    QLabel *Label10;
    QLabel *Label11;
    QFrame *Panel3;
    QLabel *Label12;
    platform::TListBox *ListBox1;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton1;
    platform::TSaveDialog *SaveDialog1;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void FormClose();

private:
    // The search up to its end steps; returns when it stops, has tried
    // everything, or met a missing receiver entry. Conversion errors leave
    // it as exceptions, so the end steps do not run then.
    void runSearch();
    // Each of these returns false when the search must end.
    bool frequencyPass(int frequency, int polarization);
    bool tryGivenRate(int frequency, int polarization);
    bool tryListedRates(int frequency, int polarization);
    bool tryRateRange(int frequency, int polarization);
    // True when "Остановить" has asked the search to stop.
    bool stopRequested() const;
    // First polarisation and the end of the range (exclusive).
    std::pair<int, int> polarisationRange() const;
    void showTry(int frequency, int symbolRate, int polarization, int quality);
};

extern TForm3 *Form3;

// The receiver library as the last start of a search loaded it; 0 before.
extern platform::ModuleHandle BlindDeviceLib;

// One try in BlindDeviceLib with the main window's FecCode: tune a copy of
// the frequency, let pending messages run, read at once. Returns the quality
// (0 when the reading could not be taken).
std::int32_t BlindTune(std::int32_t symbolRate, std::int32_t frequency, std::int32_t polarization, std::int32_t lofFrequency);
