// Arbitrary bytes as the state records the pick lists restore from (message 123): the identify and
// card lists check the copied packet against its record, the making list reads its kind and item
// ids, the storage looks for its pair of records; no read may leave the input.
#include "ui/windows/item/UIItemIdentifyWnd.h"
#include "ui/windows/storage/ItemStoreWnds.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that a read past the end is one past the allocation.
    std::vector<uint8_t> copy(data, data + size);
    UIItemIdentifyWnd identify;
    UIItemCompositionWnd compose;
    UIMakingArrowListWnd making;
    UIItemStoreWnd store;
    for (UIWindow* w : {static_cast<UIWindow*>(&identify), static_cast<UIWindow*>(&compose),
                        static_cast<UIWindow*>(&making), static_cast<UIWindow*>(&store)})
        w->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(copy.data()), static_cast<intptr_t>(copy.size()),
                   0, 0);
    return 0;
}
