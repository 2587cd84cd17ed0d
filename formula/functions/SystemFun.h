// Routines shared by the system functions: host data behind value handles, the data source of a
// call, number helpers, date conversion and the chip-distribution step.
#pragma once

#include "formula/engine/DoubleValue.h"

#include <cstdint>

namespace formula {

class CExpression;
class CKtDataSource;
struct ExpCalcContext;
struct HolderRecord;

class CSystemFun {
public:
    // Host data: a handle names a host copy (kind 3) of a holder record.
    // Releases the value's handle, then attaches a copy of the source (a blank holder when
    // there is none but the flag is set). Returns the new handle, 0 when none was made.
    static uint32_t AttachHostData(DoubleValue& value, const HolderRecord* source, bool blank);
    // The holder a handle names, or null.
    static HolderRecord* HostData(uint32_t handle);
    // The other's number and a copy of its host data.
    static void CopyWithData(DoubleValue& value, const DoubleValue& other);
    static void FromNumber(DoubleValue& value, double number);
    static DoubleValue Times(double number, int k) { return DoubleValue(number * k); }
    static DoubleValue DividedBy(double number, int k) { return DoubleValue(number / k); }
    static void FillDoubleValues(DoubleValue* array, int n, const double* numbers);

    // The frame's data source, else the formula's, else the engine's default.
    static CKtDataSource* GetCallDataSource(const ExpCalcContext* frame, const CExpression* formula);
    // The formula's own data source (the block and range functions read that one), or null.
    static CKtDataSource* CallBlockContext(const CExpression* formula);
    // Index of the first element with a value; n when none has one; 0 for a null array.
    static int FirstValidIndex(const DoubleValue* values, int n);
    static bool IsNonZero(const DoubleValue& value) { return value.value != 0.0; }
    static bool IntGreater(const DoubleValue& value, int k) { return k > value.value; }
    static bool IntGreaterOrEqual(const DoubleValue& value, int k) { return k >= value.value; }
    static double IntPower(double x, int n);
    // Decimals of x's fraction, found in at most ten passes (10 when none ends it).
    static int DecimalCount(double x);
    // Seconds since 1970 of a date number of any of the three forms, in market time; -1 for an
    // impossible date.
    static int64_t DateToTime(uint32_t date);
    static bool PairDiffers(const int pair[2], int a, int b) { return !(pair[0] == a && pair[1] == b); }
    // Step per price unit and bucket count of a price range.
    static int PriceGrid(double high, double low, double& step);
    static void ScanHighLow(const DoubleValue* highs, const DoubleValue* lows, int n, double& max, double& min);
    // One bar's step of the chip distribution over the buckets; returns the step.
    static double ChipDistributionStep(double high, double low, double volume, float* buckets, double capital,
                                       double rangeMax, double rangeMin, bool byVolume, double factor);
    static int FinanceRecordCheck(int32_t count, const float floats[7]);
    static bool IsKindNine(const int32_t* record) { return record && record[0] == 9; }
};

} // namespace formula
