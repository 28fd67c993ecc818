// Writes seed inputs for fuzz_texttable into the folder given as argv[1].
#include <fstream>
#include <string>

// Writes each literal to its own numbered file, seed0 to seed4, and returns 1 when no folder is
// given.
int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string seeds[] = {
        "12#Knife#\r\n//12#Knife#\r\n12#//Knife#x#\r\na##b#\r\nfree text\r\n",
        "// comment # still comment\r\nYes#No#\r\n",
        "1 2\t3\r\n4 // note\r\n-5 99999999999 ",
        "a\nb#c\n#",
        "\xb0\xa1#\xc1\x41#ABC\r\n<ITEML>x</ITEML>#\r\n",
    };
    int i = 0;
    for (const auto& s : seeds) {
        // Binary mode keeps the line ends as spelled; text mode on Windows would expand each \n.
        std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary);
        out << s;
    }
    return 0;
}
