// Writes seed inputs for fuzz_miniparty into the folder given as argv[1]: a saved file of two
// places, a name longer than a character name, a cut line and lines without numbers.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string seeds[] = {
        "\x01{Name,1,2001,3}\n{Name,1,-5,0}\n",
        "\x03{" + std::string(60, 'Q') + ",1,77,4}\n{Velmor Guard Captain Ara,1,5,6}\n",
        "\x01{Name,1,20",
        "\x02{},,,}{,}{Name}\n{Name,x,y,z}",
    };
    int i = 0;
    for (const std::string& s : seeds)
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary) << s;
    return 0;
}
