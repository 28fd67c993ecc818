/*
 * Builds in memory the scripts and sounds of a client folder, as pairs of relative path and file
 * content, and leaves writing them to the caller. The scripts are Lua source held in string
 * literals: several define a main that registers rows through host functions and reports success
 * or the first error, others hold tables and the functions that walk them. The sounds are
 * synthesised: BeepWave has PutMonoWaveHeader write the header for a data size worked out
 * beforehand, then appends exactly that many bytes. Both file lists are rebuilt on each call.
 */
#pragma once
// The feature managers' data of a generated client folder: the achievement, attendance, pet
// evolution and private airship tables read from disk at start-up, the quest data script with the
// functions the quest manager calls, and the battleground entry queue list with its three sounds.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mkclient {

/// Appends the header of a mono PCM wave of `bytes` data bytes.
inline void PutMonoWaveHeader(std::string& w, uint32_t rate, uint32_t bits, uint32_t bytes) {
    // Appends the low n bytes of v, lowest first, as RIFF requires whatever the byte order of the
    // host. For example 22050 is 0x5622 and goes out in four bytes as 22 56 00 00. Keep n at 4 or
    // less, since shifting a 32-bit value by 32 is undefined.
    auto put = [&w](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            w.push_back(static_cast<char>(v >> (8 * i)));
    };
    w += "RIFF";
    // The RIFF size leaves out the tag and the size field themselves. The 36 is 4 for "WAVE", 24
    // for the format chunk with its own header and 8 for the data chunk's header.
    put(36 + bytes, 4);
    // Chunk tags are exactly four characters, so the space after "fmt" belongs to the tag; without
    // it the later fields would shift by a byte.
    w += "WAVEfmt ";
    // The length of the format chunk's body: the six fields that follow take 2 + 2 + 4 + 4 + 2 + 2
    // = 16 bytes.
    put(16, 4);
    put(1, 2);               // PCM
    put(1, 2);               // mono
    put(rate, 4);            // samples per second
    // Multiplying before dividing keeps the result exact: 22050 * 16 / 8 = 44100. With one channel
    // no channel factor is needed here or in the next field.
    put(rate * bits / 8, 4); // bytes per second
    put(bits / 8, 2);        // bytes per sample
    put(bits, 2);            // bits per sample
    w += "data";
    // This completes a 44-byte header when w starts out empty. The caller must append exactly this
    // many data bytes, or the two sizes in the header will disagree with the content.
    put(bytes, 4);
}

/// A 16-bit mono 22050 Hz wave: `count` beeps of `period` samples per cycle (a square wave), each
/// 2000 samples long with as much silence after it.
inline std::string BeepWave(int count, int period) {
    // Each beep takes 4000 samples, 2000 sounding and 2000 silent, at two bytes a sample. A count
    // of 2 gives 8000 samples and 16000 bytes, about 0.36 seconds; a count of 0 gives a header
    // with no data.
    const uint32_t samples = static_cast<uint32_t>(count) * 4000u, bytes = samples * 2u;
    std::string w;
    PutMonoWaveHeader(w, 22050, 16, bytes);
    for (uint32_t i = 0; i < samples; ++i) {
        const bool sounding = i % 4000u < 2000u;
        // The sign flips every period / 2 samples, starting at -6000. A period of 50 flips every
        // 25 samples and sounds at 22050 / 50 = 441 Hz, so a smaller period is a higher tone. The
        // division is integral: an odd period is shortened by one sample, and a period below 2
        // would divide by zero. Since i runs on through the whole wave, a later beep need not
        // begin at the start of a cycle.
        const int16_t v = sounding ? ((i / static_cast<uint32_t>(period / 2)) % 2 ? 6000 : -6000) : 0;
        // The unsigned cast exposes the two's complement bits before they are split, low byte
        // first: -6000 is 0xE890 and goes out as 90 E8.
        w.push_back(static_cast<char>(static_cast<uint16_t>(v) & 0xFF));
        w.push_back(static_cast<char>(static_cast<uint16_t>(v) >> 8));
    }
    // The string carries binary data with zero bytes in it, so use its size rather than treating
    // it as a C string, and write it in binary mode.
    return w;
}

/// (path in the client folder, content).
inline std::vector<std::pair<std::string, std::string>> FeatureFiles() {
    // Prefix for the two scripts kept in this folder; the other scripts go under System. The quest
    // functions replace absent lists with empty ones, and for an unknown quest id still return ten
    // values, as for a known one. The recommended quests' lists are numbered 0 to 2 for the host
    // but 1 to 3 in Lua, hence list + 1. A queue row is unpacked straight into AddEntryQueue's
    // arguments, so the order of its 17 values matters, and its picture name must match a file
    // EntryQueueFiles makes under battle_field.
    const std::string lua = "data/LuaFiles514/Lua Files/";
    // The main functions stop at the first rejected row and pass on its error text where they test
    // a result. In the attendance script the items repeat every five days and the counts every
    // four: day 1 gives two of item 501, day 4 one of 4001, day 20 one of 7001. The quest
    // functions look up the tables by global name, so OngoingQuestList and RecommendedQuestList
    // must keep their names in both places. The queue sounds differ in number of beeps as well as
    // in pitch.
    return {
        {"System/Achievement_list.lub",
         "-- achievements: id, title, summary, description, score; then conditions, rewards, looks, tabs\n"
         "local infos = {\n"
         "  { 1001, 'First Steps', 'Left Velmor', 'Walk out of the gates of Velmor.', 5 },\n"
         "  { 1002, 'Boar Hunter', 'Cleared the fields', 'Drive the boars from the Velmor fields.', 10 },\n"
         "  { 2001, 'Eastreach Explorer', 'Saw the east', 'Visit the three towns of Eastreach.', 20 },\n"
         "}\n"
         "local resources = {\n"
         "  { 1001, 'Leave Velmor', 1, 0 },\n"
         "  { 1002, 'Hunt boars', 20, 1 },\n"
         "  { 2001, 'Velmor', 1, 2 }, { 2001, 'Ashgrove', 1, 3 }, { 2001, 'Thornwick', 1, 4 },\n"
         "}\n"
         "function main()\n"
         "  for _, r in ipairs(infos) do\n"
         "    local ok, text = InsertAchieveInfo(r[1], r[2], r[3], r[4], r[5])\n"
         "    if not ok then return false, text end\n"
         "  end\n"
         "  for _, r in ipairs(resources) do\n"
         "    local ok, text = InsertAchieveResource(r[1], r[2], r[3], r[4])\n"
         "    if not ok then return false, text end\n"
         "  end\n"
         "  InsertAchieveRewardItem(1002, 501)\n"
         "  InsertAchieveRewardTitle(2001, 10)\n"
         "  InsertAchieveUIType(1001, 0, 'walk')\n"
         "  InsertAchieveUIType(1002, 1, 'hunt')\n"
         "  InsertAchieveUIType(2001, 0, 'map')\n"
         "  SetAchieveIDByTab(1001, 1, 0)\n"
         "  SetAchieveIDByTab(1002, 1, 1)\n"
         "  SetAchieveIDByTab(2001, 2, 0)\n"
         "  return true, 'good'\n"
         "end\n"},
        {"System/CheckAttendance.lub",
         "-- the attendance event: its period, then day, item id, count\n"
         "function main()\n"
         "  InsertCheckAttendanceConfig(20260101, 20261231)\n"
         "  local items = { '501', '1201', '2301', '4001', '7001' }\n"
         "  for day = 1, 20 do\n"
         "    local ok, text = InsertCheckAttendanceReward(day, items[(day - 1) % 5 + 1], day % 4 + 1)\n"
         "    if not ok then return false, text end\n"
         "  end\n"
         "  return true, 'good'\n"
         "end\n"},
        {"System/PetEvolutionCln_true.lub",
         "-- pet evolutions: egg, evolved egg, material, count; then the pets fed automatically\n"
         "function main()\n"
         "  for _, r in ipairs({ { 9001, 9002, 501, 3 }, { 9001, 9002, 502, 1 }, { 9003, 9004, 4001, 1 } }) "
         "do\n"
         "    local ok, text = InsertEvolutionRecipeLGU(r[1], r[2], r[3], r[4])\n"
         "    if not ok then return false, text end\n"
         "  end\n"
         "  InsertPetAutoFeeding(9001)\n"
         "  InsertPetAutoFeeding(9003)\n"
         "  return true, 'good'\n"
         "end\n"},
        {"System/PrivateAirplane_True.lub",
         "-- the private airship: maps to start from, maps to end at, items that pay\n"
         "function main()\n"
         "  InsertStartableMap('velmor')\n"
         "  InsertStartableMap('eastreach_fields')\n"
         "  InsertStartableMap('demo')\n"
         "  InsertEndableMap('velmor')\n"
         "  InsertEndableMap('eastreach_fields')\n"
         "  InsertEndableMap('demo')\n"
         "  InsertNeedItem(7001, 'Airship Ticket')\n"
         "  InsertNeedItem(501, 'Healing Draught')\n"
         "  return true, 'good'\n"
         "end\n"},
        {lua + "DataInfo/QuestInfo_f.lua",
         "-- the functions the client's quest manager calls\n"
         "local function listed(list, id)\n"
         "  for _, v in ipairs(list or {}) do if v == id then return true end end\n"
         "  return false\n"
         "end\n"
         "function GetOngoingQuestInfoByID(id)\n"
         "  local q = OngoingQuestList and OngoingQuestList[id]\n"
         "  if q == nil then return true, '', '', '', '', '', '', '', 0, 0 end\n"
         "  return not listed(OngoingSimpleViewList, id), q.title, q.icon, q.summary, q.npc, q.map,\n"
         "         q.exp, q.jobexp, q.x, q.y\n"
         "end\n"
         "function GetOngoingDescription(id)\n"
         "  local q = OngoingQuestList and OngoingQuestList[id]\n"
         "  for _, line in ipairs(q and q.lines or {}) do AddOngoingDescription(id, line) end\n"
         "end\n"
         "function GetOngoingRewardInfo(id)\n"
         "  local q = OngoingQuestList and OngoingQuestList[id]\n"
         "  for _, r in ipairs(q and q.rewards or {}) do AddOngoingRewardInfo(id, r[1], r[2]) end\n"
         "end\n"
         "function RecommendedQuestInfoLoad()\n"
         "  for id, q in pairs(RecommendedQuestList or {}) do\n"
         "    InsertRecommededQuestInfo(id, q.title, q.icon, q.summary, q.image, q.npc, q.map, q.x, q.y)\n"
         "    for list = 0, 2 do\n"
         "      for _, text in ipairs(q.texts[list + 1] or {}) do AddRecommendedQuestInfo(id, list, text) "
         "end\n"
         "    end\n"
         "  end\n"
         "end\n"
         "function RecommendedQuestActiveLoad()\n"
         "  for _, id in ipairs(RecommendedActiveList or {}) do SetRecommendedQuestActive(id) end\n"
         "end\n"},
        {"System/OngoingQuestInfoList_True.lua",
         "-- quests the server may report as held\n"
         "OngoingQuestList = {\n"
         "  [1001] = { title = 'Boars of Velmor Fields', icon = 'ico_dq_hunt.bmp', summary = 'Drive off the "
         "boars.',\n"
         "             npc = 'velmor_guard', map = 'velmor', x = 150, y = 120, exp = '1200', jobexp = "
         "'800',\n"
         "             lines = { 'The fields are overrun.', 'Hunt twenty boars.' }, rewards = { { 501, 5 } } "
         "},\n"
         "  [1002] = { title = 'Letters to Ashgrove', icon = 'ico_ep_post.bmp', summary = 'Carry the "
         "letters.',\n"
         "             npc = 'velmor_clerk', map = 'velmor', x = 98, y = 140, exp = '500', jobexp = '300',\n"
         "             lines = { 'Bring the letters to Ashgrove.' }, rewards = {} },\n"
         "}\n"},
        {"System/RecommendedQuestInfoList_True.lua",
         "-- quests the client proposes\n"
         "RecommendedQuestList = {\n"
         "  [3001] = { title = 'Herbs for the Healer', icon = 'ico_gq.bmp', summary = 'Gather herbs.',\n"
         "             image = 'img_herbs.bmp', npc = 'velmor_healer', map = 'velmor', x = 120, y = 80,\n"
         "             texts = { { 'Gather five herbs.' }, { 'Healing Draught x 2' }, {} } },\n"
         "  [3002] = { title = 'Watch on the East Road', icon = 'ico_dq_hunt.bmp', summary = 'Guard the "
         "road.',\n"
         "             image = '', npc = '', map = 'eastreach_fields', x = 40, y = 52,\n"
         "             texts = { { 'Walk the east road to Eastreach.' }, { '500 experience' }, {} } },\n"
         "  [3003] = { title = 'Letters for Ashgrove', icon = 'ico_ep_post.bmp', summary = 'Carry the "
         "mail.',\n"
         "             image = '', npc = '', map = 'velmor', x = 98, y = 140,\n"
         "             texts = { { 'Take the letters to Ashgrove.' }, { 'Plain Tunic' }, {} } },\n"
         "}\n"},
        {lua + "EntryQueue/EntryQueueList.lua",
         "-- battleground queues: id, name, shown name, team size, opponents, four values, level rule,\n"
         "-- two levels, win, draw and loss rewards, goal, picture\n"
         "EntryQueueList = {\n"
         "  { 1, 'velmor_arena', 'Velmor Arena', 5, 5, 0, 0, 0, 0, 2, 60, 0, '3 badges', '1 badge', '1 "
         "badge',\n"
         "    'Hold the arena for ten minutes.', 'velmor_arena.bmp' },\n"
         "  { 2, 'ashgrove_field', 'Ashgrove Field', 10, 10, 0, 0, 0, 0, 3, 80, 99, '5 badges', '2 badges',\n"
         "    '1 badge', 'Take the three flags.', 'ashgrove_field.bmp' },\n"
         "}\n"
         "function ReadEntryQueueList()\n"
         "  for _, q in ipairs(EntryQueueList) do AddEntryQueue(unpack(q)) end\n"
         "end\n"},
        // The queue's sounds: the application, the call to enter and the way in.
        {"data/wav/se_btg_request.wav", BeepWave(1, 50)},
        {"data/wav/se_btg_ready.wav", BeepWave(2, 40)},
        {"data/wav/se_btg_forward.wav", BeepWave(3, 30)},
        // A player character struck: the body sound of every player job.
        {"data/wav/player_clothes.wav", BeepWave(1, 90)},
    };
}

/// The sounds of blows the client picks among at random, and the one of any weapon class the
/// scripts give no sound of its own: bare fists, plain, fire and wind hits on a monster. (The
/// first wind hit is an owner effect's wave and written with those.)
inline std::vector<std::pair<std::string, std::string>> HitSoundFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    // The numbers in the file names start at 1. The step of 6 gives each variant its own tone:
    // fist periods run 76, 82, 88, 94, about 290 down to 235 Hz, and normal hits 46, 52, 58, 64,
    // about 479 down to 345 Hz. These periods are even, so halving them in BeepWave loses nothing.
    for (int i = 1; i <= 4; ++i) {
        files.push_back({"data/wav/_hit_fist" + std::to_string(i) + ".wav", BeepWave(1, 70 + 6 * i)});
        files.push_back({"data/wav/_enemy_hit_normal" + std::to_string(i) + ".wav", BeepWave(1, 40 + 6 * i)});
    }
    // Fire has two variants, with periods 28 and 32, about 788 and 689 Hz, which sets them above
    // the normal hits.
    for (int i = 1; i <= 2; ++i)
        files.push_back({"data/wav/_enemy_hit_fire" + std::to_string(i) + ".wav", BeepWave(1, 24 + 4 * i)});
    // A period of 20 gives 1102.5 Hz, the highest tone among these hits.
    files.push_back({"data/wav/_enemy_hit_wind2.wav", BeepWave(1, 20)});
    files.push_back({"data/wav/_hit_mace.wav", BeepWave(1, 60)});
    // No path here repeats one from FeatureFiles, so the two lists can be joined without one file
    // replacing another.
    return files;
}

} // namespace mkclient
