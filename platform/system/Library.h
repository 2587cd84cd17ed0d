// Shared libraries loaded by absolute path, with their extern "C" exports resolved by name.
#pragma once

#include <string>
#include <string_view>

namespace plat {

class Library {
public:
    Library() = default;
    ~Library();
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Loads the library at `absolutePath`; a relative path is refused so the search path can't
    // pick another file. A library already open here is unloaded first.
    bool load(const std::string& absolutePath);
    void unload();
    bool isLoaded() const { return m_handle != nullptr; }
    const std::string& path() const { return m_path; }

    // Address of the export `name`, or null with error() naming the symbol and the loader's text.
    void* resolve(std::string_view name);

    template <typename Fn>
    Fn* resolveFunction(std::string_view name) { return reinterpret_cast<Fn*>(resolve(name)); }

    // The last failure, with the dlerror text.
    const std::string& error() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::string m_path;
    std::string m_error;
};

// The folder, with its closing '/', of the loaded file (program or library) whose code or data
// holds `address`; empty when none does. Libraries loaded later are opened from beside it.
std::string loadedFileFolder(const void* address);

// Opens `file` from the folder of the loaded file holding `anchor` and gives the address of its
// export `symbol`; the library stays loaded to the end. Null, with the reason in *why, when the
// folder, the file or the export is missing.
void* loadExportBeside(const void* anchor, const std::string& file, std::string_view symbol, std::string* why);

template <typename Fn>
Fn* loadFunctionBeside(const void* anchor, const std::string& file, std::string_view symbol, std::string* why)
{
    return reinterpret_cast<Fn*>(loadExportBeside(anchor, file, symbol, why));
}

}  // namespace plat
