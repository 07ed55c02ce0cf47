#pragma once

#include <cstdint>
#include <string>

// A span of whole seconds.
class CTimeSpan {
 public:
  CTimeSpan() = default;
  explicit CTimeSpan(int64_t seconds) : m_seconds(seconds) {}
  CTimeSpan(int64_t days, int hours, int minutes, int seconds)
      : m_seconds(((days * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  int64_t GetTotalSeconds() const { return m_seconds; }
  int64_t GetTotalMinutes() const { return m_seconds / 60; }
  int64_t GetTotalHours() const { return m_seconds / 3600; }
  int64_t GetDays() const { return m_seconds / 86400; }
  int GetHours() const { return static_cast<int>(m_seconds / 3600 % 24); }
  int GetMinutes() const { return static_cast<int>(m_seconds / 60 % 60); }
  int GetSeconds() const { return static_cast<int>(m_seconds % 60); }

  // %D total days (unpadded), %H %M %S two digits, %% a percent sign.
  std::string Format(const char* format) const;

  CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_seconds + o.m_seconds); }
  CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_seconds - o.m_seconds); }
  CTimeSpan& operator+=(CTimeSpan o) {
    m_seconds += o.m_seconds;
    return *this;
  }
  CTimeSpan& operator-=(CTimeSpan o) {
    m_seconds -= o.m_seconds;
    return *this;
  }
  auto operator<=>(const CTimeSpan&) const = default;

 private:
  int64_t m_seconds = 0;
};

// A date-time: seconds from 1 January 1970, broken down in UTC so that day
// phases never depend on the machine's time zone. Stored as 32 bits.
class CTime {
 public:
  CTime() = default;
  explicit CTime(int64_t seconds) : m_time(seconds) {}
  // From a calendar date and time of day (UTC).
  CTime(int year, int month, int day, int hour, int minute, int second);

  int64_t GetTime() const { return m_time; }
  int GetYear() const;
  int GetMonth() const;  // 1..12
  int GetDay() const;    // 1..31
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday .. 7 = Saturday

  // strftime-style: %Y %m %d %H %M %S %y %B %b %A %a %j %p %I %%.
  std::string Format(const char* format) const;

  CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTotalSeconds()); }
  CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTotalSeconds()); }
  CTimeSpan operator-(CTime o) const { return CTimeSpan(m_time - o.m_time); }
  CTime& operator+=(CTimeSpan s) {
    m_time += s.GetTotalSeconds();
    return *this;
  }
  auto operator<=>(const CTime&) const = default;

 private:
  int64_t m_time = 0;
};
