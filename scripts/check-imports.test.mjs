// The import rules on a table of cases: node --test scripts/check-imports.test.mjs (ctest: imports-rules).
import assert from "node:assert/strict";
import { test } from "node:test";
import { importViolation, includeViolations, specifiers } from "./import-rules.mjs";

test("UI imports: allowed and refused by room", () => {
  const cases = [
    // [file, specifier, allowed]
    ["src/app/core/figuras.ts", "./catalog", true],
    ["src/app/core/figuras.ts", "react", true],
    ["src/app/core/figuras.ts", "../platform/store", false],
    ["src/app/core/figuras.ts", "../ui/cifras", false],
    ["src/app/platform/store.ts", "../core/catalog", true],
    ["src/app/platform/store.ts", "../state/App", false],
    ["src/app/platform/store.ts", "../screens/inicio/Home", false],
    ["src/app/state/App.tsx", "../platform/store", true],
    ["src/app/state/App.tsx", "../screens/inicio/Home", true],
    ["src/app/state/App.tsx", "../ui/Frame", true],
    ["src/app/ui/Frame.tsx", "../core/format", true],
    ["src/app/ui/Frame.tsx", "./nav", true],
    ["src/app/ui/Frame.tsx", "../platform/host", false],
    ["src/app/ui/Frame.tsx", "../screens/inicio/Home", false],
    ["src/app/ui/Frame.tsx", "../state/App", false],
    ["src/app/screens/inicio/Home.tsx", "../../ui/primitives", true],
    ["src/app/screens/ajustes/Ajustes.tsx", "./RespaldoDisco", true],
    ["src/app/screens/inicio/Home.tsx", "../../platform/store", false],
    ["src/app/screens/inicio/Home.tsx", "../../state/App", false],
    ["src/app/screens/inicio/Home.tsx", "../../../../tests/fake/enJsdom", false],
    ["src/app/main.tsx", "./state/App", true],
    ["src/app/main.tsx", "./platform/host", true],
    ["src/app/helpers.ts", "./core/format", false], // a file in no room
    ["src/app/screens/ajustes/RespaldoDisco.tsx", "../../platform/backup", true], // known, listed in KNOWN
    ["src/app/screens/ajustes/RespaldoDisco.tsx", "../../platform/store", false],
  ];
  for (const [file, importPath, allowed] of cases) {
    assert.equal(importViolation(file, importPath) === null, allowed, `${file} -> ${importPath}`);
  }
});

test("every form of import is seen; comments are not imports", () => {
  const source = [
    'import { a } from "./a";',
    'import type { B } from "./b";',
    "import {\n  c,\n  d,\n} from './c';",
    'import "./d.css";',
    'export { e } from "./e";',
    'export * from "./f";',
    'const g = await import("./g");',
    'const h = require("./h");',
    '// import { x } from "./commented";',
    '/* import { y } from "./blocked"; */',
  ].join("\n");
  assert.deepEqual(specifiers(source).sort(), ["./a", "./b", "./c", "./d.css", "./e", "./f", "./g", "./h"]);
});

test("host includes: each room what its table allows, the toolkit only in shell/, the system only in os/, every file in a room", () => {
  const cases = [
    // [file, line, refused]
    ["host/src/backup/files.cpp", "#include <gtk/gtk.h>", true],
    ["host/src/profile/paths.cpp", "#include <glib.h>", true],
    ["host/src/os/posix_files.cpp", "#  include <gio/gio.h>", true],
    ["host/src/app.cpp", '#include "webkit/webkit.h"', true],
    ["host/src/app.cpp", "#include <jsc/jsc.h>", true],
    ["host/src/bundle/bundle.cpp", "#include <brotli/decode.h>", false],
    ["host/src/bundle/bundle.cpp", "#include <string>", false],
    ["host/src/shell/webkitgtk.cpp", "#include <gtk/gtk.h>", false],
    ["host/src/shell/webkitgtk.cpp", "#include <webkit/webkit.h>", false],
    ["host/src/os/posix_files.cpp", "#include <unistd.h>", false],
    ["host/src/os/posix_files.cpp", "#include <sys/stat.h>", false],
    ["host/src/os/posix_files.cpp", "#include <fcntl.h>", false],
    ["host/src/store/database.cpp", "#include <fcntl.h>", true],
    ["host/src/profile/folders.cpp", "#include <sys/file.h>", true],
    ["host/src/backup/summary.cpp", "#include <sys/stat.h>", true],
    ["host/src/shell/instance.cpp", "#include <unistd.h>", true],
    ["host/src/base/utf8.cpp", "#include <dirent.h>", true],
    ["host/src/os/windows_files.cpp", "#include <windows.h>", false],
    ["host/src/os/windows_files.cpp", "#include <shlobj.h>", false],
    ["host/src/store/database.cpp", "#include <windows.h>", true],
    ["host/src/store/database.cpp", "#include <Windows.h>", true],
    ["host/src/backup/files.cpp", "#include <fileapi.h>", true],
    ["host/src/profile/paths.cpp", "#include <knownfolders.h>", true],
    ["host/src/profile/paths.cpp", "#include <shlobj_core.h>", true],
    ["host/src/base/stamp.cpp", "#include <io.h>", true],
    ["host/src/bridge/dispatcher.cpp", "#include <process.h>", true],
    ["host/src/base/json.cpp", "#include <filesystem>", false],
    ["host/tests/platform.hpp", "#include <process.h>", false], // tests may
    ["host/src/store/database.cpp", "#include <sqlite3.h>", false],
    ["host/src/base/stamp.cpp", "#include <ctime>", false],
    ["host/src/backup.cpp", "#include <string>", true], // loose, in no room
    ["host/src/app.cpp", "#include <string>", false], // the start-up
    ["host/src/store/x.cpp", '#include "os/files.hpp"', false],
    ["host/tests/store/store_test.cpp", "#include <sys/stat.h>", false], // tests may
    ["host/tests/store/store_test.cpp", "#include <glib.h>", false],
    // Our own headers, by the rooms' "may use" table.
    ["host/src/store/json_rows.cpp", '#include "bridge/dispatcher.hpp"', true],
    ["host/src/store/data_file.cpp", '#include "backup/format.hpp"', true], // backups are made of the store
    ["host/src/store/database.cpp", '#include "store/json_rows.hpp"', false],
    ["host/src/store/database.cpp", '#include "base/result.hpp"', false],
    ["host/src/backup/files.hpp", '#include "store/database.hpp"', false],
    ["host/src/backup/files.hpp", '#include "profile/paths.hpp"', true],
    ["host/src/base/json.cpp", '#include "os/files.hpp"', true], // base uses no room
    ["host/src/os/posix_files.cpp", '#include "base/result.hpp"', false],
    ["host/src/profile/folders.cpp", '#include "store/database.hpp"', true],
    ["host/src/bridge/commands.cpp", '#include "backup/files.hpp"', false],
    ["host/src/bridge/commands.cpp", '#include "shell/shell.hpp"', true],
    ["host/src/shell/webkitgtk.cpp", '#include "bridge/dispatcher.hpp"', false],
    ["host/src/bundle/bundle.cpp", '#include "profile/paths.hpp"', true],
    ["host/src/bridge/commands.cpp", '#include "app.hpp"', true], // nothing includes the start-up
    ["host/src/app.cpp", '#include "shell/shell.hpp"', false],
    ["host/src/base/config.hpp", '#include "identity.hpp"', false], // generated beside the build
    ["host/tools/command_table.cpp", '#include "bridge/dispatcher.hpp"', false],
  ];
  for (const [file, line, refused] of cases) {
    assert.equal(includeViolations(file, line).length > 0, refused, `${file}: ${line}`);
  }
});
