/*
 * Keeps one process-wide hook table, made on first use; the wrappers test a hook before calling
 * it, because calling an empty std::function throws.
 */
#include "data/DataHooks.h"

DataHooks& GetDataHooks() {
    static DataHooks hooks;
    return hooks;
}

int DataServiceType() {
    auto& h = GetDataHooks();
    return h.serviceType ? h.serviceType() : 0;
}

bool DataMultiLanguage() {
    auto& h = GetDataHooks();
    return h.multiLanguage ? h.multiLanguage() : false;
}

bool DataArabicInterface() {
    auto& h = GetDataHooks();
    return h.arabicInterface ? h.arabicInterface() : false;
}

CLuaScript* DataMainScript() {
    auto& h = GetDataHooks();
    return h.mainScript ? h.mainScript() : nullptr;
}
