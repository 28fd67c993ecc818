#pragma once
/// Shared shape of the stand-in singletons below: create (false when one exists or a test asked
/// it to fail) and destroy; a test may hook both to check start-up and shutdown order.
#include <functional>
#include <set>
#include <string>

namespace stand_in {

/// Called with "+Name" on creation and "-Name" on destruction (tests); empty in the client.
inline std::function<void(const std::string&)>& LifecycleHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
inline void Lifecycle(const std::string& event) {
    if (auto& hook = LifecycleHook())
        hook(event);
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
        Lifecycle(std::string("+") + T::kName);
        return true;
    }
    static void DestroyInstance() {
        if (!s_instance)
            return;
        delete s_instance;
        s_instance = nullptr;
        Lifecycle(std::string("-") + T::kName);
    }
    static T* GetInstance() { return s_instance; }

  private:
    inline static T* s_instance = nullptr;
};

} // namespace stand_in
