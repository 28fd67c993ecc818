// Which job names the tabs of a job's skill tree: the stages of one job line share the names of
// their first stage.
#include "ui/windows/skill/UINewSkillListWnd.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

struct TabJobRow {
    int result;
    std::array<int, 6> jobs; ///< unused places hold -1
};

constexpr TabJobRow kRows[] = {
    {0, {0, 4001, 4023, -1, -1, -1}},
    {1, {1, 4002, 4024, -1, -1, -1}},
    {2, {2, 4003, 4025, -1, -1, -1}},
    {3, {3, 4004, 4026, -1, -1, -1}},
    {4, {4, 4005, 4027, -1, -1, -1}},
    {5, {5, 4006, 4028, -1, -1, -1}},
    {6, {6, 4007, 4029, -1, -1, -1}},
    {7, {7, 4008, 4030, 4054, 4060, 4096}},
    {8, {8, 4009, 4031, 4057, 4063, 4099}},
    {9, {9, 4010, 4032, 4055, 4061, 4097}},
    {10, {10, 4011, 4033, 4058, 4064, 4100}},
    {11, {11, 4012, 4034, 4056, 4062, 4098}},
    {12, {12, 4013, 4035, 4059, 4065, 4101}},
    {14, {14, 4015, 4037, 4066, 4073, 4102}},
    {15, {15, 4016, 4038, 4070, 4077, 4106}},
    {16, {16, 4017, 4039, 4067, 4074, 4103}},
    {17, {17, 4018, 4040, 4072, 4079, 4108}},
    {18, {18, 4019, 4041, 4071, 4078, 4107}},
    {19, {19, 4020, 4042, 4068, 4075, 4104}},
    {20, {20, 4021, 4043, 4069, 4076, 4105}},
    {23, {23, 4045, 4190, 4191, -1, -1}},
    {24, {24, 4215, 4228, 4229, -1, -1}},
    {25, {25, 4211, 4212, 4222, 4223, 4224}},
    {4046, {4046, 4225, -1, -1, -1, -1}},
    {4047, {4047, 4226, 4239, 4241, -1, -1}},
    {4049, {4049, 4227, 4240, 4242, -1, -1}},
};

} // namespace

int GetSkillTabJob(int job) {
    // -1 fills the rows' unused places, so it never names a row.
    if (job == -1)
        return job;
    for (const TabJobRow& row : kRows)
        if (std::find(row.jobs.begin(), row.jobs.end(), job) != row.jobs.end())
            return row.result;
    return job;
}
