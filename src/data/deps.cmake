# Lua 5.1 is part of the data layer's interface: its headers appear in data/lua/LuaScript.h.
target_link_libraries(${VEL_TARGET} PUBLIC PkgConfig::LUA)
