// Date-time pickers on QDateTimeEdit.
#include "platform/controls/DateTimeCtrl.h"

#include <QDateTimeEdit>
#include <QLocale>

namespace plat {

namespace {

QDateTime toQt(const DateTime& t) {
  return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

DateTime fromQt(const QDateTime& q) {
  DateTime t;
  t.year = q.date().year();
  t.month = q.date().month();
  t.day = q.date().day();
  t.hour = q.time().hour();
  t.minute = q.time().minute();
  t.second = q.time().second();
  t.dayOfWeek = q.date().dayOfWeek() % 7;
  t.dayOfYear = q.date().dayOfYear() - 1;
  return t;
}

// Tab leaves the control for the next one of the dialog, as in every other control; the arrow
// keys move between the day, month and year.
class TabLeavingDateTimeEdit : public QDateTimeEdit {
 public:
  using QDateTimeEdit::QDateTimeEdit;

 protected:
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace

bool DateTimeCtrl::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  // The program's clock, which a test sets.
  auto* e = new TabLeavingDateTimeEdit(QDateTime::fromMSecsSinceEpoch(nowUtcMs()));
  edit_ = e;
  // Day and month names in the program's language, as the rest of its texts.
  e->setLocale(QLocale(QLocale::Chinese, QLocale::China));
  if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) {
    e->setDisplayFormat("HH:mm:ss");
  } else {
    e->setDisplayFormat((style & DTS_LONGDATEFORMAT) ? "yyyy'年'M'月'd'日'" : "yyyy-MM-dd");
    e->setCalendarPopup(!(style & DTS_UPDOWN));
  }
  QObject::connect(e, &QDateTimeEdit::dateTimeChanged, e, [this](const QDateTime& q) {
    NmDateTimeChange nm;
    nm.hdr.code = DTN_DATETIMECHANGE;
    nm.time = fromQt(q);
    notifyParent(nm.hdr);
  });
  return createControl(parent, rect, id, style | WS_TABSTOP, exStyle, e, "SysDateTimePick32");
}

bool DateTimeCtrl::setTime(const DateTime& t) {
  if (!edit_) return false;
  QDateTime q = toQt(t);
  if (!q.isValid()) return false;
  QSignalBlocker b(edit_);
  edit_->setDateTime(q);
  return true;
}

DateTime DateTimeCtrl::getTime() const { return edit_ ? fromQt(edit_->dateTime()) : DateTime{}; }

bool DateTimeCtrl::setRange(const DateTime* minTime, const DateTime* maxTime) {
  if (!edit_) return false;
  QSignalBlocker b(edit_);
  if (minTime) edit_->setMinimumDateTime(toQt(*minTime));
  else edit_->clearMinimumDateTime();
  if (maxTime) edit_->setMaximumDateTime(toQt(*maxTime));
  else edit_->clearMaximumDateTime();
  return true;
}

void DateTimeCtrl::setFormat(const std::string& format) {
  if (edit_) edit_->setDisplayFormat(QString::fromStdString(format));
}

}  // namespace plat
