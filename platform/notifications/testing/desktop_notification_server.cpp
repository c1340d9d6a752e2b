// A desktop notification service for the end-to-end tests, on the session bus that
// DBUS_SESSION_BUS_ADDRESS names: it owns org.freedesktop.Notifications, answers Notify,
// and prints "ready" once it owns the name, then one line per notification with its
// arguments in GVariant text. It ends when its standard input closes.
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

// GDBus checks incoming calls against this description before it passes them on, so the handler
// sees only these four methods, with arguments of the declared types.
constexpr const char* interfaceXML = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>)";

// Raised before it is returned, so the first notification gets the id 1 and 0 is never handed out
// before the counter wraps.
guint32 shown = 0;

void answer(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
            GDBusMethodInvocation* invocation, gpointer) {
  const std::string name = method;
  if (name == "Notify") {
    // FALSE leaves out the type annotations. Line breaks inside a string are printed as escapes,
    // so a notification keeps to one line whatever its body holds.
    gchar* text = g_variant_print(parameters, FALSE);
    std::printf("%s\n", text);
    // Output to a pipe is buffered in blocks, so without the flush a waiting reader would not see
    // the line yet.
    std::fflush(stdout);
    g_free(text);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++shown));
  } else if (name == "GetCapabilities") {
    // The "^as" format takes a C array of strings and finds its end by the null pointer.
    const gchar* capabilities[] = {"body", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "test", "quorvel", "1", "1.2"));
  } else {
    // CloseNotification ends up here; it has no result, and a null value sends an empty reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

}  // namespace

int main() {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(interfaceXML, nullptr);
  // Static, so that the callback below can use it without a capture: a lambda with captures would
  // not convert to the plain function pointer GLib takes.
  static const GDBusInterfaceVTable vtable = {answer, nullptr, nullptr, {}};
  // This only starts the request for the name. The object is registered when the bus is connected,
  // before the name is acquired, so a client that has read "ready" can call Notify straight away.
  g_bus_own_name(
      G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection* connection, const gchar*, gpointer data) {
        g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                          static_cast<GDBusNodeInfo*>(data)->interfaces[0], &vtable, nullptr, nullptr,
                                          nullptr);
      },
      [](GDBusConnection*, const gchar*, gpointer) {
        std::printf("ready\n");
        std::fflush(stdout);
      },
      [](GDBusConnection*, const gchar*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }, node,
      nullptr);
  // Gone with the test that started it.
  GIOChannel* input = g_io_channel_unix_new(0);
  // Hang-up is watched as well as input, because closing a pipe may bring no more data to read.
  g_io_add_watch(
      input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
      [](GIOChannel* channel, GIOCondition, gpointer loop) -> gboolean {
        gchar buffer[64];
        gsize read = 0;
        // What arrives is read and thrown away, and TRUE keeps the watch. At the end of the input
        // the status is no longer normal, so the loop quits and FALSE removes the watch.
        if (g_io_channel_read_chars(channel, buffer, sizeof buffer, &read, nullptr) != G_IO_STATUS_NORMAL ||
            read == 0) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return FALSE;
        }
        return TRUE;
      },
      loop);
  // The callbacks set up above run from inside this call.
  g_main_loop_run(loop);
  return 0;
}
