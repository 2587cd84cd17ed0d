#include "formula/engine/GbkText.h"

#include "platform/base/Text.h"

namespace formula {

std::string ToGbk(std::string_view utf8) { return plat::toGbk(utf8); }
std::string FromGbk(std::string_view gbk) { return plat::fromGbk(gbk); }

} // namespace formula
