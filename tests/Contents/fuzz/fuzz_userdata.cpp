// Feeds arbitrary bytes to the account-linked data as a load reply, then lets a change be saved:
// nothing may throw or crash, and an accepted list holds only what the reply named.
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool made = CWhisperBlockMgr::CreateInstance() && CAccountLinkedUserDataMgr::CreateInstance();
    if (!made)
        __builtin_trap();
    CAccountLinkedUserDataMgr& mgr = *CAccountLinkedUserDataMgr::GetInstance();
    CWhisperBlockMgr& list = *CWhisperBlockMgr::GetInstance();
    mgr.Reset(); // no script state: the addresses stay empty, and no work manager posts anything
    mgr.RequestLoad(7, "Eastreach");
    const std::string reply(reinterpret_cast<const char*>(data), size);
    mgr.OnLoaded(NResult<bool>(true, "good", "fuzz", 0), 7, "Eastreach", reply);
    if (!mgr.IsLoaded() && !list.GetList().empty())
        __builtin_trap();
    for (const std::string& name : list.GetList())
        if (reply.find('"') == std::string::npos && !name.empty())
            __builtin_trap(); // a name can only come from a string of the reply
    list.Add("Cora");
    mgr.Save();
    if (mgr.GetSavesInFlight() != 0)
        __builtin_trap();
    return 0;
}
