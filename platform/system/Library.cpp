#include "platform/system/Library.h"

#include <mutex>
#include <utility>
#include <vector>

#include <dlfcn.h>

namespace plat {

namespace {

std::string lastDlError()
{
    const char* text = ::dlerror();
    return text ? text : "unknown error";
}

}  // namespace

Library::~Library()
{
    unload();
}

Library::Library(Library&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)),
      m_path(std::move(other.m_path)),
      m_error(std::move(other.m_error))
{
}

Library& Library::operator=(Library&& other) noexcept
{
    if (this != &other) {
        unload();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
    }
    return *this;
}

bool Library::load(const std::string& absolutePath)
{
    unload();
    m_error.clear();
    if (absolutePath.empty() || absolutePath[0] != '/') {
        m_error = "library path is not absolute: " + absolutePath;
        return false;
    }
    ::dlerror();
    void* handle = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        m_error = "cannot load " + absolutePath + ": " + lastDlError();
        return false;
    }
    m_handle = handle;
    m_path = absolutePath;
    return true;
}

void Library::unload()
{
    if (m_handle) {
        ::dlclose(m_handle);
        m_handle = nullptr;
    }
    m_path.clear();
}

void* Library::resolve(std::string_view name)
{
    const std::string symbol(name);
    if (!m_handle) {
        m_error = "no library loaded to find " + symbol;
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(m_handle, symbol.c_str());
    if (const char* text = ::dlerror()) {
        m_error = "symbol " + symbol + " not found in " + m_path + ": " + text;
        return nullptr;
    }
    if (!address) {
        // An export whose value is null is no function we can call.
        m_error = "symbol " + symbol + " in " + m_path + " is null";
        return nullptr;
    }
    return address;
}

std::string loadedFileFolder(const void* address)
{
    Dl_info found{};
    if (::dladdr(address, &found) == 0 || !found.dli_fname) return {};
    std::string folder = found.dli_fname;
    const auto slash = folder.rfind('/');
    if (slash == std::string::npos) return {};
    folder.erase(slash + 1);
    return folder;
}

void* loadExportBeside(const void* anchor, const std::string& file, std::string_view symbol, std::string* why)
{
    const std::string folder = loadedFileFolder(anchor);
    if (folder.empty()) {
        if (why) *why = "the folder of " + file + " is unknown";
        return nullptr;
    }
    Library library;
    void* found = library.load(folder + file) ? library.resolve(symbol) : nullptr;
    if (!found) {
        if (why) *why = library.error();
        return nullptr;
    }
    // Kept to the end: what it exports stays in use. Callers on several threads may load at once.
    static std::mutex keptMutex;
    static std::vector<Library> kept;
    const std::lock_guard hold(keptMutex);
    kept.push_back(std::move(library));
    return found;
}

}  // namespace plat
