// Comparing code records by their code texts: the text ends at the first NUL or after six bytes,
// padding spaces count, the market words do not.
#include "common/instruments/SameCode.h"

#include "common/instruments/CodeInfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace samecodetest_local {

CodeInfo Code(uint16_t market, const char (&bytes)[7])
{
    CodeInfo c;
    c.market = market;
    std::memcpy(c.code, bytes, CodeInfo::kCodeLength);
    return c;
}

TEST(SameCodeText, ComparesTheTextsUpToTheirEnds)
{
    struct Case {
        const char* name;
        CodeInfo a, b;
        bool same;
    };
    const Case cases[] = {
        {"same code", Code(1, "600000"), Code(1, "600000"), true},
        {"other market word", Code(1, "000001"), Code(2, "000001"), true},
        {"last byte differs", Code(1, "600000"), Code(1, "600001"), false},
        {"one text shorter", Code(1, "60000\0"), Code(1, "600000"), false},
        {"bytes after the end differ", Code(1, "6000\0X"), Code(1, "6000\0Y"), true},
        {"padding spaces count", Code(1, "600   "), Code(1, "600\0\0\0"), false},
        {"both empty", Code(1, "\0\0\0\0\0\0"), Code(2, "\0ABCDE"), true},
        {"empty and not", Code(1, "\0\0\0\0\0\0"), Code(1, "6\0\0\0\0\0"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSameCodeText(&c.a, &c.b), c.same) << c.name;
        EXPECT_EQ(IsSameCodeText(&c.b, &c.a), c.same) << c.name << " (turned round)";
        EXPECT_EQ(IsSameCodeText(&c.a, &c.b), CodeInfo::GetCodeText(&c.a) == CodeInfo::GetCodeText(&c.b))
            << c.name;
    }
    const CodeInfo one = Code(1, "600000");
    EXPECT_FALSE(IsSameCodeText(&one, nullptr));
    EXPECT_FALSE(IsSameCodeText(nullptr, &one));
    EXPECT_FALSE(IsSameCodeText(nullptr, nullptr));
}

} // namespace samecodetest_local
