// libFuzzer target: the pinyin initials file, then initials of GBK text taken from the same bytes.
#include "common/instruments/PinyinTable.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = fuzz::workDir() + "pyjc.dat";
    const std::string bytes(fuzz::bytesOf(data, size));
    fuzz::put(file, bytes);
    LoadPinyinTableFrom(file);
    for (std::size_t i = 0; i + 2 <= bytes.size() && i < 64; i += 2)
        GetCharInitials(std::string_view(bytes).substr(i, 2));
    char abbrev[16];
    BuildPinyinAbbrev(std::string_view(bytes).substr(0, 40), abbrev, sizeof abbrev);
    BuildPinyinAbbrev("\xC6\xD6\xB7\xA2", abbrev, 3);
    FreePinyinTable();
    return 0;
}
