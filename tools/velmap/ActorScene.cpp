/*
 * Drives actors in the game world from a text script. ReadScene turns the text into lines sorted
 * by tick, and ScenePlayer holds them with a cursor: Start notes the client and server clocks,
 * then each Step plays the lines that have come due. Play finds or makes the actor, fills a
 * message record from the line's named values and hands it over through SendMsg. Start has to come
 * before Step, which measures time from it. MakeDemoScene generates text in the same format from a
 * fixed number sequence.
 */
#include "ActorScene.h"
#include "EffectScene.h"

#include "actor/GameActor.h"
#include "actor/Pc.h"
#include "actor/Skill.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateClock.h"
#include "state/GameStateCompanions.h"
#include "world/World.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace velmap {
namespace {

/// Texts of the speech lines ("7 GID ... text=N").
const char* const kSpeech[] = {"Welcome to Velmor!", "A Healing Draught, anyone?", "To Eastreach!"};

// Links a name used in scene text to the byte offset of a record member, so that Fill can set
// members by name.
struct Member {
    const char* name;
    size_t offset;
};

// Takes both the text and the offset from one token, so a scene name cannot drift from the member
// it sets.
#define VEL_STAND(m)                                                                                         \
    { #m, offsetof(ACTOR_APPEAR_STAND, m) }
const Member kStand[] = {
    VEL_STAND(job),          VEL_STAND(sex),          VEL_STAND(cellX),         VEL_STAND(cellY),
    VEL_STAND(dir),          VEL_STAND(moveSpeed),    VEL_STAND(look1),         VEL_STAND(look2),
    VEL_STAND(look3),        VEL_STAND(appearState),  VEL_STAND(bodyState),     VEL_STAND(healthState),
    VEL_STAND(effectState),  VEL_STAND(statusExtra),  VEL_STAND(guildId),       VEL_STAND(emblemVersion),
    VEL_STAND(statusValue1), VEL_STAND(statusValue2), VEL_STAND(companionValue)};
#undef VEL_STAND
#define VEL_WALK(m)                                                                                          \
    { #m, offsetof(ACTOR_APPEAR_WALK, m) }
const Member kWalk[] = {
    VEL_WALK(job),           VEL_WALK(sex),          VEL_WALK(moveStartTick), VEL_WALK(startX),
    VEL_WALK(startY),        VEL_WALK(startSubX),    VEL_WALK(startSubY),     VEL_WALK(endX),
    VEL_WALK(endY),          VEL_WALK(moveSpeed),    VEL_WALK(look3),         VEL_WALK(bodyState),
    VEL_WALK(healthState),   VEL_WALK(effectState),  VEL_WALK(statusExtra),   VEL_WALK(guildId),
    VEL_WALK(emblemVersion), VEL_WALK(statusValue1), VEL_WALK(statusValue2),  VEL_WALK(companionValue)};
#undef VEL_WALK
#define VEL_PATH(m)                                                                                          \
    { #m, offsetof(ACTOR_PATH_INFO, m) }
const Member kPath[] = {VEL_PATH(moveStartTick), VEL_PATH(startX), VEL_PATH(startY), VEL_PATH(startSubX),
                        VEL_PATH(startSubY),     VEL_PATH(endX),   VEL_PATH(endY)};
#undef VEL_PATH

// Copies the line's values into the record by offset. Each one is stored as an int32_t, so a
// member listed in a table must be a 32-bit integer. "kind" is accepted without being stored,
// because it travels as a message parameter. An unknown name returns false with the record perhaps
// partly filled, and the callers then send nothing.
template <size_t N> bool Fill(void* record, const Member (&members)[N], const SceneLine& line) {
    for (const auto& [name, value] : line.values) {
        bool known = name == "kind";
        for (const Member& m : members)
            if (name == m.name) {
                *reinterpret_cast<int32_t*>(static_cast<char*>(record) + m.offset) = value;
                known = true;
            }
        if (!known) {
            std::fprintf(stderr, "velmap: scene line %d: no member \"%s\"\n", line.lineNumber, name.c_str());
            return false;
        }
    }
    return true;
}

int Value(const SceneLine& line, const char* name, int fallback = 0) {
    auto it = line.values.find(name);
    return it == line.values.end() ? fallback : it->second;
}

// Matches by m_gid and returns null when no actor in the list has that id.
CGameActor* Find(CWorld& world, int gid) {
    for (CGameActor* a : world.m_actorList)
        if (a->m_gid == gid)
            return a;
    return nullptr;
}

} // namespace

std::vector<SceneLine> ReadScene(const std::string& text) {
    std::vector<SceneLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before anything is skipped, so reported numbers match the file even with blank
        // and comment lines.
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line. A line with nothing left
        // is passed over silently.
        raw = raw.substr(0, raw.find('#'));
        std::istringstream words(raw);
        std::string tick, gid, what;
        if (!(words >> tick))
            continue;
        SceneLine line;
        line.lineNumber = number;
        char* end = nullptr;
        line.tick = static_cast<uint32_t>(std::strtoul(tick.c_str(), &end, 10));
        // The number must use up the whole word, so "12x" is refused. The id and action are read
        // only if the tick was good.
        bool ok = *end == '\0' && (words >> gid >> what);
        if (ok) {
            line.gid = static_cast<int>(std::strtol(gid.c_str(), &end, 10));
            ok = *end == '\0';
        }
        // Action words get negative codes, which cannot collide with message numbers because those
        // are limited to 0 to 999 below.
        if (ok && what == "slide") {
            line.message = -1;
        } else if (ok && what == "effect") {
            line.message = -2;
        } else if (ok && what == "skill") {
            line.message = -3;
        } else if (ok && what == "homun") {
            line.message = -4;
        } else if (ok) {
            const long m = std::strtol(what.c_str(), &end, 10);
            ok = *end == '\0' && m >= 0 && m < 1000;
            line.message = static_cast<int>(m);
        }
        // For "cellX=12" eq is 5, giving the name cellX and the value 12. A pair without '=' or
        // without a name makes the line bad and ends the loop. A repeated name keeps its last
        // value.
        for (std::string pair; ok && words >> pair;) {
            const size_t eq = pair.find('=');
            ok = eq != std::string::npos && eq > 0;
            if (ok) {
                line.values[pair.substr(0, eq)] =
                    static_cast<int>(std::strtol(pair.c_str() + eq + 1, &end, 10));
                ok = *end == '\0';
            }
        }
        if (!ok) {
            std::fprintf(stderr, "velmap: scene line %d is not \"TICK GID WHAT NAME=VALUE...\"; skipped\n",
                         number);
            continue;
        }
        lines.push_back(line);
    }
    // Played by time; lines of one time in file order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const SceneLine& a, const SceneLine& b) { return a.tick < b.tick; });
    return lines;
}

// Two clocks are noted: client time decides when lines are due, and the server tick is the base
// for moveStartTick. Resetting m_next lets the same scene be played again.
void ScenePlayer::Start() {
    m_startMs = plat::TimeMs();
    m_startServerTick = g_clockState.GetServerTick();
    m_next = 0;
}

void ScenePlayer::Step(CWorld& world) {
    // Unsigned subtraction keeps the elapsed time right when the 32-bit millisecond counter wraps.
    const uint32_t elapsed = plat::TimeMs() - m_startMs;
    // Plays all due lines at once, so a slow frame catches up. It stops at the first later line,
    // which relies on the order ReadScene leaves.
    while (m_next < m_lines.size() && m_lines[m_next].tick <= elapsed)
        Play(world, m_lines[m_next++]);
}

int ScenePlayer::ActorCount(const CWorld& world) const { return static_cast<int>(world.m_actorList.size()); }

// Effects, skill objects and the homunculus are handled first, as they do not need an actor with
// the line's id to exist. The rest look up the actor, create it for some messages, and then build
// what the message number calls for.
void ScenePlayer::Play(CWorld& world, const SceneLine& line) {
    if (line.message == -2) {
        // Whether a cell was given is passed separately, so that cellX=0 still counts as a cell.
        // An absent level is passed as -1.
        LaunchSceneEffect(world, line.gid, Value(line, "id"), line.values.count("cellX") != 0,
                          Value(line, "cellX"), Value(line, "cellY"),
                          line.values.count("level") != 0 ? Value(line, "level") : -1);
        return;
    }
    if (line.message == -3) {
        // A ground skill object (a trap shows its model), as the map server's unit packet sets it up;
        // a scene played again finds its objects still there.
        if (world.FindSkill(static_cast<uint32_t>(line.gid)))
            return;
        auto* skill = new CSkill(0);
        // The object goes on both lists before it receives its setup message; no other pointer to
        // it is kept here.
        world.m_objectList.push_back(skill);
        world.m_skillList.push_back(skill);
        SKILL_UNIT_SETUP r;
        r.id = line.gid;
        r.ownerId = Value(line, "owner");
        r.job = Value(line, "job");
        r.cellX = Value(line, "cellX");
        r.cellY = Value(line, "cellY");
        r.visible = Value(line, "visible", 1);
        r.range = Value(line, "range");
        skill->SendMsg(nullptr, 45, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
        return;
    }
    if (line.message == -4) {
        PlayHomunculus(world, line);
        return;
    }
    CGameActor* actor = Find(world, line.gid);
    // Of the appearance messages, 3, 5 and 123 are not in this set, so they need an actor that is
    // already there.
    const bool appears = line.message == 4 || line.message == 6 || line.message == 122;
    if (!actor && appears) {
        // A new player character is put on the world's lists here, while the actor from
        // CreateNpcActor is used as returned. Neither gets its id here: it reaches the actor in
        // the gid of the record sent below.
        if (CGameActor::IsPlayerJob(Value(line, "job"))) {
            actor = new CPc; // drawn from its layers by the look of its record
            world.m_objectList.push_back(actor);
            world.m_actorList.push_back(actor);
        } else if (CGameMode* mode = CurrentGameMode()) {
            // Monsters and NPCs as the game mode makes them: sprites by the job-name table.
            actor = mode->CreateNpcActor(Value(line, "job"));
        }
    }
    // A message for an unknown id is dropped without a report, as is an appearance when there is
    // no game mode to create the actor.
    if (!actor)
        return;
    // Scene times are relative and the client expects server time. With a scene started at server
    // tick 500000, moveStartTick=1200 becomes 501200; without the name, the current server tick is
    // used.
    const auto startTick = [&](const SceneLine& l) {
        auto it = l.values.find("moveStartTick");
        return static_cast<int32_t>(it == l.values.end()
                                        ? g_clockState.GetServerTick()
                                        : m_startServerTick + static_cast<uint32_t>(it->second));
    };
    switch (line.message) {
    case -1: {
        CGameMode* mode = CurrentGameMode();
        if (!mode)
            return;
        // The target is stored before the state change, so it is in place when the actor enters
        // ACTOR_HIT.
        mode->CellToWorld(Value(line, "cellX"), Value(line, "cellY"), &actor->m_slideTargetX,
                          &actor->m_slideTargetZ);
        actor->SetState(ACTOR_HIT, 1);
        return;
    }
    case 3:
    case 4: {
        ACTOR_APPEAR_INFO info;
        // The id comes from the line's GID column. It is not in kStand, so a NAME=VALUE pair
        // cannot override it.
        info.stand.gid = line.gid;
        if (Fill(&info.stand, kStand, line))
            actor->SendMsg(nullptr, line.message, reinterpret_cast<intptr_t>(&info), Value(line, "kind"), 0,
                           0);
        return;
    }
    case 5:
    case 6:
    case 122:
    case 123: {
        ACTOR_APPEAR_INFO info;
        info.walk.gid = line.gid;
        // Set before Fill, so these defaults hold unless the line names the sub-cells itself.
        info.walk.startSubX = info.walk.startSubY = 8;
        if (!Fill(&info.walk, kWalk, line))
            return;
        // Has to follow Fill, which stores the scene-relative number from the line; this replaces
        // it with the server tick.
        info.walk.moveStartTick = startTick(line);
        actor->SendMsg(nullptr, line.message, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
        return;
    }
    case 0: {
        // Starts from an empty record, so a path line may leave out members.
        ACTOR_PATH_INFO path{};
        path.startSubX = path.startSubY = 8;
        if (!Fill(&path, kPath, line))
            return;
        path.moveStartTick = startTick(line);
        actor->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&path), 0, 0, 0);
        return;
    }
    case 43: {
        // The message takes the address of four consecutive 32-bit words, so their order matters:
        // body, option, health, extra.
        const int32_t words[4] = {Value(line, "body"), Value(line, "option"), Value(line, "health"),
                                  Value(line, "extra")};
        actor->SendMsg(nullptr, 43, reinterpret_cast<intptr_t>(words), 0, 0, 0);
        return;
    }
    case 7: {
        // The number is an index into kSpeech, 0 to 2; outside that range nothing is said.
        const int text = Value(line, "text");
        if (text >= 0 && text < static_cast<int>(std::size(kSpeech)))
            actor->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(kSpeech[text]), Value(line, "colour"), 0,
                           0);
        return;
    }
    case 26:
    case 27:
    case 39:
    case 93:
    case 94:
    case 96:
    case 97:
    case 111:
    case 129:
    case 130:
    case 132:
    case 133:
    case 148: {
        // A hit record: value, second value, source id, critical.
        ACTOR_HIT_INFO hit;
        hit.actorA = line.gid;
        // Messages 27, 130 and 133 carry 26 in the record, while SendMsg below still gets the
        // line's own number. The other hit messages use the same number in both places.
        hit.msgId = line.message == 27 || line.message == 130 || line.message == 133 ? 26 : line.message;
        hit.value = Value(line, "value");
        hit.secondValue = Value(line, "second");
        hit.sourceId = Value(line, "source");
        hit.hitEffect = hit.attackEffect = -1;
        hit.motionValue = 1.0f;
        hit.critical = static_cast<uint8_t>(Value(line, "critical") != 0);
        // The delay counts from the moment the line is played. Two lines on one tick with delay=0
        // and delay=300 therefore fall due 300 ms apart.
        hit.dueTime = plat::TimeMs() + static_cast<uint32_t>(Value(line, "delay"));
        actor->SendMsg(nullptr, line.message, reinterpret_cast<intptr_t>(&hit), Value(line, "second"), 0, 0);
        return;
    }
    default:
        // Other messages need no record: up to four plain numbers are passed on, and missing ones
        // are 0.
        actor->SendMsg(nullptr, line.message, Value(line, "p1"), Value(line, "p2"), Value(line, "p3"),
                       Value(line, "p4"));
        return;
    }
}

void ScenePlayer::PlayHomunculus(CWorld& world, const SceneLine& line) {
    CGameMode* mode = CurrentGameMode();
    // An actor that already has this id is left alone, so replaying the scene does not make a
    // second one.
    if (Find(world, line.gid) || !mode)
        return;
    CGameActor* actor = mode->CreateNpcActor(Value(line, "job", 6001));
    if (!actor)
        return;
    // What the map server's entry of a companion and its state packet set.
    actor->m_actorKind = 8;
    // Filled directly instead of through Fill, so names this action does not know are ignored, not
    // reported. Job and speed fall back to 6001 and 150.
    ACTOR_APPEAR_INFO info;
    info.stand.gid = line.gid;
    info.stand.job = Value(line, "job", 6001);
    info.stand.cellX = Value(line, "cellX");
    info.stand.cellY = Value(line, "cellY");
    info.stand.moveSpeed = Value(line, "moveSpeed", 150);
    actor->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    // The id is published after the appearance message, so the actor has been set up before other
    // code can look it up as the companion.
    g_companionState.m_homunId = line.gid;
    // The callback is optional, and calling an empty std::function would throw.
    if (onCompanion)
        onCompanion(line.gid, info.stand.cellX, info.stand.cellY);
}

std::string MakeDemoScene(int count, int centreX, int centreY, int seconds) {
    // A fixed sequence, so every run plays the same scene.
    uint32_t seed = 20261212;
    // Returns 0 to n - 1, and n must be positive. The upper bits are used because the low bits of
    // such a generator repeat quickly. Each call advances the shared seed, so adding or removing
    // one changes everything generated after it.
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    std::string out = "# TICK GID WHAT NAME=VALUE...\n";
    char buf[256];
    // A revealed trap beside the centre.
    std::snprintf(buf, sizeof buf, "0 90001 skill job=145 cellX=%d cellY=%d visible=1\n", centreX + 3,
                  centreY - 2);
    out += buf;
    // The player's homunculus beside the start cell; it follows the player.
    std::snprintf(buf, sizeof buf, "0 90100 homun job=6001 cellX=%d cellY=%d\n", centreX - 2, centreY + 1);
    out += buf;
    const int span = seconds * 1000;
    for (int i = 0; i < count; ++i) {
        const int gid = 110000 + i;
        // Starting cells lie within 8 columns and 6 rows of the centre.
        const int x = centreX - 8 + next(17), y = centreY - 6 + next(13);
        // Spreads the arrivals over the first third of the scene. For 10 monsters in 30 seconds,
        // number 5 appears at 5 * 10000 / 10 = 5000 ms. With a count of 0 the loop never runs, so
        // nothing is divided by zero.
        const int appear = i * (span / 3) / count;
        const int speed = 140 + next(120);
        std::snprintf(buf, sizeof buf, "%d %d 4 job=%d cellX=%d cellY=%d dir=%d moveSpeed=%d kind=%d\n",
                      appear, gid, i % 2 ? 1031 : 1002, x, y, next(8), speed, i % 5 == 0 ? 1 : 0);
        out += buf;
        // Two walks, a knock-back, then death or a fade.
        int t = appear + 400 + next(600);
        // Follows where the last walk ends, so that the next walk and the knock-back start from
        // that cell.
        int cx = x, cy = y;
        for (int w = 0; w < 2; ++w) {
            const int ex = cx - 4 + next(9), ey = cy - 4 + next(9);
            // The line's tick and moveStartTick are both t, since both count from the scene's
            // start.
            std::snprintf(buf, sizeof buf, "%d %d 0 moveStartTick=%d startX=%d startY=%d endX=%d endY=%d\n",
                          t, gid, t, cx, cy, ex, ey);
            out += buf;
            cx = ex;
            cy = ey;
            // Leaves 1500 to 2999 ms before the next event.
            t += 1500 + next(1500);
        }
        // Two queued hits 300 ms apart, then the knock-back.
        std::snprintf(buf, sizeof buf, "%d %d 27 value=%d delay=0\n%d %d 27 value=%d delay=300\n", t, gid,
                      10 + next(90), t, gid, 100 + next(900));
        out += buf;
        t += 400;
        // Each coordinate shifts by -1, 0 or 1, so the monster may also be pushed to its own cell.
        std::snprintf(buf, sizeof buf, "%d %d slide cellX=%d cellY=%d\n", t, gid, cx + 1 - next(3),
                      cy + 1 - next(3));
        out += buf;
        t += 1200 + next(1500);
        // The last message is 12 for monsters 0, 3, 6 and so on, and 99 for the others.
        std::snprintf(buf, sizeof buf, "%d %d %d\n", t, gid, i % 3 == 0 ? 12 : 99);
        out += buf;
    }
    // Lines in time order.
    std::vector<std::pair<uint32_t, std::string>> ordered;
    // The text so far is grouped by monster, and their times overlap. Each line is paired with its
    // leading number (strtoul stops at the space) and the comment line is left out, as sorted
    // already begins with it.
    std::istringstream in(out);
    std::string raw, sorted = "# TICK GID WHAT NAME=VALUE...\n";
    while (std::getline(in, raw))
        if (!raw.empty() && raw[0] != '#')
            ordered.emplace_back(static_cast<uint32_t>(std::strtoul(raw.c_str(), nullptr, 10)), raw);
    // Stability matters for equal ticks: the two hits of a monster share one and must keep their
    // order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [tick, text] : ordered)
        sorted += text + "\n";
    return sorted;
}

} // namespace velmap
