#pragma once
/// One multipart form POST to a web service, made on a worker thread and used once: construct
/// with the address, add the fields, Perform, read the reply body.
#include <curl/curl.h>

#include <string>

class CCURLPostHander {
  public:
    /// How AddField reads its value: the text itself, or the path of a file to upload.
    enum FieldOption : int { FIELD_COPYCONTENTS = 4, FIELD_FILE = 10 };
    static constexpr long kTimeoutSeconds = 3;

    explicit CCURLPostHander(const std::string& url);
    virtual ~CCURLPostHander();
    CCURLPostHander(const CCURLPostHander&) = delete;
    CCURLPostHander& operator=(const CCURLPostHander&) = delete;

    /// Makes the transfer handle and the fixed headers; false when the library refuses a handle.
    bool Init();
    bool IsReady() const { return m_ready; }
    /// One form field; a FIELD_FILE value is a client path (code-page bytes). 0 when added.
    int AddField(const char* name, const char* value, int valueOption);
    /// CURLE_OK when the reply is in; CURLE_FAILED_INIT without a transfer handle. An HTTP error
    /// status is not a failure here: its body is the reply, and GetStatus tells it apart.
    int Perform();
    std::string GetResponse() const { return m_response; }
    /// The HTTP status of the last Perform's reply; 0 when no reply came.
    long GetStatus() const { return m_status; }
    /// A completed transfer whose status says the service did what was asked (200 to 299).
    static bool IsSuccess(int performResult, long status) {
        return performResult == CURLE_OK && status >= 200 && status <= 299;
    }
    void Cleanup();

    /// Write callback: appends the bytes to the text; 0 (abort) when there is no text.
    static size_t WriteResponse(char* data, size_t size, size_t count, void* response);

  private:
    bool m_ready = false;
    std::string m_url;
    curl_slist* m_headers = nullptr;
    curl_mime* m_form = nullptr;
    CURL* m_handle = nullptr;
    std::string m_response;
    long m_status = 0;
};
