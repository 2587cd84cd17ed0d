// libFuzzer target: the Hong Kong broker seat file, looked up by a seat and a name.
#include "common/instruments/HKBrokers.h"
#include "common/FolderBuilder.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::workDir();
    fuzz::put(GetUserDataPath(kFolderSetting) + "broker.ini", fuzz::bytesOf(data, size));
    LoadHKBrokers();
    for (const char* text : {"1000", "0", "Alpha", "9999"})
        FindHKBroker(text);
    ReleaseHKBrokers(true);
    return 0;
}
