// velxls: shows what a spreadsheet file holds.
//   velxls dir FILE      the compound file's header, tables and directory
//   velxls cells FILE    every sheet of the workbook with its cells, tab-separated
//   velxls records FILE  the records of the "Workbook" stream, one line each
#include "common/ToolArgs.h"
#include "data/xls/OleFile.h"
#include "data/xls/XlsBook.h"
#include "platform/text/Codepage.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {
// 65001 is the Windows code page number for UTF-8, so this conversion does not depend on the
// current code page.
std::string Utf8(const std::u16string& s) { return plat::codepage::FromUtf16(s, 65001); }

const char kUsage[] = "usage: velxls dir|cells|records FILE\n";

// Exit code 2 marks a wrong command line; a file that cannot be read gives 1.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Prints a node before its children, indented two spaces per level, so depth 2 starts after four
// spaces. The nesting comes from the children list, while left, right and child are printed as the
// property holds them, which lets the two be compared.
void PrintTree(const OleFile& f, const OlePropertyNode* n, int depth) {
    const OleProperty& p = *n->property;
    // Indexed by the property type. The bound of 6 in the check below must match the number of
    // entries here.
    static const char* kinds[] = {"empty", "storage", "stream", "?", "?", "root"};
    std::printf("%*s[%d] %s %s start=%d size=%u left=%d right=%d child=%d\n", depth * 2, "", n->index,
                p.type < 6 ? kinds[p.type] : "?", Utf8(p.Name()).c_str(), p.start, p.size, p.left, p.right,
                p.child);
    for (const auto& c : n->children)
        PrintTree(f, c.get(), depth + 1);
}

int Dir(const std::string& path) {
    OleFile f;
    if (!f.Open(path, OleBlockFile::READ)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), f.LastError().c_str());
        return 1;
    }
    const OleHeader& h = f.Header();
    std::printf(
        "blocks %u, version %u.%u, FAT sectors %u, directory at %d, mini FAT %d x %u, extra FAT %d x %u\n",
        f.BlockCount(), h.majorVersion, h.minorVersion, h.fatSectorCount, h.firstDirectorySector,
        h.firstMiniFatSector, h.miniFatSectorCount, h.firstExtraFatSector, h.extraFatSectorCount);
    std::printf("FAT:");
    // Stops at the shorter of the two, since the table can have more entries than the file has
    // blocks: 128 entries for 20 blocks print 20 numbers.
    for (size_t i = 0; i < f.Fat().size() && i < f.BlockCount(); ++i)
        std::printf(" %d", f.Fat()[i]);
    std::printf("\n");
    PrintTree(f, f.Root(), 0);
    return 0;
}

int Cells(const std::string& path) {
    XlsBook book;
    if (!book.LoadFile(path)) {
        std::fprintf(stderr, "%s\n", book.LastError().c_str());
        return 1;
    }
    for (size_t i = 0; i < book.SheetCount(); ++i) {
        XlsSheet* s = book.SheetAt(i);
        std::string name;
        std::u16string wide;
        // The wide name is asked for only when the narrow one fails. It is brought to the current
        // code page because the ToUtf8 call below expects that for both.
        if (!s->SheetName(name) && s->SheetName(wide))
            name = plat::codepage::FromUtf16(wide, plat::codepage::Current());
        std::printf("== sheet %zu \"%s\": %zu rows x %zu columns\n", i, plat::codepage::ToUtf8(name).c_str(),
                    s->RowCount(), s->ColumnCount());
        for (size_t r = 0; r < s->RowCount(); ++r) {
            std::string line;
            for (size_t c = 0; c < s->ColumnCount(); ++c) {
                const XlsCell* cell = s->CellAt(r, c);
                // The tab goes before each column but the first, so an empty cell still keeps its
                // place in the row.
                if (c)
                    line += '\t';
                switch (cell->Kind()) {
                case CELL_INT:
                    line += std::to_string(cell->AsInt());
                    break;
                case CELL_DOUBLE: {
                    char buf[40];
                    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as
                    // 0.3.
                    std::snprintf(buf, sizeof buf, "%.15g", cell->AsDouble());
                    line += buf;
                    break;
                }
                case CELL_TEXT:
                    line += plat::codepage::ToUtf8(cell->Text());
                    break;
                case CELL_WTEXT:
                    line += Utf8(cell->WideText());
                    break;
                default:
                    break;
                }
            }
            std::printf("%s\n", line.c_str());
        }
    }
    return 0;
}

int Records(const std::string& path) {
    OleFile f;
    std::vector<uint8_t> s;
    if (!f.Open(path, OleBlockFile::READ) || f.ReadStream(u"Workbook", s) != OLE_SUCCESS) {
        std::fprintf(stderr, "%s: no Workbook stream (%s)\n", path.c_str(), f.LastError().c_str());
        return 1;
    }
    size_t pos = 0;
    while (pos + 4 <= s.size()) {
        // Both header fields are little-endian: bytes 09 08 10 00 give code 0809 and length 16.
        unsigned code = s[pos] | (s[pos + 1] << 8), len = s[pos + 2] | (s[pos + 3] << 8);
        std::printf("%8zu  %04X  %u\n", pos, code, len);
        // The length leaves out the four header bytes, so a length of 16 moves on by 20. Even a
        // zero length advances, so the loop ends.
        pos += 4 + len;
    }
    // Equal only when the last record ends exactly at the stream's end. One to three leftover
    // bytes leave pos short of it, and a cut-off body carries pos past it.
    if (pos != s.size())
        std::printf("%8zu  (stream ends inside a record)\n", pos);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (auto rc = tool::CheckArgs("velxls", kUsage, argc, argv))
        return *rc;
    // Program name, command and file make three.
    if (argc != 3)
        return Usage();
    std::string cmd = argv[1];
    if (cmd == "dir")
        return Dir(argv[2]);
    if (cmd == "cells")
        return Cells(argv[2]);
    if (cmd == "records")
        return Records(argv[2]);
    return Usage();
}
