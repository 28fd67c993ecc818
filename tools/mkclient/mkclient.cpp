// mkclient: writes a small client folder that the client can start in: the configuration file
// (home service, one connection entry to a server on this machine), "etcinfo.txt" and the
// "savedata" folder, the data tables and scripts the data managers load at start-up, the
// interface pictures (packed with the route guide's map cells in the resource archive "data.qpk"),
// two skins, the demo map and the embedded font files of the home service. Each part is one step below; later
// data is added as further steps.
//
// Usage: mkclient [--force] [--lang en|ko] <folder>
//   Files that exist are kept unless --force is given. The folder speaks English unless --lang ko
//   asks for the Korean one.
#include "ActorData.h"
#include "CashShopData.h"
#include "BookingData.h"
#include "CharWindowData.h"
#include "ChatWndData.h"
#include "ClientData.h"
#include "CompanionData.h"
#include "ControlData.h"
#include "DemoWorld.h"
#include "DialogData.h"
#include "EffectClassData.h"
#include "EffectClassIIData.h"
#include "EffectData.h"
#include "EntryQueueData.h"
#include "FontData.h"
#include "GuildData.h"
#include "HotKeyData.h"
#include "SkillTreeData.h"
#include "HudData.h"
#include "HudOptionsData.h"
#include "ItemListData.h"
#include "ItemWinData.h"
#include "ItemWorkData.h"
#include "LoginData.h"
#include "MailData.h"
#include "SnsData.h"
#include "StatusIconData.h"
#include "Maps.h"
#include "NaviData.h"
#include "NaviGroundData.h"
#include "NaviTables.h"
#include "LayeredFxData.h"
#include "OwnerEffectData.h"
#include "SkillFxIData.h"
#include "GlyphWallData.h"
#include "Packing.h"
#include "PcData.h"
#include "PrimSpriteData.h"
#include "QuestUiData.h"
#include "SceneData.h"
#include "SelectData.h"
#include "ShopData.h"
#include "SmallControlData.h"
#include "TableScripts.h"
#include "TalkData.h"
#include "SmithData.h"
#include "UiData.h"
#include "WorldMapPictures.h"
#include "common/DemoMap.h"
#include "common/ToolArgs.h"
#include "file/FileMgr.h"
#include "file/GPak.h"
#include "file/GPakWriter.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/zip/Zip.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

bool g_force = false;

// A whole file or nothing (a temporary file beside it, then a rename), without the flush to disk
// the client's own saves wait for: a flush per file cost more than generating the folder, and a
// folder cut short by a crash is simply generated again.
bool WriteBytes(const std::string& path, const void* data, size_t size) {
    const std::string disk = plat::fs::Resolve(path);
    const std::string tmp = disk + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), disk.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// The data files written in this run by their content, each under the first path that holds it. A
// picture, sprite or font several names carry is written once and the other names are hard links
// to it: the client replaces a file it saves rather than writing into it, and these are files it
// only reads. Text files are always written on their own, being the ones a user edits.
std::unordered_map<std::string, std::string> g_written;

bool Shareable(const std::string& path) {
    static const char* const kKinds[] = {".bmp", ".tga", ".jpg", ".spr", ".act", ".imf",
                                         ".str", ".wav", ".eot", ".gat", ".gnd", ".rsm"};
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(std::begin(kKinds), std::end(kKinds), ext) != std::end(kKinds);
}

// A second name for a file written earlier in this run, put in place as WriteBytes puts a file.
bool LinkBytes(const std::string& existing, const std::string& path) {
    const std::filesystem::path disk = plat::fs::Resolve(path), tmp = disk.string() + ".tmp";
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    std::filesystem::create_hard_link(plat::fs::Resolve(existing), tmp, ec);
    if (ec)
        return false;
    std::filesystem::rename(tmp, disk, ec);
    // Renaming a link onto another link of the same file leaves both in place.
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    return !ec;
}

// The interface pictures go into the archive instead of the folder when this run writes the
// archive afresh (a new folder, or --force): megabytes of plain backgrounds and buttons there take
// some hundred kilobytes, and the client looks in the archive first. When the archive is kept, a
// picture it holds is kept with it, and one added since it was made is written as a loose file.
bool g_packInterface = false;
// Client paths ('\' separated) and contents of the archive's entries, in the order written.
std::vector<std::pair<std::string, std::string>> g_archived;

// The archive's name of an interface picture; empty for any other file.
std::string ArchiveName(const std::string& path) {
    static const std::string folder =
        plat::codepage::FromUtf8(mkclient::UiFolder(), plat::fs::NameCodePage());
    if (path.compare(0, folder.size(), folder) != 0)
        return std::string();
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// True when a file goes into the archive or is held by the kept one.
bool InArchive(const std::string& path) {
    const std::string name = ArchiveName(path);
    if (name.empty())
        return false;
    PAK_ENTRY entry;
    return g_packInterface ||
           (g_fileMgr.GetPakCount() > 0 && g_fileMgr.GetPak(0)->FindEntry(CHashName(name), &entry));
}

bool WriteText(const std::string& path, const std::string& data) {
    if (!g_force && (plat::fs::Exists(path) || (!g_packInterface && InArchive(path)))) {
        std::printf("  kept    %s\n", path.c_str());
        return true;
    }
    const std::string text = mkclient::PackedFile(path, data);
    if (g_packInterface && InArchive(path)) {
        g_archived.emplace_back(ArchiveName(path), text);
        std::printf("  packed  %s\n", path.c_str());
        return true;
    }
    const bool shareable = Shareable(path);
    if (shareable) {
        const auto it = g_written.find(text);
        if (it != g_written.end() && LinkBytes(it->second, path)) {
            std::printf("  linked  %s\n", path.c_str());
            return true;
        }
    }
    if (!WriteBytes(path, text.data(), text.size())) {
        std::fprintf(stderr, "mkclient: cannot write %s\n", path.c_str());
        return false;
    }
    if (shareable)
        g_written.try_emplace(text, path);
    std::printf("  wrote   %s\n", path.c_str());
    return true;
}

bool Folder(const std::string& path) {
    if (plat::fs::IsDirectory(path))
        return true;
    if (!plat::fs::CreateDirectory(path)) {
        std::fprintf(stderr, "mkclient: cannot create %s\n", path.c_str());
        return false;
    }
    std::printf("  created %s\n", path.c_str());
    return true;
}

// The configuration: the home service on a local server, whose built-in address is this machine,
// and one connection entry that names it for the server list.
bool ClientInfo() {
    return Folder("data") &&
           WriteText("data/clientinfo.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
                                            "<clientinfo>\r\n"
                                            "\t<servicetype>korea</servicetype>\r\n"
                                            "\t<servertype>local</servertype>\r\n"
                                            "\t<connection>\r\n"
                                            "\t\t<display>Local server</display>\r\n"
                                            "\t\t<desc>A server on this machine</desc>\r\n"
                                            "\t\t<address>127.0.0.1</address>\r\n"
                                            "\t\t<port>6900</port>\r\n"
                                            "\t\t<version>14</version>\r\n"
                                            "\t\t<langtype>0</langtype>\r\n"
                                            "\t\t<registrationweb>http://127.0.0.1/</registrationweb>\r\n"
                                            "\t</connection>\r\n"
                                            "</clientinfo>\r\n");
}

// Loading screens, the event archive and map weathers; a count of 0 keeps the defaults.
bool EtcInfo() {
    return Folder("data") &&
           WriteText("data/etcinfo.txt", "// loading screens, event archive, map weathers\r\n"
                                         "loadingscreen#3#\r\n"
                                         "event#0#\r\n");
}

bool SaveData() { return Folder("savedata"); }

// Every folder on the way to a file (none for one that goes into the archive).
bool FoldersOf(const std::string& path) {
    if (InArchive(path))
        return true;
    for (size_t i = path.find('/'); i != std::string::npos; i = path.find('/', i + 1))
        if (!Folder(path.substr(0, i)))
            return false;
    return true;
}

// The route guide's tables for the local server type. Its maps' cells go into the archive.
bool NaviTables() {
    const navi::NaviTables tables = navi::DemoNaviTables();
    for (const auto& [path, content] : tables.DataFiles("krLoc"))
        if (!FoldersOf(path) || !WriteText(path, content))
            return false;
    return true;
}

// The cells of the maps the route guide routes through: it finds a destination cell's way in from
// the map's links on that map's cells, so every map of its tables but the demo map (written with
// its scene) is given as open ground of its size. Megabytes of empty cells, they are packed into
// the archive, where they take a few kilobytes.
std::vector<std::pair<std::string, std::string>> RouteGuideGrounds() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const navi::MapRow& map : navi::DemoNaviTables().maps) {
        if (map.name == "demo")
            continue;
        maps::AttrFile cells;
        cells.width = map.width;
        cells.height = map.height;
        cells.cells.resize(static_cast<size_t>(map.width) * static_cast<size_t>(map.height));
        const std::vector<uint8_t> bytes = cells.Build();
        files.emplace_back("data\\" + map.name + ".gat", std::string(bytes.begin(), bytes.end()));
    }
    return files;
}

// Item, monster, town and tip scripts, item tables, world view and party booking scripts.
bool DataTables() {
    for (const auto& f : mkclient::DataTableFiles()) {
        // The common script also names what each window's close button does.
        const bool common = f.path.size() >= 10 && f.path.compare(f.path.size() - 10, 10, "Common.lua") == 0;
        const std::string content = (common ? f.content + mkclient::WindowBehaviourScript() : f.content) +
                                    mkclient::HudOptionsScriptFor(f.path) +
                                    mkclient::SystemWndScriptFor(f.path) + mkclient::CashShopScriptFor(f.path) +
                                    mkclient::SmithScriptFor(f.path);
        if (!FoldersOf(f.path) || !WriteText(f.path, content))
            return false;
    }
    for (const auto& f : mkclient::GameTableScripts())
        if (!FoldersOf(f.path) ||
            !WriteText(f.path, f.content + mkclient::HudOptionsScriptFor(f.path) +
                                   mkclient::SystemWndScriptFor(f.path) + mkclient::HotKeyScriptFor(f.path) +
                                   mkclient::CashShopScriptFor(f.path) +
                                   mkclient::MailScriptFor(f.path) + mkclient::SnsScriptFor(f.path)))
            return false;
    if (!WriteText("data/MetalProcessItemList.txt", mkclient::MetalProcessItemList()))
        return false;
    for (const auto& f : mkclient::CashShopScripts())
        if (!FoldersOf(f.path) || !WriteText(f.path, f.content))
            return false;
    for (const auto& f : mkclient::ItemWorkFiles())
        if (!FoldersOf(f.path) || !WriteText(f.path, f.content))
            return false;
    // The companions' default behaviour scripts.
    for (const auto& [path, content] : mkclient::CompanionFiles())
        if (!FoldersOf(path) || !WriteText(path, content))
            return false;
    return NaviTables();
}

// Interface pictures (colour chips, sysbox pieces, item icons, the login and replay dialogs), the
// patch notes, the folder skin "Velmor" and the zip skin "Eastreach".
bool UiPictures() {
    // The patch notes lie beside the program, where the updater leaves them.
    if (!WriteText("notice_patch.txt", mkclient::PatchNotes()))
        return false;
    // The file layer takes names in the code page of file names; the data's folders are Korean.
    std::vector<mkclient::UiFile> pictures = mkclient::UiFiles();
    for (mkclient::UiFile& f : mkclient::ControlPictureFiles())
        pictures.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::LoginPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::SmallControlPictureFiles())
        pictures.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::EntryQueuePictureFiles())
        pictures.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::NaviGroundFiles())
        pictures.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::HudPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::HudOptionsPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::HotKeyPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::CashShopPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::SkillTreePictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::CharWindowPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::ItemWinPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::ItemListPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::ShopPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::SelectScreenFiles())
        pictures.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::NaviPictureFiles())
        pictures.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::WorldMapPictureFiles())
        pictures.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::QuestUiPictureFiles())
        pictures.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::GuildPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::MailPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::ItemWorkPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::PartyPanelFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::SnsPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    // The player's emblem folder and the guild foundation help lie in the client folder.
    for (mkclient::UiFile& f : mkclient::EmblemFolderFiles())
        pictures.push_back(std::move(f));
    pictures.push_back({"GuildTip.txt", mkclient::GuildTipText()});
    for (mkclient::UiFile& f : mkclient::ChatWndPictureFiles())
        pictures.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::TalkPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::SystemWndPictureFiles())
        pictures.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::DialogPictureFiles())
        pictures.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::BookingPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (mkclient::UiFile& f : mkclient::SmithPictureFiles())
        pictures.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    for (const auto& f : pictures) {
        const std::string path = plat::codepage::FromUtf8(f.path, plat::fs::NameCodePage());
        if (!FoldersOf(path) || !WriteText(path, f.content))
            return false;
    }
    const char zipPath[] = "skin/Eastreach.zip";
    if (!g_force && plat::fs::Exists(zipPath)) {
        std::printf("  kept    %s\n", zipPath);
        return true;
    }
    // Every entry carries one fixed time, so the archive has the same bytes on every run.
    std::vector<plat::zip::NewEntry> entries;
    for (const auto& f : mkclient::ZipSkinFiles())
        entries.push_back({f.path, f.content, plat::zip::Kind::File, false, 1700000000});
    for (const auto& f : mkclient::ControlSkinFiles())
        entries.push_back({f.path, f.content, plat::zip::Kind::File, false, 1700000000});
    if (!FoldersOf(zipPath) || !plat::zip::Write(zipPath, entries)) {
        std::fprintf(stderr, "mkclient: cannot write %s\n", zipPath);
        return false;
    }
    std::printf("  wrote   %s\n", zipPath);
    return true;
}

// The demo map's sprites (shadow, ground cursor, the default NPC, ground items, characters with
// their dressing, monsters) and its sign boards (the list and their pictures).
bool SceneFiles() {
    std::vector<mkclient::UiFile> files = mkclient::SceneSprites();
    for (mkclient::UiFile& f : mkclient::SignBoardFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::EffectFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::EffectClassFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::PrimSpriteFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::EffectClassIIFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::OwnerEffectFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::LayeredFxFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::SkillFxIFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::GlyphWallFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::PcFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::CashShopSpriteFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::ActorFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::QuestDemoFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::ItemWinSpriteFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::CollectionSpriteFiles())
        files.push_back(std::move(f));
    // Last: a status icon whose name an effect's picture has already keeps that picture.
    for (mkclient::UiFile& f : mkclient::StatusIconFiles())
        files.push_back(std::move(f));
    // A name two families share is written once, as the first gives it: with --force a later one
    // would otherwise replace it, without it the first would stay.
    std::set<std::string> written;
    for (const auto& f : files) {
        const std::string path = plat::codepage::FromUtf8(f.path, plat::fs::NameCodePage());
        if (!written.insert(path).second)
            continue;
        if (!FoldersOf(path) || !WriteText(path, f.content))
            return false;
    }
    return true;
}

// The archive the client opens first (without it every start would report a missing archive),
// with the route guide's map cells.
bool Archive() {
    const char path[] = "data.qpk";
    if (!g_force && plat::fs::Exists(path)) {
        std::printf("  kept    %s\n", path);
        return true;
    }
    CGPakWriter writer;
    for (const auto& f : mkclient::ArchiveFiles())
        writer.Add(f.path, f.content);
    for (const auto& [name, content] : RouteGuideGrounds())
        writer.Add(name, content);
    for (const auto& [name, content] : g_archived)
        writer.Add(name, content);
    if (!writer.WriteFile(path)) {
        std::fprintf(stderr, "mkclient: cannot write %s\n", path);
        return false;
    }
    std::printf("  wrote   %s\n", path);
    return true;
}

const char kUsage[] = "usage: mkclient [--force] [--lang en|ko] <folder>\n"
                      "Writes a client folder the client can start in; files that exist are kept\n"
                      "unless --force is given. Its texts are English, or Korean with --lang ko.\n";

// The files of a generated scene; those that exist are kept unless --force.
bool WriteSceneFiles(const std::vector<std::pair<std::string, maps::Bytes>>& files) {
    for (const auto& [utf8, bytes] : files) {
        // The file layer takes names in the code page (the water folder has a Korean name).
        const std::string path = plat::codepage::K(utf8);
        if (!FoldersOf(path) || !WriteText(path, std::string(bytes.begin(), bytes.end())))
            return false;
    }
    return true;
}

// The demo map "demo.rsw" (common/DemoMap.h): the village of Velmor on rolling ground by a lake
// with animated water, its houses, inn, well, trees and fences around the start cell.
bool DemoMap() {
    const maps::SceneSpec spec = mkclient::DemoMapSpec();
    if (!WriteSceneFiles(mkclient::DemoWorldFiles(spec)))
        return false;
    // The large mini map's picture of the demo map, drawn from the cells just written.
    std::vector<uint8_t> gat;
    const std::string picture = plat::fs::ReadFile("data/demo.gat", gat)
                                    ? mkclient::MiniMapPictureFromCells(std::string(gat.begin(), gat.end()))
                                    : std::string();
    const std::string path = plat::codepage::FromUtf8(std::string(mkclient::UiFolder()) + "map/demo.bmp",
                                                      plat::fs::NameCodePage());
    return !picture.empty() && FoldersOf(path) && WriteText(path, picture);
}

// The second demo map "demo2.rsw", where "~warp demo2 X Y" and "~server" of the test server lead:
// open, gently rolling ground without a lake, so that every cell can be stood on.
bool Demo2Map() {
    maps::SceneSpec spec;
    spec.name = "demo2";
    spec.width = spec.height = 32;
    spec.startX = spec.startY = 20;
    spec.seed = 23;
    spec.hills = 5.0f;
    spec.lakeDepth = 0.0f;
    spec.waterLevel = 60.0f;
    spec.waterFrames = 0;
    spec.lightmaps = 32 * 32;
    spec.modelDistances = {30, 45, 60, 75};
    if (!WriteSceneFiles(maps::BuildScene(spec)))
        return false;
    // The map's sound source plays the brook's wave.
    const char brook[] = "data/wav/brook.wav";
    return !spec.sound || (FoldersOf(brook) && WriteText(brook, mkclient::BeepWave(2, 120)));
}

// The home service's nine embedded font files, each an installed face wrapped as such a file:
// start-up ends when one is missing.
bool EmbeddedFonts() {
    std::vector<uint8_t> ttf;
    if (!plat::fs::ReadFile(mkclient::EmbeddedFontSource(), ttf)) {
        std::fprintf(stderr, "mkclient: cannot read %s (Debian fonts-dejavu-core)\n",
                     mkclient::EmbeddedFontSource());
        return false;
    }
    const std::string data(ttf.begin(), ttf.end());
    if (!FoldersOf("System/Font/x"))
        return false;
    // One file under the nine names: the client registers each under its file's name, and the
    // family the wrapper names is the wrapped face's own.
    const std::string eot = mkclient::MakeEot(data, "DejaVu Sans Mono");
    for (const std::string& name : mkclient::EmbeddedFontNames())
        if (!WriteText("System/Font/" + name, eot))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (auto rc = tool::CheckArgs("mkclient", kUsage, argc, argv, {{"--force"}, {"--lang", 1}}))
        return *rc;
    std::string folder;
    int folders = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--force") == 0) {
            g_force = true;
        } else if (std::strcmp(argv[i], "--lang") == 0) {
            const char* lang = i + 1 < argc ? argv[++i] : "";
            if (std::strcmp(lang, "en") == 0) {
                mkclient::FolderLanguage() = mkclient::Language::English;
            } else if (std::strcmp(lang, "ko") == 0) {
                mkclient::FolderLanguage() = mkclient::Language::Korean;
            } else {
                std::fprintf(stderr, "mkclient: --lang takes en or ko, not \"%s\"\n", lang);
                std::fputs(kUsage, stderr);
                return 2;
            }
        } else {
            folder = argv[i];
            ++folders;
        }
    }
    if (folders != 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!plat::fs::IsDirectory(folder) && !plat::fs::CreateDirectory(folder)) {
        std::fprintf(stderr, "mkclient: cannot create %s\n", folder.c_str());
        return 1;
    }
    if (!plat::fs::SetCurrentFolder(folder)) {
        std::fprintf(stderr, "mkclient: cannot enter %s\n", folder.c_str());
        return 1;
    }
    std::printf("client folder %s\n", folder.c_str());
    g_packInterface = g_force || !plat::fs::Exists("data.qpk");
    if (!g_packInterface && !g_fileMgr.AddPak("data.qpk"))
        std::fprintf(stderr, "mkclient: data.qpk unreadable: the interface pictures are written beside it\n");
    // The archive comes last: it takes the interface pictures the steps before it give.
    const std::vector<std::function<bool()>> steps = {ClientInfo,    EtcInfo,    SaveData, DataTables,
                                                      UiPictures,    SceneFiles, DemoMap,  Demo2Map,
                                                      EmbeddedFonts, Archive};
    for (const auto& step : steps)
        if (!step())
            return 1;
    return 0;
}
