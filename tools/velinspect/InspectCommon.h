#pragma once
/// What the resource printers of velinspect share: the loaded input, the options that change how
/// readers load, and helpers for bytes and code-page text.
#include "JsonOut.h"

#include <cstdint>
#include <string>
#include <vector>

namespace inspect {

struct Options {
    std::string archive; ///< read FILE from this archive (--archive)
    std::string type;    ///< reader chosen by this extension instead of FILE's (--type)
    std::string spr;     ///< sprite whose image sizes place an action's clips (--spr)
    bool only24x24 = false;
    bool halfWidth = false; ///< the sprite halving options of the game
    bool halfHeight = false;
};

/// The file as the reader gets it.
struct Input {
    std::string file;     ///< as given on the command line (UTF-8)
    std::string name;     ///< the name in the code page, as the client would ask for it
    std::string ext;      ///< lower-case extension that chose the reader
    std::string diskPath; ///< the loose file's path, empty when it comes from an archive
    std::vector<uint8_t> bytes;
};

/// The document of one accepted file: Accept() writes its head and hands back the writer.
class Doc {
  public:
    Doc(std::string& out, const Input& in, const char* kind) : m_json(out), m_in(in), m_kind(kind) {}
    JsonOut& Accept();
    ~Doc();

  private:
    JsonOut m_json;
    const Input& m_in;
    const char* m_kind;
    bool m_open = false;
};

/// A file's bytes from the archive of the options, or from disk when there is none.
bool ReadBytes(const Options& opt, const std::string& fileUtf8, std::vector<uint8_t>& out,
               std::string& error);

std::string Hex(const void* data, size_t size);
/// 0xAARRGGBB pixels as eight hex digits each.
std::string ArgbHex(const uint32_t* pixels, size_t count);
inline std::string Hex(const std::string& s) { return Hex(s.data(), s.size()); }
/// key: the code-page text as UTF-8; keyHex: its bytes, when they are not plain ASCII.
void Text(JsonOut& json, const std::string& key, const std::string& codePage);

/// A reader's printer: loads in.bytes (or in.diskPath) and writes the document, or returns false
/// with the reader's reason before writing anything.
using Printer = bool (*)(const Input& in, const Options& opt, std::string& out, std::string& error);

/// A replay file's header, index, block record ids and packet records; 1 when it is refused.
int PrintReplay(const std::string& path, std::string& out);

bool PrintImage(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintSprite(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintPalette(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintAction(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintLayerOffsets(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintEmblem(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintSpreadsheet(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintAttr(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintGround(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintWorld(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintModel(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintEffectAnimation(const Input& in, const Options& opt, std::string& out, std::string& error);
bool PrintWave(const Input& in, const Options& opt, std::string& out, std::string& error);

} // namespace inspect
