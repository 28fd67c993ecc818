/*
 * Builds and sends one multipart POST through the libcurl table of g_curlMgr. The constructor
 * makes the transfer handle and the header list, AddField appends parts to a form created with the
 * first field, and Perform gives address, headers and form to the handle, blocks until the
 * transfer ends and collects the reply in m_response. Handle, headers and form belong to the
 * object. Cleanup frees them through the same table, so the manager has to outlive the request.
 */
#include "app/CURLPostHander.h"

#include "app/CURLMgr.h"
#include "platform/fs/Fs.h"

#include <cstring>

CCURLPostHander::CCURLPostHander(const std::string& url) : m_url(url) { Init(); }

CCURLPostHander::~CCURLPostHander() { Cleanup(); }

bool CCURLPostHander::Init() {
    if (g_curlMgr == nullptr || !g_curlMgr->IsLoaded())
        return false;
    const CCURLMgr::EntryPoints& api = g_curlMgr->GetEntryPoints();
    m_handle = api.easyInit();
    if (m_handle == nullptr)
        return false;
    for (const char* header :
         {"Content-Type: multipart/form-data", "Expect: 100-continue", "Connection: keep-alive"}) {
        // A failed append returns null and leaves the old list intact, so that header is skipped
        // and the list built so far is kept rather than lost.
        curl_slist* grown = api.slistAppend(m_headers, header);
        if (grown != nullptr)
            m_headers = grown;
    }
    m_ready = true;
    return true;
}

int CCURLPostHander::AddField(const char* name, const char* value, int valueOption) {
    if (m_handle == nullptr || name == nullptr || value == nullptr)
        return CURLE_FAILED_INIT;
    const CCURLMgr::EntryPoints& api = g_curlMgr->GetEntryPoints();
    if (m_form == nullptr) {
        m_form = api.mimeInit(m_handle);
        if (m_form == nullptr)
            return CURLE_OUT_OF_MEMORY;
    }
    curl_mimepart* part = api.mimeAddPart(m_form);
    if (part == nullptr)
        return CURLE_OUT_OF_MEMORY;
    // The part already belongs to the form here; when a later step fails it stays there until the
    // form is freed.
    CURLcode result = api.mimeName(part, name);
    if (result != CURLE_OK)
        return result;
    if (valueOption == FIELD_FILE)
        return api.mimeFileData(part, plat::fs::Resolve(value).c_str());
    if (valueOption == FIELD_COPYCONTENTS)
        return api.mimeData(part, value, std::strlen(value));
    return CURLE_BAD_FUNCTION_ARGUMENT;
}

int CCURLPostHander::Perform() {
    if (m_handle == nullptr)
        return CURLE_FAILED_INIT;
    const CCURLMgr::EntryPoints& api = g_curlMgr->GetEntryPoints();
    api.easySetopt(m_handle, CURLOPT_URL, m_url.c_str());
    // The handle stores only the pointers to the header list and the form, so both must live until
    // easyPerform has returned.
    api.easySetopt(m_handle, CURLOPT_HTTPHEADER, m_headers);
    api.easySetopt(m_handle, CURLOPT_POST, 1L);
    api.easySetopt(m_handle, CURLOPT_MIMEPOST, m_form);
    api.easySetopt(m_handle, CURLOPT_WRITEFUNCTION, &CCURLPostHander::WriteResponse);
    api.easySetopt(m_handle, CURLOPT_WRITEDATA, &m_response);
    api.easySetopt(m_handle, CURLOPT_TIMEOUT, kTimeoutSeconds);
    api.easySetopt(m_handle, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    // Worker threads must not be interrupted by the library's alarm-based time-outs.
    api.easySetopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    // Cleared first, so that a failed transfer does not show the status of an earlier one.
    m_status = 0;
    const CURLcode result = api.easyPerform(m_handle);
    long status = 0;
    if (result == CURLE_OK && api.easyGetinfo(m_handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK)
        m_status = status;
    return result;
}

size_t CCURLPostHander::WriteResponse(char* data, size_t size, size_t count, void* response) {
    if (response == nullptr)
        return 0;
    const size_t n = size * count;
    static_cast<std::string*>(response)->append(data, n);
    // libcurl treats a count other than the one it passed as a write error and aborts the
    // transfer.
    return n;
}

void CCURLPostHander::Cleanup() {
    const CCURLMgr::EntryPoints* api = g_curlMgr ? &g_curlMgr->GetEntryPoints() : nullptr;
    // The handle goes first because it still refers to the form and the headers. Each pointer is
    // nulled after its release, so a repeated call frees nothing twice.
    if (m_handle != nullptr) {
        if (api)
            api->easyCleanup(m_handle);
        m_handle = nullptr;
    }
    if (m_form != nullptr) {
        if (api)
            api->mimeFree(m_form);
        m_form = nullptr;
    }
    if (m_headers != nullptr) {
        if (api)
            api->slistFreeAll(m_headers);
        m_headers = nullptr;
    }
    m_ready = false;
}
