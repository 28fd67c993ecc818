#pragma once
/// Walking routes over a map's attribute cells: an eight-direction A* search bounded by a small
/// node pool, and the timed cell list an actor walks along.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C3dAttr;

/// One cell of a route: where, the direction of the step into it, and when the walker gets there.
struct CPathCell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dir = 0;
    uint32_t time = 0;
};

class CPathInfo {
  public:
    /// Index k of the step under way at `time`; `arrival`, `x`, `y` tell the cell it leads to.
    /// -1 past the end (the last cell) or for a path that has no timed cells (nothing written).
    int GetCellAtTime(uint32_t time, uint32_t* arrival, float* x, float* y) const;
    /// Position in cell units between two cells at `time`, resuming from the cursor; -1 past
    /// the end (the last cell) or on an empty path (nothing written).
    int GetPositionAt(uint32_t time, float* x, float* y, int* direction);
    /// Arrival at the last cell; 0 for an empty path.
    uint32_t GetEndTime() const { return cells.empty() ? 0 : cells.back().time; }
    int GetLastDirection() const { return cells.empty() ? -1 : cells.back().dir; }
    bool IsEmpty() const { return cells.empty(); }
    void Clear() { cells.clear(); }
    void ResetCursor() { cursor = 0; }

    std::vector<CPathCell> cells;
    int32_t cursor = 0;
    float startX = 0;
    float startY = 0;
};

class CPathFinder {
  public:
    static constexpr int kNodeCount = 149;

    CPathFinder();
    ~CPathFinder();
    CPathFinder(const CPathFinder&) = delete;
    CPathFinder& operator=(const CPathFinder&) = delete;

    void SetAttr(C3dAttr* attr) { m_attr = attr; }
    /// With the growable pool a search has room for every cell of the map (width × height + 1
    /// nodes), so one search can cross a whole map; without it the fixed pool of 149 nodes.
    void SetGrowablePool(bool on) { m_growable = on; }
    bool IsGrowablePool() const { return m_growable; }
    C3dAttr* GetAttr() const { return m_attr; }
    /// Makes the attribute map of `name` current, loading "<name>.gat" the first time; a file
    /// that fails to load still becomes current (empty).
    bool LoadMap(const std::string& name);
    /// Searches from the start cell to the goal and writes the timed route into `path`; false
    /// when start and goal are one cell, no route exists, or the node pool runs out.
    bool FindPath(uint32_t startTime, int startX, int startY, int startSubX, int startSubY, int goalX,
                  int goalY, int msPerCell, CPathInfo& path);
    void Reset();
    bool IsWalkable(int x, int y) const;

  private:
    struct Node {
        int32_t x = 0, y = 0;
        Node* parent = nullptr;
        int32_t g = 0, f = 0;
        int32_t state = 0; // 0 new, 1 open, 2 closed
        int32_t dir = 0;
    };

    bool IsStepOpen(int fromX, int fromY, int toX, int toY) const;
    Node* FindNode(int x, int y);
    Node* NewNode(int x, int y);
    void HeapPush(Node* node);
    Node* HeapPop();
    void HeapUp(size_t hole, Node* node);
    void BuildPath(Node* goal, uint32_t startTime, int msPerCell, CPathInfo& path);

    C3dAttr* m_attr = nullptr;
    int32_t m_goalX = 0, m_goalY = 0;
    int32_t m_nodesInUse = 0;
    Node m_nodes[kNodeCount];
    std::map<std::string, std::unique_ptr<C3dAttr>> m_mapCache;
    // Cell index: an open-addressed table keyed by cell, cleared by stamping so a search costs no
    // allocation and no full wipe.
    static constexpr int kIndexSize = 512;
    struct IndexSlot {
        uint32_t stamp = 0;
        int32_t key = 0;
        Node* node = nullptr;
    };
    IndexSlot m_index[kIndexSize];
    uint32_t m_stamp = 1;
    std::vector<Node*> m_heap;
    bool m_growable = false;
    // The growable pool: nodes by cell index, valid where the cell's stamp is the search's.
    std::vector<Node> m_bigNodes;
    std::vector<uint32_t> m_bigStamps;
};

/// The path finder of the game mode and its actors; its map is the current map's.
extern CPathFinder g_pathFinder;
