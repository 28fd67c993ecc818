#pragma once
/// Shared shape of the stand-in singletons below: create (false when one exists or a test asked
/// it to fail), destroy, and a log of both in order, so start-up and shutdown order can be checked.
#include <set>
#include <string>
#include <vector>

namespace stand_in {

/// "+Name" on creation and "-Name" on destruction, in order.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
/// Names whose CreateInstance answers false (tests).
inline std::set<std::string>& Failing() {
    static std::set<std::string> failing;
    return failing;
}

template <class T> class Singleton {
  public:
    static bool CreateInstance() {
        if (s_instance || Failing().count(T::kName))
            return false;
        s_instance = new T;
        Log().push_back(std::string("+") + T::kName);
        return true;
    }
    static void DestroyInstance() {
        if (!s_instance)
            return;
        delete s_instance;
        s_instance = nullptr;
        Log().push_back(std::string("-") + T::kName);
    }
    static T* GetInstance() { return s_instance; }

  private:
    inline static T* s_instance = nullptr;
};

} // namespace stand_in
