/*
 * Loads a grid of ground cells, each with four corner heights and a type, and answers questions
 * about it. Loading checks the header and the room the cells need, then sizes the grid through
 * SetSize and copies the cells in one block. World positions have their origin at the middle of
 * the grid; CellOf turns them into a cell and an offset for the height and type lookups. Access by
 * column and row goes through GetCell, which does the bounds check. A failed load leaves the
 * earlier grid in place, since nothing but the error text changes before the last check.
 */
#include "res/Attr.h"

#include "file/ErrorBox.h"
#include "file/File.h"
#include "platform/text/Codepage.h"
#include "res/ModelStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Width and height are each bounded so that a grid never needs more than the data can hold
// and cell arithmetic stays inside 32 bits.
constexpr int kMaxSide = 1 << 14;

void ErrorNumber(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d\n", n);
    FileErrorBox(buf, plat::MB_OK);
}

} // namespace

bool C3dAttr::Load(const char* fName) {
    CFile file;
    if (!file.Open(fName, CFile::MODE_READ))
        return false;
    return LoadFromBuffer(fName, file.GetBuf(), static_cast<int>(file.GetLength()));
}

bool C3dAttr::LoadFromBuffer(const char* fName, const unsigned char* buffer, int size) {
    m_error.clear();
    CResStream in(buffer, size > 0 ? static_cast<size_t>(size) : 0);
    const unsigned char* sig = in.Take(4);
    if (!sig || std::memcmp(sig, "GRAT", 4) != 0) {
        FileErrorBox(plat::codepage::K("Block Attr 이 지원되지 않는 옛버젼의 GAT 파일입니다. 새 버젼의 "
                                       "GRIDSMITH 에서 교정하세요"),
                     plat::MB_OK);
        return FailResLoad(m_error, fName, "bad signature");
    }
    const uint8_t major = in.U8(), minor = in.U8();
    if (!in.Ok() || major != 1 || minor > 2) {
        FileErrorBox("C3dAttr::Unsupported Version", plat::MB_OK);
        return FailResLoad(m_error, fName, "unsupported version");
    }
    const int32_t width = in.I32(), height = in.I32();
    if (!in.Ok() || width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return FailResLoad(m_error, fName, "bad grid size");
    const int64_t cells = static_cast<int64_t>(width) * height;
    // Tested before the resize, so a short file claiming 16384 by 16384 cells, over 5 GB at 20
    // bytes each, is refused without allocating.
    if (!in.Fits(cells, sizeof(CAttrCell)))
        return FailResLoad(m_error, fName, "cells run past the end of the file");
    SetSize(width, height);
    // An empty grid skips the copy: data() may be null then, and memcpy needs valid pointers even
    // for zero bytes.
    if (cells)
        std::memcpy(m_cells.data(), in.Take(static_cast<size_t>(cells) * sizeof(CAttrCell)),
                    static_cast<size_t>(cells) * sizeof(CAttrCell));
    return true;
}

void C3dAttr::Reset() {
    m_width = 0;
    m_height = 0;
}

void C3dAttr::SetSize(int width, int height) {
    Reset();
    if (width < 0 || height < 0)
        return;
    // resize initialises just the cells it adds; those left from an earlier grid keep their old
    // values until the caller overwrites them.
    m_cells.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    m_width = width;
    m_height = height;
}

CAttrCell* C3dAttr::GetCell(int column, int row) {
    if (column < 0 || row < 0 || column >= m_width || row >= m_height)
        return nullptr;
    return &m_cells[static_cast<size_t>(column) + static_cast<size_t>(row) * m_width];
}

const CAttrCell* C3dAttr::GetCell(int column, int row) const {
    return const_cast<C3dAttr*>(this)->GetCell(column, row);
}

bool C3dAttr::CellOf(float x, float z, int* column, int* row, float* ex, float* ez) const {
    if (m_zoom <= 0)
        return false;
    // With width 4 and zoom 5 the grid spans x from -10 to 10: x = 3 gives ex = 13, fc = 2.6 and
    // column 2.
    const float zoom = static_cast<float>(m_zoom);
    *ex = m_width * zoom * 0.5f + x;
    *ez = m_height * zoom * 0.5f + z;
    const float fc = *ex / zoom, fr = *ez / zoom;
    // Far-off points (and NaN) never reach the integer conversion.
    if (!(fc > -1.0f && fc < static_cast<float>(m_width)) ||
        !(fr > -1.0f && fr < static_cast<float>(m_height)))
        return false;
    *column = static_cast<int>(fc);
    *row = static_cast<int>(fr);
    return *column < m_width && *row < m_height;
}

// Bilinear blend of the corners: h1 and h2 lie on the low z edge, h3 and h4 on the high one. Off
// the grid the result is 0, which a caller can't tell from ground at height 0.
float C3dAttr::GetHeight(float x, float z) const {
    int column, row;
    float ex, ez;
    if (!CellOf(x, z, &column, &row, &ex, &ez))
        return 0.0f;
    const CAttrCell& c = *GetCell(column, row);
    const float zoom = static_cast<float>(m_zoom);
    const float fx = ex - column * zoom, fz = ez - row * zoom;
    const float left = c.h1 + (c.h3 - c.h1) * fz / zoom;
    const float right = c.h2 + (c.h4 - c.h2) * fz / zoom;
    return left + fx * (right - left) / zoom;
}

// Off the grid this shows x and z in two message boxes and returns 1, a type IsWalkable counts as
// blocked.
int32_t C3dAttr::GetCellType(float x, float z) const {
    int column, row;
    float ex, ez;
    if (!CellOf(x, z, &column, &row, &ex, &ez)) {
        auto clampInt = [](float f) {
            // Converting NaN or a float outside the int range is undefined, so such values are
            // shown as 0.
            if (!(f > -2147483520.0f && f < 2147483520.0f))
                return 0;
            return static_cast<int>(f);
        };
        ErrorNumber(clampInt(x));
        ErrorNumber(clampInt(z));
        return 1;
    }
    return GetCell(column, row)->type;
}

bool C3dAttr::IsWalkable(int column, int row) const {
    const CAttrCell* c = GetCell(column, row);
    return c && c->type != 1 && c->type != 5;
}

void C3dAttr::GetHeightRange(int firstColumn, int firstRow, int lastColumn, int lastRow, float* minimum,
                             float* maximum) const {
    // If the clamped rectangle is empty these start values are returned, with the minimum above
    // the maximum.
    float lo = 999999.0f, hi = -999999.0f;
    const int c0 = std::max(firstColumn, 0), r0 = std::max(firstRow, 0);
    const int c1 = std::min(lastColumn, m_width - 1), r1 = std::min(lastRow, m_height - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const CAttrCell* cell = GetCell(c, r);
            for (float h : {cell->h1, cell->h2, cell->h3, cell->h4}) {
                lo = std::min(lo, h);
                hi = std::max(hi, h);
            }
        }
    *minimum = lo;
    *maximum = hi;
}

void C3dAttr::CellToWorld(int column, int row, float* x, float* z) const {
    *x = static_cast<float>((column - m_width / 2) * m_zoom);
    *z = static_cast<float>((row - m_height / 2) * m_zoom);
}

// Returns the nearer hit on the two triangles of the cell, which share the edge from p[1] to p[2].
// A miss gives 999999, but a cell outside the grid gives 0.
float C3dAttr::IntersectRay(const ray3d& ray, int column, int row) const {
    const CAttrCell* cell = GetCell(column, row);
    if (!cell)
        return 0.0f;
    float x0, z0;
    CellToWorld(column, row, &x0, &z0);
    const float zoom = static_cast<float>(m_zoom);
    const vector3d p[4] = {{x0, cell->h1, z0},
                           {x0 + zoom, cell->h2, z0},
                           {x0, cell->h3, z0 + zoom},
                           {x0 + zoom, cell->h4, z0 + zoom}};
    float best = 999999.0f, u, v, t;
    if (RayTriangleIntersect(ray, p[0], p[1], p[2], &u, &v, &t) && t < best)
        best = t;
    if (RayTriangleIntersect(ray, p[1], p[3], p[2], &u, &v, &t) && t < best)
        best = t;
    return best;
}
