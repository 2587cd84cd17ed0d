#include "common/bindings/WicklowBinding.h"

#include "common/bindings/NamedLibrary.h"

#include <cstring>
#include <memory>

void InfoDataBuffer::Release()
{
    if (owns != 1)
        return;
    if (allocator == nullptr)
        delete[] data;
    // Memory of an allocator belongs to it; the record only lets go.
    data = nullptr;
    size = 0;
}

void InfoDataBuffer::Resize(std::int32_t n)
{
    if (n <= 0) {
        Release();
        return;
    }
    if (n == size)
        return;
    Release();
    if (allocator) {
        data = static_cast<std::uint8_t*>(allocator(n, 0));
    } else {
        data = new std::uint8_t[static_cast<std::size_t>(n)];
        std::memset(data, 0, static_cast<std::size_t>(n));
    }
    size = data ? n : 0;
}

int InfoDataBuffer::SetText(const std::string& text)
{
    Resize(static_cast<std::int32_t>(text.size() + 1));
    if (!IsValid())
        return 0;
    std::memcpy(data, text.c_str(), text.size() + 1);
    return 1;
}

int WicklowBinding::Load(const std::string& name)
{
    if (m_library.isLoaded())
        return 1;
    if (!LoadNamedLibrary(m_library, name))
        return 0;
    m_getOutData = reinterpret_cast<GetOutDataFn>(m_library.resolve("GetOutData"));
    return m_getOutData ? 1 : 0;
}

std::intptr_t WicklowBinding::GetOutData(InfoDataBuffer* input, void* output, std::int32_t code)
{
    return m_getOutData ? m_getOutData(input, output, code) : 0;
}

void WicklowBinding::Free()
{
    m_getOutData = nullptr;
    m_library.unload();
}

WicklowBinding* GetInfoLibraryBinding()
{
    // Made once; it goes (and frees the library) at program exit.
    static const std::unique_ptr<WicklowBinding> binding = std::make_unique<WicklowBinding>(kInfoLibraryName);
    return binding.get();
}
