#include "info/InfoTextFile.h"

#include "platform/base/Path.h"

bool WriteTextFile(const std::string& text, const std::string& path)
{
    return !path.empty() && plat::writeFileAtomic(path, text);
}
