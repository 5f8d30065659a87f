#include "dbf/dbf_date.h"

#include <gtest/gtest.h>

namespace {

struct Date {
    int year, month, day;
};

}  // namespace

TEST(DbfDate, DayNumbersOfSupportedDates) {
    const struct {
        Date date;
        int32_t dayNumber;
    } cases[] = {
        {{1900, 1, 1}, 1},      {{1900, 12, 31}, 365},   {{1901, 1, 1}, 366},
        {{1904, 2, 29}, 1520},  {{1904, 3, 1}, 1521},    {{2000, 2, 29}, 36584},
        {{2004, 1, 23}, 38008}, {{2155, 12, 31}, 93502},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDbfDate::ToDayNumber(c.date.year, c.date.month, c.date.day), c.dayNumber)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
}

TEST(DbfDate, UnsupportedOrImpossibleDatesGiveZero) {
    const Date cases[] = {{1900, 2, 29}, {2001, 4, 31}, {1899, 12, 31},
                          {2156, 1, 1},  {0, 0, 0},     {2004, 13, 1}};
    for (const Date& d : cases) {
        EXPECT_EQ(CDbfDate::ToDayNumber(d.year, d.month, d.day), 0)
            << d.year << "-" << d.month << "-" << d.day;
    }
}

TEST(DbfDate, FromDayNumberInvertsEveryDayOfTheRange) {
    const struct {
        int32_t dayNumber;
        Date date;
    } cases[] = {{0, {1900, 1, 1}},      {31, {1900, 1, 31}},   {59, {1900, 2, 28}},
                 {60, {1900, 3, 1}},     {365, {1900, 12, 31}}, {1520, {1904, 2, 29}},
                 {99999, {2155, 12, 31}}};
    for (const auto& c : cases) {
        int year, month, day;
        CDbfDate::FromDayNumber(c.dayNumber, year, month, day);
        EXPECT_EQ(year, c.date.year) << c.dayNumber;
        EXPECT_EQ(month, c.date.month) << c.dayNumber;
        EXPECT_EQ(day, c.date.day) << c.dayNumber;
    }
    for (int32_t n = 1; n <= 93502; ++n) {
        int year, month, day;
        CDbfDate::FromDayNumber(n, year, month, day);
        ASSERT_EQ(CDbfDate::ToDayNumber(year, month, day), n);
    }
}

TEST(DbfDate, ParseTakesDigitsWhereThePictureSays) {
    const struct {
        const char* text;
        const char* picture;
        Date date;
    } cases[] = {
        {"20040123", "YYYYMMDD", {2004, 1, 23}},
        {"23.01.2004", "DD.MM.YYYY", {2004, 1, 23}},
        {"        ", "YYYYMMDD", {0, 0, 0}},
        {"2004", "YYYYMMDD", {2004, 0, 0}},
    };
    for (const auto& c : cases) {
        CDbfDate date;
        date.Parse(c.text, c.picture);
        EXPECT_EQ(date.GetYear(), c.date.year) << c.text;
        EXPECT_EQ(date.GetMonth(), c.date.month) << c.text;
        EXPECT_EQ(date.GetDay(), c.date.day) << c.text;
    }
    CDbfDate date;
    date.Parse("20040123", "YYYYMMDD");
    date.Parse("", "YYYYMMDD");
    EXPECT_EQ(date.GetDayNumber(), 38008);
}
