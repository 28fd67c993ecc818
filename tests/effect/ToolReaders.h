#pragma once
// The game's side of the effect-tool data: the value lookups and the readers that walk a table and
// call the effect functions, logging which reader ran with which table in the global `calls`.

namespace effect_test {

inline const char* kToolReaders = R"(
calls = {}
function IsExistValue(name) return _G[name] ~= nil end
function GetValue(name) return _G[name] or 0 end
local function walk(tag, set)
  return function(name)
    table.insert(calls, tag .. ":" .. name)
    for i, e in ipairs(_G[name] or {}) do
      for _, kv in ipairs(e) do set(i - 1, unpack(kv)) end
    end
  end
end
ReadEmitterInfoz_ver_1_0 = walk("v1", SetEmitterInfo)
ReadEffectInfoz = walk("fx", function() end)
ReadEmitterInfoz = walk("em", SetEmitterInfo)
ReadMagicFloorInfoz = walk("mf", SetMagicFloorInfo)
ReadEvilsPawInfoz = walk("ep", SetEvilsPawInfo)
ReadAnimatedEmitterInfoz = walk("ae", SetAnimatedEmitterInfo)
)";

} // namespace effect_test
