// Writes a few client configuration documents as the XML fuzzer's seed corpus into argv[1].
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string dir = argv[1];
    // The three seeds cover different syntax: a declaration with nested and repeated elements and
    // a bare ampersand in a text; empty elements, an escaped ampersand and repeated groups without
    // white space; and a comment, a quoted attribute, text between children and an element left
    // unclosed.
    const char* seeds[] = {
        "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<clientinfo>\n\t<servicetype>korea</servicetype>\n"
        "\t<servertype>local</servertype>\n\t<connection>\n\t\t<display>Local</display>\n"
        "\t\t<address>127.0.0.1</address>\n\t\t<port>6900</port>\n\t\t<version>14</version>\n"
        "\t\t<langtype>0</langtype>\n\t\t<registrationweb>http://127.0.0.1/join?a=1&b=2</registrationweb>\n"
        "\t\t<aid>\n\t\t\t<admin>2000001</admin>\n\t\t\t<admin>2000002</admin>\n\t\t</aid>\n"
        "\t</connection>\n</clientinfo>\n",
        "<clientinfo><servicetype>brazil</servicetype><servertype>primary</servertype><readfolder/>"
        "<passwordencrypt2/><loading><image>a.jpg</image><image>b.jpg</image></loading>"
        "<viewhomepage>http://h/?x=1&amp;y=2</viewhomepage><connection><address>a</address>"
        "<subconnection><address>s1</address><port>1</port></subconnection>"
        "<subconnection><address>s2</address><yellow><admin>5</admin></yellow></subconnection>"
        "</connection></clientinfo>",
        "<!-- comment --><a x='1'>1<b>2&lt;&gt;&quot;</b>3<c/><d>unclosed",
    };
    int i = 0;
    for (const char* s : seeds) {
        // Writes seed0.xml to seed2.xml. Binary mode keeps the line ends as they stand above, and
        // the folder must already exist because the stream does not create it.
        std::ofstream out(dir + "/seed" + std::to_string(i++) + ".xml", std::ios::binary);
        out << s;
        if (!out)
            return 1;
    }
    return 0;
}
