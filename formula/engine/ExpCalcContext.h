// The evaluation frame of one node: the scalar or series it produced, its flags and data source.
#pragma once

#include "formula/engine/DoubleValue.h"

#include <cstdint>

namespace formula {

class CKtDataSource;

// Frame flags.
inline constexpr uint32_t kFrameReportErrors = 0x1;
inline constexpr uint32_t kFrameDefinePass = 0x2;
inline constexpr uint32_t kFrameOneBar = 0x4;
inline constexpr uint32_t kFrameCarry = 0x100;    // carried from the node's series to the line
inline constexpr uint32_t kFrameBorrowed = 0x10000; // the series belongs to someone else

struct ExpCalcContext {
    int32_t barIndex = 0;
    DoubleValue scalar;
    uint32_t flags = 0;
    DoubleValue* series = nullptr;
    int32_t count = 0;
    CKtDataSource* dataSource = nullptr;
    uint32_t owner = 0;
    // The source and field LendField was given, and the series they go with.
    const CKtDataSource* fieldSource = nullptr;
    int32_t field = 0;
    const DoubleValue* fieldOf = nullptr;

    explicit ExpCalcContext(uint32_t frameFlags = 0) : flags(frameFlags) {}
    // A child frame: the parent's data source and owner word, nothing else.
    explicit ExpCalcContext(const ExpCalcContext* parent)
        : dataSource(parent ? parent->dataSource : nullptr), owner(parent ? parent->owner : 0)
    {
    }
    ExpCalcContext(const ExpCalcContext&) = delete;
    ExpCalcContext& operator=(const ExpCalcContext&) = delete;
    ~ExpCalcContext();

    bool ReportsErrors() const { return (flags & kFrameReportErrors) != 0; }
    bool OneBar() const { return (flags & kFrameOneBar) != 0; }
    // A series of n elements, all no value, through the host's allocator (the old one is
    // freed); false when it could not be made.
    bool AllocSeries(int32_t n);
    // The same for a caller that writes every element, value and handle, before any is read.
    bool AllocSeriesToOverwrite(int32_t n);
    // Points the frame at a series it does not own.
    void LendSeries(DoubleValue* values, int32_t n);
    // The same with a bar field's own values, which the source also keeps as 8-byte doubles.
    void LendField(DoubleValue* values, int32_t n, const CKtDataSource* source, int field);
    // The lent field's values as 8-byte doubles (made by the source when first asked for after
    // a load), for a loop that reads them more cheaply than the records; else null.
    const double* PlainValues() const;
    // Frees an owned series; a borrowed one is only let go.
    void FreeSeries();
    // Hands the series over (the frame keeps none); borrowed tells whether the caller owns it.
    DoubleValue* TakeSeries(int32_t& n, bool& borrowed);
};

} // namespace formula
