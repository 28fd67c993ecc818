/*
 * Holds one process-wide table of libcurl calls through which requests are made. Constructing the
 * manager fills the table, checks it for gaps and runs the library's global initialisation;
 * CreateInstance publishes the object in g_curlMgr only when that succeeded, so a non-null
 * g_curlMgr has a complete table. Destruction runs the global clean-up and empties the table
 * again. The two text conversions are static and need no instance.
 */
#include "app/CURLMgr.h"

#include "platform/text/Codepage.h"

#include <new>

CCURLMgr* g_curlMgr = nullptr;

namespace {
// Not owned. LoadCurl copies the table while a manager is being constructed, so setting it later
// does not change a manager that already exists.
const CCURLMgr::EntryPoints* g_testLibrary = nullptr;
}

CCURLMgr::EntryPoints CCURLMgr::LibraryEntryPoints() {
    EntryPoints api;
    api.globalInit = &curl_global_init;
    api.globalCleanup = &curl_global_cleanup;
    api.slistAppend = &curl_slist_append;
    api.mimeInit = &curl_mime_init;
    api.mimeAddPart = &curl_mime_addpart;
    api.mimeName = &curl_mime_name;
    api.mimeData = &curl_mime_data;
    api.mimeFileData = &curl_mime_filedata;
    api.easyInit = &curl_easy_init;
    api.easySetopt = &curl_easy_setopt;
    api.easyPerform = &curl_easy_perform;
    api.easyGetinfo = &curl_easy_getinfo;
    api.easyCleanup = &curl_easy_cleanup;
    api.mimeFree = &curl_mime_free;
    api.slistFreeAll = &curl_slist_free_all;
    return api;
}

void CCURLMgr::SetLibraryForTests(const EntryPoints* api) { g_testLibrary = api; }

CCURLMgr::CCURLMgr() { m_loaded = LoadCurl(); }

CCURLMgr::~CCURLMgr() { UnloadCurl(); }

bool CCURLMgr::CreateInstance() {
    if (g_curlMgr != nullptr)
        return false;
    auto* mgr = new (std::nothrow) CCURLMgr();
    if (mgr == nullptr)
        return false;
    // A manager that failed to load is deleted before g_curlMgr is touched, so a later
    // CreateInstance can try again.
    if (!mgr->IsLoaded()) {
        delete mgr;
        return false;
    }
    g_curlMgr = mgr;
    return true;
}

void CCURLMgr::DestroyInstance() {
    delete g_curlMgr;
    g_curlMgr = nullptr;
}

bool CCURLMgr::LoadCurl() {
    m_api = g_testLibrary ? *g_testLibrary : LibraryEntryPoints();
    // Every entry point must be there: a request would otherwise call through nothing.
    const EntryPoints& a = m_api;
    if (!a.globalInit || !a.globalCleanup || !a.slistAppend || !a.mimeInit || !a.mimeAddPart || !a.mimeName ||
        !a.mimeData || !a.mimeFileData || !a.easyInit || !a.easySetopt || !a.easyPerform || !a.easyGetinfo ||
        !a.easyCleanup || !a.mimeFree || !a.slistFreeAll) {
        m_api = EntryPoints();
        return false;
    }
    // A library that cannot initialise is as good as missing.
    if (m_api.globalInit(CURL_GLOBAL_ALL) != CURLE_OK) {
        m_api = EntryPoints();
        return false;
    }
    return true;
}

void CCURLMgr::UnloadCurl() {
    // m_loaded is true only after globalInit succeeded, which keeps initialisation and clean-up
    // paired; clearing it makes a second call do nothing.
    if (m_loaded && m_api.globalCleanup)
        m_api.globalCleanup();
    m_loaded = false;
    m_api = EntryPoints();
}

std::string CCURLMgr::AnsiToUtf8(std::string_view text) { return plat::codepage::ToUtf8(text); }

std::string CCURLMgr::Utf8ToAnsi(std::string_view text) {
    // A view can hold zeros in its middle: of the five bytes "ab\0cd" only "ab" is converted.
    size_t end = text.find('\0');
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    return plat::codepage::FromUtf8(text);
}
