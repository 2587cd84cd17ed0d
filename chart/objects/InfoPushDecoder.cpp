#include "chart/objects/InfoPushDecoder.h"

#include <cstring>

#include "common/bindings/WicklowBinding.h"
#include "common/InfoIndexSubList.h"

namespace {

// The library's mode that unpacks an info push into a list.
constexpr int kInfoPushDecode = 257;

InfoPushDecoder& DecoderSlot()
{
    static InfoPushDecoder decoder;
    return decoder;
}

} // namespace

void SetInfoPushDecoder(InfoPushDecoder decoder) { DecoderSlot() = std::move(decoder); }

WicklowBinding*& InfoPushBinding()
{
    static WicklowBinding* binding = ::GetInfoLibraryBinding();
    return binding;
}

bool DecodeInfoPush(const std::uint8_t* p, int length, InfoIndexSubList* list)
{
    if (!p || length <= 0 || !list)
        return false;
    if (DecoderSlot())
        return DecoderSlot()(p, length, list);
    WicklowBinding* binding = InfoPushBinding();
    if (!binding || !binding->IsLoaded())
        return false;
    InfoDataBuffer input;
    input.Resize(length);
    if (!input.IsValid())
        return false;
    std::memcpy(input.data, p, std::size_t(length));
    InfoDataBuffer output;
    void* exchange[2] = {&output, list};
    return binding->GetOutData(&input, exchange, kInfoPushDecode) != 0;
}
