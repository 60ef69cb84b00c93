// A started meter with the channel fields at hand, for the operations that
// tune from the main window (lock, signal log, FEC trial).
#pragma once

#include "meter_fixture.h"
#include "platform/controls.h"

#include <QMetaObject>
#include <utility>

class ChannelTest : public MeterTest {
protected:
    // Starts with the receiver build chosen and forgets what the start
    // recorded.
    void startWith(const std::string &receiver = "recording")
    {
        start(receiver);
        if (receiver != "none")
            testsupport::Recording::clear();
        testsupport::clearSeams();
    }

    static void channel(const char *frequency, const char *symbolRate)
    {
        Form1->Edit1->setText(QString::fromLatin1(frequency));
        Form1->Edit2->setText(QString::fromLatin1(symbolRate));
    }

    static QStringList linesOf(platform::LineListView *list) { return testsupport::readLines(list); }

    // The button that the next tuning clicks, once, as a user would while
    // the receiver is being tuned: the click waits in the queue.
    static void clickDuringTheNextTuning(QAbstractButton *button)
    {
        target() = button;
        testsupport::Recording::setCallHook([](const char *entry) {
            if (target() && std::string(entry) == "QZ_TuneSatChannel")
                QMetaObject::invokeMethod(std::exchange(target(), nullptr), "click", Qt::QueuedConnection);
        });
    }
    static bool clickedDuringTheTuning() { return target() == nullptr; }

    void TearDown() override
    {
        target() = nullptr;
        MeterTest::TearDown();
    }

private:
    static QAbstractButton *&target()
    {
        static QAbstractButton *button = nullptr;
        return button;
    }
};
