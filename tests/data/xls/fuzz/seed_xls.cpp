// Writes seed inputs for fuzz_xls into the folder given as the first argument: workbooks made
// by our own writer (byte 0 first) and their bare "Workbook" streams (byte 1 first).
#include "data/xls/XlsBook.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
// One seed is the mode byte followed by the bytes unchanged. The fuzz target tests bit 0 of that
// first byte to tell a bare stream (1) from a whole file (0) and takes everything after it as the
// input, so nothing else may be written ahead of the bytes.
void Save(const std::filesystem::path& dir, const std::string& name, uint8_t mode,
          const std::vector<uint8_t>& bytes) {
    std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
    f.put(static_cast<char>(mode));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Turns one book into two seeds with the same content. The saved file is read back from a
// temporary copy because the mode byte has to go in front of it. If the save fails, neither seed
// is written; if only BuildStream fails, the .xls seed stays.
void Emit(const std::filesystem::path& dir, const std::string& name, XlsBook& book) {
    std::filesystem::path tmp = dir / (name + ".tmp");
    if (!book.SaveFileAs(tmp.string()))
        return;
    std::ifstream in(tmp, std::ios::binary);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    // Closed before the remove, since some systems refuse to delete a file that is still open.
    in.close();
    std::filesystem::remove(tmp);
    Save(dir, name + ".xls", 0, file);
    YExcel::Bytes stream;
    if (book.BuildStream(stream))
        Save(dir, name + ".stream", 1, stream);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    {
        XlsBook b;
        b.CreateNew(1);
        Emit(dir, "empty", b);
    }
    {
        XlsBook b;
        b.CreateNew(2);
        XlsSheet* s = b.SheetAt(0);
        s->CellAt(0, 0)->SetText("key");
        // Both characters lie above U+00FF, so this text cannot be stored as one byte per
        // character.
        s->CellAt(0, 1)->SetWideText(u"\xC774\xB984");
        s->CellAt(1, 0)->SetInt(1);
        s->CellAt(1, 1)->SetInt(2);
        s->CellAt(1, 2)->SetDouble(0.5);
        s->CellAt(1, 3)->SetDouble(0.1);
        // Leaves rows 2 to 39 without a value, so the seed has a gap between used rows.
        s->CellAt(40, 2)->SetInt(-9);
        b.SheetAt(1)->CellAt(3, 3)->SetText("x");
        Emit(dir, "small", b);
    }
    {
        XlsBook b;
        b.CreateNew(1);
        XlsSheet* s = b.SheetAt(0);
        // The row and column numbers make all 70 x 5 = 350 texts different, so no string repeats.
        for (int r = 0; r < 70; ++r)
            for (int c = 0; c < 5; ++c)
                s->CellAt(r, c)->SetText("row" + std::to_string(r) + "col" + std::to_string(c));
        Emit(dir, "big", b);
    }
    {
        // Records our own writer never makes: Booleans, an error, blanks, and formulas followed by
        // their companion records and a string result.
        using CellBlock = YExcel::Worksheet::CellTable::RowBlock::CellBlock;
        YExcel::Workbook g;
        g.m_boundSheets.resize(1);
        std::vector<YExcel::Worksheet> sheets(1);
        YExcel::Worksheet& ws = sheets[0];
        // The limits are one past the last used index: rows 0 and 1 give 2, columns 0 to 3 give 4.
        ws.m_dimensions.m_lastRowPlusOne = 2;
        ws.m_dimensions.m_lastColumnPlusOne = 4;
        auto& block = ws.m_cellTable.m_rowBlocks.emplace_back();
        block.m_rows.resize(2);
        block.m_rows[1].m_rowIndex = 1;
        // One offset for each of the two rows above.
        block.m_dbCell.m_offsets = {0, 0};
        auto& cells = block.m_cells;
        cells.resize(6);
        // Booleans and errors share this type. Cell 1 sets m_isError and cell 0 does not, which is
        // what tells them apart.
        cells[0].m_type = 0x0205;
        cells[0].m_boolErr.m_value = 1;
        cells[1].m_type = 0x0205;
        cells[1].m_boolErr.m_column = 1;
        cells[1].m_boolErr.m_value = 0x07;
        cells[1].m_boolErr.m_isError = 1;
        cells[2].m_type = 0x0201;
        cells[2].m_blank.m_column = 2;
        cells[3].m_type = 0x00BE;
        cells[3].m_mulBlank.m_row = 1;
        cells[3].m_mulBlank.m_lastColumn = 1;
        // One entry for each blank column, 0 and 1. The formulas below follow in the same row: i -
        // 2 puts cells 4 and 5 in columns 2 and 3.
        cells[3].m_mulBlank.m_xfIndices = {15, 15};
        for (int i = 4; i < 6; ++i) {
            CellBlock::Formula& f = *cells[i].m_formula;
            cells[i].m_type = 0x0006;
            f.m_row = 1;
            f.m_column = static_cast<uint16_t>(i - 2);
            f.m_formula = {3, 0, 0x1E, 7, 0};
        }
        cells[4].m_formula->m_companionCode = 0x0221;
        cells[4].m_formula->m_array.m_formula = {3, 0, 0x1E, 7, 0};
        cells[4].m_formula->m_string.m_data = {2, 0, 0, 'o', 'k'};
        // Must equal the length of m_data: three bytes and two letters make 5.
        cells[4].m_formula->m_string.m_dataSize = 5;
        cells[5].m_formula->m_companionCode = 0x0036;
        YExcel::Bytes stream;
        YExcel::WriteStream(stream, g, sheets);
        Save(dir, "kinds.stream", 1, stream);
        std::filesystem::path tmp = dir / "kinds.tmp";
        OleFile file;
        if (file.Create(tmp.string()) && file.AddStream(u"Workbook") == OLE_SUCCESS &&
            file.WriteStream(u"Workbook", stream.data(), static_cast<uint32_t>(stream.size())) ==
                OLE_SUCCESS) {
            // The file is closed before it is read back as a seed. A failure in the chain above
            // skips kinds.xls but keeps kinds.stream.
            file.Close();
            std::ifstream in(tmp, std::ios::binary);
            Save(dir, "kinds.xls", 0, std::vector<uint8_t>{std::istreambuf_iterator<char>(in), {}});
        }
        std::filesystem::remove(tmp);
    }
    return 0;
}
