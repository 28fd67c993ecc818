// Writes seed inputs for the link-text fuzzer into argv[1]: message spans with arguments, broken
// conversions, and texts with item links, stray tags and open tags.
#include "../../../support/SeedFiles.h"

#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string dir = argv[1];
    const std::string seeds[] = {
        "x<MSG>1,abc</MSG>y<MSG>2,1.5</MSG>",
        "<MSG>7,p,q</MSG><MSG>4,1,2</MSG><MSG>8</MSG>",
        "%s %5.2f %-08.3d %% %*d %",
        "buy <ITEML>00000085&00(00(00(00(00</ITEML> now",
        "<ITEML>a<ITEML>00000085&00</ITEML></ITEML> <ITEML>0000001OV&00</ITEML>",
        "<MSG>1,MsgStr(2)</MSG>",
        "#Go to <NAVI>Gate<INFO>map01,10,20</INFO></NAVI> now <ITEM>i<INFO>501</INFO></ITEM>",
        "\x03<ITEML>00000085&00</ITEML><NAVI>Gatehouse<INFO>m</INFO></NAVI>^FF0000|0Aab\ncd",
        "\xF0</NAVI>x<NAVI>y<ITEML>a<NAVI>b<INFO>m</INFO></ITEML></NAVI>",
    };
    return vel::test::WriteNumberedSeeds(dir, seeds) ? 0 : 1;
}
