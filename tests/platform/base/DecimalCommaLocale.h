// A test fixture that runs its tests with the C library's numbers in a decimal-comma locale,
// as the toolkit sets it from LC_NUMERIC=de_DE.UTF-8; skipped with a message where the locale
// is not installed (scripts/setup installs it).
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace numbertest {

inline constexpr const char* kDecimalCommaLocale = "de_DE.UTF-8";

// Sets LC_NUMERIC for its lifetime; ok() is false when the locale cannot be set.
class ScopedDecimalComma {
public:
    ScopedDecimalComma() : previous_(std::setlocale(LC_NUMERIC, nullptr))
    {
        ok_ = std::setlocale(LC_NUMERIC, kDecimalCommaLocale) != nullptr ||
              std::setlocale(LC_NUMERIC, "de_DE.utf8") != nullptr;
    }
    ~ScopedDecimalComma() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    ScopedDecimalComma(const ScopedDecimalComma&) = delete;
    ScopedDecimalComma& operator=(const ScopedDecimalComma&) = delete;
    bool ok() const { return ok_; }

private:
    std::string previous_;
    bool ok_ = false;
};

#define ORVEX_REQUIRE_DECIMAL_COMMA(scope)                                                       \
    if (!(scope).ok())                                                                           \
    GTEST_SKIP() << "the locale " << numbertest::kDecimalCommaLocale                             \
                 << " cannot be set here (scripts/setup generates it)"

}  // namespace numbertest
