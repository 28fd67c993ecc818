#pragma once
/// The settings store the original kept in the system registry: keys of named DWORD, string and
/// binary values under two roots. Each root is one text file under $VELMERIA_HOME (else the XDG
/// config folder + "/velmeria"), written atomically when a key that changed it is closed or
/// flushed. Key and value names are code-page bytes compared without ASCII case.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Registry {
  public:
    enum Root { LocalMachine, CurrentUser };
    enum Type : uint32_t { None = 0, String = 1, Binary = 3, Dword = 4 };

    Registry() = default;
    ~Registry() { Close(); }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    /// Opens an existing key ('\' separated path); false when it does not exist.
    bool Open(Root root, std::string_view path);
    /// Opens a key, creating it and its parents when missing.
    bool Create(Root root, std::string_view path);
    bool IsOpen() const { return m_open; }
    /// Saves the store when this key changed it, then closes the key.
    void Close();
    /// Saves the store now when this key changed it; false when the save failed.
    bool Flush();

    bool QueryDword(std::string_view name, uint32_t& out) const;
    bool QueryString(std::string_view name, std::string& out) const;
    bool QueryBinary(std::string_view name, std::vector<uint8_t>& out) const;
    /// Any value: its type and bytes (a string without terminator, a DWORD little-endian).
    bool Query(std::string_view name, Type& type, std::vector<uint8_t>& data) const;

    bool SetDword(std::string_view name, uint32_t value);
    bool SetString(std::string_view name, std::string_view value);
    bool SetBinary(std::string_view name, const void* data, size_t size);
    bool Set(std::string_view name, Type type, const void* data, size_t size);
    bool DeleteValue(std::string_view name);

    /// Names of the values and of the direct sub-keys, in the order they were first written.
    std::vector<std::string> ValueNames() const;
    std::vector<std::string> SubKeyNames() const;

    /// Deletes a key with its sub-keys and saves the store.
    static bool DeleteKey(Root root, std::string_view path);
    /// Saves every store holding changes that no key has saved yet (shutdown).
    static bool FlushAll();
    /// The folder of the store files; changing it drops what was loaded (tests).
    static void SetFolder(std::string_view diskFolder);
    static std::string Folder();
    /// The file of a root's store.
    static std::string StorePath(Root root);

  private:
    Root m_root = LocalMachine;
    std::string m_path; // canonical key path
    bool m_open = false;
    bool m_changed = false;
};

} // namespace plat
