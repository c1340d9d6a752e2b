/*
 * Serves the first status item to the desktop's tray over D-Bus. The main queue copies what is to
 * be shown into a Snapshot, and a thread with its own GLib loop answers the bus from that copy.
 * When the status bar changes, an observer replaces the copy, raises the revision and has the bus
 * thread announce it, upon which the tray can fetch the layout again. Clicks go the other way:
 * callMethod posts them to the main queue, where the entry is looked up and chosen.
 */
#include "platform/appkit/tray_publisher.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gio/gio.h>
#include <unistd.h>

#include "platform/appkit/application.h"
#include "platform/appkit/status_bar.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr const char* itemPath = "/StatusNotifierItem";
constexpr const char* menuPath = "/MenuBar";
constexpr const char* watcherName = "org.kde.StatusNotifierWatcher";

// start() picks the interfaces by position, 0 for the item and 1 for the menu, so their order must
// stay. A property added here also needs its own branch in readProperty, whose last returns catch
// what is left.
constexpr const char* interfaces = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewToolTip"/>
  </interface>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <method name="GetLayout">
      <arg name="parentId" type="i" direction="in"/><arg name="recursionDepth" type="i" direction="in"/>
      <arg name="propertyNames" type="as" direction="in"/>
      <arg name="revision" type="u" direction="out"/><arg name="layout" type="(ia{sv}av)" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg name="ids" type="ai" direction="in"/><arg name="propertyNames" type="as" direction="in"/>
      <arg name="properties" type="a(ia{sv})" direction="out"/>
    </method>
    <method name="Event">
      <arg name="id" type="i" direction="in"/><arg name="eventId" type="s" direction="in"/>
      <arg name="data" type="v" direction="in"/><arg name="timestamp" type="u" direction="in"/>
    </method>
    <method name="AboutToShow"><arg name="id" type="i" direction="in"/><arg name="needUpdate" type="b" direction="out"/></method>
    <signal name="LayoutUpdated"><arg name="revision" type="u"/><arg name="parent" type="i"/></signal>
  </interface>
</node>)xml";

// What the tray shows of the status item, copied on the main queue for the bus thread.
struct Entry {
  std::string label;
  bool enabled = true;
  bool separator = false;
  std::string key;
};

// Holds copies and no pointer into the status bar, so the bus thread can read it under Bus::lock
// while the main queue goes on changing the items.
struct Snapshot {
  std::string title;
  std::vector<Entry> entries;
};

Snapshot snapshotOfStatusBar() {
  Snapshot snapshot;
  const auto& items = appkit::StatusBar::system().items();
  // Without an item the snapshot stays empty: the tray then gets an empty menu, and the service
  // itself keeps running.
  if (items.empty()) return snapshot;
  const appkit::StatusItem& item = *items.front();
  snapshot.title = item.button.title;
  // Separators and disabled entries are copied too, because an entry's position here is the index
  // that choose() later gets. An entry without an action counts as disabled, as choose() would
  // refuse it.
  for (const appkit::MenuItem& entry : item.menu()->items)
    snapshot.entries.push_back({.label = entry.title,
                                .enabled = entry.isEnabled && static_cast<bool>(entry.action),
                                .separator = entry.isSeparator,
                                .key = entry.keyEquivalent});
  return snapshot;
}

// Returns a floating reference, which the g_variant_new call in layout() takes over; the caller
// has nothing to free.
GVariant* entryProperties(const Entry& entry) {
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  if (entry.separator) {
    g_variant_builder_add(&properties, "{sv}", "type", g_variant_new_string("separator"));
  } else {
    g_variant_builder_add(&properties, "{sv}", "label", g_variant_new_string(entry.label.c_str()));
    g_variant_builder_add(&properties, "{sv}", "enabled", g_variant_new_boolean(entry.enabled));
    if (!entry.key.empty()) {
      // A shortcut is a list of chords, each a list of keys, so the key "q" becomes
      // [["Control","q"]]. The length -1 makes g_variant_new_strv count up to the closing null.
      const char* chord[] = {"Control", entry.key.c_str(), nullptr};
      GVariant* keys = g_variant_new_strv(chord, -1);
      g_variant_builder_add(&properties, "{sv}", "shortcut", g_variant_new_array(G_VARIANT_TYPE("as"), &keys, 1));
    }
  }
  return g_variant_builder_end(&properties);
}

}  // namespace

// Shared by the main queue and the bus thread. The context and loop are set before the thread
// starts; the connection is set and used on the bus thread.
struct TrayPublisher::Bus {
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  GDBusConnection* connection = nullptr;
  std::string serviceName;
  std::thread thread;
  // Held while the snapshot is replaced or read, and never during a bus call, so a slow bus cannot
  // block the main queue through it.
  std::mutex lock;
  Snapshot snapshot;
  // Sent with the layout and with each change signal, so the tray can tell a newer menu from the
  // one it has.
  guint revision = 1;

  GVariant* layout() {
    // One lock covers the entries and the revision, so the reply cannot pair one menu with
    // another's number.
    const std::lock_guard guard(lock);
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    for (std::size_t index = 0; index < snapshot.entries.size(); ++index) {
      // Ids start at 1 because 0 is the root: the entry at index 2 gets id 3, and the Event branch
      // of callMethod turns 3 back into 2. The empty last array says that the entry has no
      // children.
      GVariant* child =
          g_variant_new("(i@a{sv}@av)", static_cast<gint32>(index + 1), entryProperties(snapshot.entries[index]),
                        g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0));
      g_variant_builder_add(&children, "v", child);
    }
    GVariantBuilder rootProperties;
    g_variant_builder_init(&rootProperties, G_VARIANT_TYPE("a{sv}"));
    // Tells the tray that the root has children to show as a menu.
    g_variant_builder_add(&rootProperties, "{sv}", "children-display", g_variant_new_string("submenu"));
    return g_variant_new("(u(i@a{sv}@av))", revision, 0, g_variant_builder_end(&rootProperties),
                         g_variant_builder_end(&children));
  }

  GVariant* toolTip() {
    const std::lock_guard guard(lock);
    // The title comes first, then each disabled label on a line of its own: the title "2 left" and
    // a disabled "Room 4" give two lines. With an empty title the first label starts the text,
    // without a blank line above it.
    std::string body = snapshot.title;
    for (const Entry& entry : snapshot.entries)
      if (!entry.separator && !entry.enabled) body += (body.empty() ? "" : "\n") + entry.label;
    return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0), "Quorvel",
                         body.c_str());
  }

  void registerWithWatcher() {
    // Sent without a callback, so the bus thread does not wait and a failure goes unnoticed. The
    // next appearance of a watcher sends it again.
    g_dbus_connection_call(connection, watcherName, "/StatusNotifierWatcher", watcherName, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", serviceName.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           nullptr, nullptr);
  }

  // On the bus thread: the menu changed.
  void announceChange() {
    // Parent 0 is the root, so the tray is told that the whole menu changed.
    g_dbus_connection_emit_signal(connection, nullptr, menuPath, "com.canonical.dbusmenu", "LayoutUpdated",
                                  g_variant_new("(ui)", revision, 0), nullptr);
    // The signal carries no text; the tray reads the ToolTip property again, which calls toolTip()
    // on the new snapshot.
    g_dbus_connection_emit_signal(connection, nullptr, itemPath, "org.kde.StatusNotifierItem", "NewToolTip", nullptr,
                                  nullptr);
  }
};

namespace {

// Runs on the bus thread, so it reaches the application and the status bar only through tasks
// posted to the main queue. Each path answers the invocation exactly once, since answering also
// gives up the invocation.
void callMethod(GDBusConnection*, const char*, const char*, const char* interface, const char* method,
                GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* bus = static_cast<TrayPublisher::Bus*>(data);
  const std::string name = method;
  if (std::string(interface) == "org.kde.StatusNotifierItem") {
    if (name == "Activate" || name == "SecondaryActivate")
      MainQueue::shared().post([] { appkit::Application::shared().activate(true); });
    // ContextMenu and Scroll get this empty reply too, with nothing done.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  if (name == "GetLayout") {
    g_dbus_method_invocation_return_value(invocation, bus->layout());
  } else if (name == "GetGroupProperties") {
    // The list is empty because the properties already travel with GetLayout.
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@a(ia{sv}))", g_variant_new_array(G_VARIANT_TYPE("(ia{sv})"), nullptr, 0)));
  } else if (name == "AboutToShow") {
    // FALSE means that the menu needs no refresh before it opens; changes are announced by
    // LayoutUpdated instead.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
  } else if (name == "Event") {
    gint32 id = 0;
    const gchar* eventId = nullptr;
    g_variant_get(parameters, "(i&svu)", &id, &eventId, nullptr, nullptr);
    // Id 0 is the root, and 0 - 1 cast to std::size_t would wrap to a huge index, so ids below 1
    // are dropped. Other events than a click are answered but have no effect.
    if (std::string(eventId) == "clicked" && id > 0)
      MainQueue::shared().post([index = static_cast<std::size_t>(id - 1)] {
        // Looked up when the task runs, because the item may have been removed since the click.
        const auto& items = appkit::StatusBar::system().items();
        if (!items.empty()) items.front()->choose(index);
      });
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                               "no such method");
  }
}

GVariant* readProperty(GDBusConnection*, const char*, const char*, const char* interface, const char* property,
                       GError**, gpointer data) {
  auto* bus = static_cast<TrayPublisher::Bus*>(data);
  const std::string name = property;
  if (std::string(interface) == "com.canonical.dbusmenu") {
    if (name == "Version") return g_variant_new_uint32(3);
    if (name == "TextDirection") return g_variant_new_string("ltr");
    return g_variant_new_string("normal");
  }
  if (name == "Category") return g_variant_new_string("ApplicationStatus");
  if (name == "Id") return g_variant_new_string("quorvel");
  if (name == "Title") return g_variant_new_string("Quorvel");
  if (name == "Status") return g_variant_new_string("Active");
  if (name == "IconName") return g_variant_new_string("x-office-calendar");
  // Asks the tray to open the menu on a plain click instead of calling Activate.
  if (name == "ItemIsMenu") return g_variant_new_boolean(TRUE);
  if (name == "Menu") return g_variant_new_object_path(menuPath);
  // ToolTip is the one declared property left at this point.
  return bus->toolTip();
}

const GDBusInterfaceVTable vtable{callMethod, readProperty, nullptr, {}};

}  // namespace

TrayPublisher& TrayPublisher::shared() {
  // Made on first use and never deleted, so its destructor does not run when the process exits.
  static TrayPublisher* publisher = new TrayPublisher;
  return *publisher;
}

TrayPublisher::TrayPublisher() = default;

TrayPublisher::~TrayPublisher() {
  // Null when start() was not called or found no bus address; there is then no thread to stop.
  if (!bus) return;
  g_main_loop_quit(bus->loop);
  // The thread uses Bus through a plain pointer, so it has to end before the member is released.
  // Destroying a std::thread that was not joined would also terminate the process.
  bus->thread.join();
}

void TrayPublisher::start() {
  assertOnMainQueue();
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A second call would otherwise start another thread and add another observer.
  if (bus || !address || !*address) return;
  bus = std::make_shared<Bus>();
  // Filled before the thread exists, so no lock is needed and the first GetLayout already has the
  // current menu.
  bus->snapshot = snapshotOfStatusBar();
  // The process id keeps two running copies apart on one bus: process 4321 asks for
  // org.kde.StatusNotifierItem-4321-1.
  bus->serviceName = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
  bus->context = g_main_context_new();
  bus->loop = g_main_loop_new(bus->context, FALSE);
  // The bus connection's type is set up here, before the bus thread exists: set up on that
  // thread while the keychain sets it up on this one (both open a bus connection at start),
  // GLib's type system can deadlock the two, and the app never starts.
  g_type_class_unref(g_type_class_ref(G_TYPE_DBUS_CONNECTION));
  // Captures a plain pointer because Bus owns this thread: a shared one would let the thread keep
  // its own owner alive. The address is copied, since getenv's string belongs to the environment.
  bus->thread = std::thread([state = bus.get(), address = std::string(address)] {
    // Has to come first: GDBus delivers calls and name callbacks to the context that is the
    // thread's default when they are registered. Each way out of the thread pops it again.
    g_main_context_push_thread_default(state->context);
    GError* error = nullptr;
    // A private connection, which unlike the shared one from g_bus_get does not end the process
    // when the bus closes. The message-bus flag makes it introduce itself to the bus and get a
    // unique name.
    state->connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!state->connection) {
      // No bus after all: the page's strip alone shows the item.
      g_clear_error(&error);
      g_main_context_pop_thread_default(state->context);
      return;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(interfaces, nullptr);
    // Both objects are registered before the name is requested, so a tray that sees the name finds
    // them.
    g_dbus_connection_register_object(state->connection, itemPath, node->interfaces[0], &vtable, state, nullptr,
                                      nullptr);
    g_dbus_connection_register_object(state->connection, menuPath, node->interfaces[1], &vtable, state, nullptr,
                                      nullptr);
    g_bus_own_name_on_connection(state->connection, state->serviceName.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE, nullptr,
                                 nullptr, nullptr, nullptr);
    // Also reports a watcher that is already running, so this one callback covers the first
    // registration and those after a desktop restart.
    g_bus_watch_name_on_connection(
        state->connection, watcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, gpointer data) {
          static_cast<Bus*>(data)->registerWithWatcher();
        },
        nullptr, state, nullptr);
    // Serves the bus until the destructor quits the loop; the lines after it then release what the
    // thread set up.
    g_main_loop_run(state->loop);
    g_dbus_node_info_unref(node);
    g_object_unref(state->connection);
    g_main_context_pop_thread_default(state->context);
  });
  // The status bar keeps this observer, so it holds Bus weakly: once the publisher is gone, the
  // lock gives null and the change is ignored.
  appkit::StatusBar::system().addChangeObserver([weakBus = std::weak_ptr<Bus>(bus)] {
    const std::shared_ptr<Bus> live = weakBus.lock();
    if (!live) return;
    {
      // The new entries and their number change under one lock, and the block ends it before the
      // bus thread is woken.
      const std::lock_guard guard(live->lock);
      live->snapshot = snapshotOfStatusBar();
      ++live->revision;
    }
    // Queues the announcement on the bus thread, where the connection lives. A change made while
    // that thread is still connecting waits in the context until its loop runs.
    g_main_context_invoke(
        live->context,
        [](gpointer data) -> gboolean {
          auto* state = static_cast<Bus*>(data);
          if (state->connection) state->announceChange();
          return G_SOURCE_REMOVE;
        },
        live.get());
  });
}

}  // namespace quorvel
