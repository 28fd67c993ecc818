/*
 * Holds the table of chat commands and turns it into chat lines for the client. KnownCommands owns
 * the table, HelpAnswer walks it to build the list, and CommandWord reduces an entry to the word
 * that is typed. The table only describes commands; nothing here runs them. Each line goes through
 * OwnChatEcho, so the help list and the reply to an unknown word reach the client in the same
 * form.
 */
#include "CommandHelp.h"

#include "Out.h"
#include "SocialCommands.h"

namespace veltest {

const std::vector<CommandHelp>& KnownCommands() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. The order of the entries is the order of the help list. In each entry
    // the command word must come first, with a space before its arguments, because CommandWord
    // cuts at the first space.
    static const std::vector<CommandHelp> commands = {
        {"~help", "this list"},
        // Places and connections.
        {"~warp MAP X Y", "to another map of this server (demo, demo2)"},
        {"~server [MAP X Y]", "to the second map server, demo2 on (20, 20) unless named"},
        {"~warplist", "the warp destination list"},
        {"~kick N", "the connection ends with reason N"},
        // The player.
        {"~level", "the base level rises by one"},
        {"~die", "the player dies; resurrection in place raises it again"},
        {"~heal N", "the player heals itself by N"},
        {"~buff T S [V]", "status T on the player for S seconds (value V)"},
        {"~effect ID", "the effect of that id on the player"},
        {"~timer M S", "the screen timer in mode M with S seconds"},
        {"~area", "a 3 x 3 warning area around the player for 5 s"},
        {"~trap", "a hidden trap east of the player, then revealed"},
        // Monsters and the people around.
        {"~mob", "a Velmor slime walks up to the player and bites it"},
        {"~kill", "the last slime that lives dies"},
        {"~hp", "the last slime's HP gauge"},
        {"~cast", "Bryn casts a meteor on the nearest slime"},
        {"~talk", "the guide's whole talk, a step a second"},
        {"~say TEXT", "Bryn says it aloud"},
        {"~emote N", "Bryn shows emotion N"},
        {"~look T V", "Bryn's look of type T becomes V"},
        {"~font N", "Bryn's and the player's speech take font N"},
        {"~sound", "a sound repeats at Bryn every 2 s; again stops it"},
        {"~broadcast TEXT", "a server-wide announcement"},
        {"~pet", "the player has a slime pet named Ember (Alt+J shows it)"},
        // Groups.
        {"~party", "a party with Bryn"},
        {"~guild", "a guild of two with the player as master"},
        {"~clan", "a clan with one ally and one rival"},
        {"~booking [N]", "N party recruitment advertisements (1)"},
        // Items.
        {"~item ID [N]", "N of the item come into the inventory (1)"},
        {"~drop ID", "one of the item falls beside the player"},
        {"~storage", "the storage opens"},
        {"~trade", "Bryn asks for a trade"},
        {"~book ID", "the book item opens"},
        {"~identify", "the appraisal list of the first two items"},
        {"~refine", "the refining window"},
        {"~weaponrefine", "the weapon refining list"},
        {"~repair", "the repair list"},
        {"~craft", "materials come in and the crafting list opens"},
        {"~tryon", "headgears to try on come into the inventory"},
        {"~lapine", "the synthesis box"},
        {"~upgrade", "the upgrade box"},
        {"~merge", "a second stack of draughts, offered for a merge"},
        // Shops and money.
        {"~vend [N]", "a cart and the vending setup with N slots (5)"},
        {"~market", "the market window"},
        {"~style", "the style shop"},
        {"~dressroom", "the dress room"},
        {"~bank", "the bank window"},
        {"~storesearch", "the store search window"},
        // Windows of their own.
        {"~mail", "a new mail waits"},
        {"~achieve", "the achievement \"First Steps\" is completed"},
        {"~quest", "a quest for a day; its first boar a second later"},
        {"~rank", "the ranking board"},
        {"~rate", "the rate notice"},
        {"~roulette", "the roulette"},
        {"~attend", "the attendance window"},
        {"~mileage", "the mileage window"},
        {"~captcha", "the captcha registration window"},
        {"~report", "the macro report window"},
        {"~memorial", "the memorial dungeon's next state"},
    };
    return commands;
}

// Cuts the entry at its first space: "~heal N" gives "~heal". An entry without arguments, such as
// "~die", has no space; find then returns npos and substr keeps the whole text.
std::string CommandWord(const CommandHelp& help) {
    const std::string line = help.command;
    return line.substr(0, line.find(' '));
}

// Joins the heading and one chat line per table entry into a single run of bytes, so the whole
// list goes out as one answer. A new table entry shows up here without further change.
std::vector<uint8_t> HelpAnswer() {
    std::vector<uint8_t> out = OwnChatEcho("The test server's commands:");
    for (const CommandHelp& c : KnownCommands()) {
        // The entry for "~heal N" becomes "~heal N: the player heals itself by N".
        const std::vector<uint8_t> line = OwnChatEcho(std::string(c.command) + ": " + c.effect);
        // Appending at the end keeps the heading first and the lines in table order.
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// Repeats the word as it was passed in, so "~foo" is answered with "~foo is not a command of the
// test server; ~help lists them".
std::vector<uint8_t> UnknownCommandAnswer(const std::string& word) {
    return OwnChatEcho(word + " is not a command of the test server; ~help lists them");
}

} // namespace veltest
