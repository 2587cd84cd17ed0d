#include "data/comm/HostCallbacks.h"

#include "formula/engine/DoubleValue.h"
#include "formula/functions/HolderRecord.h"
#include "platform/controls/Resources.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace {

constexpr std::size_t kBlockSize = 256;
// A value array larger than this is refused rather than allocated.
constexpr std::uintptr_t kMaxValues = 64u * 1024 * 1024;

// The array of kind 4 keeps its count in front of the values.
struct ValueArrayHeader {
    std::int32_t count;
    std::int32_t pad;
};

HostBufferHolder::FreeFn g_free = nullptr;

} // namespace

void* HostAllocate(std::uintptr_t argument, int kind)
{
    switch (kind) {
    case kHostBytes:
        return argument >= 1 ? std::calloc(1, argument) : nullptr;
    case kHostBlock256: {
        auto* array = reinterpret_cast<std::vector<void*>*>(argument);
        if (!array)
            return nullptr;
        void* block = std::calloc(1, kBlockSize);
        if (block)
            array->push_back(block);
        return block;
    }
    case kHostPointerList: {
        auto* array = reinterpret_cast<std::vector<void*>*>(argument);
        if (!array)
            return nullptr;
        auto* list = new HostPointerList;
        array->push_back(list);
        return list;
    }
    case kHostSourceRecord: {
        // The engine's holder, copied with the engine's copy (its text and series too).
        auto record = std::make_unique<formula::HolderRecord>();
        if (const auto* source = reinterpret_cast<const formula::HolderRecord*>(argument))
            formula::CopyHolderRecord(*record, *source);
        return record.release();
    }
    case kHostValueArray: {
        const auto count = static_cast<std::intptr_t>(argument);
        if (count < 1 || std::uintptr_t(count) > kMaxValues)
            return nullptr;
        void* raw = ::operator new(sizeof(ValueArrayHeader) + sizeof(formula::DoubleValue) * std::size_t(count), std::nothrow);
        if (!raw)
            return nullptr;
        static_cast<ValueArrayHeader*>(raw)->count = std::int32_t(count);
        auto* values = reinterpret_cast<formula::DoubleValue*>(static_cast<ValueArrayHeader*>(raw) + 1);
        for (std::intptr_t i = 0; i < count; ++i)
            new (values + i) formula::DoubleValue(); // the no-value marker
        return values;
    }
    case kHostEmptyString:
        return new std::string();
    case kHostStringCopy: {
        const auto* source = reinterpret_cast<const std::string*>(argument);
        return new std::string(source ? *source : std::string());
    }
    case kHostResourceString: {
        // The libraries have no string table of their own: they ask for the program's.
        const std::optional<std::string> text = plat::resources::string(std::uint32_t(argument));
        return text ? new std::string(*text) : nullptr;
    }
    default:
        return nullptr;
    }
}

std::int32_t HostValueArrayCount(const void* array)
{
    return array ? (reinterpret_cast<const ValueArrayHeader*>(array) - 1)->count : 0;
}

void HostFree(void* object, int kind)
{
    if (!object)
        return;
    switch (kind) {
    case kHostBytes:
    case kHostBlock256:
        std::free(object);
        break;
    case kHostPointerList:
        delete static_cast<HostPointerList*>(object);
        break;
    case kHostSourceRecord: {
        std::unique_ptr<formula::HolderRecord> record(static_cast<formula::HolderRecord*>(object));
        formula::HolderReleaseAll(*record);
        break;
    }
    case kHostValueArray: {
        auto* values = static_cast<formula::DoubleValue*>(object);
        auto* header = reinterpret_cast<ValueArrayHeader*>(object) - 1;
        for (std::int32_t i = 0; i < header->count; ++i)
            values[i].~DoubleValue();
        ::operator delete(header);
        break;
    }
    case kHostEmptyString:
    case kHostStringCopy:
    case kHostResourceString:
        delete static_cast<std::string*>(object);
        break;
    default:
        break;
    }
}

void HostBufferHolder::RegisterFree(FreeFn fn) { g_free = fn; }

void HostBufferHolder::Release()
{
    if (!m_buffer)
        return;
    if (g_free)
        g_free(m_buffer, kHostBytes);
    else
        std::free(m_buffer);
    m_buffer = nullptr;
}
