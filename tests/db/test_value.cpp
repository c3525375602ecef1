/*
 * Tests Value, the database cell type: typed reads that return an empty result for Null,
 * conversions from text that use the dot as decimal mark whatever the locale, flags, and ISO dates
 * with the calendar check.
 */
#include <gtest/gtest.h>

#include "db/value.h"

using namespace ambrix::db;
using namespace std::chrono;

TEST(Value, TypedReadsTellNullApart) {
    Value nullo;
    EXPECT_TRUE(nullo.IsNull());
    EXPECT_FALSE(nullo.Int());
    EXPECT_FALSE(nullo.Double());
    EXPECT_FALSE(nullo.Text());
    // ToInt's argument is the value returned for Null.
    EXPECT_EQ(nullo.ToInt(7), 7);
    EXPECT_EQ(nullo.ToText(), "");
    EXPECT_FALSE(nullo.ToFlag());
}

TEST(Value, ConversionsIgnoreTheLocale) {
    // Text is trimmed before it is converted, but only a dot marks decimals.
    EXPECT_EQ(Value("1031").Int(), 1031);
    EXPECT_EQ(Value(" 12.5 ").Double(), 12.5);
    EXPECT_FALSE(Value("12,5").Double());  // never the user's decimal comma
    EXPECT_FALSE(Value("abc").Int());
    EXPECT_EQ(Value(1234.5).ToText(), "1234.5");
    EXPECT_EQ(Value(0.1).ToText(), "0.1");
    // A double read as an integer is truncated, so 12.9 gives 12.
    EXPECT_EQ(Value(12.9).Int(), 12);
    // Flags of older files were stored as -1.
    EXPECT_TRUE(Value(-1).ToFlag());
    EXPECT_TRUE(Value(1).ToFlag());
    EXPECT_FALSE(Value(0).ToFlag());
}

// A trailing time is ignored, an impossible day or another date format gives no date, and neither
// does a number.
TEST(Value, IsoDates) {
    year_month_day d{year(2013), month(2), day(28)};
    EXPECT_EQ(Value(d).ToText(), "2013-02-28");
    EXPECT_EQ(Value("2013-02-28").Date(), d);
    EXPECT_EQ(Value("2013-02-28 00:00:00").Date(), d);
    EXPECT_FALSE(Value("2013-02-29").Date());  // not a day of 2013
    EXPECT_FALSE(Value("28/02/2013").Date());
    EXPECT_FALSE(Value(20130228).Date());
}
