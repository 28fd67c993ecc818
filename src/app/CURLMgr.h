#pragma once
/// The HTTP library (libcurl) for the client's few web-service posts: global set-up and
/// clean-up at start-up and shutdown, the entry points every request calls, and the text
/// conversions between the client's code page and the UTF-8 the services speak.
#include <curl/curl.h>

#include <string>
#include <string_view>

class CCURLMgr {
  public:
    /// The library calls the client makes, resolved once when the library is loaded.
    struct EntryPoints {
        CURLcode (*globalInit)(long flags) = nullptr;
        void (*globalCleanup)() = nullptr;
        curl_slist* (*slistAppend)(curl_slist* list, const char* text) = nullptr;
        curl_mime* (*mimeInit)(CURL* easy) = nullptr;
        curl_mimepart* (*mimeAddPart)(curl_mime* mime) = nullptr;
        CURLcode (*mimeName)(curl_mimepart* part, const char* name) = nullptr;
        CURLcode (*mimeData)(curl_mimepart* part, const char* data, size_t size) = nullptr;
        CURLcode (*mimeFileData)(curl_mimepart* part, const char* path) = nullptr;
        CURL* (*easyInit)() = nullptr;
        CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...) = nullptr;
        CURLcode (*easyPerform)(CURL* easy) = nullptr;
        CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
        void (*easyCleanup)(CURL* easy) = nullptr;
        void (*mimeFree)(curl_mime* mime) = nullptr;
        void (*slistFreeAll)(curl_slist* list) = nullptr;
    };

    CCURLMgr();
    virtual ~CCURLMgr();
    CCURLMgr(const CCURLMgr&) = delete;
    CCURLMgr& operator=(const CCURLMgr&) = delete;

    /// False when an instance exists or the library cannot be loaded and initialised.
    static bool CreateInstance();
    static void DestroyInstance();

    bool IsLoaded() const { return m_loaded; }
    const EntryPoints& GetEntryPoints() const { return m_api; }

    /// Code-page text to UTF-8, for form fields that may hold non-ASCII text.
    static std::string AnsiToUtf8(std::string_view text);
    /// UTF-8 (a reply body) to code-page text, up to its first terminator.
    static std::string Utf8ToAnsi(std::string_view text);

    /// The library's own entry points; tests load a library with some replaced.
    static EntryPoints LibraryEntryPoints();
    static void SetLibraryForTests(const EntryPoints* api);

  private:
    bool LoadCurl();
    void UnloadCurl();

    EntryPoints m_api;
    bool m_loaded = false;
};

extern CCURLMgr* g_curlMgr;
