// A desktop tray for the tests: owns the status-notifier watcher's name on the session
// bus, prints "registered <service>" when an item registers, and then answers commands on
// its input: "menu" prints the labels of the item's menu as one JSON array, "click
// <label>" chooses that item as a click in the tray does and prints "clicked".
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <gio/gio.h>

namespace {

// GDBus checks incoming calls against this description, so callMethod gets only the two methods
// declared here, each with one string, and readProperty only the three properties.
constexpr const char* watcherXml = R"xml(<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
</interface></node>)xml";

GDBusConnection* connection = nullptr;
// Empty until an item registers; a later registration replaces the earlier one.
std::string itemService;

std::string quoted(const std::string& text) {
  gchar* escaped = g_strescape(text.c_str(), nullptr);
  std::string result = std::string("\"") + escaped + "\"";
  g_free(escaped);
  return result;
}

// The labels of the menu's entries, "-" for a separator, in order, with their ids.
std::vector<std::pair<int, std::string>> menuEntries() {
  std::vector<std::pair<int, std::string>> entries;
  // Asks from the root, id 0, to any depth (-1); the empty name list means all properties. The
  // call blocks for at most five seconds, and an error or timeout gives a null reply and so an
  // empty list.
  GVariant* reply =
      g_dbus_connection_call_sync(connection, itemService.c_str(), "/MenuBar", "com.canonical.dbusmenu", "GetLayout",
                                  g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), nullptr,
                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  if (!reply) return entries;
  // The reply has the form (u(ia{sv}av)): child 1 is the layout after the revision, and child 2 of
  // the layout holds the entries.
  GVariant* layout = g_variant_get_child_value(reply, 1);
  GVariant* children = g_variant_get_child_value(layout, 2);
  for (gsize index = 0; index < g_variant_n_children(children); ++index) {
    GVariant* boxed = g_variant_get_child_value(children, index);
    // The entries sit in an array of variants, so each one is unwrapped before its id and
    // properties can be read.
    GVariant* child = g_variant_get_variant(boxed);
    gint32 id = 0;
    g_variant_get_child(child, 0, "i", &id);
    GVariant* properties = g_variant_get_child_value(child, 1);
    const gchar* label = nullptr;
    const gchar* type = nullptr;
    // An entry with a type shows as "-" whatever its value is. The "&s" format lends a pointer
    // into properties, so shown has to hold a copy before the unrefs below.
    std::string shown = g_variant_lookup(properties, "type", "&s", &type) ? "-" : "";
    if (shown.empty() && g_variant_lookup(properties, "label", "&s", &label)) shown = label;
    entries.emplace_back(id, shown);
    g_variant_unref(properties);
    g_variant_unref(child);
    g_variant_unref(boxed);
  }
  g_variant_unref(children);
  g_variant_unref(layout);
  g_variant_unref(reply);
  return entries;
}

void answer(const std::string& line) {
  if (line == "menu") {
    std::string json = "[";
    // The opening bracket alone has size 1, so the first label gets no comma: One and Two become
    // ["One","Two"].
    for (const auto& [id, label] : menuEntries()) json += (json.size() > 1 ? "," : "") + quoted(label);
    std::cout << json << "]" << std::endl;
  } else if (line.rfind("click ", 0) == 0) {
    // The prefix "click " is 6 characters long, so "click Today" leaves "Today".
    const std::string wanted = line.substr(6);
    // Every entry with the wanted label gets the event. Each call waits for the item's reply,
    // which tray_publisher.cpp sends after queuing the choice, not after the action has run.
    for (const auto& [id, label] : menuEntries())
      if (label == wanted)
        g_dbus_connection_call_sync(connection, itemService.c_str(), "/MenuBar", "com.canonical.dbusmenu", "Event",
                                    g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u), nullptr,
                                    G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    std::cout << "clicked" << std::endl;
  }
}

void callMethod(GDBusConnection*, const char* sender, const char*, const char*, const char* method,
                GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  if (std::string(method) == "RegisterStatusNotifierItem") {
    const gchar* service = nullptr;
    g_variant_get(parameters, "(&s)", &service);
    // An argument that starts with a slash is an object path and not a bus name, so the caller's
    // own name is kept: "/Item" sent by ":1.42" stores ":1.42".
    itemService = service[0] == '/' ? sender : service;
    std::cout << "registered " << itemService << std::endl;
  }
  // Both methods end here, since D-Bus callers expect a reply even when it carries no value.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* readProperty(GDBusConnection*, const char*, const char*, const char*, const char* property, GError**,
                       gpointer) {
  const std::string name = property;
  if (name == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
  if (name == "ProtocolVersion") return g_variant_new_int32(0);
  // The array borrows itemService's characters, which g_variant_new_strv copies. Before the first
  // registration the length 0 gives an empty list.
  const char* items[] = {itemService.c_str(), nullptr};
  return g_variant_new_strv(itemService.empty() ? nullptr : items, itemService.empty() ? 0 : 1);
}

const GDBusInterfaceVTable vtable{callMethod, readProperty, nullptr, {}};

}  // namespace

int main() {
  GError* error = nullptr;
  connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!connection) {
    std::cerr << "tray_watcher: no session bus: " << error->message << std::endl;
    return 1;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(watcherXml, nullptr);
  g_dbus_connection_register_object(connection, "/StatusNotifierWatcher", node->interfaces[0], &vtable, nullptr,
                                    nullptr, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // The name is requested after the object is registered, so whoever sees the name can already
  // call it. "watching" is printed once the name is owned, and tells the reader of the output that
  // items can register.
  g_bus_own_name_on_connection(
      connection, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer) { std::cout << "watching" << std::endl; }, nullptr, nullptr,
      nullptr);
  // Descriptor 0 is standard input. Watching it from the main loop lets commands and bus calls
  // take turns on one thread.
  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(
      input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP),
      [](GIOChannel* channel, GIOCondition, gpointer data) -> gboolean {
        gchar* line = nullptr;
        // Closing the input ends the program: the read no longer returns a normal line, the loop
        // quits and main returns.
        if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
          g_main_loop_quit(static_cast<GMainLoop*>(data));
          return FALSE;
        }
        // g_strchomp cuts the newline off in place, without which "menu" would not compare equal.
        // Spaces at the end of a label go too.
        std::string command = g_strchomp(line);
        g_free(line);
        answer(command);
        return TRUE;
      },
      loop);
  g_main_loop_run(loop);
  return 0;
}
