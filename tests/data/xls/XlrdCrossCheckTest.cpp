// Our written workbooks must read in an independent reader, Debian's python3-xlrd.
#include "MissingTool.h"
#include "TempDir.h"
#include "data/xls/XlsBook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

TEST(XlrdCrossCheck, IndependentReaderSeesOurCells) {
    // The import alone is tried first: a non-zero status means Python or the module is absent, and
    // the test is skipped, not failed.
    if (std::system("/usr/bin/python3 -c 'import xlrd' >/dev/null 2>&1") != 0)
        VEL_SKIP_WITHOUT_TOOL("python3-xlrd");
    XlsTempDir t;
    XlsBook b;
    b.CreateNew(2);
    b.RenameSheet(size_t{1}, u"\xD55C\xAE00");
    XlsSheet* s = b.SheetAt(0);
    s->CellAt(0, 0)->SetText("name");
    s->CellAt(0, 1)->SetWideText(u"\xC804\xC7A5");
    s->CellAt(1, 0)->SetInt(42);
    s->CellAt(1, 1)->SetInt(43);
    s->CellAt(1, 2)->SetDouble(0.1);
    s->CellAt(1, 3)->SetDouble(2.5);
    // Both strings outgrow one BIFF8 record, which holds at most 8224 data bytes: 9000 bytes here
    // and 5000 UTF-16 units, or 10000 bytes, below. The reader must join the CONTINUE pieces.
    s->CellAt(2, 0)->SetText(std::string(9000, 'a'));
    s->CellAt(2, 1)->SetWideText(std::u16string(5000, u'\xAC00'));
    // Row r gets one number in column r % 7, so row 99 lands in column 1 and makes the row count
    // 100.
    for (int r = 3; r < 100; ++r)
        s->CellAt(r, r % 7)->SetInt(r);
    b.SheetAt(1)->CellAt(0, 0)->SetText("second");
    ASSERT_TRUE(b.SaveFileAs(t.File("x.xls")));
    std::ofstream(t.File("check.py")) << R"(import sys, xlrd
b = xlrd.open_workbook(sys.argv[1])
s = b.sheet_by_index(0)
out = [str(b.nsheets), b.sheet_names()[1], s.cell_value(0, 0), s.cell_value(0, 1),
       repr(s.cell_value(1, 0)), repr(s.cell_value(1, 2)), repr(s.cell_value(1, 3)),
       str(len(s.cell_value(2, 0))), str(len(s.cell_value(2, 1))), repr(s.cell_value(99, 99 % 7)),
       str(s.nrows), b.sheet_by_index(1).cell_value(0, 0)]
open(sys.argv[2], 'w', encoding='utf-8').write('\n'.join(out))
)";
    // The script writes its answers to a UTF-8 file, so the console's encoding plays no part.
    std::string cmd =
        "/usr/bin/python3 " + t.File("check.py") + " " + t.File("x.xls") + " " + t.File("out.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(t.File("out.txt"));
    std::stringstream got;
    got << in.rdbuf();
    // xlrd gives every number as a float, hence 42.0 and 99.0 for cells set as integers.
    EXPECT_EQ(got.str(),
              "2\n\xED\x95\x9C\xEA\xB8\x80\nname\n\xEC\xA0\x84\xEC\x9E\xA5\n42.0\n0.1\n2.5\n9000\n5000\n"
              "99.0\n100\nsecond");
}
