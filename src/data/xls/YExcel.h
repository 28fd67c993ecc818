#pragma once
/// The BIFF8 records of a spreadsheet's "Workbook" stream as value objects: the base record with
/// CONTINUE joining and splitting, the two string forms, the workbook globals, the worksheet
/// records, the cell records, and the record sets that walk the stream.
///
/// Every `Read` takes the bytes from the record's header to the end of the stream and returns the
/// bytes the record occupied, or 0 when the record does not fit the stream (a damaged file).
/// Every `Write` appends exactly `RecordSize()` bytes to the output and returns that count.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace xlsio {
template <class R> struct Field;
}

namespace YExcel {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t CODE_CONTINUE = 0x003C;
constexpr uint32_t MAX_PIECE = 8224;

/// A value made on first use and copied deeply: keeps rarely used records out of every holder.
template <class T> class Lazy {
  public:
    Lazy() = default;
    Lazy(const Lazy& o) : m_p(o.m_p ? std::make_unique<T>(*o.m_p) : nullptr) {}
    Lazy& operator=(const Lazy& o) {
        if (this != &o)
            m_p = o.m_p ? std::make_unique<T>(*o.m_p) : nullptr;
        return *this;
    }
    Lazy(Lazy&&) noexcept = default;
    Lazy& operator=(Lazy&&) noexcept = default;
    T& operator*() {
        if (!m_p)
            m_p = std::make_unique<T>();
        return *m_p;
    }
    T* operator->() { return &**this; }

  private:
    std::unique_ptr<T> m_p;
};

/// Base of every record: code, joined data and where CONTINUE records cut it.
class Record {
  public:
    Record() = default;
    virtual ~Record() = default;
    Record(const Record&) = default;
    Record& operator=(const Record&) = default;
    Record(Record&&) noexcept = default;
    Record& operator=(Record&&) noexcept = default;

    virtual size_t Read(const uint8_t* p, size_t avail);
    virtual size_t Write(Bytes& out);
    virtual uint32_t DataSize();
    virtual uint32_t RecordSize();

    uint16_t m_code = 0;
    Bytes m_data;
    uint32_t m_dataSize = 0;
    uint32_t m_recordSize = 4;
    std::vector<uint32_t> m_continueIndices;

  protected:
    /// Bytes a record of `dataSize` data bytes occupies with the current continue offsets.
    uint32_t SizeFor(uint32_t dataSize) const;
    /// The continue offsets are used for writing only while they still fit the data.
    bool OffsetsFit(uint32_t dataSize) const;
    /// Sets the code and the default sizes of a record class; the data is sized when written.
    void Init(uint16_t code, uint32_t dataSize, uint32_t recordSize) {
        m_code = code;
        m_dataSize = dataSize;
        m_recordSize = recordSize;
    }
    /// Resizes the data to `DataSize()` before the fields are encoded.
    void PrepareData() { m_data.resize(DataSize(), 0); }
    /// Read and Write of a record of class `R` through its table of fixed fields (defined in
    /// RecordFields.h); a record with more than those fields reads the rest after `ReadFixed`.
    template <class R, size_t N>
    size_t ReadFixed(const uint8_t* p, size_t avail, const xlsio::Field<R> (&table)[N]);
    template <class R, size_t N> size_t WriteFixed(Bytes& out, const xlsio::Field<R> (&table)[N]);
};

/// A string with a one-byte count (sheet and font names).
class NameString {
  public:
    size_t Read(const uint8_t* p, size_t avail);
    size_t Write(Bytes& out) const;
    void SetNarrow(const std::string& text);
    void SetWide(const std::u16string& text);
    size_t Length() const;
    uint32_t StreamSize() const;
    bool IsWide() const { return m_flags != 0; }

    std::u16string m_wide;
    std::string m_narrow;
    uint8_t m_flags = 0;
};

/// A string with a two-byte count (shared strings and style names).
class RichString {
  public:
    size_t Read(const uint8_t* p, size_t avail);
    /// Reads `count` characters of one piece that starts with its option byte; 0 when they do
    /// not fit `avail`.
    size_t ContinueRead(const uint8_t* p, size_t avail, size_t count);
    size_t Write(Bytes& out);
    /// Bytes as read: characters, runs and phonetic block.
    uint32_t StreamSize() const;
    /// Bytes as written: runs and phonetic data are never written.
    uint32_t WriteSize() const;
    bool IsWide() const { return (m_flags & 1) != 0; }
    size_t Length() const { return IsWide() ? m_wide.size() : m_narrow.size(); }
    /// Appends characters of either width to the storage the string's flags select.
    void AppendNarrow(const uint8_t* p, size_t n);
    void AppendWide(const uint8_t* p, size_t n);

    std::u16string m_wide;
    std::string m_narrow;
    uint8_t m_flags = 0xFF;
    uint16_t m_runCount = 0;
    uint32_t m_phoneticSize = 0;
};

class BOF : public Record {
  public:
    BOF() { Init(0x0809, 16, 20); }
    size_t Read(const uint8_t* p, size_t avail) override;
    size_t Write(Bytes& out) override;

    uint16_t m_version = 0;
    uint16_t m_type = 0;
    uint16_t m_buildIdentifier = 0;
    uint16_t m_buildYear = 0;
    uint32_t m_fileHistoryFlags = 0;
    uint32_t m_lowestVersion = 0;
};

class YEOF : public Record {
  public:
    YEOF() { Init(0x000A, 0, 4); }
};

/// The workbook globals substream.
class Workbook {
  public:
    class Window1 : public Record {
      public:
        Window1() { Init(0x003D, 18, 22); }
        size_t Read(const uint8_t* p, size_t avail) override;
        size_t Write(Bytes& out) override;

        uint16_t m_horizontalPos = 0x0078;
        uint16_t m_verticalPos = 0x0078;
        uint16_t m_width = 0x3B1F;
        uint16_t m_height = 0x2454;
        uint16_t m_options = 0x0038;
        uint16_t m_activeSheet = 0;
        uint16_t m_firstVisibleTab = 0;
        uint16_t m_selectedSheets = 1;
        uint16_t m_tabBarWidth = 600;
    };

    class Font : public Record {
      public:
        Font();
        size_t Read(const uint8_t* p, size_t avail) override;
        size_t Write(Bytes& out) override;
        uint32_t DataSize() override;

        uint16_t m_height = 200;
        uint16_t m_options = 0;
        uint16_t m_colourIndex = 0x7FFF;
        uint16_t m_weight = 400;
        uint16_t m_escapement = 0;
        uint8_t m_underline = 0;
        uint8_t m_family = 0;
        uint8_t m_charset = 0;
        uint8_t m_reserved = 0;
        NameString m_name;
    };

    class XF : public Record {
      public:
        XF() { Init(0x00E0, 20, 24); }
        size_t Read(const uint8_t* p, size_t avail) override;
        size_t Write(Bytes& out) override;

        uint16_t m_fontIndex = 0;
        uint16_t m_formatIndex = 0;
        uint16_t m_protection = 0xFFF5;
        uint8_t m_alignment = 0x20;
        uint8_t m_rotation = 0;
        uint8_t m_indentation = 0;
        uint8_t m_usedAttributes = 0;
        uint32_t m_borderLines = 0;
        uint32_t m_borderColours = 0;
        uint16_t m_backgroundColours = 0x20C0;
    };

    class Style : public Record {
      public:
        Style() { Init(0x0293, 2, 6); }
        size_t Read(const uint8_t* p, size_t avail) override;
        size_t Write(Bytes& out) override;
        uint32_t DataSize() override;

        uint16_t m_xfIndex = 0x8000;
        uint8_t m_builtInId = 0;
        uint8_t m_outlineLevel = 0xFF;
        RichString m_name;
    };

    class BoundSheet : public Record {
      public:
        BoundSheet();
        size_t Read(const uint8_t* p, size_t avail) override;
        size_t Write(Bytes& out) override;
        uint32_t DataSize() override;

        uint32_t m_bofPosition = 0;
        uint8_t m_visibility = 0;
        uint8_t m_sheetType = 0;
        NameString m_name;
    };

    class SharedStringTable : public Record {
      public:
        SharedStringTable() { Init(0x00FC, 8, 12); }
        size_t Read(const uint8_t* p, size_t avail) override;
        size_t Write(Bytes& out) override;
        /// Plans the CONTINUE boundaries as well.
        uint32_t DataSize() override;
        uint32_t RecordSize() override;

        uint32_t m_totalCount = 0;
        uint32_t m_uniqueCount = 0;
        std::vector<RichString> m_strings;

      private:
        uint32_t Plan(Bytes* out);
    };

    class ExtSST : public Record {
      public:
        ExtSST() { Init(0x00FF, 2, 6); }
        size_t Read(const uint8_t* p, size_t avail) override;
        size_t Write(Bytes& out) override;
        uint32_t DataSize() override;

        uint16_t m_stringsPerBucket = 0;
        std::vector<uint32_t> m_positions;
        std::vector<uint16_t> m_offsets;
        std::vector<uint16_t> m_reserved;
    };

    Workbook();
    size_t Read(const uint8_t* p, size_t avail);
    size_t Write(Bytes& out);
    uint32_t DataSize();
    uint32_t RecordSize() { return DataSize(); }

    BOF m_bof;
    Window1 m_window1;
    std::vector<Font> m_fonts;
    std::vector<XF> m_xfs;
    std::vector<Style> m_styles;
    std::vector<BoundSheet> m_boundSheets;
    SharedStringTable m_sst;
    ExtSST m_extSst;
    YEOF m_eof;
};

/// One worksheet substream.
class Worksheet {
  public:
    class Index : public Record {
      public:
        Index() : m_positions(1, 0) { Init(0x020B, 16, 20); }
        size_t Read(const uint8_t* p, size_t avail) override;
        size_t Write(Bytes& out) override;
        uint32_t DataSize() override;

        uint32_t m_reserved1 = 0;
        uint32_t m_firstRow = 0;
        uint32_t m_lastRowPlusOne = 0;
        uint32_t m_reserved2 = 0;
        std::vector<uint32_t> m_positions;
    };

    class Dimensions : public Record {
      public:
        Dimensions() { Init(0x0200, 14, 18); }
        size_t Read(const uint8_t* p, size_t avail) override;
        size_t Write(Bytes& out) override;

        uint32_t m_firstRow = 0;
        uint32_t m_lastRowPlusOne = 0;
        uint16_t m_firstColumn = 0;
        uint16_t m_lastColumnPlusOne = 0;
        uint16_t m_reserved = 0;
    };

    class Window2 : public Record {
      public:
        Window2() { Init(0x023E, 18, 22); }
        size_t Read(const uint8_t* p, size_t avail) override;
        size_t Write(Bytes& out) override;

        uint16_t m_options = 0x06B6;
        uint16_t m_firstVisibleRow = 0;
        uint16_t m_firstVisibleColumn = 0;
        uint16_t m_gridlineColour = 64;
        uint16_t m_reserved1 = 0;
        uint16_t m_pageBreakZoom = 0;
        uint16_t m_normalZoom = 0;
        uint32_t m_reserved2 = 0;
    };

    class CellTable {
      public:
        class RowBlock {
          public:
            class Row : public Record {
              public:
                Row() { Init(0x0208, 16, 20); }
                size_t Read(const uint8_t* p, size_t avail) override;
                size_t Write(Bytes& out) override;

                uint16_t m_rowIndex = 0;
                uint16_t m_firstColumn = 0;
                uint16_t m_lastColumnPlusOne = 0;
                uint16_t m_height = 0x00FF;
                uint16_t m_reserved1 = 0;
                uint16_t m_reserved2 = 0;
                uint32_t m_options = 0;
            };

            class DBCell : public Record {
              public:
                DBCell() { Init(0x00D7, 4, 8); }
                size_t Read(const uint8_t* p, size_t avail) override;
                size_t Write(Bytes& out) override;
                uint32_t DataSize() override;

                uint32_t m_firstRowOffset = 0;
                std::vector<uint16_t> m_offsets;
            };

            class CellBlock {
              public:
                /// Row, column and XF index open every cell record.
                class CellRecord : public Record {
                  public:
                    uint16_t m_row = 0;
                    uint16_t m_column = 0;
                    uint16_t m_xfIndex = 0;

                  protected:
                    void DecodeHead();
                    void EncodeHead();
                };
                class Blank : public CellRecord {
                  public:
                    Blank() { Init(0x0201, 6, 10); }
                    size_t Read(const uint8_t* p, size_t avail) override;
                    size_t Write(Bytes& out) override;
                };
                class BoolErr : public CellRecord {
                  public:
                    BoolErr() { Init(0x0205, 8, 12); }
                    size_t Read(const uint8_t* p, size_t avail) override;
                    size_t Write(Bytes& out) override;
                    uint8_t m_value = 0;
                    uint8_t m_isError = 0;
                };
                class LabelSST : public CellRecord {
                  public:
                    LabelSST() { Init(0x00FD, 10, 14); }
                    size_t Read(const uint8_t* p, size_t avail) override;
                    size_t Write(Bytes& out) override;
                    uint32_t m_sstIndex = 0;
                };
                class Number : public CellRecord {
                  public:
                    Number() { Init(0x0203, 14, 18); }
                    size_t Read(const uint8_t* p, size_t avail) override;
                    size_t Write(Bytes& out) override;
                    double m_value = 0;
                    uint8_t m_bits[8] = {};
                };
                class RK : public CellRecord {
                  public:
                    RK() { Init(0x027E, 10, 14); }
                    size_t Read(const uint8_t* p, size_t avail) override;
                    size_t Write(Bytes& out) override;
                    uint32_t m_value = 0;
                };
                class MulBlank : public Record {
                  public:
                    MulBlank() { Init(0x00BE, 10, 14); }
                    size_t Read(const uint8_t* p, size_t avail) override;
                    size_t Write(Bytes& out) override;
                    uint32_t DataSize() override;
                    uint16_t m_row = 0;
                    uint16_t m_firstColumn = 0;
                    std::vector<uint16_t> m_xfIndices;
                    uint16_t m_lastColumn = 0;
                };
                class MulRK : public Record {
                  public:
                    struct Entry {
                        uint16_t xfIndex = 0;
                        uint32_t value = 0;
                    };
                    MulRK() { Init(0x00BD, 10, 14); }
                    size_t Read(const uint8_t* p, size_t avail) override;
                    size_t Write(Bytes& out) override;
                    uint32_t DataSize() override;
                    uint16_t m_row = 0;
                    uint16_t m_firstColumn = 0;
                    std::vector<Entry> m_entries;
                    uint16_t m_lastColumn = 0;
                };
                class Formula : public CellRecord {
                  public:
                    /// Companions with a range head and opaque formula bytes after `headSize` bytes.
                    class RangeRecord : public Record {
                      public:
                        size_t Read(const uint8_t* p, size_t avail) override;
                        size_t Write(Bytes& out) override;
                        uint32_t DataSize() override;
                        uint16_t m_firstRow = 0;
                        uint16_t m_lastRow = 0;
                        uint8_t m_firstColumn = 0;
                        uint8_t m_lastColumn = 0;
                        uint16_t m_options = 0;
                        uint32_t m_reserved = 0;
                        Bytes m_formula;

                      protected:
                        uint32_t m_headSize = 8;
                    };
                    class Array : public RangeRecord {
                      public:
                        Array() {
                            Init(0x0221, 12, 16);
                            m_headSize = 12;
                        }
                    };
                    class ShrFmla : public RangeRecord {
                      public:
                        ShrFmla() { Init(0x00BC, 8, 12); }
                    };
                    class ShrFmla1 : public RangeRecord {
                      public:
                        ShrFmla1() { Init(0x04BC, 8, 12); }
                    };
                    class Table : public Record {
                      public:
                        Table() { Init(0x0036, 16, 20); }
                        size_t Read(const uint8_t* p, size_t avail) override;
                        size_t Write(Bytes& out) override;
                        uint16_t m_firstRow = 0;
                        uint16_t m_lastRow = 0;
                        uint8_t m_firstColumn = 0;
                        uint8_t m_lastColumn = 0;
                        uint16_t m_options = 0;
                        uint16_t m_rowInputRow = 0;
                        uint16_t m_rowInputColumn = 0;
                        uint16_t m_columnInputRow = 0;
                        uint16_t m_columnInputColumn = 0;
                    };
                    /// The string result: its data is kept whole and written back unchanged.
                    class String : public Record {
                      public:
                        String() { Init(0x0207, 0, 4); }
                    };

                    Formula() { Init(0x0006, 18, 22); }
                    size_t Read(const uint8_t* p, size_t avail) override;
                    size_t Write(Bytes& out) override;
                    uint32_t DataSize() override;
                    uint32_t RecordSize() override;

                    uint8_t m_result[8] = {};
                    uint16_t m_options = 0;
                    uint16_t m_reserved = 0;
                    Bytes m_formula;
                    uint16_t m_companionCode = 0xFFFF;
                    Array m_array;
                    ShrFmla m_shrFmla;
                    ShrFmla1 m_shrFmla1;
                    Table m_table;
                    String m_string;

                  private:
                    Record* Companion();
                };

                size_t Read(const uint8_t* p, size_t avail);
                size_t Write(Bytes& out);
                uint32_t DataSize();
                uint32_t RecordSize();
                uint16_t Row();
                uint16_t Column();
                static bool IsCellCode(uint16_t code);

                uint16_t m_type = 0xFFFF;
                Blank m_blank;
                BoolErr m_boolErr;
                LabelSST m_labelSst;
                MulBlank m_mulBlank;
                MulRK m_mulRk;
                Number m_number;
                RK m_rk;
                /// Formulas are rare in tables: the holder makes its FORMULA record when used.
                Lazy<Formula> m_formula;

              private:
                Record* Held();
            };

            size_t Read(const uint8_t* p, size_t avail);
            size_t Write(Bytes& out);
            uint32_t DataSize();
            uint32_t RecordSize() { return DataSize(); }

            std::vector<Row> m_rows;
            std::vector<CellBlock> m_cells;
            DBCell m_dbCell;
        };

        size_t Read(const uint8_t* p, size_t avail);
        size_t Write(Bytes& out);
        uint32_t DataSize();
        uint32_t RecordSize() { return DataSize(); }

        std::vector<RowBlock> m_rowBlocks;
    };

    Worksheet();
    size_t Read(const uint8_t* p, size_t avail);
    size_t Write(Bytes& out);
    uint32_t DataSize();
    uint32_t RecordSize() { return DataSize(); }

    BOF m_bof;
    Index m_index;
    Dimensions m_dimensions;
    CellTable m_cellTable;
    Window2 m_window2;
    YEOF m_eof;
};

/// Walks a whole "Workbook" stream: the globals, then one worksheet per worksheet substream.
/// Returns the bytes walked; `ok` is false when a record did not fit the stream.
size_t ReadStream(const uint8_t* p, size_t size, Workbook& book, std::vector<Worksheet>& sheets, bool& ok);
/// Writes the globals and every worksheet one after the other.
size_t WriteStream(Bytes& out, Workbook& book, std::vector<Worksheet>& sheets);

} // namespace YExcel
