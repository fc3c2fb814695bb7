// The two commands that take a backup out of the folder or bring one in through the system's file
// dialogs: backup_export {name, contents, tema?} and backup_import {tema?} (rows of commands.cpp).
// The shell shows the dialog on the main thread (Dispatcher::before_dialog says which, with the name it
// proposes); the file work runs here, on the worker, with what the person chose. The page never names
// or sees a path.
#pragma once

#include "bridge/handlers.hpp"
