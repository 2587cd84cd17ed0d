#include "common/DateParts.h"

int YearOfDate(int date) { return date / 10000; }

int MonthOfDate(int date) { return (date % 10000) / 100; }

int DayOfDate(int date) { return date % 100; }
