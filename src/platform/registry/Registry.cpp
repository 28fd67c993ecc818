/*
 * Keeps typed values under backslash-separated key paths in two text files, one per root, and
 * serves them from memory. Opening or creating a key loads its store, or loads it again when the
 * file's stamp has changed and nothing unsaved is held; queries then read the memory copy. Changes
 * mark the store dirty, and Flush or Close writes the whole file anew, while DeleteKey saves at
 * once. One mutex guards both stores, and the helpers ending in Locked expect it to be held. A
 * file that could not be read whole is set aside before it is overwritten.
 */
#include "platform/registry/Registry.h"

#include "platform/fs/Fs.h"
#include "platform/text/Hex.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

// The data is kept as raw bytes whatever the type: a Dword is four bytes, lowest first, and a
// String is its text bytes. The type decides the form in the file and which typed query accepts
// the value.
struct Value {
    std::string name;
    Registry::Type type = Registry::None;
    std::vector<uint8_t> data;
};
struct Key {
    std::string path; // spelling of its first creation
    std::vector<Value> values;
};
// What the file looked like when last loaded or saved. A different stamp means somebody else
// wrote, made or removed it.
struct Stamp {
    bool exists = false;
    int64_t size = 0, mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
};
// One root's whole content. While dirty is set, memory holds changes the file lacks, and
// StoreLocked must not load over them.
struct Store {
    bool loaded = false;
    bool dirty = false;
    bool damaged = false; // the file on disk could not be read whole: keep a copy before overwriting it
    Stamp stamp;
    // The tree is flat: "a" and "a\b" are separate entries, and nesting exists only in the path
    // text.
    std::map<std::string, Key> keys; // by lower-cased path
};

std::mutex g_lock;
// Indexed by Registry::Root.
Store g_stores[2];
std::string g_folderOverride;
// A flag of its own, so that an override of empty text still counts as set.
bool g_folderSet = false;

const char* const kHeader = "; Velmeria settings store";

// Changes ASCII letters only, so it does not depend on the locale and leaves UTF-8 bytes alone.
// The length stays the same, which SubKeyNames relies on.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

/// "a\\b//c\\" -> "a\\b\\c".
std::string Canonical(std::string_view path) {
    // Empty parts are dropped, so leading, doubled and trailing separators vanish. A path of
    // separators alone becomes empty text, which stands for the root.
    std::string out, part;
    auto flush = [&] {
        if (!part.empty()) {
            if (!out.empty())
                out += '\\';
            out += part;
            part.clear();
        }
    };
    for (char c : path) {
        if (c == '\\' || c == '/')
            flush();
        else
            part += c;
    }
    // The last part has no separator after it to flush it.
    flush();
    return out;
}

// A key's values are searched one by one for each name read (the skill use levels read hundreds
// at a character's choice): comparing in place spares two lowered copies a comparison.
bool NameEq(std::string_view a, std::string_view b) { return fs::EqualsNoCase(a, b); }

Stamp StatFile(const std::string& file) {
    Stamp s;
    struct stat st;
    if (::stat(file.c_str(), &st) == 0) {
        s.exists = true;
        s.size = st.st_size;
        // Nanoseconds let two writes within the same second differ, as far as the file system
        // records them.
        s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return s;
}

const char kHex[] = "0123456789abcdef";

// The result is printable ASCII on a single line, whatever the bytes: a line feed becomes \x0a, so
// a value cannot break the line structure that LoadLocked splits on. ParseQuoted is the reverse.
void EscapeQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Escapes '%' as the escape sign and ']' as the end of a heading: "a]b" becomes "a%5db".
// Backslashes stay as they are, since they separate the parts.
void EscapePath(std::string& out, std::string_view s) {
    for (unsigned char c : s) {
        if (c == '%' || c == ']' || c < 0x20 || c >= 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}


bool UnescapePath(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two hex digits must follow the sign: "%5d" is 3 long and passes with i at 0, while "%5"
        // is refused.
        if (i + 2 >= s.size() + 0 || HexDigit(s[i + 1]) < 0 || HexDigit(s[i + 2]) < 0)
            return false;
        out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
        i += 2;
    }
    return true;
}

/// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
bool ParseQuoted(std::string_view s, size_t& pos, std::string& out) {
    out.clear();
    if (pos >= s.size() || s[pos] != '"')
        return false;
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= s.size())
            return false;
        if (s[pos] == 'x') {
            if (pos + 2 >= s.size() || HexDigit(s[pos + 1]) < 0 || HexDigit(s[pos + 2]) < 0)
                return false;
            out += static_cast<char>(HexDigit(s[pos + 1]) * 16 + HexDigit(s[pos + 2]));
            pos += 2;
        } else {
            // Any other escaped character stands for itself, which covers the escaped quote and
            // backslash.
            out += s[pos];
        }
    }
    // The line ended before a closing quote.
    return false;
}

// Reads pairs of digits with commas between: "0a,ff" gives the bytes 10 and 255. Empty text is
// valid and gives no bytes, so an empty value survives a save and a load; a comma after the last
// pair is accepted too.
bool ParseHexList(std::string_view s, std::vector<uint8_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        if (i + 1 >= s.size() || HexDigit(s[i]) < 0 || HexDigit(s[i + 1]) < 0)
            return false;
        out.push_back(static_cast<uint8_t>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])));
        i += 2;
        if (i < s.size()) {
            if (s[i] != ',')
                return false;
            ++i;
        }
    }
    return true;
}

// Expects a quoted name, '=', then one of four forms: quoted text, "dword:", "hex:" or
// "hex(type):". On false the value may be half filled, so the caller must drop it.
bool ParseValueLine(std::string_view line, Value& v) {
    size_t pos = 0;
    if (!ParseQuoted(line, pos, v.name) || pos >= line.size() || line[pos] != '=')
        return false;
    std::string_view rest = line.substr(pos + 1);
    if (!rest.empty() && rest[0] == '"') {
        size_t p = 0;
        std::string text;
        // Anything after the closing quote makes the line invalid.
        if (!ParseQuoted(rest, p, text) || p != rest.size())
            return false;
        v.type = Registry::String;
        v.data.assign(text.begin(), text.end());
        return true;
    }
    if (rest.substr(0, 6) == "dword:") {
        std::string_view h = rest.substr(6);
        // Exactly eight digits, which just fill 32 bits.
        if (h.size() != 8)
            return false;
        uint32_t x = 0;
        for (char c : h) {
            if (HexDigit(c) < 0)
                return false;
            x = x * 16 + static_cast<uint32_t>(HexDigit(c));
        }
        v.type = Registry::Dword;
        // Lowest byte first, as SetDword stores it: dword:00000102 becomes 02 01 00 00.
        v.data = {static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x >> 16),
                  static_cast<uint8_t>(x >> 24)};
        return true;
    }
    if (rest.substr(0, 4) == "hex:") {
        v.type = Registry::Binary;
        return ParseHexList(rest.substr(4), v.data);
    }
    if (rest.substr(0, 4) == "hex(") {
        // In "hex(7):61,00" the mark is found at 5, so the type is the digit at 4 and the bytes
        // start at 7. A mark at 4 would leave no type digits and is refused.
        size_t close = rest.find("):");
        if (close == std::string_view::npos || close <= 4)
            return false;
        uint32_t t = 0;
        for (char c : rest.substr(4, close - 4)) {
            if (HexDigit(c) < 0)
                return false;
            t = t * 16 + static_cast<uint32_t>(HexDigit(c));
        }
        v.type = static_cast<Registry::Type>(t);
        return ParseHexList(rest.substr(close + 2), v.data);
    }
    return false;
}

// Keys come out in the order of their lower-cased paths and values in the order they were added,
// so equal stores give equal text. A key without values still gets its heading, or it would be
// gone after the next load.
std::string Serialize(const Store& st) {
    std::string out = kHeader;
    out += '\n';
    for (const auto& [lower, key] : st.keys) {
        out += "\n[";
        EscapePath(out, key.path);
        out += "]\n";
        for (const auto& v : key.values) {
            EscapeQuoted(out, v.name);
            out += '=';
            if (v.type == Registry::String) {
                EscapeQuoted(out,
                             std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size()));
            } else if (v.type == Registry::Dword && v.data.size() == 4) {
                uint32_t x = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) |
                             (static_cast<uint32_t>(v.data[3]) << 24);
                char buf[16];
                std::snprintf(buf, sizeof buf, "dword:%08x", x);
                out += buf;
            } else {
                // A Dword whose data is not four bytes lands here too; the hex(type) form keeps
                // both its type and its exact bytes.
                if (v.type == Registry::Binary) {
                    out += "hex:";
                } else {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
                    out += buf;
                }
                for (size_t i = 0; i < v.data.size(); ++i) {
                    if (i)
                        out += ',';
                    out += kHex[v.data[i] >> 4];
                    out += kHex[v.data[i] & 15];
                }
            }
            out += '\n';
        }
    }
    return out;
}

// An override set by SetFolder wins, then the first environment variable that is not empty. The
// last resort is relative to the working folder.
std::string FolderLocked() {
    if (g_folderSet)
        return g_folderOverride;
    if (const char* h = std::getenv("VELMERIA_HOME"); h && *h)
        return h;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::string(x) + "/velmeria";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/velmeria";
    return ".velmeria";
}

std::string PathLocked(Registry::Root root) {
    return FolderLocked() + (root == Registry::LocalMachine ? "/machine.reg" : "/user.reg");
}

void Report(const std::string& file, const char* what) {
    std::fprintf(stderr, "settings store %s: %s\n", file.c_str(), what);
}

// Replaces the store in memory entirely, unsaved changes included, so StoreLocked calls it only
// when there are none to lose. Lines that cannot be read are skipped and counted rather than
// ending the load.
void LoadLocked(Registry::Root root) {
    Store& st = g_stores[root];
    std::string file = PathLocked(root);
    st = Store{};
    st.loaded = true;
    // Taken before the reading: if another program writes meanwhile, the stamp is already out of
    // date and the next StoreLocked loads again.
    st.stamp = StatFile(file);
    // A missing file is simply an empty store, not a damaged one.
    if (!st.stamp.exists)
        return;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        // The store stays empty but usable; the mark makes SaveLocked move the file aside before
        // writing a new one.
        st.damaged = true;
        Report(file, "cannot be read; it is left as it is unless settings are changed");
        return;
    }
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) {
        st.damaged = true;
        Report(file, "cannot be read; it is left as it is unless settings are changed");
        return;
    }
    // The key that value lines belong to. It is null before the first heading and after a bad one,
    // so the values there are dropped instead of joining the wrong key. Adding keys to a std::map
    // does not move the others, so the pointer holds.
    Key* cur = nullptr;
    int bad = 0;
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack its line feed; pos then passes the end and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        // Accepts a file saved with CR LF line ends.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            first = false;
            // A first line that is not the header is counted as bad and skipped, even if it holds
            // a heading; the lines after it are still read.
            if (line != kHeader) {
                ++bad;
                continue;
            }
        }
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            std::string path;
            // The test for ']' comes first: it refuses a lone "[", for which size() - 2 would wrap
            // around.
            if (line.back() != ']' || !UnescapePath(line.substr(1, line.size() - 2), path) ||
                Canonical(path).empty()) {
                ++bad;
                cur = nullptr;
                continue;
            }
            path = Canonical(path);
            // A heading that appears twice, or in another case, adds to the same key, and the
            // first spelling stays.
            Key& k = st.keys[Lower(path)];
            if (k.path.empty())
                k.path = path;
            cur = &k;
            continue;
        }
        Value v;
        if (!cur || !ParseValueLine(line, v)) {
            ++bad;
            continue;
        }
        bool replaced = false;
        // The later of two lines with the same name wins, in the place of the earlier one.
        for (auto& old : cur->values)
            if (NameEq(old.name, v.name)) {
                old = v;
                replaced = true;
            }
        if (!replaced)
            cur->values.push_back(std::move(v));
    }
    if (bad) {
        st.damaged = true;
        Report(file, "has lines that cannot be read; they are skipped and the file is kept as it is unless "
                     "settings are changed");
    }
}

// Costs one look at the file's stamp unless the store is dirty. A reload destroys the old keys, so
// pointers to a Key or Value must be fetched after this call, not kept across it.
Store& StoreLocked(Registry::Root root) {
    Store& st = g_stores[root];
    // Another program (the setup tool) may have written the file since: take its version unless
    // this process holds unsaved changes.
    if (!st.loaded || (!st.dirty && !(StatFile(PathLocked(root)) == st.stamp)))
        LoadLocked(root);
    return st;
}

// Tries each leading part in turn: for "/a/b" the empty part is skipped, then "/a" and "/a/b" are
// made. One that exists already is no failure.
bool MakeFolders(const std::string& folder) {
    std::string cur;
    size_t i = 0;
    while (i <= folder.size()) {
        size_t j = folder.find('/', i);
        if (j == std::string::npos)
            j = folder.size();
        cur = folder.substr(0, j);
        if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        i = j + 1;
    }
    return true;
}

// On failure dirty stays set, so the changes remain in memory and FlushAll or a later change can
// try again.
bool SaveLocked(Registry::Root root) {
    Store& st = g_stores[root];
    std::string folder = FolderLocked();
    std::string file = PathLocked(root);
    if (!MakeFolders(folder)) {
        Report(file, "folder cannot be made; settings are not saved");
        return false;
    }
    if (st.damaged) {
        // What could not be read is kept beside the new file rather than lost.
        std::string bad = file + ".unreadable";
        // rename replaces an older .unreadable copy, so only the latest one is kept.
        if (::access(file.c_str(), F_OK) == 0 && ::rename(file.c_str(), bad.c_str()) == 0)
            Report(file, "the unreadable version was kept as .unreadable");
        st.damaged = false;
    }
    if (const std::string data = Serialize(st); !fs::WriteDiskFileAtomic(file, data.data(), data.size())) {
        Report(file, "cannot be written; settings are not saved");
        return false;
    }
    st.dirty = false;
    // Without a fresh stamp, the next StoreLocked would take this write for another program's and
    // load the file again.
    st.stamp = StatFile(file);
    return true;
}

Key* FindKey(Store& st, const std::string& canonical) {
    auto it = st.keys.find(Lower(canonical));
    return it == st.keys.end() ? nullptr : &it->second;
}

bool KeyExists(Store& st, const std::string& canonical) {
    if (canonical.empty())
        return true; // the root itself
    std::string l = Lower(canonical);
    auto it = st.keys.lower_bound(l);
    if (it == st.keys.end())
        return false;
    return it->first == l || it->first.compare(0, l.size() + 1, l + '\\') == 0;
}

// Takes a null key, so a result of FindKey can be passed straight in. The pointer leads into the
// key's vector and does not outlast adding or erasing a value.
Value* FindValue(Key* k, std::string_view name) {
    if (!k)
        return nullptr;
    for (auto& v : k->values)
        if (NameEq(v.name, name))
            return &v;
    return nullptr;
}

} // namespace

bool Registry::Open(Root root, std::string_view path) {
    // Must come before the lock: Close may call Flush, which takes the same mutex, and std::mutex
    // cannot be taken twice by one thread. It also saves the former key's changes, and a failed
    // Open leaves the object closed.
    Close();
    std::lock_guard<std::mutex> g(g_lock);
    std::string c = Canonical(path);
    if (!KeyExists(StoreLocked(root), c))
        return false;
    m_root = root;
    m_path = c;
    m_open = true;
    m_changed = false;
    return true;
}

bool Registry::Create(Root root, std::string_view path) {
    Close();
    std::lock_guard<std::mutex> g(g_lock);
    std::string c = Canonical(path);
    Store& st = StoreLocked(root);
    bool made = false;
    // Parents are made explicit too, as they would be in the original.
    size_t pos = 0;
    // For "a\b\c" this visits "a", "a\b" and then the whole path, where no separator is left and
    // the loop ends. Keys already there are untouched; an empty path opens the root and makes
    // nothing.
    while (!c.empty()) {
        size_t j = c.find('\\', pos);
        std::string sub = c.substr(0, j);
        Key& k = st.keys[Lower(sub)];
        if (k.path.empty()) {
            k.path = sub;
            made = true;
        }
        if (j == std::string::npos)
            break;
        pos = j + 1;
    }
    m_root = root;
    m_path = c;
    m_open = true;
    // Opening an existing key this way causes no write by itself. New keys stay in memory until
    // Flush, Close or another save of this root.
    m_changed = made;
    if (made)
        st.dirty = true;
    return true;
}

void Registry::Close() {
    if (!m_open)
        return;
    // The result is dropped: the object closes even when saving failed, and the changes stay in
    // the dirty store.
    Flush();
    m_open = false;
}

bool Registry::Flush() {
    if (!m_open || !m_changed)
        return true;
    std::lock_guard<std::mutex> g(g_lock);
    m_changed = false;
    // A save writes the whole root, so another object's Flush may have written this one's changes
    // already.
    if (!g_stores[m_root].dirty)
        return true;
    return SaveLocked(m_root);
}

// Reads the store in memory without checking the file, which keeps lookups cheap. Another
// program's changes are picked up when a call such as Open, Create or Set goes through
// StoreLocked. On false the outputs are untouched.
bool Registry::Query(std::string_view name, Type& type, std::vector<uint8_t>& data) const {
    if (!m_open)
        return false;
    std::lock_guard<std::mutex> g(g_lock);
    Store& st = g_stores[m_root];
    const Value* v = FindValue(FindKey(st, m_path), name);
    if (!v)
        return false;
    type = v->type;
    data = v->data;
    return true;
}

bool Registry::QueryDword(std::string_view name, uint32_t& out) const {
    Type t;
    std::vector<uint8_t> d;
    // Both the type and the size must fit; a Dword can hold another number of bytes, since Set
    // takes any size.
    if (!Query(name, t, d) || t != Dword || d.size() != 4)
        return false;
    out = d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<uint32_t>(d[3]) << 24);
    return true;
}

bool Registry::QueryString(std::string_view name, std::string& out) const {
    Type t;
    std::vector<uint8_t> d;
    if (!Query(name, t, d) || t != String)
        return false;
    out.assign(d.begin(), d.end());
    // A terminator stored with the text is not part of it.
    while (!out.empty() && out.back() == '\0')
        out.pop_back();
    return true;
}

// Gives the bytes of a value of any type; the type is read and dropped.
bool Registry::QueryBinary(std::string_view name, std::vector<uint8_t>& out) const {
    Type t;
    return Query(name, t, out);
}

bool Registry::Set(std::string_view name, Type type, const void* data, size_t size) {
    if (!m_open)
        return false;
    std::lock_guard<std::mutex> g(g_lock);
    Store& st = StoreLocked(m_root);
    // StoreLocked may just have loaded a file in which this key no longer exists, so it is made
    // again where needed.
    Key& k = st.keys[Lower(m_path)];
    if (k.path.empty())
        k.path = m_path;
    Value* v = FindValue(&k, name);
    if (!v) {
        k.values.push_back(Value{std::string(name), None, {}});
        // Fetched after the push, which may move the vector's elements.
        v = &k.values.back();
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> bytes(p, p + size);
    if (v->type == type && v->data == bytes)
        return true; // nothing to save
    v->type = type;
    v->data = std::move(bytes);
    st.dirty = true;
    m_changed = true;
    return true;
}

bool Registry::SetDword(std::string_view name, uint32_t value) {
    // The byte order is fixed by shifts, not taken from the machine, and matches QueryDword: 258
    // is stored as 02 01 00 00.
    uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                    static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Set(name, Dword, b, 4);
}
// Stores exactly the bytes of the view, with no terminator added.
bool Registry::SetString(std::string_view name, std::string_view value) {
    return Set(name, String, value.data(), value.size());
}
bool Registry::SetBinary(std::string_view name, const void* data, size_t size) {
    return Set(name, Binary, data, size);
}

bool Registry::DeleteValue(std::string_view name) {
    if (!m_open)
        return false;
    std::lock_guard<std::mutex> g(g_lock);
    Store& st = StoreLocked(m_root);
    Key* k = FindKey(st, m_path);
    if (!k)
        return false;
    for (auto it = k->values.begin(); it != k->values.end(); ++it) {
        if (NameEq(it->name, name)) {
            k->values.erase(it);
            st.dirty = true;
            m_changed = true;
            // Leaves at once, because erase has made the iterator unusable.
            return true;
        }
    }
    return false;
}

std::vector<std::string> Registry::ValueNames() const {
    std::vector<std::string> out;
    if (!m_open)
        return out;
    std::lock_guard<std::mutex> g(g_lock);
    if (Key* k = FindKey(g_stores[m_root], m_path))
        for (const auto& v : k->values)
            out.push_back(v.name);
    return out;
}

// Collects direct children by cutting each deeper path at its next separator: under "a", both
// "a\b" and "a\b\c" give "b", listed once. A child is therefore found even if only a key below it
// is stored.
std::vector<std::string> Registry::SubKeyNames() const {
    std::vector<std::string> out;
    if (!m_open)
        return out;
    std::lock_guard<std::mutex> g(g_lock);
    std::string prefix = m_path.empty() ? std::string() : Lower(m_path) + '\\';
    for (const auto& [lower, key] : g_stores[m_root].keys) {
        if (lower.compare(0, prefix.size(), prefix) != 0 || lower.size() == prefix.size())
            continue;
        // The prefix length was measured on lowered text but fits the original spelling too,
        // because Lower keeps lengths.
        std::string rest = key.path.substr(prefix.size());
        std::string first = rest.substr(0, rest.find('\\'));
        bool seen = false;
        for (const auto& o : out)
            seen = seen || NameEq(o, first);
        if (!seen)
            out.push_back(first);
    }
    return out;
}

// Removes the key with everything below it and saves at once, as there is no open object whose
// Flush would do it. The root itself is refused, and false also means that nothing matched or that
// saving failed.
bool Registry::DeleteKey(Root root, std::string_view path) {
    std::lock_guard<std::mutex> g(g_lock);
    std::string c = Lower(Canonical(path));
    if (c.empty())
        return false;
    Store& st = StoreLocked(root);
    bool any = false;
    for (auto it = st.keys.begin(); it != st.keys.end();) {
        // The added separator keeps "ab" from counting as a key below "a".
        if (it->first == c || it->first.compare(0, c.size() + 1, c + '\\') == 0) {
            it = st.keys.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    if (!any)
        return false;
    st.dirty = true;
    return SaveLocked(root);
}

bool Registry::FlushAll() {
    std::lock_guard<std::mutex> g(g_lock);
    // Each dirty root is saved before its result is combined, so a failure in the first does not
    // stop the second.
    bool ok = true;
    for (Root r : {LocalMachine, CurrentUser})
        if (g_stores[r].dirty)
            ok = SaveLocked(r) && ok;
    return ok;
}

// Drops both stores from memory, unsaved changes included, so call FlushAll first if they matter.
// The next use through StoreLocked loads from the new folder.
void Registry::SetFolder(std::string_view diskFolder) {
    std::lock_guard<std::mutex> g(g_lock);
    g_folderOverride = std::string(diskFolder);
    g_folderSet = true;
    g_stores[0] = Store{};
    g_stores[1] = Store{};
}

std::string Registry::Folder() {
    std::lock_guard<std::mutex> g(g_lock);
    return FolderLocked();
}

std::string Registry::StorePath(Root root) {
    std::lock_guard<std::mutex> g(g_lock);
    return PathLocked(root);
}

} // namespace plat
