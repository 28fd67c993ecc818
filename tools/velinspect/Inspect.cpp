/*
 * Runs one velinspect command and collects its result in strings, so a caller decides where output
 * and messages go. RunInspect checks the options, then hands over to a command function. For
 * resources, Res picks a printer by extension or content, loads the bytes through ReadBytes from
 * disk or from an archive, and appends the printer's document. A file that is refused still gets a
 * JSON document, written by Refuse, and the run goes on with the next one. Return values double as
 * exit statuses, and over several files the worst one is kept.
 */
#include "Inspect.h"

#include "InspectCommon.h"
#include "file/GPak.h"
#include "file/MemFile.h"
#include "net/PacketLengthTable.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace inspect {

// Call it once the reader has accepted the file, since it writes at once. The returned writer is a
// member of this Doc and must not outlive it.
JsonOut& Doc::Accept() {
    m_json.BeginObject();
    m_json.Member("file", m_in.file);
    m_json.Member("accepted", true);
    m_json.Member("type", m_kind);
    m_open = true;
    return m_json;
}

// Closes the document when the printer's scope ends, so printers need no closing call. Without
// Accept() nothing was opened and nothing is written.
Doc::~Doc() {
    if (m_open) {
        m_json.EndObject();
        m_json.Finish();
    }
}

// Two lower-case digits per byte, high half first: the byte 0x4F gives "4f". Size 0 gives an empty
// string.
std::string Hex(const void* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string s(size * 2, '0');
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        s[2 * i] = digits[p[i] >> 4];
        s[2 * i + 1] = digits[p[i] & 15];
    }
    return s;
}

// Takes the digits from the pixel's value, not its bytes in memory, so alpha comes first on any
// machine: 0xFF3050C0 gives "ff3050c0".
std::string ArgbHex(const uint32_t* pixels, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 8);
    for (size_t i = 0; i < count; ++i)
        for (int shift = 28; shift >= 0; shift -= 4)
            hex += digits[(pixels[i] >> shift) & 15];
    return hex;
}

void Text(JsonOut& json, const std::string& key, const std::string& codePage) {
    json.Member(key, plat::codepage::ToUtf8(codePage));
    // The loop variable is unsigned so that bytes from 0x80 up compare as large values, not
    // negative ones. The first byte outside 0x20 to 0x7E adds the hex member once and ends the
    // search.
    for (unsigned char c : codePage)
        if (c < 0x20 || c >= 0x7F) {
            json.Member(key + "Hex", Hex(codePage));
            return;
        }
}

} // namespace inspect

namespace {
using namespace inspect;

const char kUsage[] =
    "usage: velinspect archive FILE...\n"
    "       velinspect cat [--hex] ARCHIVE NAME\n"
    "       velinspect res [--archive ARCHIVE] [--type EXT] [--24x24] [--half-width] [--half-height]\n"
    "                      [--spr SPRITE] FILE...\n"
    "       velinspect packets\n"
    "       velinspect replay FILE...\n"
    "One JSON document per FILE; exit 1 when a reader refused one.\n"
    "NAME is UTF-8 text (converted to the code page) or, with --hex, the name's bytes in hex.\n"
    "--type reads FILE with the reader of another extension; a FILE named .jpeg or with no\n"
    "extension is read as the image its first bytes show; --24x24 loads BMP files as the\n"
    "client loads 24 x 24 icons; --half-width and --half-height are the sprite halving options;\n"
    "--spr names the sprite that places the clips of an action of version 0x200 to 0x204\n"
    "(default: the .spr beside it). Types: bmp tga jpg xls spr pal act imf ebm gat gnd rsw rsm\n"
    "str wav\n";

// Appends the help text and returns the usage status, so callers can end with a single return.
int Usage(std::string& err) {
    err += kUsage;
    return 2;
}

// Writes a complete document to the normal output, not to the messages, so a reader of the JSON
// sees the refusal in its place among the other files. The returned 1 is the exit status.
int Refuse(std::string& out, const std::string& file, const std::string& why) {
    JsonOut json(out);
    json.BeginObject();
    json.Member("file", file);
    json.Member("accepted", false);
    json.Member("error", why);
    json.EndObject();
    json.Finish();
    return 1;
}

// Changes only A to Z; the bytes of multi-byte characters stay as they are, whatever the locale.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string ExtensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    // A dot before the last slash belongs to a directory: "data.v2/readme" has no extension, while
    // "a.b/C.BMP" gives "bmp".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return Lower(name.substr(dot + 1));
}

// Turns pairs of digits in either case into bytes: "c7D1" becomes 0xC7 0xD1. An odd length or a
// foreign character fails, and out may then hold the bytes decoded so far.
bool FromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2)
        return false;
    auto nibble = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi << 4 | lo);
    }
    return true;
}

/// An opened archive: the reader keeps a pointer to the mapped file.
struct OpenArchive {
    // Declared before pak so that it is destroyed after it: pak points to this member. For the
    // same reason the object must not be moved once opened.
    CMemMapFile file;
    CGPak pak;
    std::string error;
    // On failure error holds the reason; callers put it into their own report.
    bool Open(const std::string& path) {
        if (!plat::fs::Exists(path) || plat::fs::IsDirectory(path)) {
            error = "cannot open the file";
            return false;
        }
        if (!file.Open(path)) {
            error = "cannot open the file";
            return false;
        }
        if (!pak.OpenPak(&file)) {
            error = pak.GetError().empty() ? "not an archive" : pak.GetError();
            return false;
        }
        return true;
    }
    /// The entry's content as the resource manager hands it over.
    bool Read(const std::string& name, std::vector<uint8_t>& bytes) {
        // Must come before the CHashName below is built from the name.
        if (!CHashName::Fits(name)) {
            error = "the name is too long for an archive entry";
            return false;
        }
        PAK_ENTRY entry;
        if (!pak.FindEntry(CHashName(name), &entry)) {
            error = "no entry of that name";
            return false;
        }
        // Checked before the content is allocated: a lost entry's sizes may claim anything.
        if (!pak.InFile(entry)) {
            error = "the entry's bytes lie past the end of the archive";
            return false;
        }
        // One spare zero byte follows the content while it is unpacked, and the resize below
        // removes it: a 5-byte entry uses 6 bytes and returns 5. An empty entry still gives
        // GetData a real buffer. The cast comes before the addition, so the sum is made in size_t.
        bytes.assign(size_t(entry.m_uncompressedSize) + 1, 0);
        if (!pak.GetData(entry, bytes.data())) {
            error = "the entry's data cannot be read";
            return false;
        }
        bytes.resize(entry.m_uncompressedSize);
        return true;
    }
};

} // namespace

// Without an archive the name is a UTF-8 path on disk; with one it is converted to the code page,
// in which entries are named. The archive is opened anew on each call, so nothing is shared
// between files.
bool inspect::ReadBytes(const Options& opt, const std::string& fileUtf8, std::vector<uint8_t>& out,
                        std::string& error) {
    if (opt.archive.empty()) {
        if (!plat::fs::Exists(fileUtf8) || plat::fs::IsDirectory(fileUtf8) ||
            !plat::fs::ReadFile(fileUtf8, out)) {
            error = "cannot read the file";
            return false;
        }
        return true;
    }
    auto archive = std::make_unique<OpenArchive>();
    // Read runs only after a successful Open, and either step leaves its reason in archive->error.
    if (!archive->Open(opt.archive) || !archive->Read(plat::codepage::FromUtf8(fileUtf8), out)) {
        error = opt.archive + ": " + archive->error;
        return false;
    }
    return true;
}

namespace {

// Lists the entries without unpacking their content. An archive that cannot be opened yields a
// refusal document and status 1.
int Archive(const std::string& path, std::string& out) {
    auto archive = std::make_unique<OpenArchive>();
    if (!archive->Open(path))
        return Refuse(out, path, archive->error);
    const CGPak& pak = archive->pak;
    JsonOut json(out);
    json.BeginObject();
    json.Member("file", path);
    json.Member("accepted", true);
    json.Member("type", "archive");
    json.Member("version", pak.GetVersion());
    char buf[16];
    // The same version in hex, so 512 also appears as "0x200".
    std::snprintf(buf, sizeof buf, "0x%X", pak.GetVersion());
    json.Member("versionHex", buf);
    json.Member("entryCount", pak.GetEntryCount());
    // Reported beside the count above so that a difference between the reader's count and its list
    // shows up.
    json.Member("entriesListed", static_cast<uint64_t>(pak.GetEntries().size()));
    json.Key("entries");
    json.BeginArray();
    for (const PAK_ENTRY& e : pak.GetEntries()) {
        // The name is kept as raw code-page bytes. Its hex form can be passed to "cat --hex" when
        // the UTF-8 form is unreadable.
        const std::string name = e.m_name.GetName();
        json.BeginObject();
        json.Member("name", plat::codepage::ToUtf8(name));
        json.Member("nameHex", Hex(name));
        json.Member("storedFlags", unsigned(e.m_storedFlags));
        json.Member("flags", unsigned(e.m_flags));
        json.Member("compressed", (e.m_flags & pak::FLAG_COMPRESSED) != 0);
        json.Member("compressedSize", e.m_compressedSize);
        json.Member("storedSize", e.m_storedSize);
        json.Member("uncompressedSize", e.m_uncompressedSize);
        json.Member("offset", e.m_offset);
        // An entry whose bytes lie past the end of a cut archive is listed; its read fails.
        json.Member("inFile", pak.InFile(e));
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    json.Finish();
    return 0;
}

// Writes the raw content of one entry, without JSON. A failure therefore goes to err as a plain
// message and leaves out untouched.
int Cat(const std::vector<std::string>& args, std::string& out, std::string& err) {
    bool hex = false;
    size_t i = 1;
    if (i < args.size() && args[i] == "--hex")
        hex = true, ++i;
    // i never exceeds the size, so the subtraction cannot wrap: "cat" alone gives 1 - 1 = 0 and
    // ends in the usage text.
    if (args.size() - i != 2)
        return Usage(err);
    std::string name;
    if (hex) {
        // Malformed hex is a mistake on the command line, so it returns 2, not the 1 of a failed
        // read.
        if (!FromHex(args[i + 1], name))
            return Usage(err);
    } else {
        name = plat::codepage::FromUtf8(args[i + 1]);
    }
    auto archive = std::make_unique<OpenArchive>();
    std::vector<uint8_t> bytes;
    if (!archive->Open(args[i]) || !archive->Read(name, bytes)) {
        err += "velinspect: " + args[i] + ": " + archive->error + "\n";
        return 1;
    }
    out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return 0;
}

struct ReaderType {
    const char* ext;
    Printer print;
};
// Res compares rows with PrintImage to find the image reader when the extension decides nothing,
// so image types must keep sharing that printer.
const ReaderType kReaders[] = {
    {"bmp", PrintImage},       {"tga", PrintImage},           {"jpg", PrintImage},
    {"xls", PrintSpreadsheet}, {"spr", PrintSprite},          {"pal", PrintPalette},
    {"act", PrintAction},      {"imf", PrintLayerOffsets},    {"ebm", PrintEmblem},
    {"gat", PrintAttr},        {"gnd", PrintGround},          {"rsw", PrintWorld},
    {"rsm", PrintModel},       {"str", PrintEffectAnimation}, {"wav", PrintWave},
};

// A TGA file has no signature: its header must hold a type, colour map and depth that a TGA can
// have, which BMP, JPEG and text files fail at their third byte or sooner.
bool LooksLikeTga(const std::vector<uint8_t>& b) {
    if (b.size() < 18 || b[1] > 1)
        return false;
    // Clearing bit 3 folds the run-length types 9 to 11 onto the plain types 1 to 3: type 10
    // becomes 2 and passes, type 12 becomes 4 and fails.
    const uint8_t type = b[2] & ~8u, depth = b[16];
    return type >= 1 && type <= 3 && !(b[2] & ~11u) &&
           (depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32);
}

/// The image type that a file's first bytes show; BMP for what shows none (the BMP reader also
/// takes the scrambled form and names what it refuses).
const char* ImageTypeOfContent(const std::vector<uint8_t>& b) {
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
        return "bmp";
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return "jpg";
    // Tried last because it is only a plausibility test, while the two checks above match real
    // signatures.
    return LooksLikeTga(b) ? "tga" : "bmp";
}

// Handles "res": options first, then files. Each file yields a document of its own, either the
// printer's or a refusal.
int Res(const std::vector<std::string>& args, std::string& out, std::string& err) {
    Options opt;
    size_t i = 1;
    // Stops at the first argument without "--", and everything from there on counts as a FILE. An
    // option whose value is missing falls through to the usage text, as does "--hex", which
    // belongs to "cat".
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        const std::string& a = args[i];
        if (a == "--24x24")
            opt.only24x24 = true;
        else if (a == "--half-width")
            opt.halfWidth = true;
        else if (a == "--half-height")
            opt.halfHeight = true;
        else if (a == "--archive" && i + 1 < args.size())
            opt.archive = args[++i];
        else if (a == "--type" && i + 1 < args.size())
            opt.type = args[++i];
        else if (a == "--spr" && i + 1 < args.size())
            opt.spr = args[++i];
        else
            return Usage(err);
    }
    if (i == args.size())
        return Usage(err);
    int rc = 0;
    for (; i < args.size(); ++i) {
        Input in;
        in.file = args[i];
        in.name = plat::codepage::FromUtf8(in.file);
        // --type applies to all files of the run and may be given in either case.
        in.ext = opt.type.empty() ? ExtensionOf(in.file) : Lower(opt.type);
        // A ".jpeg" name, or none, says nothing sure of the content: its first bytes choose.
        const bool byContent = in.ext.empty() || in.ext == "jpeg";
        const ReaderType* reader = nullptr;
        for (const ReaderType& r : kReaders)
            if (in.ext == r.ext || (byContent && r.print == PrintImage))
                reader = &r;
        // This ends the run, unlike a refused file. Documents of earlier files are already in out
        // and stay there.
        if (!reader) {
            err += "velinspect: no reader for the type \"" + in.ext + "\"\n";
            return Usage(err);
        }
        // The printer writes into its own string, which is appended only on success, so a refused
        // file cannot leave half a document in out.
        std::string doc, error;
        if (opt.archive.empty())
            in.diskPath = in.file;
        if (!ReadBytes(opt, in.file, in.bytes, error)) {
            // rc is never set back to 0, so one refusal makes the run return 1 even when later
            // files succeed.
            rc = Refuse(out, in.file, error);
            continue;
        }
        // Has to happen between loading and printing: it needs the bytes, and PrintImage chooses
        // its decoder by this extension. A ".jpeg" file that starts with FF D8 FF becomes "jpg".
        if (byContent)
            in.ext = ImageTypeOfContent(in.bytes);
        if (!reader->print(in, opt, doc, error)) {
            rc = Refuse(out, in.file, error.empty() ? "the reader refused the file" : error);
            continue;
        }
        out += doc;
    }
    return rc;
}

} // namespace

int RunInspect(const std::vector<std::string>& args, std::string& out, std::string& err) {
    if (args.empty())
        return Usage(err);
    // Help anywhere wins; an option no command knows ends the run before any file is read.
    for (size_t i = 0; i < args.size(); ++i) {
        // Arguments are judged from left to right, so an unknown option placed before --help is
        // reported first.
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out += kUsage;
            return 0;
        }
        // Commands, file names and a lone "-" are no options and are left to the command.
        if (a.size() < 2 || a[0] != '-')
            continue;
        // Skips the option's value, which may itself start with a dash: in "--type -h" the "-h" is
        // not a call for help.
        if (a == "--archive" || a == "--type" || a == "--spr")
            ++i;
        else if (a != "--hex" && a != "--24x24" && a != "--half-width" && a != "--half-height") {
            err += "velinspect: unknown option " + a + "\n";
            return Usage(err);
        }
    }
    const std::string& cmd = args[0];
    if (cmd == "archive" && args.size() >= 2) {
        // The maximum keeps a 1 from any refused archive while the remaining ones are still
        // listed.
        int rc = 0;
        for (size_t i = 1; i < args.size(); ++i)
            rc = std::max(rc, Archive(args[i], out));
        return rc;
    }
    // "cat" and "res" check their own argument counts; the other commands are checked here.
    if (cmd == "cat")
        return Cat(args, out, err);
    if (cmd == "res")
        return Res(args, out, err);
    if (cmd == "replay" && args.size() >= 2) {
        int rc = 0;
        for (size_t i = 1; i < args.size(); ++i)
            rc = std::max(rc, PrintReplay(args[i], out));
        return rc;
    }
    if (cmd == "packets" && args.size() == 1) {
        out += PacketLengthTableCsv();
        return 0;
    }
    // Reached by an unknown command and by a known one with the wrong number of arguments.
    return Usage(err);
}
