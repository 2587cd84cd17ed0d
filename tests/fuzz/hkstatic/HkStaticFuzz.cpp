// libFuzzer target: the Hong Kong static data file, looked up by the keys its entries name.
#include "common/instruments/HKStaticData.h"
#include "common/FolderBuilder.h"

#include "DataFuzzSupport.h"
#include "FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::workDir();
    const std::string bytes(fuzz::bytesOf(data, size));
    fuzz::put(GetUserDataPath(kFolderSetting) + "hkstatic.dat", bytes);
    ReleaseHKStatic();
    for (std::size_t entry = 0; entry < 4; ++entry) {
        const CodeInfo key = fuzz::keyAt(bytes, 16 + entry * 16);
        int length = -1;
        if (GetHKStaticRecord(&key, &length) && (length < 0 || static_cast<std::size_t>(length) > bytes.size()))
            std::abort(); // a record longer than the file
        GetHKHandSize(&key);
    }
    const CodeInfo key = fuzz::keyAt(bytes, 16);
    SetHKStaticEntry(&key, 100);
    GetHKHandSize(&key);
    ReleaseHKStatic();
    return 0;
}
