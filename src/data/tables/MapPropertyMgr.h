#pragma once
/// Numbered rules of each kind of map (player and guild fights, windows allowed), by map type.
#include <map>

/// The properties of one map type.
class CMapProperty {
  public:
    virtual ~CMapProperty() = default;
    std::map<int, int> m_properties;
};

class CMapPropertyMgr {
  public:
    virtual ~CMapPropertyMgr() = default;

    /// Creates the one instance; false when it exists already or could not be made.
    static bool CreateInstance();
    static void DestroyInstance();
    /// The instance, null when none exists.
    static CMapPropertyMgr* GetInstance() { return s_instance; }

    void SetProperty(int mapType, int property, int value);
    /// The stored value; 0 when the map type or the property is absent.
    int GetProperty(int mapType, int property) const;
    void Clear();

  private:
    CMapPropertyMgr();

    bool m_created = false;
    std::map<int, CMapProperty> m_mapTypes;

    static CMapPropertyMgr* s_instance;
};
