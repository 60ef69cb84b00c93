/*
 * Checks the blind-search text and stepping rules: the current-value label built from frequency,
 * symbol rate and polarisation, the result line that adds a quality figure, the reading of
 * comma-ended values from a list, and the next frequency step. Each test runs a table of cases and
 * compares exact outputs.
 */
#include "meter/rules/blind_search.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(BlindSearchRules, CurrentValueAndResultLine)
{
    struct Case {
        int frequency, rate, polarization, quality;
        const char *current;
        const char *line;
    };
    // Polarisation 1 gives H and 0 gives V. Numbers print as they are, so a negative value after
    // the "--" separator reads as "---", as with -1 and -27500.
    const Case cases[] = {
        {11766, 27500, 1, 68, "11766--27500--H", "11766--27500--H качество сигнала : 68"},
        {10800, 1000, 0, 5, "10800--1000--V", "10800--1000--V качество сигнала : 5"},
        {-1, -27500, 0, -3, "-1---27500--V", "-1---27500--V качество сигнала : -3"},
        {INT_MAX, INT_MIN, 1, INT_MIN, "2147483647---2147483648--H", "2147483647---2147483648--H качество сигнала : -2147483648"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(rules::blindCurrentValue(c.frequency, c.rate, c.polarization), c.current);
        EXPECT_EQ(rules::blindResultLine(c.frequency, c.rate, c.polarization, c.quality), c.line);
    }
}

// Takes values while the list holds one; what is left is never tried.
std::pair<std::vector<std::string>, std::string> consume(std::string list)
{
    std::vector<std::string> taken;
    while (rules::holdsListedValue(list))
        taken.push_back(rules::takeListedValue(list));
    return {taken, list};
}

TEST(BlindSearchRules, EveryListedValueIsEndedByAComma)
{
    using Values = std::vector<std::string>;
    const std::tuple<const char *, Values, const char *> cases[] = {
        {"3333,4444, 4800, 5600, 12000, 22000,27500,26500,29800,30000,",
         {"3333", "4444", " 4800", " 5600", " 12000", " 22000", "27500", "26500", "29800", "30000"}, ""},
        {"3333,4444", {"3333"}, "4444"},
        {"3333", {}, "3333"},
        {"", {}, ""},
        {"1,,2,", {"1", "", "2"}, ""},
        {"5,5,", {"5", "5"}, ""},
        {"3333 ,", {"3333 "}, ""},
    };
    for (const auto &[list, values, rest] : cases) {
        SCOPED_TRACE(list);
        const auto [taken, left] = consume(list);
        EXPECT_EQ(taken, values);
        EXPECT_EQ(left, rest);
    }
    // A list with no comma yields an empty string and stays as it was. That looks the same as the
    // empty value in "1,,2,", so only holdsListedValue tells the two apart.
    std::string noComma = "27500";
    EXPECT_EQ(rules::takeListedValue(noComma), "");
    EXPECT_EQ(noComma, "27500");
}

TEST(BlindSearchRules, StepsEndAtTheTopOfTheRange)
{
    // nextStep returns value plus step, or nothing once the sum would pass INT_MAX. INT_MAX - 4
    // plus 5 is one past the top, so the steps end there, while INT_MAX - 1 plus 1 lands exactly
    // on it and is still a step.
    const std::tuple<int, int, std::optional<int>> cases[] = {
        {10800, 1, 10801},      {10800, 1000, 11800},     {INT_MAX - 1, 1, INT_MAX}, {INT_MAX, 1, std::nullopt},
        {INT_MAX - 4, 5, std::nullopt}, {INT_MAX - 999, 1000, std::nullopt}, {INT_MIN, 1000, INT_MIN + 1000},
        {-5, 10, 5},
    };
    for (const auto &[value, step, next] : cases)
        EXPECT_EQ(rules::nextStep(value, step), next) << value << " + " << step;
}

}  // namespace
