/*
 * Checks the receiver library and the sky model behind it. The Receiver helper loads the library
 * with dlopen and looks up six entries by their plain names. Its lock method replays the meter's
 * order of calls for one tuning: port switch, FEC, then tune. Its signal method reads back quality
 * and level. The parameterised table runs tuning cases through that path and decides from the
 * frequency written back and from the signal whether a lock happened. The later tests call the sky
 * model directly: signal drift over time, FEC matching, catalogue parsing, and agreement between
 * the receiver's reading of the bundled catalogue and the meter's own rules.
 */
#include "meter/rules/catalogue_file.h"
#include "meter/rules/fec_code_table.h"
#include "meter/rules/transponder_line.h"
#include "receiver/qzusbapi.h"
#include "receiver/sky.h"
#include "receiver/sky_reader.h"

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

    // Members are initialised in declaration order, so handle must stay declared before the entry
    // pointers that use it. RTLD_NOW resolves every symbol at load time.
    void *handle = dlopen(RECEIVER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    template <class Fn>
    Fn entry(const char *name) const
    {
        // dlsym returns a void pointer, which is cast to the requested function pointer type.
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
        // A nonzero port is sent three times; port 0 sends no switch command at all and leaves the
        // switch where it was.
        for (int i = 0; port != 0 && i < 3; ++i)
            setPort(port);
        // The FEC code is narrowed to unsigned char, so 255 is the largest code the table can
        // pass.
        setFec(static_cast<unsigned char>(fec));
        // tune writes the locked catalogue frequency through the pointer; an unchanged value means
        // there was no lock.
        tune(rate, &frequency, polarization, lof);
        return frequency;
    }
    sky::Signal signal() const
    {
        // Starts at -1 so that a field the query leaves untouched shows up in the checks; the
        // third output is never checked.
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
    // All six entries must resolve for the other tests to call them.
    EXPECT_TRUE(r.init && r.release && r.setFec && r.tune && r.query && r.setPort);
    // Nothing of our own leaks out beside them.
    EXPECT_EQ(dlsym(r.handle, "_ZN3sky15satelliteOfFileESt17basic_string_viewIcSt11char_traitsIcEE"), nullptr);
}

// One table row: the inputs for a single tuning and the expected outcome.
struct Tune {
    const char *what;
    int port;  // 0: no DiSEqC command
    int frequency, polarization, rate, lof, fec;
    int lockedOn;  // the catalogue frequency written back, 0: no lock
};

// Lets gtest print each row by its description, so a failing case names itself.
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
    // A lock must write back the catalogue frequency with quality 1..100 and level above 20;
    // otherwise the frequency stays as it was, quality is 0 and level is 5..20.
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
    // Before any init, a lock on a listed transponder leaves the frequency unchanged.
    EXPECT_EQ(r.lock(3, 10744, 1, 22000, 9750, 56), 10744);
    EXPECT_EQ(r.signal().quality, 0);
    // Null output pointers must be accepted both before and after init.
    r.query(nullptr, nullptr, nullptr);
    r.tune(22000, nullptr, 1, 9750);

    r.init();
    // A second init in a row must do no harm.
    r.init();
    r.tune(22000, nullptr, 1, 9750);
    r.query(nullptr, nullptr, nullptr);
    // Out-of-range ports, including INT_MIN, return 0.
    EXPECT_EQ(r.setPort(-1), 0);
    EXPECT_EQ(r.setPort(INT_MIN), 0);
    int frequency = 10748;
    // Sets port 3 and FEC 56 only; the tune below then locks 10748 onto 10744, which is within the
    // tolerance that the table sets between 10748 and 10750.
    r.lock(3, 0, 0, 0, 0, 56);
    // tune returns 1 on a lock.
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
    // Port 0 sends no switch command, so this lock works only because the port chosen before the
    // release is still in force.
    EXPECT_EQ(r.lock(0, 10748, 1, 22000, 9750, 56), 10744) << "the switch kept port 3";
}

TEST(SkyReceiver, TurningToAnotherPortLosesTheLock)
{
    const Receiver r;
    ASSERT_NE(r.handle, nullptr) << dlerror();
    r.init();
    // Stops here if the lock fails, because the port checks below would mean nothing without it.
    ASSERT_EQ(r.lock(3, 10744, 1, 22000, 9750, 56), 10744);
    // Sending the same port again keeps the lock, while turning to port 1 loses it.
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
    // 750 ticks of 0.8 s cover 600 s. Between two ticks quality may change by at most 2, yet over
    // the whole run it must span at least 5.
    for (int tick = 1; tick < 750; ++tick) {
        const sky::Signal s = sky::signalAt(&t, tick * 0.8);
        ASSERT_GE(s.quality, 1);
        ASSERT_LE(s.quality, 100);
        ASSERT_LE(s.level, 100);
        ASSERT_LE(std::abs(s.quality - before.quality), 2) << "tick " << tick;
        low = std::min(low, s.quality);
        high = std::max(high, s.quality);
        before = s;

        // With no transponder, quality is 0 and level stays in the noise band 5..20.
        const sky::Signal none = sky::signalAt(nullptr, tick * 0.8);
        ASSERT_EQ(none.quality, 0);
        ASSERT_GE(none.level, 5);
        ASSERT_LE(none.level, 20);
    }
    EXPECT_GE(high - low, 5) << "the figure should move as the dish turns";
    // Each transponder has its own strength, the same at the same moment.
    const sky::Transponder other{11766, 0, 27500, 34, false};
    // The model depends only on the transponder and the time, so the same inputs give the same
    // figure.
    EXPECT_EQ(sky::signalAt(&t, 12.3).quality, sky::signalAt(&t, 12.3).quality);
    EXPECT_NE(sky::signalAt(&t, 0).quality, sky::signalAt(&other, 0).quality);
}

TEST(Sky, FecFits)
{
    // A plain DVB-S line accepts its own code or 0. A line flagged anyDvbSCode accepts any DVB-S
    // code or 0 but no DVB-S2 code. A DVB-S2 line accepts only its own code and refuses 0.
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

TEST(SkyReader, FecDigitsAndSystemGiveTheReceiversCode)
{
    // DVB-S 12, 34 and 78 keep their digits, while 35, 45 and 91 become 102, 105 and 108. S2 codes
    // run 101..114, and "s2" is accepted in any case. "DVB-S2", S2 with 78, 99 and empty digits
    // give no code.
    const std::tuple<const char *, const char *, std::optional<int>> cases[] = {
        {"12", "DVB-S", 12},  {"34", "DVB-S", 34},  {"78", "DVB-S", 78},   {"35", "DVB-S", 102}, {"45", "DVB-S", 105},
        {"91", "DVB-S", 108}, {"23", "S2", 110},    {"34", "s2", 111},     {"91", "S2", 114},    {"12", "S2", 101},
        {"45", "S2", 105},    {"78", "S2", {}},     {"34", "DVB-S2", {}},  {"99", "DVB-S", {}},  {"", "S2", {}},
    };
    for (const auto &[digits, system, code] : cases)
        EXPECT_EQ(sky::fecCodeOf(digits, system), code) << digits << "," << system;
}

TEST(SkyReader, ReadsWellFormedTransponderValuesOnly)
{
    struct Case {
        const char *value;
        std::optional<sky::Transponder> read;
    };
    // A value is frequency, polarisation and rate, optionally followed by FEC and system. H and L
    // read as 1, V and R as 0, and text after ';' is dropped. A missing or unknown DVB-S FEC reads
    // as code 0 with anyDvbSCode set. An unknown S2 FEC, a lowercase polarisation, a missing
    // field, a negative rate or an FEC without a system are refused.
    const Case cases[] = {
        {"11766,V,27500,34,DVB-S", sky::Transponder{11766, 0, 27500, 34, false}},
        {"10714,H,22000,23,S2", sky::Transponder{10714, 1, 22000, 110, false}},
        {"12000,R,30000;spare", sky::Transponder{12000, 0, 30000, 0, true}},
        {"12000,L,30000", sky::Transponder{12000, 1, 30000, 0, true}},
        {"12000,H,27500,99,DVB-S", sky::Transponder{12000, 1, 27500, 0, true}},
        {"12000,H,27500,78,S2", {}}, {"12000,v,27500", {}}, {"10800,,27500", {}}, {"12000,V", {}},
        {"x,V,27500", {}},           {"12000,V,-5", {}},    {"12000,V,27500,34", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const auto read = sky::transponderOfValue(c.value);
        ASSERT_EQ(read.has_value(), c.read.has_value());
        if (!read)
            continue;
        EXPECT_EQ(read->frequencyMhz, c.read->frequencyMhz);
        EXPECT_EQ(read->polarization, c.read->polarization);
        EXPECT_EQ(read->symbolRateKsps, c.read->symbolRateKsps);
        EXPECT_EQ(read->fecCode, c.read->fecCode);
        EXPECT_EQ(read->anyDvbSCode, c.read->anyDvbSCode);
    }

    // Only the [DVB] lines that read as transponders count: "0=3" and "bad" are skipped, [UPDATE]
    // is ignored, and a bare LF also ends a line. That leaves 11766 and 12000.
    const sky::Satellite satellite = sky::satelliteOfFile(
        "[SATTYPE]\r\n1=0192\r\n2=Astra 19.2E\r\n\r\n[DVB]\r\n0=3\r\n1=11766,V,27500,34,DVB-S\r\n2=bad\n3=12000,H,30000\r\n"
        "[UPDATE]\r\n1=10800,V,22000\r\n");
    EXPECT_EQ(satellite.name, "Astra 19.2E");
    ASSERT_EQ(satellite.transponders.size(), 2u);
    EXPECT_EQ(satellite.transponders[1].frequencyMhz, 12000);
}

// The receiver reads the catalogue apart from the meter: for every line of
// the four satellites in the sky, the FEC the meter picks for it (after its
// design choice "DVB-S 3/4") must fit the transponder the receiver read.
TEST(SkyReader, TheMetersFecChoiceFitsEveryTransponderOfTheSky)
{
    // Four catalogue files, one per switch port in order.
    const auto files = sky::bundledCatalogue();
    const auto satellites = sky::satellitesFromCatalogue(files);
    ASSERT_EQ(satellites.size(), 4u);
    for (std::size_t port = 0; port < satellites.size(); ++port) {
        const std::vector<std::string> values = rules::transponderValuesOfFile(files[port].bytes);
        EXPECT_EQ(satellites[port].name, rules::satelliteNameOfFile(files[port].bytes));
        ASSERT_EQ(satellites[port].transponders.size(), values.size()) << satellites[port].name;
        for (std::size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(values[i]);
            const rules::TransponderFields fields = rules::cutTransponderLine(values[i]);
            const sky::Transponder &t = satellites[port].transponders[i];
            // Frequency and rate are compared as text, so a difference in digits or formatting
            // also fails.
            EXPECT_EQ(std::to_string(t.frequencyMhz), fields.freq);
            EXPECT_EQ(std::to_string(t.symbolRateKsps), fields.rate);
            EXPECT_EQ(t.polarization, rules::scanPolarisation(fields.pol));
            // The meter's own rules turn the line's FEC and system into the receiver code that it
            // would send.
            const int meterCode = rules::fecCode(rules::fecIndexForLine(fields.fec, fields.system, 2));
            EXPECT_TRUE(sky::fecFits(t, meterCode)) << "code " << meterCode;
        }
    }
}
