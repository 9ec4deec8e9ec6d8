#pragma once
// The simulator's menus: the plug-ins menu, submenus attached to items, and
// items that call their menu's handler when picked.
#include <string>
#include <vector>

#include "XPLMMenus.h"
#include "handle_table.h"

namespace simhost {

struct MenuItem {
    std::string text;
    void *itemRef = nullptr;
    XPLMMenuID submenu = nullptr;
    int owner = 0;
};

struct Menu {
    std::string name;
    XPLMMenuHandler_f handler = nullptr;
    void *menuRef = nullptr;
    std::vector<MenuItem> items;
    int owner = 0;
};

class MenuTree {
public:
    MenuTree();
    XPLMMenuID PluginsMenu() const { return pluginsMenu_; }
    Menu *Find(XPLMMenuID id) const { return menus_.Find(id); }
    // A new menu, attached as the submenu of parent's item (parent null: the menu bar).
    XPLMMenuID Create(const std::string &name, Menu *parent, int parentItem, XPLMMenuHandler_f handler, void *menuRef,
                      int owner);
    // The menu reached by the item texts from the plug-ins menu, or null.
    Menu *Walk(const std::vector<std::string> &path) const;
    // Removes the menus and items a plug-in made.
    void RemoveOwnedBy(int owner);

private:
    HandleTable<Menu> menus_;
    XPLMMenuID pluginsMenu_;
};

}  // namespace simhost
