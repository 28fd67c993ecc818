#pragma once
/// OLE2 compound files (version 3, 512-byte sectors): the container that holds a spreadsheet's
/// "Workbook" stream. Reads the directory, FAT and mini FAT with every index checked, and writes
/// them back compactly: freed sectors are cut out of the file and later sectors move down.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ole {
constexpr int32_t FREE = -1;
constexpr int32_t END_OF_CHAIN = -2;
constexpr int32_t FAT_SECTOR = -3;
constexpr uint32_t BIG_STREAM_LIMIT = 4096; // streams this long or longer live in sectors
constexpr uint32_t ENTRIES_PER_SECTOR = 128;
constexpr uint32_t HEADER_FAT_SLOTS = 109;
constexpr uint32_t EXTRA_FAT_FIRST_ENTRY = HEADER_FAT_SLOTS * ENTRIES_PER_SECTOR; // 13952
enum EntryType : uint8_t { TYPE_EMPTY = 0, TYPE_STORAGE = 1, TYPE_STREAM = 2, TYPE_ROOT = 5 };
} // namespace ole

enum OleResult : int {
    OLE_SUCCESS = 1,
    OLE_STORAGE_NOT_FOUND = -2,
    OLE_STORAGE_NOT_EMPTY = -3,
    OLE_STREAM_NOT_FOUND = -4,
    OLE_NAME_TOO_LONG = -5,
    OLE_NAME_EXISTS = -6,
    /// The change could not be written to disk (read-only file, disk full, broken chain).
    OLE_WRITE_FAILED = -7,
};

/// Block access to one disk file. The file is kept whole in memory (spreadsheets are a few
/// megabytes) and written back in one piece, atomically, by `Flush`.
class OleBlockFile {
  public:
    enum Mode : unsigned { READ = 1, WRITE = 2 };

    bool Create(std::string_view name);
    bool Open(std::string_view name, unsigned mode);
    /// Takes a file's bytes from memory, read only; the name only labels it.
    bool OpenImage(std::string_view name, std::vector<uint8_t> image);
    void Close();
    bool IsOpen() const { return m_open; }

    bool ReadBlock(uint32_t i, uint8_t* out) const;
    bool WriteBlock(uint32_t i, const uint8_t* data);
    bool InsertBlock(uint32_t i, const uint8_t* data);
    bool RemoveBlocks(std::vector<uint32_t> blocks);
    bool RemoveBlock(uint32_t i) { return RemoveBlocks({i}); }
    void SetBlockSize(uint32_t size);
    /// Writes the file to disk if it changed; false when that fails.
    bool Flush();

    bool IsWritable() const { return m_open && (m_mode & WRITE) != 0; }
    /// The bytes held and whether they changed, taken before a change and put back when the change
    /// fails.
    struct State {
        std::vector<uint8_t> image;
        bool dirty = false;
        uint32_t blockSize = 512;
    };
    State SaveState() const { return {m_image, m_dirty, m_blockSize}; }
    void RestoreState(State state);

    uint32_t BlockSize() const { return m_blockSize; }
    uint32_t BlockCount() const { return m_blockCount; }
    uint64_t FileSize() const { return m_image.size(); }
    const std::string& Name() const { return m_name; }

  private:
    void Recount();

    std::string m_name;
    unsigned m_mode = 0;
    bool m_open = false;
    bool m_dirty = false;
    uint32_t m_blockSize = 512;
    uint32_t m_blockCount = 0;
    std::vector<uint8_t> m_image;
};

/// The first 512 bytes of a compound file.
struct OleHeader {
    static constexpr uint8_t SIGNATURE[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

    uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    uint8_t classId[16] = {};
    uint16_t minorVersion = 0x003B;
    uint16_t majorVersion = 3;
    uint16_t byteOrder = 0xFFFE;
    uint16_t sectorShift = 9;
    uint32_t miniSectorShift = 6;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;
    uint32_t fatSectorCount = 1;
    int32_t firstDirectorySector = 1;
    uint32_t transactionSignature = 0;
    uint32_t miniStreamCutoff = 4096;
    int32_t firstMiniFatSector = ole::END_OF_CHAIN;
    uint32_t miniFatSectorCount = 0;
    int32_t firstExtraFatSector = ole::END_OF_CHAIN;
    uint32_t extraFatSectorCount = 0;
    int32_t fatSectors[ole::HEADER_FAT_SLOTS];

    uint32_t bigBlockSize = 512;
    uint32_t smallBlockSize = 64;

    OleHeader();
    void Decode(const uint8_t* block);
    void Encode(uint8_t* block) const;
    bool SignatureOk() const;
};

/// One 128-byte directory entry.
struct OleProperty {
    char16_t name[32] = {};
    uint16_t nameSize = 0;
    uint8_t type = ole::TYPE_STORAGE;
    uint8_t colour = 1;
    int32_t left = -1;
    int32_t right = -1;
    int32_t child = -1;
    uint32_t classId[4] = {};
    uint32_t stateBits = 0;
    uint32_t created[2] = {};
    uint32_t modified[2] = {};
    int32_t start = ole::END_OF_CHAIN;
    uint32_t size = 0;
    uint32_t sizeHigh = 0;

    void Decode(const uint8_t* p);
    void Encode(uint8_t* p) const;
    std::u16string Name() const;
    /// Stores the name (at most 31 units) and its size with the terminator.
    void SetName(std::u16string_view n);
};

/// A directory entry in the storage tree; children are ordered by entry index.
struct OlePropertyNode {
    OlePropertyNode* parent = nullptr;
    OleProperty* property = nullptr;
    int32_t index = 0;
    std::vector<std::unique_ptr<OlePropertyNode>> children;
};

/// A compound file on disk with its storage tree.
class OleFile {
  public:
    OleFile();
    ~OleFile();
    OleFile(const OleFile&) = delete;
    OleFile& operator=(const OleFile&) = delete;

    bool Create(std::string_view name);
    bool Create(std::u16string_view name);
    bool Open(std::string_view name, unsigned mode = OleBlockFile::READ | OleBlockFile::WRITE);
    bool Open(std::u16string_view name, unsigned mode = OleBlockFile::READ | OleBlockFile::WRITE);
    /// Reads a compound file from bytes in memory (an archive entry); nothing can be written.
    bool OpenImage(std::string_view name, const uint8_t* data, size_t size);
    bool Close();
    bool IsOpen() const { return m_file.IsOpen(); }
    /// Why the last Open failed, or why the last write could not be completed.
    const std::string& LastError() const { return m_error; }

    int EnterStorage(std::u16string_view path);
    int AddStorage(std::u16string_view path);
    int AddStream(std::u16string_view path);
    int DropStorage(std::u16string_view path);
    int DropStream(std::u16string_view path);
    int DropTree(std::u16string_view path);
    int ListStorage(std::vector<std::u16string>& names, std::u16string_view path = u"");
    std::u16string StoragePath() const;
    int StreamSize(std::u16string_view path, uint32_t& size);
    int ReadStream(std::u16string_view path, std::vector<uint8_t>& data);
    /// Reads into a caller's buffer of `capacity` bytes; the stream must fit.
    int ReadStream(std::u16string_view path, uint8_t* data, size_t capacity);
    int WriteStream(std::u16string_view path, const uint8_t* data, uint32_t size);

    // The same with code-page paths.
    int EnterStorage(std::string_view path);
    int AddStorage(std::string_view path);
    int AddStream(std::string_view path);
    int DropStorage(std::string_view path);
    int DropStream(std::string_view path);
    int DropTree(std::string_view path);
    int ListStorage(std::vector<std::u16string>& names, std::string_view path);
    int StreamSize(std::string_view path, uint32_t& size);
    int ReadStream(std::string_view path, std::vector<uint8_t>& data);
    int WriteStream(std::string_view path, const uint8_t* data, uint32_t size);

    // Inspection (tests and tools).
    const OleHeader& Header() const { return m_header; }
    const std::vector<int32_t>& Fat() const { return m_fat; }
    const std::vector<int32_t>& MiniFat() const { return m_miniFat; }
    size_t EntryCount() const { return m_directory.size(); }
    const OleProperty& Entry(size_t i) const { return *m_directory[i]; }
    const OlePropertyNode* Root() const { return m_root.get(); }
    const OlePropertyNode* FindNode(int32_t index) const;
    uint32_t BlockCount() const { return m_file.BlockCount(); }
    /// The sectors of a FAT chain (checked: stops on a bad index or a cycle).
    bool CollectChain(int32_t start, std::vector<int32_t>& chain) const;

  private:
    // Reading.
    bool LoadOpened();
    bool LoadHeader();
    bool LoadTables();
    bool LoadDirectory();
    bool BuildTree();
    void RelinkChildren(OlePropertyNode* node);
    bool CollectMiniChain(int32_t start, std::vector<int32_t>& chain) const;
    bool ReadData(const OleProperty& entry, std::vector<uint8_t>& out);
    bool ReadChain(int32_t start, uint32_t size, std::vector<uint8_t>& out);
    bool ReadMiniStream(std::vector<uint8_t>& out);

    // Paths.
    struct Found {
        OlePropertyNode* storage = nullptr; // the storage holding the entry
        OlePropertyNode* node = nullptr;    // the entry, or null
    };
    bool EnterPath(std::u16string_view path, OlePropertyNode*& node) const;
    bool Find(std::u16string_view path, Found& found) const;
    static void SplitPath(std::u16string_view path, std::u16string_view& parent, std::u16string_view& name,
                          bool& absolute);
    static OlePropertyNode* ChildByName(OlePropertyNode* node, std::u16string_view name);
    static bool NameLess(std::u16string_view a, std::u16string_view b);

    // Writing.
    bool CheckSectorOwners();
    int AddEntry(std::u16string_view path, uint8_t type);
    int DropStorageNow(std::u16string_view path);
    int DropStreamNow(std::u16string_view path);
    int DropTreeNow(std::u16string_view path);
    int WriteStreamNow(std::u16string_view path, const uint8_t* data, uint32_t size);
    int DropEntry(OlePropertyNode* node);
    void ShiftIndices(int32_t from, int32_t delta);
    bool WriteData(int32_t& start, const uint8_t* data, uint32_t size);
    bool WriteMiniData(int32_t& start, const uint8_t* data, uint32_t size);
    bool AllocateBlock(int32_t& sector);
    bool AllocateMiniBlock(int32_t& block);
    bool GrowTable();
    bool GrowMiniTable();
    bool EnsureSpareFatEntry();
    void SetFat(int32_t i, int32_t v);
    void SetMiniFat(int32_t i, int32_t v);
    void ShiftReferencesUp(int32_t pos, int32_t newEntry);
    void ShiftReferencesDown(const std::vector<int32_t>& freed);
    bool FreeBlocks(std::vector<int32_t> sectors);
    bool FreeMiniBlocks(std::vector<int32_t> blocks);
    bool TrimFat();
    bool SaveHeader();
    bool SaveTables();
    bool SaveDirectory();
    bool Commit();
    uint32_t SectorCount() const;
    bool Fail(std::string why);

    /// What a writing operation may change: the file's bytes, the header, both tables, the
    /// directory and the storage entered.
    struct Snapshot {
        OleBlockFile::State file;
        OleHeader header;
        std::vector<int32_t> fat, miniFat;
        std::vector<OleProperty> directory;
        std::u16string current;
    };
    Snapshot TakeSnapshot() const;
    void Restore(Snapshot snapshot);
    /// Runs one writing operation: refused at once on a file that cannot be written, and undone
    /// whole when it fails part way, so that the model never runs ahead of the disk.
    template <class Change> int Guarded(Change change);

    std::vector<uint8_t> m_buffer;
    OleBlockFile m_file;
    OleHeader m_header;
    std::vector<int32_t> m_fat;
    std::vector<int32_t> m_miniFat;
    std::vector<std::unique_ptr<OleProperty>> m_directory;
    std::unique_ptr<OlePropertyNode> m_root;
    OlePropertyNode* m_current = nullptr;
    std::vector<int32_t*> m_tracked;     // sector numbers held by an operation in progress
    std::vector<int32_t*> m_trackedMini; // mini block numbers likewise
    uint32_t m_shiftCount = 0;           // grows whenever sectors move
    int m_writeDepth = 0;                // writing operations running inside one another
    std::string m_error;
};
