// XPLMMenus and the driver's menu picking.
#include "menus.h"

#include <XPLMMenus.h>

#include <algorithm>
#include <memory>

#include "host.h"

namespace simhost {

// The plug-ins menu exists from the start, with owner 0 and no handler, so picking an item
// directly in it calls nothing.
MenuTree::MenuTree() : menus_(0x3e0a0000) {
    auto plugins = std::make_unique<Menu>();
    plugins->name = "Plugins";
    pluginsMenu_ = menus_.Add(std::move(plugins));
}

// The table owns the new menu through a unique_ptr, so a Menu pointer from Find stays good while
// more menus are added, until that menu is removed. parentItem is used as an index unchecked;
// XPLMCreateMenu tests its range first.
XPLMMenuID MenuTree::Create(const std::string &name, Menu *parent, int parentItem, XPLMMenuHandler_f handler,
                            void *menuRef, int owner) {
    auto made = std::make_unique<Menu>();
    made->name = name;
    made->handler = handler;
    made->menuRef = menuRef;
    made->owner = owner;
    XPLMMenuID id = menus_.Add(std::move(made));
    if (parent != nullptr) parent->items[static_cast<std::size_t>(parentItem)].submenu = id;
    return id;
}

// An empty path gives the plug-ins menu itself. For {"A", "B"} it finds item A there, enters A's
// submenu, finds B in it and returns B's submenu. Where items share a text, the first one counts.
Menu *MenuTree::Walk(const std::vector<std::string> &path) const {
    Menu *menu = Find(pluginsMenu_);
    for (const std::string &text : path) {
        auto item = std::find_if(menu->items.begin(), menu->items.end(),
                                 [&](const MenuItem &candidate) { return candidate.text == text; });
        // Find gives null both for an item without a submenu and for one whose submenu was
        // removed, so the walk ends at either.
        if (item == menu->items.end() || Find(item->submenu) == nullptr) return nullptr;
        menu = Find(item->submenu);
    }
    return menu;
}

void MenuTree::RemoveOwnedBy(int owner) {
    // Handles returns a copy of the list, so removing a menu inside the loop does not disturb it.
    // A removed menu takes its items with it; a menu that stays loses just the items of this
    // owner, which is how entries in the plug-ins menu go.
    for (void *id : menus_.Handles()) {
        Menu *menu = Find(id);
        if (menu->owner == owner && id != pluginsMenu_) {
            menus_.Remove(id);
            continue;
        }
        auto &items = menu->items;
        items.erase(
            std::remove_if(items.begin(), items.end(), [&](const MenuItem &item) { return item.owner == owner; }),
            items.end());
    }
}

// Driver.

bool PickMenuItem(const std::vector<std::string> &path) {
    if (path.empty()) return false;
    Host &host = TheHost();
    // The last text names the item and those before it the menu: {"Tools", "Reset"} picks Reset in
    // the submenu of Tools.
    Menu *menu = host.menus.Walk(std::vector<std::string>(path.begin(), path.end() - 1));
    // The menu's owner is what counts here, not the item's, since the handler to be called belongs
    // to the menu.
    if (menu == nullptr || !host.plugin.MayCall(menu->owner)) return false;
    for (const MenuItem &item : menu->items) {
        if (item.text != path.back()) continue;
        if (host.menus.Find(item.submenu) != nullptr) return false;  // opens a submenu, nothing to pick
        // Copies: the handler may change the menu.
        XPLMMenuHandler_f handler = menu->handler;
        void *menuRef = menu->menuRef;
        void *itemRef = item.itemRef;
        if (handler != nullptr) handler(menuRef, itemRef);
        // Returning at once also keeps the loop off the item list, which the handler may have
        // changed.
        return true;
    }
    return false;
}

std::vector<std::string> MenuItems(const std::vector<std::string> &path) {
    std::vector<std::string> texts;
    if (Menu *menu = TheHost().menus.Walk(path))
        for (const MenuItem &item : menu->items) texts.push_back(item.text);
    return texts;
}

}  // namespace simhost

using namespace simhost;

namespace {

// The menu behind a handle, with a fault for a handle the host does not own.
Menu *MenuFor(Host &host, XPLMMenuID id, const char *function) {
    // A null handle gives null without a fault, so each caller decides what it means: no parent in
    // XPLMCreateMenu, a failed append in XPLMAppendMenuItem.
    Menu *menu = host.menus.Find(id);
    if (menu == nullptr && id != nullptr)
        host.diagnostics.Fault(std::string(function) + ": junk menu handle " + HandleText(id));
    return menu;
}

}  // namespace

XPLMMenuID XPLMFindPluginsMenu(void) { return HostFor("XPLMFindPluginsMenu").menus.PluginsMenu(); }

XPLMMenuID XPLMCreateMenu(const char *inName, XPLMMenuID inParentMenu, int inParentItem, XPLMMenuHandler_f inHandler,
                          void *inMenuRef) {
    Host &host = HostFor("XPLMCreateMenu");
    Menu *parent = MenuFor(host, inParentMenu, "XPLMCreateMenu");
    if (parent == nullptr && inParentMenu != nullptr) return nullptr;
    // With three items, 0 to 2 pass. Without a parent the index is not looked at.
    if (parent != nullptr && (inParentItem < 0 || inParentItem >= static_cast<int>(parent->items.size()))) {
        host.diagnostics.Fault("XPLMCreateMenu: the parent menu has no item " + std::to_string(inParentItem));
        return nullptr;
    }
    return host.menus.Create(inName != nullptr ? inName : "", parent, inParentItem, inHandler, inMenuRef,
                             host.plugin.Owner());
}

int XPLMAppendMenuItem(XPLMMenuID inMenu, const char *inItemName, void *inItemRef, int /*inDeprecatedAndIgnored*/) {
    Host &host = HostFor("XPLMAppendMenuItem");
    Menu *menu = MenuFor(host, inMenu, "XPLMAppendMenuItem");
    if (menu == nullptr) return -1;
    MenuItem item;
    item.text = inItemName != nullptr ? inItemName : "";
    item.itemRef = inItemRef;
    // Marks the item so that RemoveOwnedBy can find it, even in a menu the plug-in did not make.
    item.owner = host.plugin.Owner();
    menu->items.push_back(item);
    // The index of the new item, in the form XPLMCreateMenu takes as inParentItem.
    return static_cast<int>(menu->items.size()) - 1;
}
