// Arbitrary bytes as the state records the repair, weapon-refine and crafting windows restore
// from (message 123): lines of another length are skipped, and no read may leave the input.
#include "ui/windows/itemwork/ItemChoiceWnds.h"
#include "ui/windows/itemwork/MakeTargetWnds.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that a read past the end is one past the allocation.
    std::vector<uint8_t> copy(data, data + size);
    UIItemRepairWnd repair;
    UIWeaponRefineWnd refine;
    UIMakeTargetListWnd list;
    UIMakeTargetProcessWnd process;
    for (UIWindow* w : {static_cast<UIWindow*>(&repair), static_cast<UIWindow*>(&refine),
                        static_cast<UIWindow*>(&list), static_cast<UIWindow*>(&process)})
        w->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(copy.data()), static_cast<intptr_t>(copy.size()),
                   0, 0);
    return 0;
}
