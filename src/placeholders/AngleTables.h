#pragma once
/// Stand-in for the angle tables until the rendering layer lands.
namespace stand_in {
inline bool g_angleTablesReady = false;
inline void InitAngleTables() { g_angleTablesReady = true; }
} // namespace stand_in
using stand_in::InitAngleTables;
