#pragma once
/// What a skill use plays, by skill id: rows of steps written in a small notation (the one the
/// rows below are read from), read once into step lists and played by one interpreter. Ids no row
/// lists go to the skill's Lua description.
#include "3dlib/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CGameActor;
class CGameMode;

namespace skilluse {

enum class Who : uint8_t { None, Source, Target, Player };

struct Step {
    enum class Kind : uint8_t {
        Launch,   ///< an older-engine effect on an actor
        EndEvery, ///< message 109 while the actor runs the effect
        Wave,     ///< a sound
        Number,   ///< a floating number on the target
        Quake,    ///< the camera shake
        Motion,   ///< a timed motion of the source
        MotionStep,
        ActorMsg,  ///< an actor message
        NewEffect, ///< a newer-engine effect
        SkillFx,   ///< the game mode's skill effect from source to target
        Launcher,  ///< an effect launcher standing on the cell point
        State,     ///< an actor enters a state
        Named,     ///< a step that computes
    };
    enum class Aim : uint8_t { None, PosSource, PosTarget, IdSource, IdTarget, Values, Cell };
    Kind kind = Kind::Launch;
    Who who = Who::None;
    /// The step plays only while this actor exists (or, for Player, while the source is the player).
    Who guard = Who::None;
    int id = 0;
    bool restart = false;
    bool once = false; ///< skipped while the actor already runs the effect
    /// Played only when the row's last older-engine launch gave an effect.
    bool ifLaunched = false;
    Aim aim = Aim::None;
    int values[8] = {};
    /// Wave: 'S' or 'T' at that actor, 'h' at a height (values[0]), 0 at the listener.
    char place = 0;
    bool ownerZero = false, positionZero = false, amountParam = false, useCount = false;
    std::string text; ///< the sound's name (in the client's code page) or the named step
};

struct Row {
    char needs = '-'; ///< 'S', 'T', 'B' (both) or '-'
    std::vector<Step> steps;
};

/// A row as written: its ids ("6, 12-14"), the actors it needs and its steps ("as n": the row of n).
struct RowText {
    const char* ids;
    char needs;
    const char* steps;
};

/// Rows read once from their notation, by id.
class RowTable {
  public:
    RowTable(const RowText* rows, size_t count);
    template <size_t N> explicit RowTable(const RowText (&rows)[N]) : RowTable(rows, N) {}
    /// The row of an id, aliases resolved; null when no row lists it.
    const Row* Find(int id) const;
    /// Every listed id once, in order.
    const std::vector<int>& Ids() const { return m_ids; }
    /// The rows that did not read (none in a sound build).
    const std::vector<std::string>& Unread() const { return m_unread; }

  private:
    std::unordered_map<int, Row> m_rows;
    std::unordered_map<int, int> m_aliases;
    std::vector<int> m_ids;
    std::vector<std::string> m_unread;
};

/// "6, 12-14" into its ids; false on anything else (a range may span at most 100 ids).
bool ReadIds(const std::string& text, std::vector<int>& out);

/// The row of a skill id, aliases resolved; null when no row lists it.
const Row* FindRow(int skillId);
/// Every listed id, for the tests and the fuzzer.
std::vector<int> ListedIds();
/// A notation line read into steps; false (with the bad step) when it does not read.
bool ParseSteps(const std::string& notation, std::vector<Step>& out, std::string* bad = nullptr);
/// The rows that did not read when the table was built (none in a sound build).
const std::vector<std::string>& UnreadRows();

struct Use {
    CGameMode* mode = nullptr;
    int skillId = 0;
    int32_t amount = 0; ///< raw
    int count = 1;      ///< the amount limited to 1..10
    uint32_t sourceId = 0, targetId = 0;
    CGameActor* source = nullptr;
    CGameActor* target = nullptr;
    /// A ground use's cell and its point on the ground.
    int cellX = 0, cellY = 0;
    vector3d cell{};
    int level = 0;
};

/// The point of a cell: its centre in the world at the ground's height there (0 off the map).
vector3d CellPoint(const CGameMode& mode, int x, int y);

/// The monster action of a skill for the source's job, played when the action table has one;
/// false when it has none.
bool PlayMonsterAction(CGameActor* source, int skillId);

/// Plays a row's steps when the actors it needs exist.
void PlayRow(const Use& use, const Row& row);
/// Plays a skill's row; false when the skill has no row (the caller falls back to Lua).
bool Play(const Use& use);

} // namespace skilluse
