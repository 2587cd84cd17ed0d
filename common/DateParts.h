// Parts of a packed YYYYMMDD date.
#pragma once

int YearOfDate(int date);
int MonthOfDate(int date);
int DayOfDate(int date);
