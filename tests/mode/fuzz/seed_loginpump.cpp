// Writes seed inputs for fuzz_loginpump into the folder given as argv[1]: a raw-read flag byte,
// then framed packets of the account and character servers.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds packet bytes field by field. Every writer returns the builder so that calls chain, and b
// stays open for patching or appending afterwards.
struct W {
    std::vector<uint8_t> b;
    W& U8(uint32_t v) { return Put(v, 1); }
    W& U16(uint32_t v) { return Put(v, 2); }
    W& U32(uint32_t v) { return Put(v, 4); }
    W& Zeros(size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
    // Fills exactly n bytes: shorter text is padded with zeros, longer text is cut, and text of n
    // bytes gets no terminator.
    W& Text(const std::string& t, size_t n) {
        for (size_t i = 0; i < n; ++i)
            b.push_back(i < t.size() ? static_cast<uint8_t>(t[i]) : 0);
        return *this;
    }
    // Stores the whole size, low byte first, over bytes 2 and 3, so an id and a two-byte
    // placeholder must already be there. The page below is 4 + 3 * 155 = 469 bytes, stored as 0xd5
    // 0x01.
    std::vector<uint8_t> Var() {
        b[2] = static_cast<uint8_t>(b.size());
        b[3] = static_cast<uint8_t>(b.size() >> 8);
        return b;
    }
    W& Put(uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

// A record is 155 bytes: the id at offset 0, the name at 88, the slot at 118 and the map name at
// 122.
std::vector<uint8_t> Record(int id, int slot) {
    W w;
    w.U32(static_cast<uint32_t>(id))
        .Zeros(84)
        .Text("Cora", 24)
        .Zeros(6)
        .U8(static_cast<uint32_t>(slot))
        .Zeros(3);
    w.Text("velmor.gat", 16).Zeros(16).U8(99);
    return w.b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    std::vector<std::vector<uint8_t>> seeds;
    {
        W w;
        w.U8(0).U16(0xac4).U16(0).U32(1).U32(2).U32(3).U32(4).Text("", 26).U8(1).Zeros(17);
        w.U8(127).U8(0).U8(0).U8(1).U16(6121).Text("Eastreach", 20).Zeros(134);
        std::vector<uint8_t> v = w.b;
        // Var does not fit here, because the flag byte moves the length word to index 3 and is not
        // part of the packet: 225 bytes store a length of 224.
        const size_t len = v.size() - 1;
        v[3] = static_cast<uint8_t>(len), v[4] = static_cast<uint8_t>(len >> 8);
        seeds.push_back(v);
    }
    {
        std::vector<uint8_t> v = {1, 0x81, 0x84, 0x1e, 0x00};
        W header;
        header.U16(0x82d).U16(0).U8(9).U8(0).U8(0).U8(9).U8(9).Zeros(20);
        const auto h = header.Var();
        v.insert(v.end(), h.begin(), h.end());
        W page;
        page.U16(0x99d).U16(0);
        for (int i = 0; i < 3; ++i) {
            const auto r = Record(100 + i, i);
            page.b.insert(page.b.end(), r.begin(), r.end());
        }
        const auto p = page.Var();
        v.insert(v.end(), p.begin(), p.end());
        // A page of only its four header bytes, so its length is 4 and no record follows.
        const auto empty = W().U16(0x99d).U16(4).b;
        v.insert(v.end(), empty.begin(), empty.end());
        seeds.push_back(v);
    }
    seeds.push_back({0, 0x6a, 0x00, 6, '2', '0', '2', '7'});
    seeds.push_back({0,   0x40, 0x08, 24,  0,   0,   0, 0, 0, 'v', 'e', 'l', 'm',
                     'o', 'r',  '.',  'g', 'a', 't', 0, 0, 0, 0,   0,   0});
    seeds.push_back({0, 0x73, 0x00, 1, 2, 3, 4, 0x12, 0x34, 0x56, 5, 5});
    seeds.push_back({0, 0xa0, 0x09, 0xff, 0xff, 0xff, 0x7f});
    int i = 0;
    for (const auto& s : seeds)
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary)
            .write(reinterpret_cast<const char*>(s.data()), std::streamsize(s.size()));
    return 0;
}
