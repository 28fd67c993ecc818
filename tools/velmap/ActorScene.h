#pragma once
// A scene file standing in for the map server's actor packets: one message a line, played by the
// clock. A line is "TICK GID WHAT [NAME=VALUE ...]": TICK the milliseconds since the scene
// started, GID the actor's game id, WHAT an actor message number or "slide" (a handler's
// knock-back: the slide target cell, then the hit state). Records travel by member name:
//   messages 3, 4      the standing record: job sex cellX cellY dir moveSpeed look1 look2 look3
//                      appearState bodyState healthState effectState statusExtra guildId
//                      emblemVersion statusValue1 statusValue2 companionValue; kind= is p2
//   messages 5, 6, 122, 123  the walking record: job sex moveStartTick startX startY startSubX
//                      startSubY endX endY moveSpeed look3 bodyState healthState effectState
//                      statusExtra guildId emblemVersion statusValue1 statusValue2 companionValue
//   message 0          the path record: moveStartTick startX startY startSubX startSubY endX endY
//   message 43         body option health extra
//   slide              cellX cellY
//   effect             id [cellX cellY]: effect id of the newer engine launched on the actor, or
//                      with GID 0 and no owner on the cell (velmap's --effect, EffectScene.h)
//   skill              job cellX cellY [visible owner range]: a ground skill object with the id GID
//                      (a trap of a model job shows its model)
//   homun              job cellX cellY [moveSpeed]: the player's homunculus stands up there; its
//                      script ("AI/AI.lua") steers it through the map server from then on
//   message 7          text (0-2: one of the scene's speech lines) colour
//   hits (26, 27, ...) value second source critical delay: a hit record (27 queues it)
//   any other          p1 p2 p3 p4
// A new actor of a player job is a player character drawn from its layers (look3 is its head).
// moveStartTick counts from the scene's start on the server clock (absent: the server time when
// the line is played); sub-cells default to 8. Messages 4, 6 and 122 make the actor when its id
// is new. '#' starts a comment.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CWorld;

namespace velmap {

struct SceneLine {
    uint32_t tick = 0;
    int gid = 0;
    int message = -1; ///< −1: slide, −2: effect, −3: skill object, −4: the homunculus
    std::map<std::string, int> values;
    int lineNumber = 0;
};

/// Reads a scene; bad lines are reported on the standard error and skipped.
std::vector<SceneLine> ReadScene(const std::string& text);

/// Plays the lines whose time has come on the world's actors.
class ScenePlayer {
  public:
    explicit ScenePlayer(std::vector<SceneLine> lines) : m_lines(std::move(lines)) {}
    /// Starts the scene clock (client and server time now).
    void Start();
    void Step(CWorld& world);
    bool Done() const { return m_next >= m_lines.size(); }
    int ActorCount(const CWorld& world) const;
    /// Told where the homunculus appeared, so that the map server walks it from there.
    std::function<void(int gid, int cellX, int cellY)> onCompanion;

  private:
    void Play(CWorld& world, const SceneLine& line);
    void PlayHomunculus(CWorld& world, const SceneLine& line);
    std::vector<SceneLine> m_lines;
    size_t m_next = 0;
    uint32_t m_startMs = 0;
    uint32_t m_startServerTick = 0;
};

/// A scene of `count` monsters around a cell: they appear, walk, take two queued hits, are
/// knocked back and die (leaving a corpse) or vanish, over about `seconds`; a trap beside the
/// cell and the player's homunculus next to it.
std::string MakeDemoScene(int count, int centreX, int centreY, int seconds);

} // namespace velmap
