#pragma once
// The message texts of the achievement book and the quest windows, for the generated client's
// message table and the windows' tests.
#include <map>
#include <string>

namespace mkclient {

/// The message texts of the achievement and quest windows (UTF-8, by message id).
inline const std::map<int, std::string>& QuestMessages() {
    static const std::map<int, std::string> texts = {
        {351, "Switch on/off"},
        {1374, "A new quest was added to your quest list."},
        {1610, "[%s] %s hunted: %d / %d"},
        {1611, "The quest \"%s\" was removed from your list."},
        {1622, "Show details"},
        {2019, "Show quests on screen"},
        {2030, "Done"},
        {2195, "Ends"},
        {2646, "Achievements"},
        {2651, "Latest achievements"},
        {2656, "Summary"},
        {2657, "Journeys"},
        {2658, "Roads"},
        {2659, "Towns"},
        {2660, "Seas"},
        {2661, "Battles"},
        {2662, "Beasts"},
        {2663, "Bandits"},
        {2664, "Guardians"},
        {2665, "Duels"},
        {2666, "Sieges"},
        {2667, "Arenas"},
        {2668, "Crafts"},
        {2669, "Smithing"},
        {2670, "Brewing"},
        {2671, "Company"},
        {2672, "Party"},
        {2673, "Guild"},
        {2674, "Deeds"},
        {2675, "Quests"},
        {2676, "Errands"},
        {2677, "Events"},
        {2678, "Feats"},
        {2679, "Achievement summary"},
        {2680, "Only three achievements can be traced."},
        {3105, "Level experience"},
        {3106, "All"},
        {3107, "Not yet done"},
        {3400, "Quests"},
        {3401, "Description"},
        {3402, "Objectives"},
        {3403, "Rewards"},
        {3404, "Experience"},
        {3405, "Job experience"},
        {3406, "Items"},
        {3407, "Switch the quest on or off"},
        {3408, "Mark the quest"},
        {3409, "Show on screen"},
    };
    return texts;
}

} // namespace mkclient
