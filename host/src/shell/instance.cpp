// Which process shows the window, settled before any data is touched. With a session bus the app is
// one instance per bus (a second start asks the first to show its window); without one, the lock on
// the profile (taken by the caller first) keeps a second process off the data.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/config.hpp"
#include "shell/parts.hpp"
#include "shell/shell.hpp"

namespace kivo::shell {
namespace {

const std::string& product() {
  static const std::string name(config::product_name);
  return name;
}

// The session bus when it answers. A stale address (a bus that has gone away) would make the web view's
// D-Bus proxy stop the whole process later on: the app then starts without the bus, and says why.
Owned<GDBusConnection> session_bus() {
  GError* error = nullptr;
  Owned<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (bus) return bus;
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') {
    std::fprintf(stderr,
                 "%s: el bus de sesión no responde (DBUS_SESSION_BUS_ADDRESS=%s: %s); se abre sin él, y una segunda "
                 "ventana con estos datos la impide solo el bloqueo de la carpeta de datos\n",
                 product().c_str(), address, error != nullptr ? error->message : "sin respuesta");
    // Before the toolkit and the web view read it: neither may reach for the dead bus.
    g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  if (error != nullptr) g_error_free(error);
  return bus;
}

bool has_owner(GDBusConnection* bus, const std::string& name) {
  GVariant* answer = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (answer == nullptr) return false;
  gboolean owned = FALSE;
  g_variant_get(answer, "(b)", &owned);
  g_variant_unref(answer);
  return owned != FALSE;
}

}  // namespace

void EndInstance::operator()(Instance* instance) const { delete instance; }

Result<InstancePtr> start(bool profile_busy, const std::filesystem::path& lock_file) {
  const std::string identifier(config::identifier);
  // Before anything of GTK: the program name becomes the window's class / app id, matching the
  // desktop entry named after the identifier.
  g_set_prgname(identifier.c_str());
  g_set_application_name(product().c_str());
  Owned<GDBusConnection> bus = session_bus();

  if (!gtk_init_check())
    return Result<InstancePtr>::failure("no se pudo abrir la pantalla (¿DISPLAY o WAYLAND_DISPLAY?)");

  if (profile_busy) {
    // Another process has the data. If it is on the bus, it shows its window; this one never takes the
    // bus name (a launcher), so the process with the lock cannot lose it to this one.
    if (bus && has_owner(bus.get(), identifier)) {
      Owned<GtkApplication> launcher(gtk_application_new(identifier.c_str(), G_APPLICATION_IS_LAUNCHER));
      if (g_application_register(G_APPLICATION(launcher.get()), nullptr, nullptr) &&
          g_application_get_is_remote(G_APPLICATION(launcher.get()))) {
        g_application_run(G_APPLICATION(launcher.get()), 0, nullptr);  // activates the running instance
        return Result<InstancePtr>::success(nullptr);
      }
    }
    std::fprintf(stderr, "%s ya está abierto con estos datos en otro proceso (%s en uso); no se abre otra ventana\n",
                 product().c_str(), lock_file.c_str());
    return Result<InstancePtr>::success(nullptr);
  }

  // Without a bus the application stays off it altogether (the lock already keeps others out).
  // Registered by run(), once the web view has been asked for the document: see register_instance.
  Owned<GtkApplication> app(
      gtk_application_new(identifier.c_str(), bus ? G_APPLICATION_DEFAULT_FLAGS : G_APPLICATION_NON_UNIQUE));
  return Result<InstancePtr>::success(InstancePtr(new Instance{std::move(app), std::move(bus)}));
}

Result<bool> register_instance(Instance& instance) {
  GApplication* app = G_APPLICATION(instance.app.get());
  GError* error = nullptr;
  if (!g_application_register(app, nullptr, &error)) {
    const std::string reason = std::string("no se pudo registrar la aplicación: ") + error->message;
    g_error_free(error);
    return Result<bool>::failure(reason);
  }
  if (g_application_get_is_remote(app)) {
    // The app is already open on this bus (on another profile's data: this one's lock was free).
    g_application_run(app, 0, nullptr);
    return Result<bool>::success(false);
  }
  return Result<bool>::success(true);
}

}  // namespace kivo::shell
