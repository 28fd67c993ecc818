// Writes seed inputs for the text-layout fuzzer into argv[1]: one per operation, with colour
// codes, bracket spans, item tokens, link tags, CR LF pairs and CP949 double-byte text.
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"

#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string dir = argv[1];
    const std::string korean = plat::codepage::K("벨모르 동쪽 끝");
    const std::string texts[] = {
        "ab\r\ncd ^FF0000red^0000FFblue [bracket span] end\n" + korean,
        "see ^nItemID^501 and ^nItemID^1234567890 [a] ]] [[ ^b bold^/b a\\nb",
        "A<NAVI>BB<INFO>velmor,10,20</INFO></NAVI>C<URL>home<INFO>http://x,1,2,1</INFO></URL><INFO>",
        std::string("\x02\x00\x00\x00\x03\x00\x00\x00new\x00\x00\x00\x00", 15),
    };
    int n = 0;
    for (int op = 0; op < 13; ++op)
        for (const std::string& t : texts) {
            std::string input;
            input += static_cast<char>(op);
            input += static_cast<char>(16 + 40);
            input += t;
            const std::string name = dir + "/seed" + std::to_string(n++);
            if (!plat::fs::WriteFileAtomic(name, input.data(), input.size()))
                return 1;
        }
    return 0;
}
