#pragma once
/// File names of a player character's sprite layers (body, head, headgear, garment, shield,
/// weapon), their palettes and the layer-offset file, built from job, sex, styles and item ids.
/// The name tables belong to the game state above this layer: it hands them down through
/// CUIResourceNames at start-up.
#include <functional>
#include <string>

/// What the builders read of the game state; unset entries answer empty texts, 0 or false.
struct CUIResourceNames {
    std::function<std::string(int sex)> sexName;
    std::function<bool(int job)> isDoramJob;
    std::function<std::string(int reducedJob)> jobSprName;
    std::function<int(int job)> paletteJob;
    std::function<std::string(int reducedJob)> paletteJobName;
    std::function<std::string(int reducedJob)> imfJobName;
    std::function<std::string(int job)> weaponJobName;
    std::function<std::string(int style, int sex)> hairName;
    std::function<std::string(int style, int sex)> doramHairName;
    std::function<std::string(int viewId)> accessoryName;
    std::function<std::string(int shieldClass)> shieldName;
    std::function<std::string(int weaponType)> weaponTypeName;
    std::function<std::string(int itemId)> weaponName;
    std::function<int(int itemId)> itemClass;
    std::function<bool(int job, int shield)> canShowShield;
    std::function<int(int job)> ridingJob;
    /// The script function "ReqRobSprName" ("d>s"); false when the call fails.
    std::function<bool(int robeId, std::string& out)> robeSprName;
    /// Whether the resource manager has a file; unset: asks the resource manager.
    std::function<bool(const std::string& name)> isExist;
};

class CUIResourceMgr {
  public:
    virtual ~CUIResourceMgr() = default;

    static bool CreateInstance();
    static void DestroyInstance();
    static CUIResourceMgr* GetInstance();
    /// The game state's tables.
    static CUIResourceNames& Names();

    /// ext 0 gives "act", 1 "spr".
    std::string GetBodyName(int ext, int job, int sex, int costume) const;
    std::string GetBodyNameForJobs(int ext, int raceJob, int nameJob, int sex, int costume) const;
    std::string GetBodyPaletteName(int job, int sex, int palette, int costume) const;
    std::string GetHeadName(int ext, int job, int sex, int& style) const;
    std::string GetHeadPaletteName(int style, int job, int sex, int palette) const;
    std::string GetImfName(int job, int sex) const;
    std::string GetAccessoryName(int ext, int job, int sex, int style, int viewId) const;
    std::string GetAccessoryNameFromText(int ext, int sex, const std::string& accessory) const;
    std::string GetRobeName(int ext, int job, int sex, int robeId, bool riding) const;
    std::string GetShieldName(int ext, int job, int sex, int shieldId) const;
    std::string GetWeaponName(int ext, int job, int sex, int weaponType, int itemId) const;
    std::string GetWeaponGlowName(int ext, int job, int sex, int weaponType, int itemId, int glowKind) const;

    /// "도람족" or "인간족" (code page 949).
    static std::string RaceFolder(int job);
    static int ReduceJob(int job) { return job > 3950 ? job - 3950 : job; }

  private:
    static std::string Ext(int ext) { return ext == 0 ? "act" : "spr"; }
};
