// The handlers of the table's rows that live beside their concept: the database's (store_commands.cpp)
// and those of the system's file dialogs (dialog_commands.cpp). Only commands.cpp names them.
#pragma once

#include "bridge/dispatcher.hpp"

namespace kivo::handlers {

Reply store_commit(const CommandContext& ctx, const nlohmann::json& args);
Reply store_restore(const CommandContext& ctx, const nlohmann::json& args);
Reply store_backup(const CommandContext& ctx, const nlohmann::json& args);

Reply backup_export_choose(const CommandContext& ctx, const nlohmann::json& args);
Reply backup_export(const CommandContext& ctx, const nlohmann::json& args);
Reply backup_import(const CommandContext& ctx, const nlohmann::json& args);
Reply text_export_choose(const CommandContext& ctx, const nlohmann::json& args);
Reply text_export(const CommandContext& ctx, const nlohmann::json& args);
Reply text_export_part(const CommandContext& ctx, const nlohmann::json& args);
Reply text_export_close(const CommandContext& ctx, const nlohmann::json& args);
Reply text_import(const CommandContext& ctx, const nlohmann::json& args);

}  // namespace kivo::handlers
