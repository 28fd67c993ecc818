/*
 * Produces one Lua script as text and hands it out under two paths, the copies differing in a
 * single flag. The script's AI function does one step per call: it reads a message, updates its
 * target, then attacks, walks or follows the owner. The target is kept between calls in a local of
 * the script file.
 */
#pragma once
// The default behaviour scripts of the player's companions in a generated client folder:
// "AI/AI.lua" (homunculus) and "AI/AI_M.lua" (mercenary). Both follow their owner, obey the move
// and attack commands, and attack a target they can see; the homunculus sees only the targets
// its owner marked.
#include <string>
#include <utility>
#include <vector>

namespace mkclient {

// With pickTargets the script takes the first living monster of GetActors when it has no target;
// without it, only an attack command (message 3) sets one. A move command (message 1) clears the
// target and ends that step.
inline std::string CompanionScript(bool pickTargets) {
    // The explicit std::string lets the flag's text be joined with +. Distances add both axes: 2
    // and 1 cells off the owner make 3, so the companion stays, while 2 and 2 make 4 and it
    // follows.
    return std::string("-- Companion behaviour: follow the owner, obey commands, attack targets.\n"
                       "local V_OWNER, V_POSITION, V_MOTION = 0, 1, 3\n"
                       "local MOTION_DEAD = 3\n"
                       "local FOLLOW_DISTANCE = 3\n"
                       "local ATTACK_DISTANCE = 1\n"
                       "local PICK_TARGETS = ") +
           (pickTargets ? "true" : "false") +
           "\n"
           "local target = 0\n"
           "\n"
           "local function Distance(ax, ay, bx, by)\n"
           "  return math.abs(ax - bx) + math.abs(ay - by)\n"
           "end\n"
           "\n"
           "local function Alive(id)\n"
           "  local x = GetV(V_POSITION, id)\n"
           "  return x ~= -1 and GetV(V_MOTION, id) ~= MOTION_DEAD\n"
           "end\n"
           "\n"
           "function AI(myid)\n"
           "  local msg = GetMsg(myid)\n"
           "  if msg[1] == 1 then\n"
           "    target = 0\n"
           "    Move(myid, msg[2], msg[3])\n"
           "    return\n"
           "  elseif msg[1] == 3 and msg[2] ~= 0 then\n"
           "    target = msg[2]\n"
           "  end\n"
           "  if target ~= 0 and not Alive(target) then\n"
           "    target = 0\n"
           "  end\n"
           "  if target == 0 and PICK_TARGETS then\n"
           "    for _, id in ipairs(GetActors()) do\n"
           "      if IsMonster(id) == 1 and Alive(id) then\n"
           "        target = id\n"
           "        break\n"
           "      end\n"
           "    end\n"
           "  end\n"
           "  local mx, my = GetV(V_POSITION, myid)\n"
           "  if target ~= 0 then\n"
           "    local tx, ty = GetV(V_POSITION, target)\n"
           "    if Distance(mx, my, tx, ty) <= ATTACK_DISTANCE then\n"
           "      Attack(myid, target)\n"
           "    else\n"
           "      Move(myid, tx, ty)\n"
           "    end\n"
           "    return\n"
           "  end\n"
           "  local owner = GetV(V_OWNER, myid)\n"
           "  local ox, oy = GetV(V_POSITION, owner)\n"
           "  if ox ~= -1 and Distance(mx, my, ox, oy) > FOLLOW_DISTANCE then\n"
           "    MoveToOwner(myid)\n"
           "  end\n"
           "end\n";
}

// Pairs of path and script text, relative to the client folder.
inline std::vector<std::pair<std::string, std::string>> CompanionFiles() {
    return {{"AI/AI.lua", CompanionScript(true)}, {"AI/AI_M.lua", CompanionScript(false)}};
}

} // namespace mkclient
