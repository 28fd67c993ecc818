#pragma once
/// Stand-in for the texture manager until the rendering layer lands: freeing all is counted.
namespace stand_in {
class CTexMgr {
  public:
    void DestroyAllTexture() { ++m_clears; }
    int m_clears = 0;
};
inline CTexMgr g_texMgr;
} // namespace stand_in
using stand_in::CTexMgr;
using stand_in::g_texMgr;
