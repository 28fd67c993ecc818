#pragma once
/// Stand-in prototype of a resource type whose reader is not built yet: it registers the type's
/// extension and folder so that type indices and folders are right, and fails every load with
/// a line in the log.
#include "res/Res.h"

#include <string>

class CPendingRes : public CRes {
  public:
    CPendingRes(const char* ext, const char* folder) : CRes(ext, folder), m_ext(ext) {}
    CRes* Clone() override { return new CPendingRes(m_ext); }
    bool Load(const char* fName) override;

  private:
    explicit CPendingRes(std::string ext) : m_ext(std::move(ext)) {}
    std::string m_ext;
};
