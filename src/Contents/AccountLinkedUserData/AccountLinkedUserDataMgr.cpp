/*
 * Keeps the whisper block list of one account and world in step with the document a web service
 * stores. RequestLoad queues a load job, OnLoaded checks its reply and fills the list, and Save
 * queues the changed list for sending back. Save does nothing until a load has been accepted, so a
 * failed load cannot lead to the stored list being overwritten. Reset returns to the unloaded
 * state and reads the service addresses again.
 */
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"

#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "app/AsyncWorkMgr.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "state/GameStateIdentity.h"

#include <json/json.h>

#include <memory>
#include <new>
#include <vector>

CAccountLinkedUserDataMgr* g_accountLinkedUserDataMgr = nullptr;

namespace {

/// A service address from the Lua data; empty when the data give none.
std::string TableString(const char* table, const char* key) {
    const char* value = nullptr;
    // The signature passes two strings and takes one back. The null check is needed because a
    // std::string cannot be built from a null pointer.
    if (!LuaCallFunction(DataMainScript(), "GetTableStringValueForC", "ss>s", table, key, &value) || !value)
        return std::string();
    return value;
}

/// The names of a type-1 reply. Members of another kind than the document's make the whole reply
/// unusable (false): taking it as an empty list would let the next save overwrite the stored one.
bool ReadWhisperBlockList(const Json::Value& root, std::vector<std::string>& names) {
    const Json::Value& data = root["data"];
    // A missing member reads as null, so a reply without "data" counts as a valid empty list, not
    // as an error.
    if (data.isNull())
        return true;
    if (!data.isObject())
        return false;
    const Json::Value& list = data["WhisperBlockList"];
    if (list.isNull())
        return true;
    if (!list.isArray())
        return false;
    for (const Json::Value& element : list)
        if (element.isString()) // anything else in the list is not a name: skipped
            names.push_back(element.asString());
    return true;
}

/// root["WhisperBlockList"]: the names in the list's order, or null when there are none.
void WriteWhisperBlockList(const CWhisperBlockMgr& list, Json::Value& root) {
    // Stays null until the first append turns it into an array. ReadWhisperBlockList takes null as
    // an empty list, but looks for the list under "data", while here it sits at the top level.
    Json::Value names;
    for (const std::string& name : list.GetList())
        names.append(name);
    root["WhisperBlockList"] = names;
}

} // namespace

bool CAccountLinkedUserDataMgr::CreateInstance() {
    if (g_accountLinkedUserDataMgr != nullptr)
        return false;
    auto* mgr = new (std::nothrow) CAccountLinkedUserDataMgr();
    if (mgr == nullptr)
        return false;
    // The instance is published only once it reports ready, so GetInstance does not hand out one
    // that failed to set up.
    if (!mgr->m_ready) {
        delete mgr;
        return false;
    }
    g_accountLinkedUserDataMgr = mgr;
    return true;
}

void CAccountLinkedUserDataMgr::DestroyInstance() {
    delete g_accountLinkedUserDataMgr;
    g_accountLinkedUserDataMgr = nullptr;
}

CAccountLinkedUserDataMgr* CAccountLinkedUserDataMgr::GetInstance() { return g_accountLinkedUserDataMgr; }

void CAccountLinkedUserDataMgr::ReadUrls() {
    m_saveUrl = TableString("AccountLinkedUserDataUrl", "Save");
    m_loadUrl = TableString("AccountLinkedUserDataUrl", "Load");
}

void CAccountLinkedUserDataMgr::Reset() {
    m_accountId = 0;
    m_worldName = "unknown";
    m_isLoaded = false;
    // Forgetting the request makes OnLoaded drop the reply of a load that was still running at the
    // reset.
    m_hasRequest = false;
    m_requestedAccountId = 0;
    m_requestedWorldName.clear();
    if (CWhisperBlockMgr* list = CWhisperBlockMgr::GetInstance())
        list->Reset();
    ReadUrls();
}

void CAccountLinkedUserDataMgr::RequestLoad(uint32_t accountId, const std::string& worldName) {
    // These members change only when a load is accepted or on Reset, so a repeated request is
    // skipped only after its data have arrived.
    if (accountId == m_accountId && worldName == m_worldName)
        return;
    // Only the latest request is remembered: after requests for accounts 7 and 8, the reply for 7
    // no longer matches and is ignored.
    m_hasRequest = true;
    m_requestedAccountId = accountId;
    m_requestedWorldName = worldName;
    if (CAsyncWorkMgr* work = InstanceCAsyncWorkMgr())
        work->RequestAccountLinkedUserDataLoad(accountId, worldName, m_loadUrl);
}

void CAccountLinkedUserDataMgr::OnLoaded(const NResult<bool>& result, uint32_t accountId,
                                         const std::string& worldName, const std::string& reply) {
    // The first accepted load wins; later replies are ignored until Reset clears the account and
    // the flag.
    if (!result.GetValue() || m_accountId != 0 || m_isLoaded)
        return;
    if (!m_hasRequest || accountId != m_requestedAccountId || worldName != m_requestedWorldName)
        return;
    int type = 0;
    // Names are gathered here first and reach the block list only after the whole reply has
    // passed, so a refused reply leaves the list as it was.
    std::vector<std::string> names;
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = true;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        std::string errors;
        if (!reader->parse(reply.data(), reply.data() + reply.size(), &root, &errors) || !root.isObject())
            return;
        const Json::Value& typeValue = root["Type"];
        if (!typeValue.isNull() && !typeValue.isInt())
            return;
        // A missing type becomes 0, which the check after parsing refuses.
        type = typeValue.isNull() ? 0 : typeValue.asInt();
        if (type == 1 && !ReadWhisperBlockList(root, names))
            return;
    } catch (const std::exception&) {
        return; // the reader refuses a document nested too deeply by throwing
    }
    // Type 2 is accepted without reading any names: the account counts as loaded and nothing is
    // added to the list.
    if (type != 1 && type != 2)
        return;
    CWhisperBlockMgr* list = CWhisperBlockMgr::GetInstance();
    if (list) {
        for (const std::string& name : names)
            list->Add(name);
        // Comes after the loaded names are added; Save later relies on HasChanges, so keep this
        // order.
        list->StartTracking();
    }
    m_accountId = accountId;
    m_worldName = worldName;
    m_isLoaded = true;
}

void CAccountLinkedUserDataMgr::Save() {
    CWhisperBlockMgr* list = CWhisperBlockMgr::GetInstance();
    if (!m_isLoaded || list == nullptr || !list->HasChanges())
        return;
    Json::Value root;
    WriteWhisperBlockList(*list, root);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "   ";
    // Names are code-page bytes: written as they stand, the job turns the whole text into UTF-8.
    writer["emitUTF8"] = true;
    const std::string text = Json::writeString(writer, root);
    CAsyncWorkMgr* work = InstanceCAsyncWorkMgr();
    // Only a save that was really queued is counted, since each queued job takes one off again
    // through OnSaveDone.
    if (work && work->RequestAccountLinkedUserDataSave(m_accountId, m_worldName, m_saveUrl,
                                                       g_identityState.GetAuthToken(), text))
        ++m_savesInFlight;
}

void CAccountLinkedUserDataMgr::OnSaveDone() { --m_savesInFlight; }
