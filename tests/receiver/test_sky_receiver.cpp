#include "receiver/qzusbapi.h"
#include "receiver/sky.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>

namespace {

// The stand-in receiver as the meter reaches it: loaded by path, entries by
// name. Unloaded again at the end, so that each test meets it cold, as a
// program that starts.
struct Receiver {
    Receiver() = default;
    Receiver(const Receiver &) = delete;
    Receiver &operator=(const Receiver &) = delete;
    ~Receiver()
    {
        if (handle)
            dlclose(handle);
    }

    void *handle = dlopen(RECEIVER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    template <class Fn>
    Fn entry(const char *name) const
    {
        return reinterpret_cast<Fn>(dlsym(handle, name));
    }
    qzusbapi::InitDevCtlFn init = entry<qzusbapi::InitDevCtlFn>("QZ_InitDevCtl");
    qzusbapi::ReleaseDevCtlFn release = entry<qzusbapi::ReleaseDevCtlFn>("QZ_ReleaseDevCtl");
    qzusbapi::SetSatPatRateFn setFec = entry<qzusbapi::SetSatPatRateFn>("QZ_SetSatPatRate");
    qzusbapi::TuneSatChannelFn tune = entry<qzusbapi::TuneSatChannelFn>("QZ_TuneSatChannel");
    qzusbapi::QuerySignalFn query = entry<qzusbapi::QuerySignalFn>("QZ_QuerySignal");
    qzusbapi::SetDiSEqCSwitchPortFn setPort = entry<qzusbapi::SetDiSEqCSwitchPortFn>("QZ_SetDiSEqCSwitchPort");

    // The meter's order of one tuning; returns the frequency left behind.
    int lock(int port, int frequency, int polarization, int rate, int lof, int fec) const
    {
        for (int i = 0; port != 0 && i < 3; ++i)
            setPort(port);
        setFec(static_cast<unsigned char>(fec));
        tune(rate, &frequency, polarization, lof);
        return frequency;
    }
    sky::Signal signal() const
    {
        sky::Signal s{-1, -1};
        int third = -1;
        query(&s.quality, &s.level, &third);
        return s;
    }
};

}  // namespace

TEST(SkyReceiver, ExportsTheSixEntries)
{
    const Receiver r;
    ASSERT_NE(r.handle, nullptr) << dlerror();
    EXPECT_TRUE(r.init && r.release && r.setFec && r.tune && r.query && r.setPort);
    // Nothing of our own leaks out beside them.
    EXPECT_EQ(dlsym(r.handle, "_ZN5rules18cutTransponderLineESt17basic_string_viewIcSt11char_traitsIcEE"), nullptr);
}

struct Tune {
    const char *what;
    int port;  // 0: no DiSEqC command
    int frequency, polarization, rate, lof, fec;
    int lockedOn;  // the catalogue frequency written back, 0: no lock
};

void PrintTo(const Tune &t, std::ostream *os) { *os << t.what; }

class SkyTuning : public testing::TestWithParam<Tune> {};

TEST_P(SkyTuning, LocksOnlyOnAListedTransponder)
{
    const Tune &t = GetParam();
    const Receiver r;
    ASSERT_NE(r.handle, nullptr) << dlerror();
    r.init();
    const int left = r.lock(t.port, t.frequency, t.polarization, t.rate, t.lof, t.fec);
    const sky::Signal s = r.signal();
    if (t.lockedOn) {
        EXPECT_EQ(left, t.lockedOn);
        EXPECT_GT(s.quality, 0);
        EXPECT_LE(s.quality, 100);
        EXPECT_GT(s.level, 20);
    } else {
        EXPECT_EQ(left, t.frequency);
        EXPECT_EQ(s.quality, 0);
        EXPECT_GE(s.level, 5);
        EXPECT_LE(s.level, 20);
    }
}

// Ports 1..4: Eutelsat 9B (0090), Hot Bird (0130), Astra 19.2E (0192),
// Astra 3B (0235). FEC codes: 56 DVB-S 5/6, 110 and 111 DVB-S2 8PSK 2/3 and 3/4.
INSTANTIATE_TEST_SUITE_P(
    Table, SkyTuning,
    testing::Values(
        Tune{"listed DVB-S", 3, 10744, 1, 22000, 9750, 56, 10744},
        Tune{"a little off, exact frequency written back", 3, 10748, 1, 22000, 9750, 56, 10744},
        Tune{"beyond the tolerance", 3, 10750, 1, 22000, 9750, 56, 0},
        Tune{"code 0 on DVB-S", 3, 10744, 1, 22000, 9750, 0, 10744},
        Tune{"close symbol rate", 3, 10744, 1, 22100, 9750, 56, 10744},
        Tune{"wrong polarisation", 3, 10744, 0, 22000, 9750, 56, 0},
        Tune{"wrong symbol rate", 3, 10744, 1, 27500, 9750, 56, 0},
        Tune{"LO puts it out of band", 3, 10744, 1, 22000, 10600, 56, 0},
        Tune{"wrong FEC", 3, 10744, 1, 22000, 9750, 34, 0},
        Tune{"listed DVB-S2", 3, 10714, 1, 22000, 9750, 110, 10714},
        Tune{"code 0 on DVB-S2", 3, 10714, 1, 22000, 9750, 0, 0},
        Tune{"port 1 faces the dish before any command", 0, 11766, 0, 27500, 10600, 34, 11766},
        Tune{"another port's satellite", 1, 10744, 1, 22000, 9750, 56, 0},
        Tune{"same frequency, other satellite's rate", 2, 11766, 0, 27500, 10600, 111, 0},
        Tune{"Hot Bird's own", 2, 11766, 0, 29900, 10600, 111, 11766},
        Tune{"no such port", 5, 10744, 1, 22000, 9750, 56, 0},
        Tune{"extreme numbers", 3, INT_MIN, INT_MAX, INT_MIN, INT_MAX, 255, 0},
        Tune{"extreme numbers, other way", 3, INT_MAX, -1, INT_MAX, INT_MIN, 0, 0}));

TEST(SkyReceiver, LifecycleAndNullArgumentsAreHarmless)
{
    const Receiver r;
    ASSERT_NE(r.handle, nullptr) << dlerror();
    // Before any init: nothing locks, nothing breaks.
    r.release();
    EXPECT_EQ(r.lock(3, 10744, 1, 22000, 9750, 56), 10744);
    EXPECT_EQ(r.signal().quality, 0);
    r.query(nullptr, nullptr, nullptr);
    r.tune(22000, nullptr, 1, 9750);

    r.init();
    r.init();
    r.tune(22000, nullptr, 1, 9750);
    r.query(nullptr, nullptr, nullptr);
    EXPECT_EQ(r.setPort(-1), 0);
    EXPECT_EQ(r.setPort(INT_MIN), 0);
    int frequency = 10748;
    r.lock(3, 0, 0, 0, 0, 56);
    EXPECT_EQ(r.tune(22000, &frequency, 1, 9750), 1);
    EXPECT_EQ(frequency, 10744);
    int quality = -1;
    r.query(&quality, nullptr, nullptr);
    EXPECT_GT(quality, 0);

    // After a release the receiver is cold again; a new init brings it back.
    r.release();
    EXPECT_EQ(r.signal().quality, 0);
    EXPECT_EQ(r.lock(3, 10748, 1, 22000, 9750, 56), 10748);
    r.init();
    EXPECT_EQ(r.lock(0, 10748, 1, 22000, 9750, 56), 10744) << "the switch kept port 3";
}

TEST(SkyReceiver, TurningToAnotherPortLosesTheLock)
{
    const Receiver r;
    ASSERT_NE(r.handle, nullptr) << dlerror();
    r.init();
    ASSERT_EQ(r.lock(3, 10744, 1, 22000, 9750, 56), 10744);
    r.setPort(3);
    EXPECT_GT(r.signal().quality, 0);
    r.setPort(1);
    EXPECT_EQ(r.signal().quality, 0);
}

TEST(Sky, SignalDriftsSlowlyAndStaysInRange)
{
    // Seen at the meter's 800 ms ticks over ten minutes.
    const sky::Transponder t{10744, 1, 22000, 56, false};
    int low = 100, high = 0;
    sky::Signal before = sky::signalAt(&t, 0);
    for (int tick = 1; tick < 750; ++tick) {
        const sky::Signal s = sky::signalAt(&t, tick * 0.8);
        ASSERT_GE(s.quality, 1);
        ASSERT_LE(s.quality, 100);
        ASSERT_LE(s.level, 100);
        ASSERT_LE(std::abs(s.quality - before.quality), 2) << "tick " << tick;
        low = std::min(low, s.quality);
        high = std::max(high, s.quality);
        before = s;

        const sky::Signal none = sky::signalAt(nullptr, tick * 0.8);
        ASSERT_EQ(none.quality, 0);
        ASSERT_GE(none.level, 5);
        ASSERT_LE(none.level, 20);
    }
    EXPECT_GE(high - low, 5) << "the figure should move as the dish turns";
    // Each transponder has its own strength, the same at the same moment.
    const sky::Transponder other{11766, 0, 27500, 34, false};
    EXPECT_EQ(sky::signalAt(&t, 12.3).quality, sky::signalAt(&t, 12.3).quality);
    EXPECT_NE(sky::signalAt(&t, 0).quality, sky::signalAt(&other, 0).quality);
}

TEST(Sky, FecFits)
{
    const sky::Transponder dvbS{10744, 1, 22000, 56, false};
    const sky::Transponder noFec{10744, 1, 22000, 34, true};
    const sky::Transponder s2{10714, 1, 22000, 110, false};
    const std::tuple<const sky::Transponder *, int, bool> cases[] = {
        {&dvbS, 56, true}, {&dvbS, 0, true}, {&dvbS, 34, false}, {&dvbS, 110, false},
        {&noFec, 12, true}, {&noFec, 78, true}, {&noFec, 0, true}, {&noFec, 110, false},
        {&s2, 110, true}, {&s2, 0, false}, {&s2, 23, false},
    };
    for (const auto &[t, code, fits] : cases)
        EXPECT_EQ(sky::fecFits(*t, code), fits) << t->frequencyMhz << " code " << code;
}
