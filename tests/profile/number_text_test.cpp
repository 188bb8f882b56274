/*
 * Tests the text form of profile numbers in both directions. number_to_text writes a double with a
 * point and at most fifteen significant digits, whatever the process locale. text_to_number and
 * text_to_int32 read such text back and refuse anything that is not one whole number. The
 * general-form cases are written and then read back, so each of those cases checks writing and
 * reading as a pair. The German-locale test switches the process locale and sets the C locale
 * again at its end, so the tests after it run in the C locale.
 */
#include "profile/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "german_locale.h"

namespace galvora {
namespace {

TEST(NumberTextTest, GeneralFormUsesAPointAndNoNeedlessDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // The last two cases show the exponent form of printf's %G: it is used for exponents below -4
    // or of fifteen and more, with a capital E and at least two exponent digits.
    for (const Case& c : {Case{0, "0"}, Case{2, "2"}, Case{-7, "-7"}, Case{0.5, "0.5"}, Case{1.25, "1.25"},
                          Case{-0.001, "-0.001"}, Case{0.1, "0.1"}, Case{123456.75, "123456.75"},
                          Case{1e-7, "1E-07"}, Case{1e20, "1E+20"}}) {
        EXPECT_EQ(number_to_text(c.value), c.text) << c.value;
        double back = 0;
        // The read-back must give the very same double, so each case here needs no more than
        // fifteen significant digits.
        ASSERT_TRUE(text_to_number(number_to_text(c.value), back)) << c.text;
        EXPECT_EQ(back, c.value) << c.text;
    }
}

// At most the 15 significant digits a double holds reliably, in the form of
// printf's %.15G in the C locale; scripts write their doubles so as well.
TEST(NumberTextTest, FifteenSignificantDigitsAsPrintfsGeneralForm) {
    // Some of these have more digits than fifteen can show, so 0.1 + 0.2 prints as 0.3. 5e-324 is
    // the smallest subnormal double, and 1e15 is the first power of ten that %.15G writes with an
    // exponent.
    std::vector<double> values{37.885, 0.1 + 0.2, 2.0 / 3, -122.6225, 1e-5, 0.0001, 999999999999999.0, 1e15,
                               123456789012345678.0, 1e300, 5e-324, -1.5e-300, 0.000123456789012345678};
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(43);
    for (int i = 0; i < 2000; ++i) {
        double v;
        // Random bits taken as a double reach every exponent and subnormals as well; NaN and the
        // infinities are left out.
        const uint64_t bits = random();
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
        // The same bits shifted right by 20 give a non-negative integer below 2^44, and dividing
        // by 1000 gives ordinary values with three decimals.
        values.push_back(static_cast<double>(static_cast<int64_t>(bits >> 20)) / 1000.0);
    }
    for (double v : values) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.15G", v);
        // A zero of either sign is expected as "0", since %.15G writes "-0" for negative zero.
        EXPECT_EQ(number_to_text(v), v == 0 ? "0" : printed) << v;
    }
    EXPECT_EQ(number_to_text(37.885), "37.885");
    EXPECT_EQ(number_to_text(0.1 + 0.2), "0.3");
}

// The window program runs in the user's locale; a German one writes "," in
// printf's numbers. Profiles keep "." there too, so they read back anywhere.
TEST(NumberTextTest, AGermanLocaleStillWritesAPoint) {
    ASSERT_TRUE(testing::set_german_locale());
    // This checks that the locale really changed, so a point in the results shows that
    // number_to_text does not follow the locale's decimal_point.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(number_to_text(1.25), "1.25");
    EXPECT_EQ(number_to_text(-0.001), "-0.001");
    EXPECT_EQ(number_to_text(1e-7), "1E-07");
    EXPECT_EQ(number_to_text(1234567.5), "1234567.5");
    EXPECT_EQ(number_to_text(2), "2");
    testing::set_c_locale();
}

TEST(NumberTextTest, ReadingAcceptsPointAndCommaOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // A comma counts as the decimal mark and blanks around the number are allowed. A second mark,
    // trailing letters, inf, nan or a lone sign make the read fail.
    for (const Case& c : {Case{"0,75", true, 0.75}, Case{" 12 ", true, 12}, Case{"+3", true, 3},
                          Case{"-2.5e1", true, -25}, Case{"", false, 0}, Case{"  ", false, 0}, Case{"1,2,3", false, 0},
                          Case{"1.2.3", false, 0}, Case{"abc", false, 0}, Case{"12abc", false, 0},
                          Case{"inf", false, 0}, Case{"nan", false, 0}, Case{"+", false, 0}}) {
        double value = -1;
        EXPECT_EQ(text_to_number(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(NumberTextTest, IntegersRoundHalfToEvenAndRefuseOverflow) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2, while "1,6"
    // reads as 1.6 and gives 2. 2147483648 is one past the int32 maximum and is refused, not
    // wrapped.
    for (const Case& c : {Case{"2.5", true, 2}, Case{"3.5", true, 4}, Case{"-1.5", true, -2}, Case{"1,6", true, 2},
                          Case{"2147483647", true, 2147483647}, Case{"-2147483648", true, -2147483647 - 1},
                          Case{"2147483648", false, 0}, Case{"1e12", false, 0}, Case{"x", false, 0}}) {
        int32_t value = -1;
        EXPECT_EQ(text_to_int32(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace galvora
