// Writes seed inputs for fuzz_xls into the folder given as the first argument: workbooks made
// by our own writer (byte 0 first) and their bare "Workbook" streams (byte 1 first).
#include "data/xls/XlsBook.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
void Save(const std::filesystem::path& dir, const std::string& name, uint8_t mode,
          const std::vector<uint8_t>& bytes) {
    std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
    f.put(static_cast<char>(mode));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Emit(const std::filesystem::path& dir, const std::string& name, XlsBook& book) {
    std::filesystem::path tmp = dir / (name + ".tmp");
    if (!book.SaveFileAs(tmp.string()))
        return;
    std::ifstream in(tmp, std::ios::binary);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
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
        s->CellAt(0, 1)->SetWideText(u"\xC774\xB984");
        s->CellAt(1, 0)->SetInt(1);
        s->CellAt(1, 1)->SetInt(2);
        s->CellAt(1, 2)->SetDouble(0.5);
        s->CellAt(1, 3)->SetDouble(0.1);
        s->CellAt(40, 2)->SetInt(-9);
        b.SheetAt(1)->CellAt(3, 3)->SetText("x");
        Emit(dir, "small", b);
    }
    {
        XlsBook b;
        b.CreateNew(1);
        XlsSheet* s = b.SheetAt(0);
        for (int r = 0; r < 70; ++r)
            for (int c = 0; c < 5; ++c)
                s->CellAt(r, c)->SetText("row" + std::to_string(r) + "col" + std::to_string(c));
        Emit(dir, "big", b);
    }
    return 0;
}
