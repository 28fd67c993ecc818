// Spreadsheets through the client's workbook reader.
#include "InspectCommon.h"
#include "data/xls/XlsBook.h"
#include "platform/text/Codepage.h"

namespace inspect {

// The workbook is loaded before Doc is built, so a failed load leaves out untouched by this
// function and reports the reader's own message through error.
bool PrintSpreadsheet(const Input& in, const Options&, std::string& out, std::string& error) {
    // Loose or from an archive, the workbook reader gets the bytes.
    XlsBook book;
    if (!book.LoadBytes(in.file, in.bytes.data(), in.bytes.size())) {
        error = book.LastError();
        return false;
    }
    Doc doc(out, in, "spreadsheet");
    JsonOut& json = doc.Accept();
    json.Member("sheetCount", static_cast<uint64_t>(book.SheetCount()));
    json.Key("sheets");
    json.BeginArray();
    for (size_t s = 0; s < book.SheetCount(); ++s) {
        XlsSheet* sheet = book.SheetAt(s);
        json.BeginObject();
        // Two overloads of SheetName are tried, the byte string first and then UTF-16. If both
        // refuse, the sheet object has no "name" member at all.
        std::string name;
        std::u16string wide;
        if (sheet->SheetName(name))
            Text(json, "name", name);
        else if (sheet->SheetName(wide))
            json.Member("name", plat::codepage::FromUtf16(wide, 65001));
        json.Member("rows", static_cast<uint64_t>(sheet->RowCount()));
        json.Member("columns", static_cast<uint64_t>(sheet->ColumnCount()));
        // Cells row by row: null for empty, numbers, or texts ({"text", "textHex"} for code-page
        // text that is not plain ASCII).
        json.Key("cells");
        // The cells form an array of row arrays. Empty cells are written too, so each row has
        // ColumnCount entries and a value's position is its column index.
        json.BeginArray();
        for (size_t r = 0; r < sheet->RowCount(); ++r) {
            json.BeginArray();
            for (size_t c = 0; c < sheet->ColumnCount(); ++c) {
                const XlsCell* cell = sheet->CellAt(r, c);
                // A missing cell (null pointer) is treated like an empty one. Both reach the
                // default branch and come out as null, as does a kind without a case here.
                switch (cell ? cell->Kind() : CELL_EMPTY) {
                case CELL_INT:
                    json.Int(cell->AsInt());
                    break;
                case CELL_DOUBLE:
                    json.Double(cell->AsDouble());
                    break;
                case CELL_TEXT: {
                    // Plain means 0x20 to 0x7E, so "Item 1" becomes a bare JSON string, while a
                    // text holding byte 0xE9, or a tab, becomes an object. Empty text stays plain
                    // and is written as "". Reading through unsigned char keeps high bytes above
                    // 0x7F instead of negative.
                    bool ascii = true;
                    for (unsigned char ch : cell->Text())
                        ascii = ascii && ch >= 0x20 && ch < 0x7F;
                    if (ascii) {
                        json.String(cell->Text());
                    } else {
                        json.BeginObject();
                        Text(json, "text", cell->Text());
                        json.EndObject();
                    }
                    break;
                }
                case CELL_WTEXT:
                    // JsonOut copies string bytes through without conversion, so the UTF-16 text
                    // has to become UTF-8 (code page 65001) first.
                    json.String(plat::codepage::FromUtf16(cell->WideText(), 65001));
                    break;
                default:
                    json.Null();
                }
            }
            json.EndArray();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    return true;
}

} // namespace inspect
