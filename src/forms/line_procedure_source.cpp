/*
 * Lets a data control read a generated line procedure as if it were a select, by turning the call
 * text into the SQL generated for it.
 */
#include "forms/line_procedure_source.h"

#include "common/text.h"
#include "metadata/line_procedure.h"
#include "platform/ui/data_control.h"

namespace morvantis::forms {

void install_line_procedure_source() {
    ui::DataControl::set_procedure_resolver(
        [](db::Connection& connection, std::string_view text,
           const db::Params& params) -> std::optional<ui::DataControl::ResolvedSource> {
            auto call = metadata::parse_line_procedure_call(text, params);
            // Text that is no such call leaves here, before the connection is asked to generate
            // anything for it.
            if (!call) return std::nullopt;
            auto procedure = metadata::generate_line_procedure(connection, call->name);
            if (!procedure) return std::nullopt;
            // The procedure reads the number trimmed, as the document forms pass it.
            return ui::DataControl::ResolvedSource{procedure->sql, {trim(call->document_number)}};
        });
}

}  // namespace morvantis::forms
