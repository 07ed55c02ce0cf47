/*
 * Converts between seconds since 1970 and calendar fields by integer arithmetic alone, without the
 * C library's calendar or a time zone. The CTime constructor goes through DaysFromCivil, while the
 * date getters and Format come back through CivilFromDays, so the two must remain exact inverses.
 * Splitting off the day with FloorDiv keeps moments before 1970 on the right date. Both Format
 * methods copy codes they do not know unchanged.
 */
#include "common/date_time.h"

#include <cstdio>

namespace {

constexpr int64_t kDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years start in March here, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // An era is 400 years or 146097 days. Taking off 399 makes negative years round down: -1 gives
  // -400 / 400 = -1.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The 153 formula gives the days before each month counted from March: 0, 31, 61, 92 and so on.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The offset makes 1970-01-01 day 0: era 4 and doe 135080 give 584388 + 135080 = 719468.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int month;
  int day;
};

Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days so that yoe stays within 0..399. Without the last one, day
  // 146096 would give 146000 / 365 = 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted with the previous year, so they get one year back.
  return {yoe + era * 400 + (m <= 2), m, d};
}

// Rounds down where C++ rounds towards zero. Second -1 gives day -1, leaving 86399 seconds, which
// is 23:59:59 on 31 December 1969.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

void Append2(std::string& out, int64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
  out += buf;
}

}  // namespace

std::string CTimeSpan::Format(const char* format) const {
  std::string out;
  for (const char* p = format; *p != '\0'; ++p) {
    // A lone percent sign at the end is copied as it is; this test also keeps ++p below from
    // reaching the terminator.
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    switch (*++p) {
      case 'D': out += std::to_string(GetDays()); break;
      case 'H': Append2(out, GetHours()); break;
      case 'M': Append2(out, GetMinutes()); break;
      case 'S': Append2(out, GetSeconds()); break;
      case '%': out += '%'; break;
      default:
        out += '%';
        out += *p;
        break;
    }
  }
  return out;
}

// Days and times past their range carry over, so hour 24 is the next midnight. The month must be
// 1..12, as nothing brings it into range.
CTime::CTime(int year, int month, int day, int hour, int minute, int second)
    : m_time(DaysFromCivil(year, month, day) * kDay + hour * 3600 + minute * 60 + second) {}

int CTime::GetYear() const { return static_cast<int>(CivilFromDays(FloorDiv(m_time, kDay)).year); }
int CTime::GetMonth() const { return CivilFromDays(FloorDiv(m_time, kDay)).month; }
int CTime::GetDay() const { return CivilFromDays(FloorDiv(m_time, kDay)).day; }
int CTime::GetHour() const { return static_cast<int>((m_time - FloorDiv(m_time, kDay) * kDay) / 3600); }
int CTime::GetMinute() const { return static_cast<int>((m_time - FloorDiv(m_time, kDay) * kDay) / 60 % 60); }
int CTime::GetSecond() const { return static_cast<int>((m_time - FloorDiv(m_time, kDay) * kDay) % 60); }
int CTime::GetDayOfWeek() const {
  // 1970-01-01 was a Thursday.
  int64_t w = (FloorDiv(m_time, kDay) + 4) % 7;
  // The remainder takes the dividend's sign: day -5 gives -1, which becomes 6 and is answered as
  // 7, Saturday.
  if (w < 0) w += 7;
  return static_cast<int>(w) + 1;
}

std::string CTime::Format(const char* format) const {
  std::string out;
  const Civil c = CivilFromDays(FloorDiv(m_time, kDay));
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    switch (*++p) {
      case 'Y': out += std::to_string(c.year); break;
      // The second modulo keeps years below zero in 0..99: -1 gives 99.
      case 'y': Append2(out, ((c.year % 100) + 100) % 100); break;
      case 'm': Append2(out, c.month); break;
      case 'd': Append2(out, c.day); break;
      case 'H': Append2(out, GetHour()); break;
      // Twelve-hour clock: 0 and 12 both give 12, and 13 gives 1.
      case 'I': Append2(out, (GetHour() + 11) % 12 + 1); break;
      case 'p': out += GetHour() < 12 ? "AM" : "PM"; break;
      case 'M': Append2(out, GetMinute()); break;
      case 'S': Append2(out, GetSecond()); break;
      case 'B': out += kMonths[c.month - 1]; break;
      case 'b': out += std::string(kMonths[c.month - 1], 3); break;
      case 'A': out += kDays[GetDayOfWeek() - 1]; break;
      case 'a': out += std::string(kDays[GetDayOfWeek() - 1], 3); break;
      case 'j': {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%03lld",
                      static_cast<long long>(FloorDiv(m_time, kDay) - DaysFromCivil(c.year, 1, 1) + 1));
        out += buf;
        break;
      }
      case '%': out += '%'; break;
      default:
        out += '%';
        out += *p;
        break;
    }
  }
  return out;
}
