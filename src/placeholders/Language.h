#pragma once
/// Stand-in for the text-input objects until the UI framework builds them: the base object and
/// the Chinese, Thai and Arabic variants, which do nothing yet.
class CLanguage {
  public:
    virtual ~CLanguage() = default;
};
class CLanguageTC : public CLanguage {};
class CLanguageTH : public CLanguage {};
class CLanguageARB : public CLanguage {};
