/*
 * Builds a map's terrain from its ground resource, lights it, and queues tiles, light maps, water
 * and cell markings with the renderer. Build comes first: it sizes the grid, packs the light maps
 * into shared pages, fills the surfaces and lights their vertices in a second pass. Cells point
 * into the surface array and surfaces into the light-map tiles, so these arrays must not be
 * resized in between. DrawTiles then draws each cell's water and faces, while StepWater moves the
 * water on. The attribute map, two cells to a tile side, supplies the heights for markings and
 * cell light.
 */
#include "world/Ground.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "base/Numbers.h"
#include "platform/text/Codepage.h"
#include "res/Attr.h"
#include "res/Gnd.h"
#include "res/ResMgr.h"
#include "world/Weather.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Marks a range that has met no top face: low starts at 999999 and high at -999999, so the first
// real height replaces both through min and max, and a range without one stays inverted.
constexpr float kNoTop = 999999.0f;

vector3d Normalise(const vector3d& v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector comes back as zero instead of dividing by 0.
    return len > 0.0f ? v * (1.0f / len) : vector3d{};
}

uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

/// The light-map texel (x, y) as a page pixel: intensity as alpha, the colour bytes in file order.
uint32_t Texel(const uint8_t map[256], int x, int y) {
    // The 256 bytes hold 64 intensities first, then 64 colour triples: texel (4, 4) is k = 36, so
    // its colour starts at byte 64 + 108 = 172.
    const int k = y * 8 + x;
    const uint8_t* c = map + 64 + k * 3;
    return Argb(map[k], c[0], c[1], c[2]);
}

/// Red, green and blue of a colour each scaled by a factor, alpha kept.
uint32_t ScaleRgb(uint32_t c, const float f[3]) {
    const auto ch = [&](int shift, float k) {
        // The product is truncated and cut to its low byte, so a factor above 1 can wrap: 255 *
        // 1.1 gives 280, which becomes 24. Build caps its light factors at 1 for this reason.
        return static_cast<uint32_t>(static_cast<int>(static_cast<float>((c >> shift) & 0xFF) * k)) & 0xFF;
    };
    return (c & 0xFF000000u) | (ch(16, f[0]) << 16) | (ch(8, f[1]) << 8) | ch(0, f[2]);
}

/// Texture coordinates scaled to the used part of a texture (its image inside the power-of-two size).
void UsedPart(const CTexture* t, float* su, float* sv) {
    *su = *sv = 1.0f;
    // A 96 x 48 image in a 128 x 64 texture gives 0.75 for both; without a texture both stay 1.
    if (t && t->m_w > 0 && t->m_h > 0) {
        *su = static_cast<float>(t->m_updateWidth) / static_cast<float>(t->m_w);
        *sv = static_cast<float>(t->m_updateHeight) / static_cast<float>(t->m_h);
    }
}

bool InFront(const TLVertex* v, int n) {
    // A point behind the eye projects mirrored: such a primitive is not drawn.
    for (int i = 0; i < n; ++i)
        if (!(v[i].rhw > 0.0f))
            return false;
    return true;
}

/// Queues one translucent quad over a cell: its four corners projected, the texture's used part
/// mapped by uv (u, v per corner), pulled towards the eye by depthBias.
void AddCellQuad(const CMatrix& view, const vector3d p[4], const float uv[8], float depthBias,
                 uint32_t colour, CTexture* texture) {
    float su, sv;
    UsedPart(texture, &su, &sv);
    RPQuad* rp = g_renderer->BorrowRP();
    for (int i = 0; i < 4; ++i) {
        TLVertex& v = rp->ownVerts[i];
        g_renderer->ProjectVertex(p[i], view, &v);
        v.z -= depthBias;
        v.u = uv[i * 2] * su;
        v.v = uv[i * 2 + 1] * sv;
        v.diffuse = colour;
        v.specular = 0xFF000000;
    }
    // A rejected quad returns before AddRP, so the borrowed packet is not queued.
    if (!InFront(rp->ownVerts, 4))
        return;
    rp->verts = rp->ownVerts;
    rp->numVerts = 4;
    rp->primType = 5;
    rp->tex = texture;
    rp->srcAlphaMode = 5;
    rp->destAlphaMode = 6;
    g_renderer->AddRP(rp, RP_ALPHA);
}

// Tests the bounding box of the points, so a quad larger than the screen still counts as visible,
// and so does one that only touches an edge.
template <class V> bool OffScreen(const V* v, int n) {
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    const float w = static_cast<float>(g_renderer->GetWidth()),
                h = static_cast<float>(g_renderer->GetHeight());
    return x1 < 0.0f || x0 > w || y1 < 0.0f || y0 > h;
}

} // namespace

// Deletes the pages, which this set owns. Surfaces keep raw pointers to tiles and pages, so they
// must be emptied before or not used afterwards; Build sees to this by calling Create ahead of
// BuildLightmaps.
void CLightmapSet::Clear() {
    for (CTexture* p : m_pages)
        delete p;
    m_pages.clear();
    m_tiles.clear();
    m_count = m_pageCount = 0;
}

// ---------------------------------------------------------------- base

C3dGround::~C3dGround() { m_lightmaps.Clear(); }

// The base ground has no cell light: it gives white and returns 0, where C3dGround15 returns 1.
int C3dGround::GetCellLight(int, int, float* r, float* g, float* b) const {
    *r = *g = *b = 1.0f;
    return 0;
}

bool C3dGround::GetAttrCellCorners(int, int, vector3d[4]) const { return false; }

void C3dGround::DrawCellTexture(const CMatrix& view, int ax, int ay, uint32_t colour, CTexture* texture,
                                const float uv[8], float depthBias) {
    vector3d p[4];
    if (!g_renderer || !GetAttrCellCorners(ax, ay, p))
        return;
    // Copied before the loop, because the loop moves the very corners these values come from.
    const float left = p[0].x, right = p[1].x, nearZ = p[0].z, farZ = p[2].z;
    for (vector3d& c : p) {
        // The corners span a whole tile, but an attribute cell covers only a quarter of it. For a
        // tile from x = 0 to 10, an even ax keeps 0 to 5 and an odd one 5 to 10. The heights
        // already belong to the attribute cell and stay as they are.
        if (ax & 1) {
            if (c.x < right)
                c.x = (c.x + right) * 0.5f;
        } else if (c.x > left) {
            c.x = (c.x + left) * 0.5f;
        }
        if (ay & 1) {
            if (c.z < farZ)
                c.z = (c.z + farZ) * 0.5f;
        } else if (c.z > nearZ) {
            c.z = (c.z + nearZ) * 0.5f;
        }
    }
    AddCellQuad(view, p, uv, depthBias, colour, texture);
}

// ---------------------------------------------------------------- C3dGround15: build

C3dGround15::~C3dGround15() { Clear(); }

void C3dGround15::Clear() {
    // The surfaces hold their textures locked so that the texture manager keeps them.
    for (CGroundSurface& s : m_surfaces)
        if (s.texture)
            s.texture->Unlock();
    // The cells point into m_surfaces, so both are emptied together.
    m_surfaces.clear();
    m_cellLight.clear();
    m_cells.clear();
}

void C3dGround15::Create(int width, int height) {
    Clear();
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_cells.assign(static_cast<size_t>(m_width) * m_height, CGroundCell{});
    // Four entries a tile, one for each of its 2 x 2 attribute cells, white until BuildCellLight
    // fills them.
    m_cellLight.assign(static_cast<size_t>(m_width) * m_height * 4, vector3d{1, 1, 1});
    m_waterFrameCounter = 0;
    m_wavePhase = 0;
}

const CGroundCell* C3dGround15::GetCell(int col, int row) const {
    return InGrid(col, row) ? &m_cells[static_cast<size_t>(row) * m_width + col] : nullptr;
}

void C3dGround15::BuildLightmaps(const CGndRes& gnd) {
    m_lightmaps.Clear();
    const int n = std::max(gnd.GetLightmapCount(), 0);
    m_lightmaps.m_count = n;
    // Sized once, before a surface refers to it: surfaces keep pointers into this vector, and
    // growing it later would leave them dangling.
    m_lightmaps.m_tiles.resize(static_cast<size_t>(n));
    // Rounds up so that a partly filled last page is counted; no light maps give no pages.
    m_lightmaps.m_pageCount = (n + CLightmapSet::kPerPage - 1) / CLightmapSet::kPerPage;
    // Each light map is unpacked exactly once, here; the tiles then refer to it by index, so the
    // cost of the build does not grow with the number of faces that share a light map.
    std::vector<uint32_t> image(256 * 256);
    uint8_t map[256];
    for (int page = 0; page < m_lightmaps.m_pageCount; ++page) {
        // The buffer is reused, so a short last page would otherwise show tiles of the page
        // before.
        std::fill(image.begin(), image.end(), 0u);
        const int first = page * CLightmapSet::kPerPage;
        const int last = std::min(n, first + CLightmapSet::kPerPage);
        for (int i = first; i < last; ++i) {
            gnd.GetLightmap(i, map);
            // Slots run 32 to a row of 8-pixel squares: slot 37 is column 5, row 1, with its first
            // pixel at (40, 8).
            const int slot = i % CLightmapSet::kPerPage, c = slot % 32, r = slot / 32;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    image[static_cast<size_t>(r * 8 + y) * 256 + c * 8 + x] = Texel(map, x, y);
            CLightmapTile& t = m_lightmaps.m_tiles[static_cast<size_t>(i)];
            std::memcpy(t.centre, map + 64 + (4 * 8 + 4) * 3, 3);
            // The coordinates stop one texel inside the square, which keeps filtering from
            // blending in the neighbouring light map: column 5 gives 41/256 to 47/256.
            const float l = std::clamp((8.0f * c + 1.0f) / 256.0f, 0.0f, 1.0f);
            const float rt = std::clamp((8.0f * c + 7.0f) / 256.0f, 0.0f, 1.0f);
            const float tp = std::clamp((8.0f * r + 1.0f) / 256.0f, 0.0f, 1.0f);
            const float bt = std::clamp((8.0f * r + 7.0f) / 256.0f, 0.0f, 1.0f);
            const float uv[4][2] = {{l, tp}, {rt, tp}, {l, bt}, {rt, bt}};
            std::memcpy(t.uv, uv, sizeof uv);
            // One texel for each quarter of the map, in the order LightSample indexes them: (ax &
            // 1) + 2 * (ay & 1).
            t.cornerColour[0] = Texel(map, 1, 1);
            t.cornerColour[1] = Texel(map, 5, 1);
            t.cornerColour[2] = Texel(map, 1, 5);
            t.cornerColour[3] = Texel(map, 5, 5);
        }
        m_lightmaps.m_pages.push_back(
            g_texMgr.CreateScaledTexture(256, 256, image.data(), TF_A4R4G4B4, false, false));
    }
    for (int i = 0; i < n; ++i)
        m_lightmaps.m_tiles[static_cast<size_t>(i)].page =
            m_lightmaps.m_pages[static_cast<size_t>(i) / CLightmapSet::kPerPage];
}

void C3dGround15::Build(const CGndRes& gnd, const vector3d& lightDir, const vector3d& diffuse,
                        const vector3d& ambient) {
    const int w = gnd.GetWidth(), h = gnd.GetHeight();
    // Create also clears the old surfaces and unlocks their textures, which must come before
    // BuildLightmaps deletes the tiles and pages they point to.
    Create(w, h);
    m_zoom = gnd.GetZoom();
    const float s = m_zoom;
    // Per tile: top triangle normals A and B, the front-face normal, the right-face normal.
    struct TileNormals {
        vector3d a, b, front, right;
    };
    std::vector<TileNormals> normals(m_cells.size());
    BuildLightmaps(gnd);

    const int m = gnd.GetSurfaceCount();
    // The vector keeps this size from here on, since the cells hold pointers into it.
    m_surfaces.assign(static_cast<size_t>(std::max(m, 0)), CGroundSurface{});
    // One texture per name of the file, asked for once.
    std::vector<CTexture*> textures(static_cast<size_t>(std::max(gnd.GetTextureCount(), 0)));
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i] = g_texMgr.GetTexture(gnd.GetTextureName(static_cast<int>(i)).c_str(), false);

    // A face of the file: 0 <= index < m, with four vertex positions.
    auto fill = [&](int32_t index, const vector3d pos[4]) -> CGroundSurface* {
        CGndSurface fs;
        if (index < 0 || index >= m || !gnd.GetSurface(index, fs))
            return nullptr;
        CGroundSurface& S = m_surfaces[static_cast<size_t>(index)];
        // The four bytes come as blue, green, red and alpha.
        S.colour = Argb(fs.color[3], fs.color[2], fs.color[1], fs.color[0]);
        CTexture* tex = fs.textureId >= 0 && static_cast<size_t>(fs.textureId) < textures.size()
                            ? textures[static_cast<size_t>(fs.textureId)]
                            : g_texMgr.GetDefaultTexture();
        // Keeps exactly one lock for each surface's texture, matching the one Unlock in Clear,
        // even when two faces name the same surface and it is filled twice.
        if (S.texture != tex) {
            if (S.texture)
                S.texture->Unlock();
            tex->Lock();
            S.texture = tex;
        }
        float su, sv;
        UsedPart(tex, &su, &sv);
        // A light-map index outside the table leaves the face without a light map.
        CLightmapTile* lm =
            fs.lightmapId < m_lightmaps.m_tiles.size() ? &m_lightmaps.m_tiles[fs.lightmapId] : nullptr;
        S.lightmap = lm;
        S.lightmapPage = lm ? lm->page : nullptr;
        for (int k = 0; k < 4; ++k) {
            CGroundVertex& v = S.v[k];
            v.x = pos[k].x;
            v.y = pos[k].y;
            v.z = pos[k].z;
            v.u = fs.u[k] * su;
            v.v = fs.v[k] * sv;
            v.lu = lm ? lm->uv[k][0] : 0.0f;
            v.lv = lm ? lm->uv[k][1] : 0.0f;
        }
        return &S;
    };

    CGndCell g, n;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            CGroundCell& cell = m_cells[static_cast<size_t>(row) * w + col];
            TileNormals& tn = normals[static_cast<size_t>(row) * w + col];
            gnd.GetCell(col, row, g);
            std::copy(g.h, g.h + 4, cell.heights);
            // The map is centred on the origin: with 100 columns and a zoom of 10, column 50
            // starts at x = 0 and column 0 at -500. WorldToCell reverses this.
            const float x0 = static_cast<float>(col - w / 2) * s, x1 = x0 + s;
            const float z0 = static_cast<float>(row - h / 2) * s, z1 = z0 + s;
            cell.corners[0] = {x0, 0, z0};
            cell.corners[1] = {x1, 0, z0};
            cell.corners[2] = {x0, 0, z1};
            cell.corners[3] = {x1, 0, z1};
            const vector3d top[4] = {{x0, g.h[0], z0}, {x1, g.h[1], z0}, {x0, g.h[2], z1}, {x1, g.h[3], z1}};
            if ((cell.top = fill(g.topSurfaceId, top))) {
                // The centre colour is doubled and capped, 100 becoming 200 and 130 becoming 255;
                // GetCellColour returns it.
                if (const CLightmapTile* lm = cell.top->lightmap)
                    for (int c = 0; c < 3; ++c)
                        cell.colour[c] = static_cast<uint8_t>(std::min(255, lm->centre[c] * 2));
                // A is the triangle of corners 0, 1, 2 and B the one of 1, 3, 2; a flat tile gives
                // (0, 1, 0) for both.
                tn.a = Normalise({g.h[0] - g.h[1], s, g.h[0] - g.h[2]});
                tn.b = Normalise({g.h[2] - g.h[3], s, g.h[1] - g.h[3]});
            }
            // The front face joins this tile's far edge to the near edge of the next row, so the
            // last row has none.
            if (row < h - 1 && gnd.GetCell(col, row + 1, n)) {
                const vector3d front[4] = {
                    {x0, g.h[2], z1}, {x1, g.h[3], z1}, {x0, n.h[0], z1}, {x1, n.h[1], z1}};
                if ((cell.front = fill(g.frontSurfaceId, front)))
                    tn.front = n.h[0] > g.h[2] ? vector3d{0, 0, -1} : vector3d{0, 0, 1};
            }
            // The right face joins this tile to the next column. Its vertices 0 and 2 lie at z1
            // and 1 and 3 at z0, an order the lighting pass relies on when it picks their colours.
            if (col < w - 1 && gnd.GetCell(col + 1, row, n)) {
                const vector3d right[4] = {
                    {x1, g.h[3], z1}, {x1, g.h[1], z0}, {x1, n.h[2], z1}, {x1, n.h[0], z0}};
                if ((cell.right = fill(g.rightSurfaceId, right)))
                    tn.right = n.h[0] > g.h[1] ? vector3d{-1, 0, 0} : vector3d{1, 0, 0};
            }
            cell.lastFrame = -1;
        }

    // Vertex lighting, with the top normals smoothed over neighbours that meet at exactly the
    // same height.
    auto at = [&](int c, int r) -> const CGroundCell* {
        return InGrid(c, r) ? &m_cells[static_cast<size_t>(r) * w + c] : nullptr;
    };
    auto nrm = [&](int c, int r) -> const TileNormals* {
        return InGrid(c, r) ? &normals[static_cast<size_t>(r) * w + c] : nullptr;
    };
    // A tile off the grid or without a top counts as black, so the outer corners of the last row
    // and column come out black.
    auto topColour = [&](int c, int r) -> uint32_t {
        const CGroundCell* t = at(c, r);
        return t && t->top ? t->top->colour : 0u;
    };
    auto lit = [&](uint32_t base, const vector3d& normal) {
        // A face turned away from the light gets the ambient part alone. With diffuse 0.5, b = 0.5
        // and ambient 0.25 the factor is 0.5, so a channel of 200 becomes 100.
        const float b = std::max(0.0f, Vector3Dot(normal, lightDir));
        const float f[3] = {std::min(1.0f, diffuse.x * b + ambient.x),
                            std::min(1.0f, diffuse.y * b + ambient.y),
                            std::min(1.0f, diffuse.z * b + ambient.z)};
        return ScaleRgb(base | 0xFF000000u, f);
    };
    // Needs its own pass, because a corner uses normals and colours of tiles that the first pass
    // reaches later.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            CGroundCell& cell = m_cells[static_cast<size_t>(row) * w + col];
            const TileNormals& own = normals[static_cast<size_t>(row) * w + col];
            const float* hh = cell.heights;
            if (cell.top) {
                // Adds a neighbour's normals when its corner k lies at height y.
                auto add = [&](vector3d& sum, int c, int r, int k, float y, bool a, bool b) {
                    const CGroundCell* t = at(c, r);
                    // Only an exact height match smooths; a step between tiles keeps its hard
                    // edge.
                    if (!t || t->heights[k] != y)
                        return;
                    const TileNormals* tn = nrm(c, r);
                    if (a)
                        sum = sum + tn->a;
                    if (b)
                        sum = sum + tn->b;
                };
                // Corner 0 touches triangle A only, corner 3 only B, and corners 1 and 2 both; the
                // two flags in the calls below apply the same rule to the neighbour's corner k.
                vector3d n0 = own.a, n1 = own.a + own.b, n2 = own.a + own.b, n3 = own.b;
                add(n0, col, row - 1, 2, hh[0], true, true);
                add(n0, col - 1, row, 1, hh[0], true, true);
                add(n0, col - 1, row - 1, 3, hh[0], false, true);
                add(n1, col + 1, row, 0, hh[1], true, false);
                add(n1, col, row - 1, 3, hh[1], false, true);
                add(n1, col + 1, row - 1, 2, hh[1], true, true);
                add(n2, col - 1, row, 3, hh[2], false, true);
                add(n2, col, row + 1, 0, hh[2], true, false);
                add(n2, col - 1, row + 1, 1, hh[2], true, true);
                add(n3, col + 1, row, 2, hh[3], true, true);
                add(n3, col, row + 1, 1, hh[3], true, true);
                add(n3, col + 1, row + 1, 0, hh[3], true, false);
                const vector3d cn[4] = {Normalise(n0), Normalise(n1), Normalise(n2), Normalise(n3)};
                // Corner k takes the colour of the tile that begins there, so tiles meeting at a
                // corner share one base colour and blend into each other.
                const uint32_t base[4] = {topColour(col, row), topColour(col + 1, row),
                                          topColour(col, row + 1), topColour(col + 1, row + 1)};
                for (int k = 0; k < 4; ++k)
                    cell.top->v[k].diffuse = lit(base[k], cn[k]);
            }
            if (cell.front) {
                // Vertices 0 and 2 stand at the left edge and 1 and 3 at the right, hence the
                // alternating colours.
                const uint32_t d = topColour(col, row + 1), dr = topColour(col + 1, row + 1);
                const uint32_t base[4] = {d, dr, d, dr};
                for (int k = 0; k < 4; ++k)
                    cell.front->v[k].diffuse = lit(base[k], own.front);
            }
            if (cell.right) {
                const uint32_t dr = topColour(col + 1, row + 1), r = topColour(col + 1, row);
                const uint32_t base[4] = {dr, r, dr, r};
                for (int k = 0; k < 4; ++k)
                    cell.right->v[k].diffuse = lit(base[k], own.right);
            }
        }
}

// ---------------------------------------------------------------- cell light and queries

uint32_t C3dGround15::LightSample(int ax, int ay) const {
    // The signs are tested first because -1 / 2 is 0 in C++ and would pick tile 0.
    const CGroundCell* t = ax >= 0 && ay >= 0 ? GetCell(ax / 2, ay / 2) : nullptr;
    if (!t || !t->top || !t->top->lightmap)
        return 0xFFFFFFFFu;
    return t->top->lightmap->cornerColour[(ax & 1) + 2 * (ay & 1)];
}

void C3dGround15::BuildCellLight() {
    // Run this after Build, since it samples the light maps of the finished surfaces. Cells that
    // the loop skips keep the white assigned here.
    if (!HasCellLight())
        return;
    const int aw = m_width * 2, ah = m_height * 2;
    m_cellLight.assign(static_cast<size_t>(aw) * ah, vector3d{1, 1, 1});
    for (int ay = 0; ay < ah; ++ay)
        for (int ax = 0; ax < aw; ++ax) {
            float mean = 0.0f;
            if (const CAttrCell* a = m_attr ? m_attr->GetCell(ax, ay) : nullptr)
                mean = (a->h1 + a->h2 + a->h3 + a->h4) / 4.0f;
            float lo, hi;
            GetCellHeightRange(ax / 2, ay / 2, &lo, &hi);
            // Skips a cell whose mean height is less than the tile's lowest value by more than
            // 2.5: with lo = -10, a mean of -13 is skipped and -12 is lit. A tile without a top
            // has lo = 999999 and so is skipped too.
            if (!(mean >= lo - 2.5f))
                continue;
            const uint32_t samples[5] = {LightSample(ax, ay), LightSample(ax, ay - 1),
                                         LightSample(ax, ay + 1), LightSample(ax + 1, ay),
                                         LightSample(ax - 1, ay)};
            float sum[4] = {};
            for (uint32_t c : samples)
                for (int k = 0; k < 4; ++k)
                    sum[k] += static_cast<float>((c >> (24 - 8 * k)) & 0xFF);
            // sum holds alpha, red, green and blue in that order, and alpha carries the light
            // map's intensity.
            const float intensity = sum[0] / 5.0f / 255.0f;
            float ch[3];
            for (int k = 0; k < 3; ++k)
                ch[k] = sum[k + 1] / 5.0f / 128.0f + intensity;
            // Scales all three down together to keep their proportions: 1.5, 1.0, 1.0 becomes 1.0,
            // 0.67, 0.67.
            const float top = std::max({ch[0], ch[1], ch[2]});
            if (top > 1.0f)
                for (float& c : ch)
                    c /= top;
            m_cellLight[static_cast<size_t>(ay) * aw + ax] = {ch[0], ch[1], ch[2]};
        }
}

int C3dGround15::GetCellLight(int ax, int ay, float* r, float* g, float* b) const {
    const int aw = m_width * 2, ah = m_height * 2;
    if (ax >= 0 && ay >= 0 && ax < aw && ay < ah && !m_cellLight.empty()) {
        const vector3d& c = m_cellLight[static_cast<size_t>(ay) * aw + ax];
        *r = c.x;
        *g = c.y;
        *b = c.z;
    } else {
        *r = *g = *b = 1.0f;
    }
    return 1;
}

void C3dGround15::GetCellHeightRange(int col, int row, float* lo, float* hi) const {
    const CGroundCell* c = GetCell(col, row);
    // Off the grid the range is 0 to 0, while a tile without a top gives the inverted range.
    if (!c) {
        *lo = *hi = 0.0f;
        return;
    }
    if (!c->top) {
        *lo = kNoTop;
        *hi = -kNoTop;
        return;
    }
    *lo = *hi = c->top->v[0].y;
    for (int k = 1; k < 4; ++k) {
        *lo = std::min(*lo, c->top->v[k].y);
        *hi = std::max(*hi, c->top->v[k].y);
    }
}

void C3dGround15::GetRangeHeightRange(const CCellRange& r, float* lo, float* hi) const {
    // Both ends are included and must lie on the grid, which is why GetCell needs no null test
    // below. A range only one tile wide or high is turned away with 0 to 0.
    if (!InGrid(r.col0, r.row0) || !InGrid(r.col1, r.row1) || r.col0 >= r.col1 || r.row0 >= r.row1) {
        *lo = *hi = 0.0f;
        return;
    }
    *lo = kNoTop;
    *hi = -kNoTop;
    for (int row = r.row0; row <= r.row1; ++row)
        for (int col = r.col0; col <= r.col1; ++col)
            if (const CGroundSurface* t = GetCell(col, row)->top)
                for (const CGroundVertex& v : t->v) {
                    *lo = std::min(*lo, v.y);
                    *hi = std::max(*hi, v.y);
                }
}

bool C3dGround15::GetAttrCellCorners(int ax, int ay, vector3d out[4]) const {
    // Off the tiles there is nothing to draw on, whatever the attribute map holds.
    const CGroundCell* tile = ax >= 0 && ay >= 0 ? GetCell(ax / 2, ay / 2) : nullptr;
    const CAttrCell* a = m_attr ? m_attr->GetCell(ax, ay) : nullptr;
    // The x and z are those of the whole tile, not of the quarter the attribute cell covers;
    // DrawCellTexture cuts them down.
    for (int k = 0; k < 4; ++k)
        out[k] = tile ? tile->corners[k] : vector3d{};
    if (!tile || !a) {
        for (int k = 0; k < 4; ++k)
            out[k].y = 0.0f;
        return false;
    }
    // Replaces the y that DrawWater leaves in the tile's corners.
    out[0].y = a->h1;
    out[1].y = a->h2;
    out[2].y = a->h3;
    out[3].y = a->h4;
    return true;
}

void C3dGround15::WorldToCell(float x, float z, int* col, int* row) const {
    // A point far off the map (or not a number) lands off the grid instead of wrapping onto it.
    *col = SaturateInt(int64_t{FloatToInt(std::floor(x / m_zoom))} + m_width / 2);
    *row = SaturateInt(int64_t{FloatToInt(std::floor(z / m_zoom))} + m_height / 2);
}

void C3dGround15::GetCellColour(float x, float z, int* r, int* g, int* b) const {
    // Column -1 finds no cell, so a point that fails the test below yields white.
    int col = -1, row = -1;
    if (std::isfinite(x) && std::isfinite(z) && std::fabs(x) < 1e8f && std::fabs(z) < 1e8f)
        WorldToCell(x, z, &col, &row);
    const CGroundCell* c = GetCell(col, row);
    *r = c ? c->colour[0] : 255;
    *g = c ? c->colour[1] : 255;
    *b = c ? c->colour[2] : 255;
}

void C3dGround15::MarkHitSurfaces(const ray3d& ray, int col, int row, float maxDistance) {
    const CGroundCell* c = GetCell(col, row);
    if (!c)
        return;
    // A face is tested as the triangles 0, 1, 2 and 1, 3, 2. DrawSurface draws a marked face at
    // alpha 0x80 unless g_playerBlindShown is set.
    for (CGroundSurface* s : {c->top, c->front, c->right}) {
        if (!s)
            continue;
        auto p = [s](int k) { return vector3d{s->v[k].x, s->v[k].y, s->v[k].z}; };
        float u, v, t;
        if (RayTriangleIntersect(ray, p(0), p(1), p(2), &u, &v, &t) && t < maxDistance)
            s->seeThrough = 1;
        if (!s->seeThrough && RayTriangleIntersect(ray, p(1), p(3), p(2), &u, &v, &t) && t < maxDistance)
            s->seeThrough = 1;
    }
}

// ---------------------------------------------------------------- decals

void C3dGround15::DrawGrid(const CMatrix& view, int ax, int ay, uint32_t colour) {
    static const float kUv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    vector3d p[4];
    if (!GetAttrCellCorners(ax, ay, p))
        return;
    DrawCellTexture(view, ax, ay, colour, g_texMgr.GetTexture("grid.tga", false), kUv);
}

void C3dGround15::DrawCellQuad(const CMatrix& view, int ax, int ay, uint32_t colour, CTexture* texture,
                               const float uv[8]) {
    DrawCellTexture(view, ax, ay, colour, texture, uv, 0.10003052f);
}

void C3dGround15::DrawCellSquare(const CMatrix& view, int ax, int ay, uint32_t colour, CTexture* texture) {
    const CAttrCell* a = m_attr ? m_attr->GetCell(ax, ay) : nullptr;
    if (!g_renderer || ax < 0 || ay < 0 || !InGrid(ax / 2, ay / 2) || !a)
        return;
    // t is the side of one attribute cell and q half of that, so the square is a whole tile wide
    // and centred on the cell: at zoom 10, a cell from 0 to 5 gives -2.5 to 7.5.
    const float t = m_zoom / 2.0f, q = m_zoom / 4.0f;
    const float x = static_cast<float>(ax / 2 - m_width / 2) * m_zoom + ((ax & 1) ? t : 0.0f);
    const float z = static_cast<float>(ay / 2 - m_height / 2) * m_zoom + ((ay & 1) ? t : 0.0f);
    const vector3d p[4] = {{x - q, a->h1, z - q},
                           {x + t + q, a->h2, z - q},
                           {x - q, a->h3, z + t + q},
                           {x + t + q, a->h4, z + t + q}};
    // The whole texture over the square.
    static const float kWholeTexture[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    AddCellQuad(view, p, kWholeTexture, 0.0f, colour, texture);
}

// ---------------------------------------------------------------- water

void C3dGround15::SetWater(float level, int type, int animSpeed, int pitch, int speed, float height) {
    m_waterLevel = level;
    m_waterType = type;
    // The frame number divides by the speed: a speed below 1 counts as 1.
    m_waterAnimSpeed = std::max(animSpeed, 1);
    m_wavePitch = pitch;
    // Kept within one turn so that the single correction in StepWater is enough.
    m_waveSpeed = speed % 360;
    m_waveHeight = height;
}

void C3dGround15::StepWater() {
    const int speed = std::max(m_waterAnimSpeed, 1);
    // A picture lasts speed calls and 32 of them make a cycle: at speed 3 the counter runs from 0
    // to 95, and a count of 10 shows picture 3.
    if (++m_waterFrameCounter >= speed * 32)
        m_waterFrameCounter = 0;
    const int frame = (m_waterFrameCounter / speed) % 32;
    auto name = [frame](int type) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "\\water%d%02d.jpg", type, frame);
        return plat::codepage::K("워터") + buf;
    };
    std::string file = name(m_waterType);
    // A type without a picture of its own borrows that of type % 8: 9 uses 1.
    if (!InstanceCResMgr().IsExist(file.c_str()))
        file = name(m_waterType % 8);
    m_waterTexture = g_texMgr.GetTexture(file.c_str(), false);
    // A speed of either sign keeps the phase within one turn.
    m_wavePhase += m_waveSpeed;
    // A phase of 170 with a speed of 30 becomes 200, then -160.
    if (m_wavePhase > 180)
        m_wavePhase -= 360;
    else if (m_wavePhase <= -180)
        m_wavePhase += 360;
}

CTexture* C3dGround15::GetWaterTexture() {
    // With no texture yet, asking for one also moves the frame counter and the wave on by one
    // step.
    if (!m_waterTexture)
        StepWater();
    return m_waterTexture;
}

void C3dGround15::DrawWater(const CMatrix& view, int col, int row) {
    // Nothing is checked here: the caller must pass a cell on the grid that has a top, as
    // DrawTiles does.
    CGroundCell& cell = m_cells[static_cast<size_t>(row) * m_width + col];
    // The map's pitch may be any int: the angle is taken whole, then reduced to one turn.
    auto W = [this](int k) {
        const int64_t angle = (int64_t{k} * m_wavePitch + m_wavePhase) % 360;
        return GetSin(static_cast<int>(angle)) * m_waveHeight + m_waterLevel;
    };
    float hs[4];
    float middle = m_waterLevel;
    if (m_waveHeight == 0.0f) {
        hs[0] = hs[1] = hs[2] = hs[3] = m_waterLevel;
    } else {
        middle = W(row + col);
        // The wave runs along row + col, so corner 1 here and corner 0 of the next column both use
        // W(row + col), and the sheets meet without a gap.
        hs[0] = W(row + col - 1);
        hs[1] = hs[2] = middle;
        hs[3] = W(row + col + 1);
    }
    bool below = false;
    // Water is queued only if some top corner has a greater y than the wave at the tile's middle.
    for (const CGroundVertex& v : cell.top->v)
        below = below || middle < v.y;
    if (!below)
        return;
    RPQuad* rp = g_renderer->BorrowRP();
    uint32_t colour = 0x90FFFFFFu;
    if (!g_playerBlindShown && m_waterType == 4)
        colour = Argb(255, static_cast<uint8_t>(static_cast<int>(g_weather.m_base[0] * 255.0f)),
                      static_cast<uint8_t>(static_cast<int>(g_weather.m_base[1] * 255.0f)),
                      static_cast<uint8_t>(static_cast<int>(g_weather.m_base[2] * 255.0f)));
    // The picture spreads over 4 x 4 tiles: column 5 starts at u = 0.25 and ends at 0.5.
    const float a = static_cast<float>(col % 4) / 4.0f, b = static_cast<float>(row % 4) / 4.0f;
    for (int k = 0; k < 4; ++k) {
        cell.corners[k].y = hs[k];
        TLVertex& v = rp->ownVerts[k];
        g_renderer->ProjectVertex(cell.corners[k], view, &v);
        v.diffuse = colour;
        v.specular = 0xFF000000;
        v.u = a + ((k & 1) ? 0.25f : 0.0f);
        v.v = b + ((k & 2) ? 0.25f : 0.0f);
    }
    const TLVertex* p = rp->ownVerts;
    // Also drops a sheet seen edge-on or from its other side: screen points (0, 0), (10, 0) and
    // (0, -10) give 0 > -100 and pass.
    if (!InFront(p, 4) || !((p[1].y - p[0].y) * (p[2].x - p[0].x) > (p[1].x - p[0].x) * (p[2].y - p[0].y)))
        return;
    rp->verts = rp->ownVerts;
    rp->numVerts = 4;
    rp->primType = 5;
    rp->tex = GetWaterTexture();
    g_renderer->AddRP(rp, RP_ALPHA);
}

// ---------------------------------------------------------------- tiles

void C3dGround15::DrawSurface(const CMatrix& view, const CGroundSurface& s, bool clip) {
    TLVertex p[4];
    for (int k = 0; k < 4; ++k) {
        g_renderer->ProjectVertex({s.v[k].x, s.v[k].y, s.v[k].z}, view, &p[k]);
        p[k].specular = 0xFF000000;
    }
    if (!InFront(p, 4) || (clip && OffScreen(p, 4)))
        return;
    // A see-through face keeps its vertex colours, unscaled by the weather, at alpha 0x80.
    const bool lit = g_playerBlindShown || !s.seeThrough;
    uint32_t colours[4];
    for (int k = 0; k < 4; ++k)
        colours[k] =
            lit ? ScaleRgb(s.v[k].diffuse, g_weather.m_result) : (s.v[k].diffuse & 0x00FFFFFFu) | 0x80000000u;
    // Here one packet carries both textures. The other path queues two quads on the same corners,
    // the light map in plain white and then the surface with its colours.
    if (g_isMultiTexture && g_lightmapOption) {
        RPLightQuad* rp = g_renderer->BorrowLightQuadRP();
        for (int k = 0; k < 4; ++k) {
            TLVertex2& v = rp->ownVerts[k];
            v.x = p[k].x;
            v.y = p[k].y;
            v.z = p[k].z;
            v.rhw = p[k].rhw;
            v.diffuse = colours[k];
            v.specular = 0xFF000000;
            v.u = s.v[k].u;
            v.v = s.v[k].v;
            v.u2 = s.v[k].lu;
            v.v2 = s.v[k].lv;
        }
        rp->verts = rp->ownVerts;
        rp->numVerts = 4;
        rp->numIndices = 0;
        rp->primType = 5;
        rp->tex = s.texture;
        rp->tex2 = s.lightmapPage;
        g_renderer->AddLightQuadRP(rp, 0);
        return;
    }
    auto quad = [&](CTexture* tex, bool lightmap) {
        RPQuad* rp = g_renderer->BorrowRP();
        for (int k = 0; k < 4; ++k) {
            rp->ownVerts[k] = p[k];
            rp->ownVerts[k].diffuse = lightmap ? 0xFFFFFFFFu : colours[k];
            rp->ownVerts[k].u = lightmap ? s.v[k].lu : s.v[k].u;
            rp->ownVerts[k].v = lightmap ? s.v[k].lv : s.v[k].v;
        }
        rp->verts = rp->ownVerts;
        rp->numVerts = 4;
        rp->numIndices = 0;
        rp->primType = 5;
        rp->tex = tex;
        g_renderer->AddRP(rp, lightmap ? RP_GROUNDLIGHT : RP_GROUND);
    };
    if (g_lightmapOption && s.lightmapPage)
        quad(s.lightmapPage, true);
    quad(s.texture, false);
}

void C3dGround15::DrawTiles(const CMatrix& view, const CCellRange& range, bool clip) {
    if (!g_renderer || m_cells.empty())
        return;
    const int frame = g_renderer->m_curFrame;
    // Cutting the range to the grid, ends included, is what makes the direct index below valid.
    const int c0 = std::max(range.col0, 0), r0 = std::max(range.row0, 0);
    const int c1 = std::min(range.col1, m_width - 1), r1 = std::min(range.row1, m_height - 1);
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col) {
            CGroundCell& cell = m_cells[static_cast<size_t>(row) * m_width + col];
            // Ranges of several calls may overlap within one frame; the stamp makes a cell draw
            // only once.
            if (cell.lastFrame == frame)
                continue;
            cell.lastFrame = frame;
            if (cell.top)
                DrawWater(view, col, row);
            for (const CGroundSurface* s : {cell.top, cell.front, cell.right})
                if (s)
                    DrawSurface(view, *s, clip);
        }
}

// Adds nothing of its own, since DrawTiles already queues the water.
void C3dGround15::DrawCellsWithWater(const CMatrix& view, const CCellRange& range, bool clip) {
    DrawTiles(view, range, clip);
}
