// CDbfDate: Gregorian calendar dates as day numbers, 1 January 1900 being day 1.
//
// Supported dates run from 1 January 1900 to 31 December 2155. ToDayNumber gives 0 for any
// other date and for impossible ones. FromDayNumber clamps: day numbers below 1 give
// 1 January 1900 and numbers after 31 December 2155 give that last day, so a caller always
// receives a supported date.
#pragma once

#include <cstdint>

class CDbfDate {
public:
    CDbfDate() = default;
    virtual ~CDbfDate() = default;

    // Takes the day, month and year digits out of text where the picture has 'D', 'M' and
    // 'Y' (either case; at most 2, 2 and 4 count) and reads each group as atoi does. Any other
    // picture character skips one text character. A null or empty argument changes nothing.
    void Parse(const char* text, const char* picture);

    static bool IsLeapYear(int year);
    static bool IsValid(int year, int month, int day);
    static int32_t ToDayNumber(int year, int month, int day);
    static void FromDayNumber(int32_t dayNumber, int& year, int& month, int& day);
    // Today's local date as a day number.
    static int32_t Today();

    // ToDayNumber of the date last parsed.
    int32_t GetDayNumber() const { return ToDayNumber(m_nYear, m_nMonth, m_nDay); }
    int GetYear() const { return m_nYear; }
    int GetMonth() const { return m_nMonth; }
    int GetDay() const { return m_nDay; }

private:
    uint8_t m_nDay = 0;
    uint8_t m_nMonth = 0;
    int32_t m_nYear = 0;
};
