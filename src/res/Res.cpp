/*
 * Gives resources their registration with the manager, their use times and default load handling.
 */
#include "res/Res.h"

#include "file/ErrorBox.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"

#include <string>

CRes::CRes() = default;

// The manager keeps this pointer and clones from it on each load, so a prototype must outlive its
// use there.
CRes::CRes(const char* ext, const char* folder) { InstanceCResMgr().RegisterType(ext, folder, this); }

bool CRes::LoadFromBuffer(const char*, const unsigned char*, int) { return false; }

void CRes::OnLoadError(const char* fName) {
    std::string text = "ResourceError : Can't find file ";
    text += fName ? fName : "";
    text += "\n";
    FileErrorBox(text, plat::MB_ICONERROR);
}

void CRes::Unlock() {
    // Idle time counts from the release, not from the last lookup.
    m_timeStamp = plat::TimeMs();
    --m_lockCnt;
}

void CRes::Touch() { m_timeStamp = plat::TimeMs(); }

void CRes::UpdateInfo(const char* fName, int extIndex) {
    m_fName.Set(fName);
    m_extIndex = extIndex;
    m_timeStamp = plat::TimeMs();
}
