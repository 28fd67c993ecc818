#pragma once
/// The cell attribute grid of a map (".gat"): corner heights and a walkability type per cell,
/// with height, type, walkability and ray queries by cell or by world position.
#include "3dlib/Geometry.h"
#include "res/Res.h"

#include <cstdint>
#include <string>
#include <vector>

struct CAttrCell {
    float h1 = 0, h2 = 0, h3 = 0, h4 = 0;
    int32_t type = 0;
};
static_assert(sizeof(CAttrCell) == 20);

class C3dAttr : public CRes {
  public:
    C3dAttr() = default;
    C3dAttr(const char* ext, const char* folder) : CRes(ext, folder) {}

    CRes* Clone() override { return new C3dAttr; }
    bool Load(const char* fName) override;
    /// Reads a grid from file bytes; the name only labels errors.
    bool LoadFromBuffer(const char* name, const unsigned char* buffer, int size) override;
    /// Forgets the sizes; the cell storage stays for reuse.
    void Reset() override;

    void SetSize(int width, int height);
    CAttrCell* GetCell(int column, int row);
    const CAttrCell* GetCell(int column, int row) const;
    float GetHeight(float x, float z) const;
    int32_t GetCellType(float x, float z) const;
    bool IsWalkable(int column, int row) const;
    void GetHeightRange(int firstColumn, int firstRow, int lastColumn, int lastRow, float* minimum,
                        float* maximum) const;
    float IntersectRay(const ray3d& ray, int column, int row) const;
    void CellToWorld(int column, int row, float* x, float* z) const;

    const std::string& LastError() const { return m_error; }

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_zoom = 5;
    std::vector<CAttrCell> m_cells;

  private:
    bool CellOf(float x, float z, int* column, int* row, float* ex, float* ez) const;
    std::string m_error;
};
