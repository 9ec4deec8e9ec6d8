// simhost-run: loads an X-Plane plug-in binary into the simulated host, drives
// it with menu picks, clicks and time, and prints what it did to the
// simulator.
//
//   simhost-run PLUGIN [--sim NAME] [--fps N] [--system-path DIR] [--version N] ACTION... [--dataref NAME]...
//   simhost-run --help
#include <XPStandardWidgets.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "simhost/driver.h"

namespace {

// One step of the run. The kind is the option's name without its dashes; the argument stays as
// typed and is split or converted only when Run carries it out. It is empty for a crash.
struct Action {
    std::string kind, argument;
};

// What the command line asked for. An empty systemPath and a version of 0 mean "not given", and
// RunAll then leaves the host's own settings in place.
struct Options {
    std::string plugin;
    std::string systemPath;
    int version = 0;
    simhost::Profile profile = simhost::Profile::Legacy;
    int framesPerSecond = simhost::kDefaultFramesPerSecond;
    std::vector<Action> actions;
    std::vector<std::string> datarefs;
};

const char kUsage[] =
    "usage: simhost-run PLUGIN [--sim NAME] [--fps N] [--system-path DIR] [--version N]\n"
    "                  [--pick MENU/ITEM | --click TEXT | --type TEXT | --advance SECONDS |\n"
    "                   --wait SECONDS | --crash]...\n"
    "                  [--dataref NAME]...\n"
    "       simhost-run --help\n";

const char kHelp[] =
    "Loads an X-Plane plug-in binary into the simulated host, drives it and reports\n"
    "what it did: menus, flight loops, datarefs, windows and the texts they show.\n"
    "\n"
    "  --sim NAME            the simulator: xp12, xp11 or legacy (the default)\n"
    "  --fps N               frames a second of xp12 and xp11 (default 60)\n"
    "  --system-path DIR     the simulator's folder the plug-in is told (ends with '/')\n"
    "  --version N           the simulator version the plug-in is told\n"
    "  --dataref NAME        report this dataref's value at the end (repeatable)\n"
    "actions, run in the order given:\n"
    "  --pick MENU/ITEM      pick a menu item under the plug-ins menu, e.g. Tarnwick/Run\n"
    "  --click TEXT          click the visible widget showing this text (frontmost window first)\n"
    "  --type TEXT           replace the text of the field that has the keyboard focus\n"
    "  --advance SECONDS     advance the simulator's clock\n"
    "  --wait SECONDS        let this much real time pass (the plug-in's own threads run on)\n"
    "  --crash               end at once as a crashing simulator does (exit status 3)\n"
    "\n"
    "Exit status: 0 when every action was done, 1 when one failed or the plug-in\n"
    "did not load, 2 for a wrong command line.\n";

// Thrown to leave the parser when help is wanted. It does not derive from std::exception, so main
// can tell it from a wrong command line and end with status 0.
struct HelpAsked {};

// Actions are collected in the order given, but options such as --sim apply to the whole run
// wherever they stand. Every mistake ends in an exception, including the ones std::stoi throws for
// text that is no number, and main turns them into status 2.
Options ParseOptions(int argc, char **argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") throw HelpAsked();
        if (word.rfind("--", 0) != 0) {
            if (!options.plugin.empty()) throw std::invalid_argument("more than one plug-in: " + word);
            options.plugin = word;
            continue;
        }
        // Handled before a value is fetched because it takes none; otherwise it would swallow the
        // next word.
        if (word == "--crash") {
            options.actions.push_back({"crash", ""});
            continue;
        }
        if (i + 1 >= argc) throw std::invalid_argument(word + " needs a value");
        // The next word is taken as it is, even when it starts with dashes: "--type --x" types
        // "--x".
        const std::string value = argv[++i];
        if (word == "--system-path") {
            options.systemPath = value;
        } else if (word == "--version") {
            options.version = std::stoi(value);
        } else if (word == "--sim") {
            if (!simhost::ProfileFromName(value, &options.profile))
                throw std::invalid_argument("no simulator " + value);
        } else if (word == "--fps") {
            options.framesPerSecond = std::stoi(value);
            if (options.framesPerSecond < 1 || options.framesPerSecond > 1000)
                throw std::invalid_argument("--fps takes 1 to 1000");
        } else if (word == "--dataref") {
            options.datarefs.push_back(value);
        } else if (word == "--pick" || word == "--click" || word == "--type" || word == "--advance" ||
                   word == "--wait") {
            // Dropping the two dashes gives the kind that Run compares: "--pick" becomes "pick".
            options.actions.push_back({word.substr(2), value});
        } else {
            throw std::invalid_argument("unknown option " + word);
        }
    }
    if (options.plugin.empty()) throw std::invalid_argument("no plug-in given");
    return options;
}

// "Tarnwick/Run" gives "Tarnwick" and "Run". An empty path gives no parts, and a slash at the end
// adds none.
std::vector<std::string> SplitPath(const std::string &path) {
    std::vector<std::string> parts;
    std::stringstream stream(path);
    for (std::string part; std::getline(stream, part, '/');) parts.push_back(part);
    return parts;
}

// The visible widget showing this text, searched from the frontmost window
// back. A standard widget shows its descriptor; a custom one need not (a
// list box keeps its last item there), so it counts only when no standard
// widget of that window has the text.
XPWidgetID VisibleWidgetWithText(const std::string &text) {
    const std::vector<XPWidgetID> roots = simhost::RootWidgets();
    // The host lists windows from back to front, so walking the list in reverse meets the
    // frontmost first.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        if (!simhost::IsVisible(*root)) continue;
        // The window's own text goes before that of the widgets inside it.
        if (simhost::Descriptor(*root) == text) return *root;
        XPWidgetID custom = nullptr;
        for (XPWidgetID widget : simhost::FindWidgets(0, text.c_str(), *root)) {
            if (!simhost::IsVisible(widget)) continue;
            if (simhost::WidgetClass(widget) != 0) return widget;
            // Only the first custom match is remembered, and it is returned after the whole window
            // has been searched, so that a standard widget found later still wins.
            if (custom == nullptr) custom = widget;
        }
        if (custom != nullptr) return custom;
    }
    return nullptr;
}

// The text goes to whichever widget holds the focus, so a --click on the field usually has to come
// first. Without a focus the action fails.
void TypeIntoFocus(const std::string &text) {
    XPWidgetID focus = simhost::KeyboardFocus();
    if (focus == nullptr) throw std::runtime_error("--type: no widget has the keyboard focus");
    simhost::TypeInto(focus, text);
}

// Carries out one action and throws when it cannot be done, which ends the run in RunAll. The last
// branch takes any other kind as "advance", so a kind added to ParseOptions needs its own branch
// here, or its argument would be read as seconds.
void Run(const Action &action) {
    if (action.kind == "pick") {
        if (!simhost::PickMenuItem(SplitPath(action.argument)))
            throw std::runtime_error("no menu item " + action.argument);
    } else if (action.kind == "click") {
        XPWidgetID widget = VisibleWidgetWithText(action.argument);
        if (widget == nullptr) throw std::runtime_error("no visible widget \"" + action.argument + "\"");
        simhost::Click(widget);
    } else if (action.kind == "type") {
        TypeIntoFocus(action.argument);
    } else if (action.kind == "wait") {
        // Sleeps in real time and does not advance the simulated clock, so flight loops do not
        // come due through this.
        std::this_thread::sleep_for(std::chrono::duration<double>(std::stod(action.argument)));
    } else if (action.kind == "crash") {
        // As the simulator dies: at once, the plug-in neither disabled nor stopped.
        std::cout.flush();
        // std::_Exit runs no destructors and flushes no streams, which is why the output is
        // flushed first. No report is printed and UnloadPlugin is not reached.
        std::_Exit(3);
    } else {
        simhost::AdvanceTime(std::stod(action.argument));
    }
}

// Calls itself for each item with that item added to the path, and stops where an item has nothing
// below it. Each level indents two more spaces: 2 at the top, 4 below. The path is copied for
// every item so that neighbours do not end up in each other's paths.
void PrintMenu(const std::vector<std::string> &path, int depth) {
    for (const std::string &item : simhost::MenuItems(path)) {
        std::cout << std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') << item << '\n';
        std::vector<std::string> below = path;
        below.push_back(item);
        PrintMenu(below, depth + 1);
    }
}

void PrintList(const char *title, const std::vector<std::string> &lines) {
    std::cout << title << ": " << lines.size() << '\n';
    for (const std::string &line : lines) std::cout << "  " << line << '\n';
}

// Gives "(unknown)" for a name the host does not have, so a misspelt --dataref does not end the
// report. Array elements are each followed by a space.
std::string DatarefValue(const std::string &name) {
    if (!simhost::HasDataref(name)) return "(unknown)";
    std::ostringstream text;
    if (simhost::DatarefHasType(name, simhost::DatarefType::FloatArray)) {
        for (float value : simhost::GetDatarefFloats(name)) text << value << ' ';
    } else if (simhost::DatarefHasType(name, simhost::DatarefType::IntArray)) {
        for (int value : simhost::GetDatarefInts(name)) text << value << ' ';
    } else {
        // Twelve digits instead of the stream's usual six, which would show a latitude of
        // 47.0123456 as 47.0123.
        text.precision(12);
        text << simhost::GetDatarefNumber(name);
    }
    return text.str();
}

void PrintReport(const Options &options) {
    const simhost::PluginIdentity identity = simhost::LoadedPluginIdentity();
    std::cout << "Plug-in: " << identity.Name << "\nSignature: " << identity.Signature
              << "\nDescription: " << identity.Description << '\n';
    std::cout << "Menus:\n";
    PrintMenu({}, 0);
    std::cout << "Flight loops registered: " << simhost::FlightLoopCount() << '\n';
    const std::vector<std::string> unknown = simhost::UnknownDatarefLookups();
    const std::size_t lookups = simhost::DatarefLookups().size();
    // The known look-ups are those left when the unknown ones are taken from the total.
    std::cout << "Datarefs looked up: " << lookups << " (" << lookups - unknown.size() << " known, " << unknown.size()
              << " unknown)\n";
    for (const std::string &name : unknown) std::cout << "  unknown: " << name << '\n';
    PrintList("Type mismatches", simhost::TypeMismatches());
    PrintList("Faults", simhost::Faults());
    std::cout << "Windows (back to front):\n";
    for (XPWidgetID root : simhost::RootWidgets()) {
        const bool visible = simhost::IsVisible(root);
        std::cout << "  \"" << simhost::Descriptor(root) << "\" " << (visible ? "visible" : "hidden") << '\n';
        // A hidden window is listed by its title only; its captions are left out because the user
        // would not see them.
        if (!visible) continue;
        // What the window says: a message dialog's lines, a window's labels.
        for (XPWidgetID caption : simhost::FindWidgets(xpWidgetClass_Caption, nullptr, root))
            if (simhost::IsVisible(caption)) std::cout << "    text: \"" << simhost::Descriptor(caption) << "\"\n";
    }
    std::cout << "Clock: " << simhost::Now() << " s\n";
    if (!options.datarefs.empty()) std::cout << "Datarefs:\n";
    for (const std::string &name : options.datarefs) std::cout << "  " << name << " = " << DatarefValue(name) << '\n';
    std::cout << "Debug log:\n" << simhost::DebugLog();
}

// The order matters: the reset comes first, and the folder and version are set before the plug-in
// is loaded, so that it already meets them when it starts. A plug-in that does not load ends the
// run with status 1 and no report.
int RunAll(const Options &options) {
    simhost::ResetHost(options.profile, options.framesPerSecond);
    if (!options.systemPath.empty()) simhost::SetSystemPath(options.systemPath);
    if (options.version != 0) simhost::SetVersions(options.version, 400);
    std::string error;
    if (!simhost::LoadPlugin(options.plugin, &error)) {
        std::cerr << "simhost-run: cannot load " << options.plugin << ": " << error << '\n';
        return 1;
    }
    int status = 0;
    try {
        // The first action that fails skips the rest, but the report is still printed and the
        // plug-in still unloaded; only the status changes.
        for (const Action &action : options.actions) Run(action);
    } catch (const std::exception &failure) {
        std::cerr << "simhost-run: " << failure.what() << '\n';
        status = 1;
    }
    // Must come before the unload, while the plug-in's menus, flight loops and windows still exist
    // to be reported.
    PrintReport(options);
    simhost::UnloadPlugin();
    return status;
}

}  // namespace

// Help goes to standard output with status 0, a wrong command line to standard error with status
// 2. Everything after parsing takes its status from RunAll, except a --crash, which ends the
// process itself.
int main(int argc, char **argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const HelpAsked &) {
        std::cout << kUsage << '\n' << kHelp;
        return 0;
    } catch (const std::exception &failure) {
        std::cerr << "simhost-run: " << failure.what() << '\n' << kUsage;
        return 2;
    }
    return RunAll(options);
}
