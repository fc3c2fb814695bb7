/*
 * Checks how a call from the page is admitted, routed and answered: its origin, its command name,
 * its arguments and the thread it runs on. Most tests send JSON text through Dispatcher::handle;
 * the argument errors call dispatch directly, and the routing tests also ask command_of which row
 * a message's text names. Threads are only labels passed to handle, and the tests start none. For
 * the commands that reach the desktop, callbacks installed in the dispatcher record what gets
 * through. A refusal is checked twice over where possible: by its answer, and by the absence of
 * any file or callback.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "backup/files.hpp"
#include "bridge/dispatcher.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test its own folder and dispatcher. app_dir is where the backups go, and it does not
// exist at the start, so finding it still missing after a refusal shows that no command got as far
// as the disk.
class DispatcherTest : public ::testing::Test {
 protected:
  // The order of these members matters: app's callback reads home, dispatcher is built from app,
  // and app_dir is computed from home's path.
  testing::TempDir home;
  AppHandle app{"ve.kivo.Vorediva", [this] { return std::optional(home.path()); }};
  Dispatcher dispatcher{app};
  fs::path app_dir = home.path() / "ve.kivo.Vorediva";

  // Names no thread, so handle uses its default, which the backup commands here rely on. The
  // answer is parsed so that comparisons do not depend on how the JSON is spelled.
  json call(std::string_view message, std::string_view uri = "kivo://app/index.html") {
    return json::parse(dispatcher.handle(uri, message));
  }
};

// Refused before the command runs: not even the backup folder is made.
TEST_F(DispatcherTest, ArgumentErrorsNameTheCommandAndTheArgument) {
  // With several arguments missing, the first one is named: an empty object complains of "name",
  // not "contents". A null is present but not text, so it is not reported as missing, while an
  // array has no named members and counts as lacking them. Command names must match exactly, so a
  // capital letter or a trailing space makes them unknown.
  const std::tuple<const char*, json, const char*> cases[] = {
      {"backup_write", json::object(), "backup_write: falta el argumento \"name\""},
      {"backup_write", {{"name", "a.json"}}, "backup_write: falta el argumento \"contents\""},
      {"backup_write", {{"contents", "x"}}, "backup_write: falta el argumento \"name\""},
      {"backup_write", {{"name", 1}, {"contents", "x"}}, "backup_write: el argumento \"name\" no es un texto"},
      {"backup_write",
       {{"name", "a"}, {"contents", nullptr}},
       "backup_write: el argumento \"contents\" no es un texto"},
      {"backup_write",
       {{"name", "a"}, {"contents", {{"o", 1}}}},
       "backup_write: el argumento \"contents\" no es un texto"},
      {"backup_write", json::array({"a", "x"}), "backup_write: falta el argumento \"name\""},
      {"backup_read", json::object(), "backup_read: falta el argumento \"name\""},
      {"backup_read", {{"name", json::array({"a"})}}, "backup_read: el argumento \"name\" no es un texto"},
      {"backup_delete", {{"name", true}}, "backup_delete: el argumento \"name\" no es un texto"},
      {"Backup_list", json::object(), "comando desconocido: Backup_list"},
      {"backup_list ", json::object(), "comando desconocido: backup_list "},
      {"backup_writes", {{"name", "a"}, {"contents", "x"}}, "comando desconocido: backup_writes"},
      {"", json::object(), "comando desconocido: "},
  };
  for (const auto& [command, args, error] : cases) {
    const Reply r = dispatch(app, command, args);
    EXPECT_FALSE(r.ok) << command << " " << args;
    EXPECT_EQ(r.error, error) << command << " " << args;
  }
  EXPECT_FALSE(fs::exists(app_dir));
}

TEST_F(DispatcherTest, AnswersAreJsonTheBridgeTurnsIntoResultsOrRejections) {
  // The calls build on one another and must stay in this order: the file written here is the one
  // read, listed twice and then deleted. The unused "extra" argument does no harm.
  EXPECT_EQ(call(R"({"command":"backup_write","args":{"name":"a.json","contents":"hola ñ","extra":1}})"),
            json::parse(R"({"ok":"a.json"})"));
  EXPECT_EQ(call(R"({"command":"backup_read","args":{"name":"a.json"}})"), json::parse(R"({"ok":"hola ñ"})"));
  EXPECT_EQ(call(R"({"command":"backup_list"})"), json::parse(R"({"ok":["a.json"]})"));
  // A null args is treated like an absent one for a command that takes no arguments.
  EXPECT_EQ(call(R"({"command":"backup_list","args":null})"), json::parse(R"({"ok":["a.json"]})"));
  EXPECT_EQ(call(R"({"command":"backup_delete","args":{"name":"a.json"}})"), json::parse(R"({"ok":null})"));
  EXPECT_EQ(call(R"({"command":"backup_read","args":{"name":"../a"}})"),
            json::parse(R"({"error":"nombre de copia inválido"})"));
}

TEST_F(DispatcherTest, MalformedCallsAreRejected) {
  // Covers each way of having no command: nothing at all, text that is not JSON, JSON that is not
  // an object, an object without the name, and a name that is not text. Only the presence of an
  // error is required, not its wording.
  for (const char* message : {"", "no es json", "[]", "\"backup_list\"", R"({"args":{}})", R"({"command":5})"}) {
    const json answer = call(message);
    EXPECT_TRUE(answer.contains("error")) << message;
    EXPECT_FALSE(answer.contains("ok")) << message;
  }
  EXPECT_FALSE(fs::exists(app_dir));
}

// The bridge writes files: a page of any other origin gets nothing, and nothing is touched.
TEST_F(DispatcherTest, OnlyOurOwnOriginMayCall) {
  const std::pair<const char*, bool> uris[] = {
      {"kivo://app/index.html", true},
      {"kivo://app/", true},
      {"kivo://app/otra/ruta?x=1", true},
      {"kivo://app", false},
      {"kivo://app.evil/", false},
      {"kivo://apps/", false},
      {"kivo://other/index.html", false},
      {"http://app/", false},
      {"https://kivo://app/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& [uri, allowed] : uris) {
    EXPECT_EQ(is_own_origin(uri), allowed) << uri;
    // Allowed addresses are only classified, not called, so the check on app_dir below speaks for
    // the refused calls alone.
    if (allowed) continue;
    EXPECT_EQ(call(R"({"command":"backup_list"})", uri), json::parse(R"({"error":"origen no permitido"})")) << uri;
  }
  EXPECT_FALSE(fs::exists(app_dir));
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// Each message goes to the thread of its command's row: a summary beside the others, the window's theme
// on the main thread, everything else on the worker; and a command asked for on another thread than its
// own is refused there, even dressed up as another.
TEST_F(DispatcherTest, EachCommandRunsOnItsOwnThreadOnly) {
  // As the shell routes: by the row the message's text names, the worker for anything else.
  const auto thread_for = [](std::string_view message) {
    const Command* row = command_of(message);
    return row != nullptr ? row->thread : Thread::worker;
  };
  const std::pair<const char*, Thread> messages[] = {
      {R"({"command":"backup_summary","args":{"name":"a.json"}})", Thread::reader},
      {R"({"command":"window_theme","args":{"theme":"light"}})", Thread::main},
      {R"({"command":"window_theme"})", Thread::main},
      {R"({"command":"backup_write","args":{"name":"a.json","contents":"{}"}})", Thread::worker},
      {R"({"command":"store_commit","args":{"changes":[]}})", Thread::worker},
      {R"({"command":"backup_export_choose","args":{"name":"a.json"}})", Thread::main},  // after its dialog
      {R"({"command":"backup_export","args":{"token":"x","contents":"{}"}})", Thread::worker},
      {R"({"args":{"name":"a.json"},"command":"backup_summary"})", Thread::worker},
      {R"({"command":"backup_summary_x","args":{}})", Thread::worker},
      {R"({"command":"window\u005ftheme","args":{"theme":"light"}})", Thread::worker},
      {R"( {"command":"backup_summary","args":{}})", Thread::worker},
      {R"({"command":"window_theme)", Thread::worker},
  };
  for (const auto& [message, thread] : messages) EXPECT_EQ(thread_for(message), thread) << message;
  // The two readings of a repeated key disagree: the text's first name is backup_summary, which
  // routes to the reader, while the JSON parser keeps the last, backup_write. Its thread is the
  // worker, so handle refuses it on the reader and names backup_write in the error.
  const std::string twice =
      R"({"command":"backup_summary","args":{"name":"a.json","contents":"{}"},"command":"backup_write"})";
  ASSERT_EQ(thread_for(twice), Thread::reader);
  EXPECT_EQ(json::parse(dispatcher.handle("kivo://app/index.html", twice, Thread::reader)),
            json::parse(R"({"error":"llamada inválida: backup_write"})"));
  EXPECT_FALSE(fs::exists(app_dir / "copias" / "a.json"));
  // The toolkit is never reached from the worker, whatever the message looks like.
  bool applied = false;
  // Installed so that a call slipping through would leave a mark: without a callback, the flag
  // below would stay false whatever happened.
  dispatcher.on_window_theme([&](std::string_view) { applied = true; });
  // After parsing, all three name window_theme. By its text the first would be routed to the main
  // thread and the other two to the worker, but on the worker each has to be refused.
  for (const char* message : {R"({"command":"window_theme","args":{"theme":"light"}})",
                              R"({"args":{"theme":"light"},"command":"window_theme"})",
                              R"({"command":"window\u005ftheme","args":{"theme":"light"}})"}) {
    EXPECT_EQ(json::parse(dispatcher.handle("kivo://app/index.html", message, Thread::worker)),
              json::parse(R"({"error":"llamada inválida: window_theme"})"))
        << message;
  }
  EXPECT_FALSE(applied);
  // A dialog command never runs without its dialog, even dressed up as another command: it would name a
  // file no person chose.
  const std::string dressed = R"({"command":"backup_list","args":{"name":"a.json"},"command":"backup_export_choose"})";
  ASSERT_EQ(command_of(dressed)->dialog, Dialog::none);
  // Refused on both for different reasons: the worker is not the command's thread, and on the main
  // thread the dialog's answer is missing.
  for (const Thread on : {Thread::worker, Thread::main}) {
    EXPECT_EQ(json::parse(dispatcher.handle("kivo://app/index.html", dressed, on)),
              json::parse(R"({"error":"llamada inválida: backup_export_choose"})"));
  }
}

// The page tells the window its theme; only the two themes pass, and only from our own origin.
TEST(WindowThemeCommand, ReachesTheWindowOnlyWithAKnownThemeFromOurOrigin) {
  std::vector<std::string> applied;
  // The callback gives no folder at all: setting the theme does not need one.
  Dispatcher dispatcher{AppHandle{"ve.kivo.Vorediva", [] { return std::optional<std::filesystem::path>(); }}};
  dispatcher.on_window_theme([&](std::string_view theme) { applied.emplace_back(theme); });
  // Themes are compared exactly, so "Dark" is unknown although "dark" passes. The last row is a
  // valid message whose address alone gets it refused.
  const std::tuple<const char*, const char*, nlohmann::json> cases[] = {
      {"kivo://app/index.html", R"({"command":"window_theme","args":{"theme":"light"}})", {{"ok", nullptr}}},
      {"kivo://app/index.html", R"({"command":"window_theme","args":{"theme":"dark"}})", {{"ok", nullptr}}},
      {"kivo://app/index.html",
       R"({"command":"window_theme","args":{"theme":"Dark"}})",
       {{"error", "window_theme: tema desconocido"}}},
      {"kivo://app/index.html",
       R"({"command":"window_theme","args":{"theme":1}})",
       {{"error", "window_theme: el argumento \"theme\" no es un texto"}}},
      {"kivo://app/index.html",
       R"({"command":"window_theme"})",
       {{"error", "window_theme: falta el argumento \"theme\""}}},
      {"https://elsewhere.example/",
       R"({"command":"window_theme","args":{"theme":"light"}})",
       {{"error", "origen no permitido"}}},
  };
  for (const auto& [uri, message, answer] : cases) {
    EXPECT_EQ(nlohmann::json::parse(dispatcher.handle(uri, message, Thread::main)), answer) << uri << " " << message;
  }
  // Two entries for six calls: the refused ones, including the valid "light" from another origin,
  // never reached the callback.
  EXPECT_EQ(applied, (std::vector<std::string>{"light", "dark"}));
}

// The due notification reaches the system with the page's texts, on the main thread only; without a
// way to the system (no session bus) the page is told so, and texts no notification holds are refused.
TEST(NotifyDueCommand, ShowsThePagesTextsOrSaysWhyNot) {
  std::vector<std::pair<std::string, std::string>> shown;
  // The callbacks read this by reference, so changing it for each case simulates a system that can
  // or cannot be reached.
  bool reachable = true;
  Dispatcher dispatcher{AppHandle{"ve.kivo.Vorediva", [] { return std::optional<std::filesystem::path>(); }}};
  const std::string too_long =
      R"({"command":"notify_due","args":{"title":")" + std::string(201, 'x') + R"(","body":""}})";
  // Each row says whether a callback is installed, whether the system can be reached, the message
  // and its answer. No callback and a callback that returns false give the page the same error. An
  // empty title and one of 201 characters are refused with a shared text.
  const std::tuple<bool, bool, std::string, nlohmann::json> cases[] = {
      {true,
       true,
       R"({"command":"notify_due","args":{"title":"Por pagar","body":"Condominio: hoy"}})",
       {{"ok", nullptr}}},
      {true,
       false,
       R"({"command":"notify_due","args":{"title":"Por pagar","body":"x"}})",
       {{"error", "notify_due: el sistema no recibe avisos"}}},
      {false,
       true,
       R"({"command":"notify_due","args":{"title":"Por pagar","body":"x"}})",
       {{"error", "notify_due: el sistema no recibe avisos"}}},
      {true,
       true,
       R"({"command":"notify_due","args":{"title":"","body":"x"}})",
       {{"error", "notify_due: aviso sin título o demasiado largo"}}},
      {true, true, too_long, {{"error", "notify_due: aviso sin título o demasiado largo"}}},
      {true,
       true,
       R"({"command":"notify_due","args":{"title":"Por pagar"}})",
       {{"error", "notify_due: falta el argumento \"body\""}}},
  };
  // The callback is set or cleared on every pass because the dispatcher keeps the last one:
  // without the reset, the row with no callback would use the one from the row before.
  for (const auto& [handler, bus, message, answer] : cases) {
    reachable = bus;
    if (handler) {
      // The returned bool is what decides the answer: true becomes ok, false becomes the error
      // that the system takes no notices. A notice is recorded only when it is delivered.
      dispatcher.on_notify([&](std::string_view title, std::string_view body) {
        if (reachable) shown.emplace_back(title, body);
        return reachable;
      });
    } else {
      dispatcher.on_notify(nullptr);
    }
    EXPECT_EQ(nlohmann::json::parse(dispatcher.handle("kivo://app/index.html", message, Thread::main)), answer)
        << message;
  }
  // This callback succeeds regardless of reachable, so the refusal that follows can only come from
  // the thread.
  dispatcher.on_notify([&](std::string_view title, std::string_view body) {
    shown.emplace_back(title, body);
    return true;
  });
  EXPECT_EQ(
      nlohmann::json::parse(dispatcher.handle(
          "kivo://app/index.html", R"({"command":"notify_due","args":{"title":"a","body":"b"}})", Thread::worker)),
      nlohmann::json::parse(R"({"error":"llamada inválida: notify_due"})"));
  // Only the first row's notice is there. A pair "a", "b" would mean that the call on the worker
  // got through.
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"Por pagar", "Condominio: hoy"}}));
}

}  // namespace
}  // namespace kivo
