/*
 * Holds the one hook table shared by all callers, constructed on the first call.
 */
#include "data/tables/TableHooks.h"

TableHooks& GetTableHooks() {
    static TableHooks hooks;
    return hooks;
}
