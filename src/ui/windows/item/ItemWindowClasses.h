#pragma once
/// Binds the item windows (descriptions and panes, notices, pictures, the book, pick lists, cart
/// and taming, the cash shop) to their class names in the window id table.
void RegisterItemWindowClasses();
