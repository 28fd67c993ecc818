#pragma once
/// The pick tree: screen rectangles that drawn actors, ground items and skill objects register
/// each frame, and the query for the one under the mouse (the highest priority wins).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

/// One registered rectangle with the identity of the object that registered it. Its priority is
/// the sum of its two depths.
struct CPickArea {
    float left = 0, top = 0, nearDepth = 0, right = 0, bottom = 0, farDepth = 0;
    int32_t gameId = 0;
    int32_t job = 0;
    int32_t kind = 0;
    int32_t extra = 0;
    float Priority() const { return nearDepth + farDepth; }
    /// Widens a side shorter than `minimum` pixels evenly about its centre, so small sprites
    /// stay clickable.
    void GrowToMinimum(int minimum) {
        const int width = static_cast<int>(right - left);
        if (width < minimum) {
            const float grow = static_cast<float>((minimum - width) / 2);
            left -= grow;
            right += grow;
        }
        const int height = static_cast<int>(bottom - top);
        if (height < minimum) {
            const float grow = static_cast<float>((minimum - height) / 2);
            top -= grow;
            bottom += grow;
        }
    }
};

class CActorPickNode {
  public:
    CActorPickNode() = default;
    virtual ~CActorPickNode();
    CActorPickNode(const CActorPickNode&) = delete;
    CActorPickNode& operator=(const CActorPickNode&) = delete;

    /// Resets, stores the rectangle and, for depth > 0, makes four quadrant children.
    void Build(int depth, const int rect[4]);
    /// Deletes every area and every child.
    void Reset();
    /// Takes the area over; it is stored once, in the leaf that holds its top-left corner.
    void AddArea(CPickArea* area);
    /// The highest-priority area strictly containing the point, or null.
    const CPickArea* Find(float x, float y) const;

    int32_t rect[4] = {}; ///< left, top, right, bottom (inclusive)
    std::array<std::unique_ptr<CActorPickNode>, 4> children;
    std::vector<std::unique_ptr<CPickArea>> areas;

  private:
    int QuadrantOf(int x, int y) const;
};

/// The one pick tree of the program.
extern CActorPickNode g_actorPickNode;
