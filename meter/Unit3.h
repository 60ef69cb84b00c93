// The blind-search window: tries every polarisation, frequency and symbol
// rate within what the user sets and lists those that catch a signal.
#pragma once

#include "platform/form.h"
#include "platform/list_view.h"
#include "platform/save_dialog.h"
#include "platform/text_radio_button.h"
#include "receiver.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <cstdint>
#include <optional>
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
    platform::LineListView *ListBox1;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton1;
    platform::TSaveDialog *SaveDialog1;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void FormClose();

private:
    // The search's own receiver, loaded and initialised at each start.
    zorv::Receiver receiver_;

    // One try with the main window's FecCode: tune a copy of the frequency
    // with the local oscillator its frequency decides, let pending messages
    // run, read at once.
    zorv::Tuned tryAt(int symbolRate, int frequency, int polarization);

    // The search up to its end steps; returns when it stops, has tried
    // everything, or met a missing receiver entry. Conversion errors leave
    // it as exceptions.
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

    // The value tried last, kept current at every try; Label11 shows it at
    // most every 40 ms, since no one reads it faster, so the search runs at
    // the receiver's pace instead of the screen's.
    struct TriedValue {
        int frequency, symbolRate, polarization;
    };
    std::optional<TriedValue> unshownValue_;
    QTimer labelRefresh_;
    void noteCurrentValue(TriedValue value);
    // Shows the value not yet on Label11, if any.
    void showCurrentValue();
};

extern TForm3 *Form3;
