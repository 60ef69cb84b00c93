/*
 * Checks the catalogue rules for ini-style satellite files. It covers how raw bytes split into
 * lines, how the satellite name and the transponder values are chosen from those lines, and which
 * file names count as catalogue files. It also covers how a transponder value is cut into text
 * fields and how those fields map to polarisation, converter and FEC pick-list entries. Files are
 * built in memory as CRLF lines, or read byte for byte from CATALOGUE_TEST_DATA and
 * BUNDLED_CATALOGUE. The name and value functions take the whole file's bytes, so every case goes
 * through the same line splitting.
 */
#include "meter/rules/catalogue_file.h"
#include "meter/rules/fec_code_table.h"
#include "meter/rules/transponder_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

using namespace rules;
using Lines = std::vector<std::string>;

namespace {

// Every line, the last included, gets CR LF, so an empty list gives empty bytes.
std::string joinCrLf(const Lines &lines)
{
    std::string bytes;
    for (const std::string &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

std::string readPath(const std::filesystem::path &path)
{
    // Binary mode keeps CR, byte 26 and 8-bit bytes as stored, so the rules see the file
    // unchanged.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string readFile(const std::string &name) { return readPath(std::string(CATALOGUE_TEST_DATA) + "/" + name); }

// The lines forEachCatalogueLine hands over, kept.
Lines catalogueLines(std::string_view bytes)
{
    Lines lines;
    forEachCatalogueLine(bytes, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void expectCatalogue(const std::string &bytes, const std::string &name, const Lines &values)
{
    EXPECT_EQ(satelliteNameOfFile(bytes), name);
    EXPECT_EQ(transponderValuesOfFile(bytes), values);
}

}  // namespace

// ---- line splitting -------------------------------------------------------

TEST(CatalogueLines, LineEndsCarriageReturnsAndEndOfFileByte)
{
    // A final line without LF still counts, even when all it held was a dropped CR, as "\r" shows.
    // Byte 26 stops reading, so nothing after it is a line. NUL bytes are ordinary data.
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {"a\rb\n", {"ab"}},            // a lone CR is dropped, not a line end
        {"a\r\r\nb", {"a", "b"}},
        {"a\r", {"a"}},
        {"\r", {""}},
        {"a\nb\x1a" "c\nd", {"a", "b"}},  // byte 26 ends the file mid-line
        {"\x1a" "a\n", {}},
        {"a\r\x1a", {"a"}},
        {std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string(1, '\0')}},
    };
    for (const auto &[bytes, lines] : cases)
        EXPECT_EQ(catalogueLines(bytes), lines) << testing::PrintToString(bytes);
}

TEST(CatalogueLines, BinaryBytesKeepEveryByteButLineEnds)
{
    // Every CR goes (line end or lone), every LF ends a line; nothing else is
    // touched, whatever the bytes.
    std::mt19937 random(26);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(4096, '\0');
        for (char &byte : bytes) {
            byte = static_cast<char>(random() % 256);
            // Byte 26 would end the file early, which the expected split below does not model, so
            // it is turned into a line end instead.
            if (byte == 26)
                byte = '\n';
        }
        Lines expected;
        std::string current;
        // Builds the expected split: drop every CR, cut at every LF, and keep a nonempty tail.
        for (const char byte : bytes) {
            if (byte == '\n') {
                expected.push_back(current);
                current.clear();
            } else if (byte != '\r') {
                current.push_back(byte);
            }
        }
        if (!current.empty())
            expected.push_back(current);
        ASSERT_EQ(catalogueLines(bytes), expected) << "round " << round;
        // Results are not checked; these calls only have to get through arbitrary bytes.
        satelliteNameOfFile(bytes);
        transponderValuesOfFile(bytes);
    }
}

TEST(CatalogueLines, AFiftyMegabyteLineIsOneLine)
{
    std::string bytes = "[DVB]\r\n1=";
    bytes.append(50u << 20, '7');
    bytes += "\r\n2=x";
    const Lines lines = catalogueLines(bytes);
    ASSERT_EQ(lines.size(), 3u);
    // The line keeps its "1=" prefix, so it is 50 MiB plus 2 bytes; the value below drops the
    // prefix.
    EXPECT_EQ(lines[1].size(), (50u << 20) + 2);
    const Lines values = transponderValuesOfFile(bytes);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].size(), 50u << 20);
    EXPECT_EQ(values[1], "x");

    std::string lonely(50u << 20, 'n');
    lonely[1000] = '\r';  // the copying path for a line with a lone CR
    lonely = "2=" + lonely;
    // The lone CR is removed, so the name after "2=" is one byte short of 50 MiB.
    EXPECT_EQ(satelliteNameOfFile(lonely).size(), (50u << 20) - 1);
}

// ---- satellite name and transponder values --------------------------------

TEST(CatalogueFile, TheExampleFile)
{
    // The name is the last "2=" before the first "DVB" line. "0=3" is left out, and "[UPDATE]"
    // closes the section, so "4=..." is dropped. "5=...DVB-S" holds "DVB", so it reopens the
    // section and is taken, along with "10=...".
    const std::string bytes = joinCrLf({
        "2=Old name", "2=Example Sat", "[DVB]", "0=3", "1=10970,H,27500", "2=11020,V,22000;spare",
        "3=11600,L,27500,34,DVB-S", "[UPDATE]", "4=12000,H,27500", "5=12700,V,30000,23,DVB-S",
        "10=10800,H,27500",
    });
    expectCatalogue(bytes, "Example Sat",
                    {"10970,H,27500", "11020,V,22000;spare", "11600,L,27500,34,DVB-S",
                     "12700,V,30000,23,DVB-S", "10800,H,27500"});
    // LF line ends read alike.
    std::string lf = bytes;
    std::erase(lf, '\r');
    expectCatalogue(lf, "Example Sat",
                    {"10970,H,27500", "11020,V,22000;spare", "11600,L,27500,34,DVB-S",
                     "12700,V,30000,23,DVB-S", "10800,H,27500"});
}

TEST(CatalogueFile, SatelliteNameRules)
{
    // The name comes from the last line holding "2=" before the first line holding "DVB", matched
    // case-sensitively. It is the text after the first "2=", with blanks kept. With no "DVB" line,
    // the last "2=" line in the file wins; with no "2=" line at all, the name is empty.
    const std::pair<Lines, std::string> cases[] = {
        {{"[DVB]", "2=After"}, ""},                       // every "2=" after the first "DVB"
        {{"12=Name", "[DVB]"}, "Name"},                   // "2=" anywhere in a line
        {{"Name2=X", "[DVB]"}, "X"},
        {{"2=A2=B", "[DVB]"}, "A2=B"},                    // after the first "2="
        {{"2=First", "2=Sat DVB-S", "2=Later"}, "First"}, // the "DVB" line is no candidate
        {{"2= Spaced ", "[DVB]"}, " Spaced "},            // blanks stay
        {{"2=", "[DVB]"}, ""},
        {{"2=Only name"}, "Only name"},                   // no "DVB" at all: the last "2="
        {{"2=a", "2=b"}, "b"},
        {{"2=Lower", "dvb", "2=Still"}, "Still"},         // "dvb" is ordinary text
        {{"1=0192"}, ""},
        {{}, ""},
    };
    for (const auto &[lines, name] : cases)
        EXPECT_EQ(satelliteNameOfFile(joinCrLf(lines)), name) << testing::PrintToString(lines);
}

TEST(CatalogueFile, TransponderSectionRules)
{
    // The section opens at a line containing "DVB" and closes at one containing "[UPDATE]"; a line
    // holding both leaves it closed. While it is open, each line with an "=" gives the text after
    // its first "=", except lines starting with "0=". The opening line itself counts, the closing
    // line does not.
    const std::pair<Lines, Lines> cases[] = {
        {{"1=a", "[DVB]", "1=b"}, {"b"}},                 // closed until a "DVB" line
        {{"[DVB]", "5=", "x=1=2"}, {"", "1=2"}},         // empty value; after the first "="
        {{"[DVB]", "0=3", "00=a", "10=b", " 0=c"}, {"a", "b", "c"}},
        {{"DVB=x"}, {"x"}},                               // the opening line is taken
        {{"[DVB]", "[UPDATE]", "1=a", "2=b,DVB-S", "3=c"}, {"b,DVB-S", "c"}},
        {{"[DVB]", "1=a DVB [UPDATE]", "2=b"}, {}},       // both: stays closed
        {{"[DVB]", "[update]", "1=a"}, {"a"}},            // lower case closes nothing
        {{"[dvb]", "1=a"}, {}},
        {{"[DVB]", "no equals sign", ""}, {}},
        {{"[DVB]", "1=a", "[UPDATE]=x"}, {"a"}},
        {{}, {}},
    };
    for (const auto &[lines, values] : cases)
        EXPECT_EQ(transponderValuesOfFile(joinCrLf(lines)), values) << testing::PrintToString(lines);
}

TEST(CatalogueFile, EndOfFileByteAndNulBytesInValues)
{
    // Byte 26 ends the file, so the text after it on the same line and every later line are never
    // read.
    expectCatalogue("2=Sat\r\n[DVB]\r\n1=11766,V,27500\r\n\x1a" "2=12000,H,27500\r\n", "Sat",
                    {"11766,V,27500"});
    // The explicit 19-byte length keeps the NUL bytes that a C string would stop at.
    const std::string nul("2=A\0B\r\n[DVB]\r\n1=\0\r\n", 19);
    expectCatalogue(nul, std::string("A\0B", 3), {std::string(1, '\0')});
}

TEST(CatalogueFile, RealFilesWithOddForms)
{
    // 8-bit bytes are kept as stored: "T\xfcrksat" in code page 1252.
    EXPECT_EQ(satelliteNameOfFile(readFile("0500.ini")), "T\xfcrksat 4B");

    // "W" is no polarisation letter; a ";" FEC suffix makes the rate run on.
    const Lines odd = transponderValuesOfFile(readFile("0950.ini"));
    // ASSERT stops the test here if the file yields fewer values, instead of indexing past the end
    // below.
    ASSERT_GT(odd.size(), 11u);
    EXPECT_EQ(cutTransponderLine(odd[11]).pol, "W");
    EXPECT_FALSE(polarisationChoice("W"));
    const Lines dcii = transponderValuesOfFile(readFile("2250.ini"));
    ASSERT_GT(dcii.size(), 2u);
    EXPECT_EQ(dcii[2], "4080,V,29270,34;DCII,QPSK");
    EXPECT_EQ(cutTransponderLine(dcii[2]).rate, "29270,34");

    // The "2=" web address of the update block is followed by the real name.
    const std::string astra = readFile("0192.ini");
    EXPECT_EQ(satelliteNameOfFile(astra), "Astra 1KR,1L,1M,1N");
    const Lines values = transponderValuesOfFile(astra);
    ASSERT_EQ(values.size(), 133u);
    EXPECT_EQ(values.front(), "10714,H,22000,23,S2;8PSK");
    // A modulation comment makes the rate run up to the ";".
    const TransponderFields fields = cutTransponderLine(values.front());
    EXPECT_EQ(fields.rate, "22000,23,S2");
    EXPECT_EQ(fields.fec, "");
}

TEST(CatalogueMask, StarDotIniStarIgnoringCase)
{
    // The mask is "*.ini*", ignoring case: a name matches when ".ini" appears anywhere in it, so
    // "x.ini.bak" and "x.initial" match too.
    const std::pair<const char *, bool> cases[] = {
        {"x.ini", true}, {"x.INI", true}, {"x.Ini", true}, {"x.ini.bak", true}, {"x.initial", true},
        {".ini", true}, {"a.b.ini", true}, {"old.ini", true},
        {"x.in", false}, {"xini", false}, {"x.txt", false}, {"", false}, {".", false}, {"..", false},
        {"x.i ni", false},
    };
    for (const auto &[name, match] : cases)
        EXPECT_EQ(matchesCatalogueMask(name), match) << name;
}

// ---- transponder line ------------------------------------------------------

TEST(TransponderLine, CuttingKeepsEveryFieldAsText)
{
    struct Case {
        const char *line;
        TransponderFields fields;
    };
    // Fields are cut at commas into frequency, polarisation, rate, FEC and system, with the rest
    // of the line staying in system. A ";" makes the rate run up to it and leaves FEC and system
    // empty. With only four fields, the fourth lands in system, not FEC.
    const Case cases[] = {
        {"11766,V,27500,34,DVB-S", {"11766", "V", "27500", "34", "DVB-S"}},
        {"10800,V,27500,34,S2,x", {"10800", "V", "27500", "34", "S2,x"}},
        {"10800,V,27500,34", {"10800", "V", "27500", "", "34"}},
        {"10800,HH,27500", {"10800", "HH", "", "", "27500"}},
        {"10800,V,27500,34,DVB-S;spare", {"10800", "V", "27500,34,DVB-S", "", ""}},
        {"1,2", {"1", "", "", "", ""}},
        {",,,,", {"", "", "", "", ""}},
        {",,,,,x", {"", "", "", "", "x"}},
    };
    for (const Case &c : cases) {
        const TransponderFields got = cutTransponderLine(c.line);
        EXPECT_EQ(got.freq, c.fields.freq) << c.line;
        EXPECT_EQ(got.pol, c.fields.pol) << c.line;
        EXPECT_EQ(got.rate, c.fields.rate) << c.line;
        EXPECT_EQ(got.fec, c.fields.fec) << c.line;
        EXPECT_EQ(got.system, c.fields.system) << c.line;
    }
}

// The fields a picked value leaves on the main window. Pick-list columns
// hold an index, or Unchanged for a list the line does not set.
constexpr int Unchanged = -1;

// Expected main-window state for one picked value: edit1 the frequency, comboBox1 the polarisation
// index, comboBox5 the converter index, edit2 the rate and comboBox6 the FEC index.
struct PickedValue {
    std::string value;
    std::string edit1;
    int comboBox1;
    int comboBox5;
    std::string edit2;
    int comboBox6;
};

// Prints only the value, so a failing parameter names its line in the output.
void PrintTo(const PickedValue &p, std::ostream *os) { *os << testing::PrintToString(p.value); }

class PickedValueFields : public testing::TestWithParam<PickedValue> {};

TEST_P(PickedValueFields, CutIntoTheChannelFields)
{
    const PickedValue &p = GetParam();
    const TransponderFields fields = cutTransponderLine(p.value);
    EXPECT_EQ(fields.freq, p.edit1);
    EXPECT_EQ(fields.rate, p.edit2);
    const std::optional<PolarisationChoice> pol = polarisationChoice(fields.pol);
    // A letter that polarisationChoice rejects leaves both lists as they were, shown as Unchanged.
    EXPECT_EQ(pol ? pol->polarisationIndex : Unchanged, p.comboBox1);
    EXPECT_EQ(pol ? pol->converterIndex : Unchanged, p.comboBox5);
    // Entry 7 (DVB-S2 QPSK 2/3) cannot come from a line, so it shows "unchanged".
    const int before = 7;
    const int after = fecIndexForLine(fields.fec, fields.system, before);
    EXPECT_EQ(after == before ? Unchanged : after, p.comboBox6);
}

// V gives polarisation 0 and converter 0, H gives 1 and 0, L gives 1 and 1, and R gives 0 and 1.
// Lower case, empty or longer letters set neither. Rows such as "10800,,27500" giving rate "7500"
// record what the cutter yields for short or malformed lines.
INSTANTIATE_TEST_SUITE_P(
    Table, PickedValueFields,
    testing::Values(
        PickedValue{"10970,H,27500", "10970", 1, 0, "27500", Unchanged},
        PickedValue{"11020,V,22000;spare", "11020", 0, 0, "22000", Unchanged},
        PickedValue{"11600,L,27500,34,DVB-S", "11600", 1, 1, "27500", 2},
        PickedValue{"12700,R,30000,23,S2", "12700", 0, 1, "30000", 14},
        PickedValue{"10800,V,27500,35,DVB-S", "10800", 0, 0, "27500", 6},
        PickedValue{"10800,V,27500,99,DVB-S", "10800", 0, 0, "27500", 2},
        PickedValue{"10800,V,27500,12,S2", "10800", 0, 0, "27500", Unchanged},
        PickedValue{"10800,V,27500,34,DVB-S2", "10800", 0, 0, "27500", Unchanged},
        PickedValue{"10800,V,27500,34,S2,x", "10800", 0, 0, "27500", Unchanged},
        PickedValue{"10800,V,27500,34,DVB-S;spare", "10800", 0, 0, "27500,34,DVB-S", Unchanged},
        PickedValue{"10970,H,27500;a,b", "10970", 1, 0, "27500", Unchanged},
        PickedValue{"10800,V,27500,34", "10800", 0, 0, "27500", Unchanged},
        PickedValue{"10800,V,27500,,S2", "10800", 0, 0, "27500", Unchanged},
        PickedValue{"10800,v,27500", "10800", Unchanged, Unchanged, "27500", Unchanged},
        PickedValue{"10800,,27500", "10800", Unchanged, Unchanged, "7500", Unchanged},
        PickedValue{"10800,HH,27500", "10800", Unchanged, Unchanged, "", Unchanged},
        PickedValue{"10800,H", "10800", Unchanged, Unchanged, "", Unchanged},
        PickedValue{"10800,H, 27500", "10800", 1, 0, " 27500", Unchanged},
        PickedValue{"10800", "", Unchanged, Unchanged, "800", Unchanged},
        PickedValue{"", "", Unchanged, Unchanged, "", Unchanged}));

TEST(TransponderLine, FecTableForBothSystems)
{
    struct Row {
        const char *fec;
        int s2;
        int dvbS;
    };
    // For DVB-S, a nonempty FEC not in the table, such as "9", "340" or " 34", falls to entry 2.
    // For S2, an unknown FEC keeps the entry it had, and "12", "78" and "45" have no S2 entry.
    const Row rows[] = {
        {"12", Unchanged, 0}, {"23", 14, 1}, {"34", 15, 2}, {"56", 16, 3}, {"78", Unchanged, 4},
        {"35", 13, 6}, {"45", Unchanged, 9}, {"89", 17, 11}, {"91", 18, 12}, {"9", Unchanged, 2},
        {"340", Unchanged, 2}, {" 34", Unchanged, 2},
    };
    const int before = 7;
    // An index equal to the starting one means the line chose nothing, so it shows as Unchanged.
    auto shown = [&](int index) { return index == before ? Unchanged : index; };
    for (const Row &row : rows) {
        EXPECT_EQ(shown(fecIndexForLine(row.fec, "S2", before)), row.s2) << row.fec;
        EXPECT_EQ(shown(fecIndexForLine(row.fec, "s2", before)), row.s2) << row.fec;
        EXPECT_EQ(shown(fecIndexForLine(row.fec, "DVB-S", before)), row.dvbS) << row.fec;
    }
    // The system must be exactly "S2", "s2" or "DVB-S"; anything else, even with a trailing blank
    // or a suffix, keeps the entry. An empty FEC with DVB-S keeps it too.
    for (const char *system : {"DVB-S2", "dvb-s", "S2 ", "", "S2;8PSK"})
        EXPECT_EQ(fecIndexForLine("34", system, before), before) << system;
    EXPECT_EQ(fecIndexForLine("", "DVB-S", before), before);
    // The codes the receiver gets for what a line picks.
    EXPECT_EQ(fecCode(fecIndexForLine("34", "DVB-S", 2)), 34);
    EXPECT_EQ(fecCode(fecIndexForLine("91", "S2", 2)), 114);
}

TEST(TransponderLine, PolarisationOfTheScan)
{
    // "V" or "R" give 0 and "H" or "L" give 1; every other text, including lower case or a leading
    // blank, also gives 0, so an odd letter still yields a value.
    const std::pair<const char *, int> cases[] = {
        {"V", 0}, {"R", 0}, {"H", 1}, {"L", 1}, {"h", 0}, {"l", 0}, {"", 0}, {"HH", 0}, {"W", 0}, {" H", 0},
    };
    for (const auto &[pol, expected] : cases)
        EXPECT_EQ(scanPolarisation(pol), expected) << pol;
}

TEST(BundledCatalogue, EveryLineIsReadInFull)
{
    // The shipped files name their satellite and give every transponder a
    // polarisation letter, numbers and an FEC the pick list can show.
    int files = 0;
    // Every file in the folder must pass the catalogue mask, so a stray file there fails the test.
    for (const auto &entry : std::filesystem::directory_iterator(BUNDLED_CATALOGUE)) {
        const std::string file = entry.path().filename().string();
        ASSERT_TRUE(matchesCatalogueMask(file)) << file;
        ++files;
        const std::string bytes = readPath(entry.path());
        EXPECT_NE(bytes.find("\r\n[DVB]\r\n"), std::string::npos) << file;
        EXPECT_FALSE(satelliteNameOfFile(bytes).empty()) << file;
        const Lines values = transponderValuesOfFile(bytes);
        EXPECT_GE(values.size(), 10u) << file;
        for (const std::string &value : values) {
            const TransponderFields fields = cutTransponderLine(value);
            EXPECT_TRUE(polarisationChoice(fields.pol)) << file << ": " << value;
            EXPECT_TRUE(fields.system == "DVB-S" || fields.system == "S2") << file << ": " << value;
            // With -1 as the starting entry, getting -1 back means the FEC and system pick nothing
            // in the table.
            EXPECT_NE(fecIndexForLine(fields.fec, fields.system, -1), -1) << file << ": " << value;
            // std::stoi reads leading digits and throws when there are none, so an empty frequency
            // or rate ends this test with an error rather than failing one check.
            EXPECT_GT(std::stoi(fields.freq), 10000) << file << ": " << value;
            EXPECT_GT(std::stoi(fields.rate), 0) << file << ": " << value;
        }
    }
    // At least five files must be present, so an empty or wrong folder fails too.
    EXPECT_GE(files, 5);
}
