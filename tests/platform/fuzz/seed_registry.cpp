// Writes seed settings stores (a well-formed one with every value kind, and damaged variants)
// into the folder given as the first argument.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const char* seeds[] = {
        "; Velmeria settings store\n\n[Software\\Quorvix Soft\\Velmeria]\n\"FOG\"=dword:00000001\n"
        "\"DEVICENAME\"=\"soft\\x41\\\"ware\"\n\"GUIDDEVICE\"=hex:00,01,02,ff\n\"ODD\"=hex(7):61,00\n"
        "[Software\\Quorvix%5D]\n",
        "; Velmeria settings store\n[A]\n\"broken=dword:1\n[B\n\"x\"=hex:0\n",
        "[NoHeader]\n\"v\"=\"text\n",
    };
    int n = 0;
    for (const char* s : seeds) {
        std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fputs(s, f);
            std::fclose(f);
        }
    }
    return 0;
}
