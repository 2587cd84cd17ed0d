// Date-time pickers: a date or a time field that tells the parent when it changes.
#pragma once

#include "platform/base/Time.h"
#include "platform/controls/Control.h"

class QDateTimeEdit;

namespace plat {

// DTN_DATETIMECHANGE: the new value (valid false when DTS_SHOWNONE's box is cleared).
struct NmDateTimeChange {
  NotifyHeader hdr;
  DateTime time;
  bool valid = true;
};

class DateTimeCtrl : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~DateTimeCtrl() override { destroy(); }
  // DTS_TIMEFORMAT shows a time, otherwise a date (DTS_LONGDATEFORMAT the long form).
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle = 0);
  bool setTime(const DateTime& t);  // no notification
  DateTime getTime() const;
  bool setRange(const DateTime* minTime, const DateTime* maxTime);
  void setFormat(const std::string& format);  // Qt-style pattern, e.g. "yyyy-MM-dd"

 private:
  QDateTimeEdit* edit_ = nullptr;
};

}  // namespace plat
