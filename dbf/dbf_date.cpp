#include "dbf/dbf_date.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2155;

constexpr std::array<int, 13> kDaysInMonth = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<int, 14> kMonthStart = {0,   0,   31,  59,  90,  120, 151,
                                             181, 212, 243, 273, 304, 334, 365};

constexpr bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from 1 January 1900 to 1 January of each supported year.
constexpr std::array<int32_t, kLastYear - kFirstYear + 1> kYearStart = [] {
    std::array<int32_t, kLastYear - kFirstYear + 1> table{};
    int32_t days = 0;
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        table[year - kFirstYear] = days;
        days += IsLeap(year) ? 366 : 365;
    }
    return table;
}();

int MonthStart(int year, int month) {
    return kMonthStart[month] + (month > 2 && IsLeap(year) ? 1 : 0);
}

}  // namespace

void CDbfDate::Parse(const char* text, const char* picture) {
    if (text == nullptr || picture == nullptr || *text == '\0' || *picture == '\0') {
        return;
    }
    std::string day, month, year;
    for (; *text != '\0' && *picture != '\0'; ++text, ++picture) {
        switch (*picture) {
            case 'D':
            case 'd':
                if (day.size() < 2)
                    day += *text;
                break;
            case 'M':
            case 'm':
                if (month.size() < 2)
                    month += *text;
                break;
            case 'Y':
            case 'y':
                if (year.size() < 4)
                    year += *text;
                break;
            default:
                break;
        }
    }
    m_nDay = static_cast<uint8_t>(std::atoi(day.c_str()));
    m_nMonth = static_cast<uint8_t>(std::atoi(month.c_str()));
    m_nYear = std::atoi(year.c_str());
}

bool CDbfDate::IsLeapYear(int year) {
    return IsLeap(year);
}

bool CDbfDate::IsValid(int year, int month, int day) {
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < kFirstYear || year > kLastYear) {
        return false;
    }
    const int length = kDaysInMonth[month] + (month == 2 && IsLeap(year) ? 1 : 0);
    return day <= length;
}

int32_t CDbfDate::ToDayNumber(int year, int month, int day) {
    if (!IsValid(year, month, day)) {
        return 0;
    }
    return kYearStart[year - kFirstYear] + MonthStart(year, month) + day;
}

void CDbfDate::FromDayNumber(int32_t dayNumber, int& year, int& month, int& day) {
    const int32_t last = ToDayNumber(kLastYear, 12, 31);
    if (dayNumber < 1) {
        dayNumber = 1;
    } else if (dayNumber > last) {
        dayNumber = last;
    }
    year = kFirstYear;
    while (year < kLastYear && kYearStart[year + 1 - kFirstYear] < dayNumber) {
        ++year;
    }
    const int dayOfYear = dayNumber - kYearStart[year - kFirstYear];
    month = 1;
    while (month < 12 && MonthStart(year, month + 1) < dayOfYear) {
        ++month;
    }
    day = dayOfYear - MonthStart(year, month);
}

int32_t CDbfDate::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) {
        return 0;
    }
    return ToDayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
