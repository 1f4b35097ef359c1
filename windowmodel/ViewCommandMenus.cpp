/*
 * Builds the popup menus of the view commands and the list of their strings from the tables of
 * commands and quick filters. Both results are made once, on first use, and kept. Building the
 * popups may ask for the strings, but the strings never ask for the popups, so the two first uses
 * cannot wait on each other.
 */
#include "ViewCommandMenus.h"

#include <algorithm>

#include "QuickFilters.h"
#include "ViewCommands.h"

namespace res {

namespace {

MenuItem Entry(int id) {
    for (const CommandString& s : CommandStrings())
        if (s.id == id) return MenuItem{id, s.text, {}};
    for (const CommandString& s : ViewCommandStrings())
        if (s.id == id) return MenuItem{id, s.text, {}};
    // An id found in neither list shows its number as the caption.
    return MenuItem{id, std::to_string(id), {}};
}

// The popup of path (levels separated by '>') below items, made when missing.
std::vector<MenuItem>& PopupAt(std::vector<MenuItem>& items, const std::string& path) {
    // "Filter>Pixel Manipulation" is cut at 6: "Filter" is found or made here, and the rest is
    // handled one level down.
    const size_t cut = path.find('>');
    const std::string name = path.substr(0, cut);
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const MenuItem& item) { return item.id == 0 && item.text == name; });
    if (it == items.end()) it = items.insert(items.end(), MenuItem{0, name, {}});
    if (cut == std::string::npos) return it->items;
    return PopupAt(it->items, path.substr(cut + 1));
}

std::vector<MenuItem> BuildPopups() {
    std::vector<MenuItem> popups;
    // This reference is used up before the next popup is added, since growing the vector may move
    // its elements.
    std::vector<MenuItem>& edit = PopupAt(popups, "&Edit");
    edit.push_back(Entry(ID_UNDO));
    edit.push_back(Entry(ID_REDO));
    edit.push_back(Entry(ID_REVERT_IMAGE));
    edit.push_back(MenuItem{});
    // Made ahead of the command table so that the order of the popups does not depend on the order
    // of the commands.
    PopupAt(popups, "Drawing");
    PopupAt(popups, "Image");
    // The quick filters follow "Pixel Dislocation" at the end of "Filter".
    PopupAt(popups, "Filter>Pixel Manipulation");
    for (const viewcmd::ViewCommand& command : viewcmd::ViewCommands())
        PopupAt(popups, command.popup).push_back(MenuItem{command.id, command.caption, {}});
    // Looked up again after the loop, which may have moved the popups; the quick filters then land
    // behind the commands.
    std::vector<MenuItem>& filter = PopupAt(popups, "Filter");
    filter.push_back(MenuItem{});
    for (const QuickFilter& quick : QuickFilters()) filter.push_back(Entry(quick.command));
    return popups;
}

}  // namespace

MenuItem ViewCommandPopup(const std::string& name) {
    static const std::vector<MenuItem> popups = BuildPopups();
    for (const MenuItem& popup : popups)
        if (popup.text == name) return popup;
    // An unknown name gives an empty popup that carries that name.
    return MenuItem{0, name, {}};
}

const std::vector<CommandString>& ViewCommandStrings() {
    static const std::vector<CommandString> strings = [] {
        std::vector<CommandString> v = {{ID_REVERT_IMAGE, "Revert Image", "Revert Image\nRevert Image"}};
        for (const viewcmd::ViewCommand& command : viewcmd::ViewCommands()) {
            const bool known = std::any_of(CommandStrings().begin(), CommandStrings().end(),
                                           [&](const CommandString& s) { return s.id == command.id; });
            // Commands that already have a string in CommandStrings are left out, so their entry
            // there stays the only one.
            if (!known) v.push_back({command.id, command.caption, ""});
        }
        return v;
    }();
    return strings;
}

}  // namespace res
